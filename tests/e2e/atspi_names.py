"""Lists how often each name given on the command line is said by the
running Netvoerder, read from the desktop's accessibility bus (at-spi), as
a screen reader reads it. Prints one line per name: the count, a tab, the
name. Exits 2 when the program does not show up on the bus."""

import sys
import time

import pyatspi


def find_program(seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for program in pyatspi.Registry.getDesktop(0):
            if program and 'netvoerder' in (program.name or '').lower():
                return program
        time.sleep(0.5)
    return None


def names_below(node, counts, depth=0):
    if depth > 40:
        return
    try:
        counts[node.name] = counts.get(node.name, 0) + 1
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:   # a node that went away while it was read
        return
    for child in children:
        names_below(child, counts, depth + 1)


def main():
    program = find_program(30)
    if program is None:
        print('the program is not on the accessibility bus')
        return 2
    time.sleep(2)   # the windows are built
    counts = {}
    names_below(program, counts)
    for name in sys.argv[1:]:
        print(f'{counts.get(name, 0)}\t{name}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
