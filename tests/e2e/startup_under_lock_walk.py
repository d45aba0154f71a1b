#!/usr/bin/python3
"""The program started while another program holds the workspace file's lock
for a moment (a second window finishing a write): it waits for the lock,
opens on the restored page with the other program's change, and answers.

Run as: startup_under_lock_walk.py build/pelvo (ctest does so as e2e_startup_under_lock).
"""

import os
import sqlite3
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import run  # noqa: E402

# Shorter than the program's busy timeout (5 s).
HELD_S = 1.5


def walk(s):
    app = s.application()
    s.close_guide(app)
    other = sqlite3.connect(s.database, isolation_level=None, check_same_thread=False)
    other.execute("BEGIN EXCLUSIVE")
    other.execute("INSERT INTO sites(name, url) VALUES('e2e-held', 'https://held.example')")
    released = threading.Event()

    def release():
        other.execute("COMMIT")
        other.close()
        released.set()

    # The start meets the lock; the other program lets go while it waits.
    timer = threading.Timer(HELD_S, release)
    try:
        s.restart_program()
        timer.start()
        app = s.application()
        s.asset_page(app, "Bookmarks")
        s.find(app, "push button", "Name: e2e-held")
        if not released.is_set():
            raise AssertionError("the window showed the other program's row before it let go")
        s.screenshot("startup_under_lock")
    finally:
        timer.cancel()
        if not released.is_set():
            release()


if __name__ == "__main__":
    sys.exit(run(walk))
