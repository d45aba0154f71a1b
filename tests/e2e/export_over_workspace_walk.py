#!/usr/bin/python3
"""The inventory CSV export aimed at the live workspace, as a hostile or
unlucky user would try it through links to the workspace and to its journal
in the folder the dialog opens: the save dialog asks before replacing the
file, "Cancel" goes back to it, and when the user says yes the export is
refused, so the workspace stays a working database and no journal appears.
A new file is written. (The services page shows no status line of its own,
so the walk reads the files.)

Run as: export_over_workspace_walk.py build/pelvo (ctest does so as
e2e_export_over_workspace).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

def site_count(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT count(*) FROM sites").fetchone()[0]


def export_to(s, app, path):
    """Asks for the export and saves it as `path` (in the dialog's folder)."""
    s.click(s.find(app, "push button", "Export CSV"))
    s.save_as(app, "pelvo-inventory.csv", path)


def replace_and_check(s, app, link, target):
    """Says yes to replacing `link`; the export is refused, so the link still
    leads to `target` and no file was written there."""
    s.click(s.find(app, "push button", "Replace"))
    s.gone(app, "label", "Replace this file?")
    s.gone(app, "push button", "Save")
    if not os.path.islink(link) or os.readlink(link) != target:
        raise Failure(f"{link} was written over")


def walk(s):
    app = s.application()
    s.close_guide(app)
    before = site_count(s.database)
    # Names a CSV export takes that lead to the workspace, in the folder the
    # dialog starts in: the dialog adds ".csv" to a bare "pelvo.db", so the
    # links carry the suffix.
    home = os.path.expanduser("~")
    workspace_link = os.path.join(home, f"pelvo-e2e-{os.getpid()}-workspace.csv")
    journal_link = os.path.join(home, f"pelvo-e2e-{os.getpid()}-journal.csv")
    os.symlink(s.database, workspace_link)
    os.symlink(s.database + "-journal", journal_link)
    try:
        attack(s, app, before, workspace_link, journal_link)
    finally:
        for link in (workspace_link, journal_link):
            if os.path.lexists(link):
                os.unlink(link)


def attack(s, app, before, workspace_link, journal_link):

    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Services"))
    export_to(s, app, workspace_link)
    # The file exists: asked first. "Cancel" goes back to the dialog.
    s.find(app, "label", "Replace this file?")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "label", "Replace this file?")
    s.save_as(app, "pelvo-inventory.csv", workspace_link)
    # Saying yes changes nothing: the workspace is refused as a destination.
    replace_and_check(s, app, workspace_link, s.database)
    with open(s.database, "rb") as f:
        if f.read(16) != b"SQLite format 3\x00":
            raise Failure("the workspace file no longer holds a database")
    if site_count(s.database) != before:
        raise Failure("the workspace lost its sites")

    # A link to its journal's name, not there yet, is refused the same way.
    export_to(s, app, journal_link)
    replace_and_check(s, app, journal_link, s.database + "-journal")
    if os.path.exists(s.database + "-journal"):
        raise Failure("a file was written under the journal's name")

    # Beside the workspace, a new file is written.
    target = os.path.join(os.path.dirname(workspace_link), os.path.basename(workspace_link) + "-new.csv")
    export_to(s, app, target)
    wait_for(lambda: os.path.exists(target), 5, "the export file")
    os.unlink(target)


if __name__ == "__main__":
    sys.exit(run(walk))
