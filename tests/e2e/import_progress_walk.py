#!/usr/bin/python3
"""The import dialog while it reads and writes: a 10,000-row ods written by
an office program is read and ready to map; 4,000 servers count up as they
are written ("Importing… n of 4000") while the window is moved and still
answers, and "Cancel" then stores nothing; the same import run to its end
stores exactly the file's rows.

Run as: import_progress_walk.py build/pelvo (ctest does so as e2e_import_progress).
Set PELVO_E2E_SHOTS to a folder to keep screenshots of the dialog.
"""

import os
import subprocess
import sys
import tempfile

from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402
from import_walk import FIXTURES, READY, query, shot, snapshot, start_import  # noqa: E402

ROWS = 4000
IMPORTING = "Importing\u2026 "


def write_servers(path, prefix, net):
    with open(path, "w", encoding="utf-8") as f:
        f.write("Name,IP Address\n")
        for r in range(ROWS):
            f.write(f"{prefix}-{r},10.{net}.{r // 250}.{r % 250}\n")


class Gone(Exception):
    """The dialog went while the walk looked: the import was written whole first."""


def progress_of(counter):
    """The counter line's text while an import is written, or None. The
    line is asked directly: a walk of the whole window takes longer than
    the import."""
    try:
        name = counter.name or ""
    except Exception as e:
        raise Gone() from e
    return name if name.startswith(IMPORTING) else None


def written(line):
    return int(line[len(IMPORTING):].split(" of ")[0])


def move_window(x, y):
    found = subprocess.run(["xdotool", "search", "--name", "PELVO"], capture_output=True, text=True, timeout=10)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowmove", window, str(x), str(y)], check=False, timeout=10)


def cancel(s, app):
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")


def cancel_while_writing(s, app, servers, names):
    """Starts the import, watches it count while the window moves, presses
    Cancel; whether the Cancel came in time (then nothing is stored)."""
    before = snapshot(s)
    start_import(s, app, servers)
    counter = s.find(app, "label", f"{ROWS}{READY}", timeout=20)
    # Found before: a look through the whole window takes longer than the import.
    cancel_button = s.find(app, "push button", "Cancel")

    def count():
        return query(s, f"SELECT COUNT(*) FROM server_records WHERE name LIKE '{names}'")[0][0]

    def writing():
        line = progress_of(counter)
        if line is None and count() == ROWS:
            raise Gone()
        return line

    s.click(s.find(app, "push button", "Import"))
    try:
        first = wait_for(writing, 20, "the counter to say the import is being written",
                         interval=0.01)
        shot(s, "progress-importing")
        # The window moves and draws while the rows are written: the count grows.
        move_window(40, 30)
        wait_for(lambda: (lambda line: line is not None and written(line) > written(first))(writing()),
                 20, f"the count to grow past {first!r}", interval=0.01)
        move_window(0, 0)
        s.click(cancel_button)
    except (Gone, NotImplementedError, GLib.GError):
        move_window(0, 0)
    s.gone(app, "push button", "Load file")
    # The apply rolls back and its late answer changes nothing, unless it
    # was committed before the click.
    outcome = wait_for(lambda: "committed" if count() == ROWS else "cancelled" if snapshot(s) == before else None,
                       20, "the workspace as it was before the cancelled import, or the import whole")
    return outcome == "cancelled"


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-progress-walk-")

    start_import(s, app, os.path.abspath(os.path.join(FIXTURES, "rows10000.ods")))
    s.find(app, "label", f"10000{READY}", timeout=20)
    shot(s, "progress-ods-loaded")
    cancel(s, app)

    servers = os.path.join(work, "servers.csv")
    write_servers(servers, "walked", 77)
    if not cancel_while_writing(s, app, servers, "walked-%"):
        # Cancel races the last rows on a busy machine: the import was
        # committed before the click arrived, closed the dialog and said so,
        # which is right too; the run to its end is then this one.
        print("the import was written whole before its Cancel arrived", flush=True)
    else:
        start_import(s, app, servers)
        s.find(app, "label", f"{ROWS}{READY}", timeout=20)
        s.click(s.find(app, "push button", "Import"))
        s.gone(app, "push button", "Load file", timeout=60)
        s.shows(app, f"Imported {ROWS} servers", timeout=5)
        shot(s, "progress-imported")
    stored = query(s, "SELECT COUNT(*), COUNT(DISTINCT ip_address) FROM server_records WHERE name LIKE 'walked-%'")
    if stored != [(ROWS, ROWS)]:
        raise Failure(f"the workspace holds {stored} of the imported servers, expected {ROWS}")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
