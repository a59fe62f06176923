# Driving the real program on a virtual X display, for the scripts beside
# this one (sourced). The script sets $work (its folder, where the logs lie)
# and $failed=0, and may set $logs to the log files that tell the story.

# tesseract reads with OpenMP threads that spin while they wait: with every
# core busy running the other tests, one picture then takes minutes. One
# thread reads it in about a second.
export OMP_THREAD_LIMIT=1

skip() {
    echo "SKIP: $1"
    exit 77
}

fail() {
    failed=1
    echo "FAIL: $1"
    if command -v import >/dev/null; then
        import -window root "$work/screen.png" 2>/dev/null && echo "The screen at that moment: $work/screen.png"
    fi
    for log in ${logs:-"$work"/*.log}; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
    exit 1
}

# Skips the run (77) unless every tool named is installed.
need_tools() {   # need_tools TOOL...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --tests installs it)"
    done
}

# Runs the calling script once more, inside a virtual X display of its own
# with this screen (WIDTHxHEIGHT); returns when it already runs in one.
own_display() {   # own_display SIZE SCRIPT_ARGS...
    [ -n "${NETVOERDER_OWN_DISPLAY:-}" ] && return 0
    export NETVOERDER_OWN_DISPLAY=1
    local size=$1
    shift
    # -noreset: an X server resets when its last client goes, and a program
    # started again right after one was killed would find it gone meanwhile.
    exec xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96 -nolisten tcp -noreset" bash "$0" "$@"
}

# The run's own folder $work, with the program folder $folder and its
# database $db, a home of its own and the program on the X display.
make_work_folder() {   # make_work_folder NAME
    work=$(mktemp -d "/tmp/netvoerder-$1.XXXXXX") || exit 1
    folder="$work/map"
    db="$folder/netvoerderbase.mdb"
    mkdir -p "$folder" "$work/home" "$work/run"
    chmod 700 "$work/run"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
}

check() {   # check WHAT ACTUAL EXPECTED
    [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}

# Waits for the visible window with exactly this title; its id goes to $win.
# Asked again until it answers: a search that meets a window being destroyed
# gives up at once.
window() {
    local deadline=$((SECONDS + 30))
    while :; do
        win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$win" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && fail "no window \"$1\" within 30 seconds"
        sleep 0.05
    done
}

# Gives a window the keyboard as a click on it would (without a window
# manager, by setting the focus).
focus() {
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" \
        || fail "window $1 did not take the keyboard"
}

keys() { xdotool key --delay 30 "$@"; }

# Waits until the window with this id and title has closed.
gone() {   # gone ID TITLE
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.05
    done
    fail "window \"$2\" did not close"
}

typed() { xdotool type --delay 30 "$1"; }

# A check-in series typed at full speed: every callsign with its Enter in one
# burst of keys, without waiting for the add window to close and open again
# between the calls. "Escape" ends the series.
series() {   # series CALL|Escape...
    local seq=() word i
    window "Deelnemer Toevoegen"
    focus "$win"
    for word in "$@"; do
        if [ "$word" = Escape ]; then
            seq+=(Escape)
            continue
        fi
        for ((i = 0; i < ${#word}; i++)); do seq+=("${word:i:1}"); done
        seq+=(Return)
    done
    xdotool key --delay 0 "${seq[@]}"
}

# Saves the round shown as a PDF file through the save window that Ctrl+E
# (already pressed) opens, and confirms the program's message.
save_pdf() {   # save_pdf FILE_NAME FOLDER
    local save
    window "Opslaglocatie $1"
    save=$win
    focus "$save"
    keys ctrl+a
    typed "$2/$1"
    keys Return
    gone "$save" "Opslaglocatie $1"
    in_window "Bestand ge.*xporteerd naar PDF bestand" Return
}

# Types into the window with this title and waits until it has closed.
in_window() {   # in_window TITLE KEYS...
    local title=$1
    shift
    window "$title"
    focus "$win"
    keys "$@"
    gone "$win" "$title"
}

# Starts the window manager, which gives new windows the keyboard and a
# closed window's keyboard back to its owner, as on a desktop. Its process
# goes to $wm (the script's cleanup ends it). An openbox configuration file
# may be given (a panel's margins, say).
start_window_manager() {   # start_window_manager [CONFIG]
    openbox --sm-disable ${1:+--config-file "$1"} >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xdotool get_num_desktops >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# The welcome window of a new net: the controller's call, then Enter, which
# begins the round.
begin_round() {
    window "Welkom Netvoerder"
    focus "$win"
    typed qq0net
    keys Return
}

# One callsign typed into the add window; it closes and opens again.
check_in() {
    window "Deelnemer Toevoegen"
    focus "$win"
    typed "$1"
    keys Return
    gone "$win" "Deelnemer Toevoegen"
}

# The end of a run (the script's EXIT trap): ends the processes in $pid,
# $wm and any more given, and keeps the run's folder $work when it failed.
end_run() {   # end_run [MORE_PIDS...]
    local p
    for p in "${pid:-}" "$@"; do
        if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
            kill -9 "$p" 2>/dev/null
            wait "$p" 2>/dev/null
        fi
    done
    if [ -n "${wm:-}" ]; then
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
    fi
    if [ "$failed" -eq 0 ]; then rm -rf "$work"; else echo "The folder of the run is kept in $work"; fi
}

# Waits up to TENTHS tenths of a second (default 100) for the program in
# $pid to end, and checks its exit status.
wait_for_exit() {   # wait_for_exit EXPECTED_STATUS [TENTHS]
    program_ended "$pid" "$1" "" "${2:-100}"
    pid=""
}

# Waits up to TENTHS tenths of a second (default 100) for the program with
# this process id to end, and checks its exit status.
program_ended() {   # program_ended PID STATUS [WHAT] [TENTHS]
    for _ in $(seq "${4:-100}"); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "the program did not end${3:+ $3}"
    wait "$1"
    check "exit status${3:+ $3}" "$?" "$2"
}
