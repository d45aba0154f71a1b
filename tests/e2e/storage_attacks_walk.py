#!/usr/bin/python3
"""Hostile files offered to the backup and restore actions of the settings
page, as a user can offer them through the window:
- a backup whose service record is valid JSON of the wrong shape, and one
  whose inventory holds more records than the limit: the restore is refused
  with a text naming what is wrong, and the program keeps running;
- a restore source far larger than any workspace (a sparse 4 GiB file):
  refused before anything is copied;
- a full backup saved onto the live workspace through a link: the save
  dialog asks, and saying yes is refused.
Then a full backup to a new file and "Create backup now" still land.
After each, the workspace is the same working database with its data.

Run as: storage_attacks_walk.py build/pelvo (ctest does so as
e2e_storage_attacks).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORD = ('{"name":"s","address":"","version":"","ports":"","parent":"","registrar":"","registered":"",'
          '"expires":"","cdn":"","tags":"","notes":"","pending_confirmation":false}')


def counts(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return (db.execute("PRAGMA integrity_check").fetchone()[0],
                db.execute("SELECT count(*) FROM operational_inventory").fetchone()[0],
                db.execute("SELECT count(*) FROM sites").fetchone()[0])


def crafted_copy(database, path, change):
    """A copy of the live workspace (so its schema is exactly this build's)
    with `change` applied."""
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as live, sqlite3.connect(path) as copy:
        live.backup(copy)
        copy.executescript(change)


def label_containing(s, app, part, timeout=15):
    """A label whose text holds `part` (messages name paths that vary)."""
    def lookup():
        s.check_running()
        for node in s._walk(app):
            try:
                if node.getRoleName() == "label" and part in (node.name or ""):
                    return node
            except Exception:
                continue
        return None
    return wait_for(lookup, timeout, f"a label holding {part!r}", interval=0.1)


def pick_in_dialog(s, app, name, accept):
    """Clicks the entry `name` in the file dialog's list (its name label),
    then `accept`."""
    s.click(s.find(app, "label", name))
    s.click(s.find(app, "push button", accept))


def restore_refused(s, app, path, message):
    s.press(s.anywhere(app, "push button", "Restore backup"))
    pick_in_dialog(s, app, os.path.basename(path), "Open")
    s.click(s.find(app, "push button", "Restore and close"))
    label_containing(s, app, message)
    s.gone(app, "push button", "Restore and close")


def walk(s):
    app = s.application()
    s.close_guide(app)
    before = counts(s.database)
    if before[0] != "ok":
        raise Failure("the fresh workspace is not intact")
    home = os.path.expanduser("~")
    tag = f"pelvo-e2e-{os.getpid()}"
    shape = os.path.join(home, f"{tag}-shape.db")
    full = os.path.join(home, f"{tag}-full.db")
    huge = os.path.join(home, f"{tag}-huge.db")
    link = os.path.join(home, f"{tag}-live.db")
    saved = os.path.join(home, f"{tag}-saved.db")
    made = [shape, full, huge, link, saved]
    try:
        crafted_copy(s.database, shape,
                     "INSERT INTO operational_inventory(id, kind, data) VALUES (7, 0, '{\"name\":5}');")
        crafted_copy(s.database, full,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) "
                     f"INSERT INTO operational_inventory(kind, data) SELECT 0, '{RECORD}' FROM n;")
        with open(huge, "wb") as f:
            f.truncate(4 << 30)
        os.symlink(s.database, link)

        s.click(s.find(app, "page tab", "Settings"))
        restore_refused(s, app, shape, "operational_inventory.data of row 7 cannot be read as a service record")
        restore_refused(s, app, full, "holds 5001 records; a workspace holds at most 5000")
        restore_refused(s, app, huge, "holds 4096 MiB; a workspace backup is never larger than 2048 MiB")
        if counts(s.database) != before:
            raise Failure(f"a refused restore changed the workspace: {counts(s.database)} != {before}")

        # A full backup aimed at the workspace through a link: asked, then refused.
        s.press(s.anywhere(app, "push button", "Save full backup"))
        s.save_as(app, "pelvo-full-backup.db", link)
        s.click(s.find(app, "push button", "Replace"))
        label_containing(s, app, "Choose a valid file path outside the current database")
        if not os.path.islink(link) or os.readlink(link) != s.database:
            raise Failure("the link to the workspace was written over")
        with open(s.database, "rb") as f:
            if f.read(16) != b"SQLite format 3\x00":
                raise Failure("the workspace file no longer holds a database")
        if counts(s.database) != before:
            raise Failure("the refused backup changed the workspace")

        # The backups themselves, made on workers, still land and say so.
        s.press(s.anywhere(app, "push button", "Save full backup"))
        s.save_as(app, "pelvo-full-backup.db", saved)
        label_containing(s, app, "Full backup saved: ")
        if counts(saved)[0] != "ok":
            raise Failure("the saved full backup is not a sound database")
        s.press(s.anywhere(app, "push button", "Create backup now"))
        label_containing(s, app, "Backup created: ")
        s.check_running()
    finally:
        for path in made:
            if os.path.lexists(path):
                os.unlink(path)


if __name__ == "__main__":
    sys.exit(run(walk))
