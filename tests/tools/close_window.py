#!/usr/bin/python3
"""Closes the windows of a process the way a window manager's close button
does: each of its shown top-level windows that takes WM_DELETE_WINDOW gets
that message. Waits for a window to appear and paint its first frame (a user
cannot press close before that either) while the process runs, for at most
the given seconds.

usage: close_window.py PID [SECONDS]; exit 0 once its windows are gone."""

import sys
import time

from Xlib import X, display, error, protocol


def painted(w):
    # Nothing has been drawn while the window is still all black.
    g = w.get_geometry()
    for x, y in ((g.width // 2, g.height // 2), (2, 2), (g.width - 3, g.height - 3)):
        image = w.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        if any(image.data):
            return True
    return False


def shown_windows(d, pid):
    net_pid = d.intern_atom("_NET_WM_PID")
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    found = []
    for w in d.screen().root.query_tree().children:
        try:
            owner = w.get_full_property(net_pid, X.AnyPropertyType)
            if not owner or not len(owner.value) or owner.value[0] != pid:
                continue
            if w.get_attributes().map_state != X.IsViewable:
                continue
            taken = w.get_full_property(protocols, X.AnyPropertyType)
            if taken and delete in taken.value and painted(w):
                found.append(w)
        except (error.BadWindow, error.BadMatch, error.BadDrawable):
            continue  # gone while we looked
    return found, protocols, delete


def ask_to_close(d, windows, protocols, delete):
    for w in windows:
        message = protocol.event.ClientMessage(window=w, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(message, event_mask=X.NoEventMask)
    # A round trip, not just a flush: the server drops what a client sent
    # but it had not read yet when that client's connection closes.
    d.sync()


def ended(pid):
    """Whether the process is gone (or a zombie its parent has not collected)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except OSError:
        return True


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    d = display.Display()
    while True:
        windows, protocols, delete = shown_windows(d, pid)
        if windows:
            break
        if ended(pid):
            print(f"process {pid} ended before its window showed", file=sys.stderr)
            return 1
        if time.monotonic() > deadline:
            print(f"no window of process {pid} after {sys.argv[2] if len(sys.argv) > 2 else 20} s", file=sys.stderr)
            return 1
        time.sleep(0.05)
    # Under heavy load a close that arrives in the first moments after the
    # window appeared can go unanswered; ask again, as a user would.
    while windows:
        ask_to_close(d, windows, protocols, delete)
        asked = time.monotonic()
        while windows and time.monotonic() - asked < 1:
            time.sleep(0.05)
            windows, _, _ = shown_windows(d, pid)
        if windows and time.monotonic() > deadline:
            print(f"the window of process {pid} stayed open", file=sys.stderr)
            return 1
    d.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
