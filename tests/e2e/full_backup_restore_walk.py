#!/usr/bin/python3
"""A full backup and its restore on a large workspace, as a user makes them
from the settings page: while the backup is copied and checked and while the
restore is checked and written, the window keeps answering; the backup lands
as a sound database; the restore brings back exactly what the backup held,
keeps what it replaced in backups/pre-restore.db and closes the program,
which opens the restored data at its next start. A window closed while a
backup is written stays, says so, and goes once the backup is whole.

Run as: full_backup_restore_walk.py build/pelvo (ctest does so as
e2e_full_backup_restore).
"""

import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, ask_window_to_close, process_ended, run, wait_for  # noqa: E402

HISTORY_ROWS = 240_000  # about 100 MB of history: the copies and checks take seconds
# The accessibility bus is served by the window's thread: one answer this
# late means the window was held up. Each step of a walk is timed on its own:
# with the machine quiet one takes milliseconds, but a walk over all the
# window's elements is a few hundred answers, and on busy cores their sum
# passes a second with the window free.
SLOWEST_ANSWER_S = 1.0


def seed(database):
    """History enough to make the file large, written beside the running program."""
    summary = "walk history " + "x" * 380
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO resource_history(resource_type, resource_id, action, summary) "
                       "VALUES('server', ?, 'updated', ?)", ((i, summary) for i in range(HISTORY_ROWS)))


def counts(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return (db.execute("PRAGMA integrity_check").fetchone()[0],
                db.execute("SELECT count(*) FROM resource_history").fetchone()[0],
                tuple(r[0] for r in db.execute("SELECT name FROM sites ORDER BY id")))


def answers_until(s, app, label_part, what, timeout=120):
    """Walks the window's elements, asking each label for its name, until one
    holds `label_part`; fails when one step of the walk (an element fetched,
    its role, its name: one or two answers) took longer than SLOWEST_ANSWER_S.
    Returns how many steps came and the slowest."""
    deadline = time.monotonic() + timeout
    steps = 0
    slowest = 0.0
    since = time.monotonic()

    def step():
        nonlocal steps, slowest, since
        took = time.monotonic() - since
        if took > SLOWEST_ANSWER_S:
            raise Failure(f"the window took {took:.2f} s to answer while {what} ran")
        steps += 1
        slowest = max(slowest, took)
        since = time.monotonic()

    def ask(question):
        try:
            return question()
        except Exception:
            return None  # an element gone meanwhile still answered

    def label_found():
        nonlocal since
        since = time.monotonic()
        for node in s._walk(app):
            step()
            role = ask(node.getRoleName)
            step()
            if role == "label":
                name = ask(lambda: node.name)
                step()
                if label_part in (name or ""):
                    return True
        return False

    while not label_found():
        if time.monotonic() > deadline:
            raise Failure(f"{what} did not end within {timeout} s")
        s.check_running()
        time.sleep(0.05)
    return steps, slowest


def program_launch(s):
    """What starting the program again needs, read while it runs."""
    with open(f"/proc/{s.app_pid}/cmdline", "rb") as f:
        argv = [a.decode() for a in f.read().split(b"\0") if a]
    with open(f"/proc/{s.app_pid}/environ", "rb") as f:
        env = dict(e.decode(errors="replace").split("=", 1) for e in f.read().split(b"\0") if b"=" in e)
    return argv, env, os.readlink(f"/proc/{s.app_pid}/fd/1")




def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("INSERT INTO sites(name, url) VALUES('Before the backup', 'https://before.example')")
    backed_up = counts(s.database)
    if backed_up[0] != "ok":
        raise Failure("the seeded workspace is not intact")

    home = os.path.expanduser("~")
    saved = os.path.join(home, f"pelvo-e2e-{os.getpid()}-full.db")
    late = os.path.join(home, f"pelvo-e2e-{os.getpid()}-late.db")
    try:
        s.click(s.find(app, "page tab", "Settings"))
        s.press(s.anywhere(app, "push button", "Save full backup"))
        s.save_as(app, "pelvo-full-backup.db", saved)
        answers, slowest = answers_until(s, app, "Full backup saved: ", "the full backup")
        print(f"the window answered {answers} steps of a walk during the backup, the slowest in {slowest:.2f} s")
        s.screenshot("full-backup-saved")
        if counts(saved) != backed_up:
            raise Failure(f"the backup holds {counts(saved)[:2]}, not {backed_up[:2]}")

        # Changed after the backup: the restore takes this back.
        with sqlite3.connect(s.database, timeout=10) as db:
            db.execute("INSERT INTO sites(name, url) VALUES('After the backup', 'https://after.example')")
            db.execute("DELETE FROM resource_history WHERE id % 2 = 0")
        replaced = counts(s.database)

        argv, env, log = program_launch(s)
        s.press(s.anywhere(app, "push button", "Restore backup"))
        s.click(s.find(app, "label", os.path.basename(saved)))
        s.click(s.find(app, "push button", "Open"))
        s.find(app, "push button", "Restore and close", timeout=60)
        s.screenshot("restore-confirm")
        s.click(s.find(app, "push button", "Restore and close"))
        answers, slowest = answers_until(s, app, "Workspace restored from ", "the restore")
        print(f"the window answered {answers} steps of a walk during the restore, the slowest in {slowest:.2f} s")
        s.screenshot("restored")
        wait_for(lambda: process_ended(s.app_pid), 15, "the program to close after the restore")

        if counts(s.database) != backed_up:
            raise Failure(f"the restored workspace holds {counts(s.database)}, not {backed_up}")
        recovery = os.path.join(s.data_dir, "backups", "pre-restore.db")
        if counts(recovery) != replaced:
            raise Failure("backups/pre-restore.db does not hold the state the restore replaced")
        leftovers = [n for n in os.listdir(os.path.join(s.data_dir, "backups")) if ".unfinished-" in n]
        if leftovers:
            raise Failure(f"working copies were left behind: {leftovers}")

        # The next start opens the restored data.
        with open(log, "ab") as out:
            s.app_pid = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=subprocess.STDOUT, start_new_session=True).pid
        app = s.application()
        s.asset_page(app, "Bookmarks")
        s.find(app, "push button", "Name: Before the backup", timeout=20)
        if s.find_all(app, "push button", "Name: After the backup"):
            raise Failure("the restarted program shows a site the restore took back")
        s.screenshot("restarted")

        # Closed while a full backup is written: the backup is finished first.
        s.click(s.find(app, "page tab", "Settings"))
        s.press(s.anywhere(app, "push button", "Save full backup"))
        s.save_as(app, "pelvo-full-backup.db", late)
        ask_window_to_close(s.app_pid)
        answers, slowest = answers_until(s, app, "The window closes once the backup being written is finished",
                                         "the close")
        print(f"the window answered {answers} steps of a walk after its close, the slowest in {slowest:.2f} s")
        s.screenshot("close-waits-for-backup")
        wait_for(lambda: process_ended(s.app_pid), 120, "the program to close once the backup was written")
        if counts(late) != backed_up:
            raise Failure(f"the backup finished at the close holds {counts(late)[:2]}, not {backed_up[:2]}")
        leftovers = [n for n in os.listdir(home) if n.startswith(os.path.basename(late) + ".unfinished-")]
        if leftovers:
            raise Failure(f"the backup finished at the close left {leftovers}")
    finally:
        for path in (saved, late):
            if os.path.lexists(path):
                os.unlink(path)


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
