"""A TCP relay of the test's own on 127.0.0.1, in front of a PostgreSQL
server's Unix socket, that can cut the link as a network partition does.

Usage: tcprelay.py SOCKET PORT_FILE
  SOCKET     the server's socket file (e.g. /tmp/x/.s.PGSQL.5432)
  PORT_FILE  where the relay writes the port it listens on, once it does

Signals:
  SIGUSR1  cut: nothing passes either way; connections stay open, new ones
           are taken and held, as a network that swallows every packet
  SIGUSR2  restore: what waited passes, held connections go through
  SIGTERM  ends the relay and every connection through it
"""

import os
import selectors
import signal
import socket
import sys

server_socket, port_file = sys.argv[1], sys.argv[2]

selector = selectors.DefaultSelector()
cut = False
pairs = {}      # socket -> the socket at the other end
held = []       # clients accepted during a cut, not yet through
ending = False


def on_signal(number, _frame):
    global cut, ending
    if number == signal.SIGUSR1:
        cut = True
    elif number == signal.SIGUSR2:
        cut = False
    else:
        ending = True


for number in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGTERM):
    signal.signal(number, on_signal)

listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(64)
listener.setblocking(False)
selector.register(listener, selectors.EVENT_READ)
with open(port_file + ".new", "w") as out:
    out.write("%d\n" % listener.getsockname()[1])
os.rename(port_file + ".new", port_file)


def close_pair(one):
    other = pairs.pop(one, None)
    for end in (one, other):
        if end is None:
            continue
        pairs.pop(end, None)
        try:
            selector.unregister(end)
        except (KeyError, ValueError):
            pass
        end.close()



def through(client):
    upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        upstream.connect(server_socket)
    except OSError:
        client.close()
        return
    client.setblocking(False)
    upstream.setblocking(False)
    pairs[client] = upstream
    pairs[upstream] = client
    selector.register(client, selectors.EVENT_READ)
    selector.register(upstream, selectors.EVENT_READ)


def forward(source):
    try:
        data = source.recv(65536)
    except BlockingIOError:
        return
    except OSError:
        data = b""
    if not data:
        close_pair(source)
        return
    target = pairs[source]
    try:
        target.setblocking(True)
        target.sendall(data)
        target.setblocking(False)
    except OSError:
        close_pair(source)


paused = False   # the pairs' sockets are out of the selector while cut

while not ending:
    if cut and not paused:
        # Nothing is read while the link is cut: the kernel keeps what
        # arrives, as the network would have kept retrying it.
        for end in pairs:
            selector.unregister(end)
        paused = True
    elif not cut and paused:
        for end in pairs:
            selector.register(end, selectors.EVENT_READ)
        paused = False
    if not cut and held:
        for client in held:
            through(client)
        held = []
    for key, _ in selector.select(timeout=0.05):
        if ending or cut:
            break
        if key.fileobj is listener:
            try:
                client, _ = listener.accept()
            except BlockingIOError:
                continue
            through(client)
        elif key.fileobj in pairs:
            forward(key.fileobj)
    if cut:
        try:
            client, _ = listener.accept()
            held.append(client)
        except BlockingIOError:
            pass

for end in list(pairs):
    close_pair(end)
for client in held:
    client.close()
listener.close()
