#!/usr/bin/python3
"""The inventory CSV export aimed at the live workspace, as a hostile or
unlucky user would try it: the save dialog asks before replacing the file,
the export is refused even when the user says yes, and the workspace stays a
working database that still saves. A new file beside it is written.

Run as: export_over_workspace_walk.py build/pelvo (ctest does so as
e2e_export_over_workspace).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

REFUSED = "Choose a valid file path outside the current database"


def site_count(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT count(*) FROM sites").fetchone()[0]


def export_to(s, app, path):
    """Asks for the export and types `path` into the save dialog's file name."""
    s.click(s.find(app, "push button", "Export CSV"))
    s.find(app, "push button", "Save")
    fields = [f for f in s.find_all(app, "text", "") if s.text_of(f) == "pelvo-inventory.csv"]
    if not fields:
        raise Failure("the save dialog shows no file name field holding the suggested name")
    s.type_into(fields[-1], path)
    s.click(s.find(app, "push button", "Save"))


def walk(s):
    app = s.application()
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "push button", "Close")
    before = site_count(s.database)

    s.click(s.find(app, "page tab", "Services"))
    export_to(s, app, s.database)
    # The file exists: asked first. "Cancel" goes back to the dialog.
    s.find(app, "label", "Replace this file?")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "label", "Replace this file?")
    s.find(app, "push button", "Save")
    fields = [f for f in s.find_all(app, "text", "") if s.text_of(f)]
    s.type_into(fields[-1], s.database)
    s.click(s.find(app, "push button", "Save"))
    # Saying yes changes nothing: the workspace is refused as a destination.
    s.click(s.find(app, "push button", "Replace"))
    s.find(app, "label", REFUSED)
    with open(s.database, "rb") as f:
        if f.read(16) != b"SQLite format 3\x00":
            raise Failure("the workspace file no longer holds a database")
    if site_count(s.database) != before:
        raise Failure("the workspace lost its sites")

    # Its journal's name, not there yet, is refused the same way.
    export_to(s, app, s.database + "-journal")
    s.find(app, "label", REFUSED)
    if os.path.exists(s.database + "-journal"):
        raise Failure("a file was written under the journal's name")

    # Beside the workspace, a new file is written.
    target = os.path.join(s.data_dir, "services.csv")
    export_to(s, app, target)
    s.find(app, "label", "Exported 0 records without credentials")
    wait_for(lambda: os.path.exists(target), 5, "the export file")


if __name__ == "__main__":
    sys.exit(run(walk))
