"""How long the program's window thread leaves its window unanswered: the
window manager's ping (_NET_WM_PING) is sent to the window every few
milliseconds, and the program's window thread answers each on the root window.
The longest wait for an answer bounds the longest time the window thread
was busy or blocked while the pings ran."""

import threading
import time

from Xlib import X, display, protocol


class WindowPing:
    def __init__(self, window_id, interval=0.005):
        self.window_id = window_id
        self.interval = interval
        self.waits = []
        self.sent = []
        self._stop = threading.Event()
        self._thread = None

    def __enter__(self):
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join(30)

    def longest(self):
        return max(self.waits, default=0.0)

    def longest_started(self):
        """When the longest wait began (time.monotonic())."""
        if not self.waits:
            return None
        i = max(range(len(self.waits)), key=self.waits.__getitem__)
        return self.sent[i]

    def _run(self):
        d = display.Display()
        root = d.screen().root
        # The answer goes to the root window for the clients that listen there.
        root.change_attributes(event_mask=X.StructureNotifyMask)
        protocols = d.intern_atom("WM_PROTOCOLS")
        ping = d.intern_atom("_NET_WM_PING")
        window = d.create_resource_object("window", self.window_id)
        stamp = 1
        try:
            while not self._stop.is_set():
                stamp += 1
                sent = time.monotonic()
                window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                               data=(32, [ping, stamp, self.window_id, 0, 0])),
                                  event_mask=X.NoEventMask)
                d.flush()
                while True:
                    event = d.next_event()
                    if (event.type == X.ClientMessage and event.client_type == protocols
                            and event.data[1][0] == ping and event.data[1][1] == stamp):
                        break
                self.sent.append(sent)
                self.waits.append(time.monotonic() - sent)
                # The next ping after the interval, or none once told to stop.
                self._stop.wait(self.interval)
        finally:
            d.close()


def program_window(pid):
    """The shown top-level window of `pid`."""
    d = display.Display()
    try:
        net_pid = d.intern_atom("_NET_WM_PID")
        for w in d.screen().root.query_tree().children:
            owner = w.get_full_property(net_pid, X.AnyPropertyType)
            if owner and len(owner.value) and owner.value[0] == pid and \
                    w.get_attributes().map_state == X.IsViewable:
                return w.id
    finally:
        d.close()
    return None
