#!/usr/bin/python3
"""Start-up on the page the workspace restores, as a user meets it: the
bookmarks, servers and overview pages each come back after a restart and show
their lists (never an empty list that is not so); a bookmark written while
the bookmarks page is hidden is there when the page is shown again.

Run as: startup_restore_walk.py build/pelvo (ctest does so as e2e_startup_restore).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402


def seed(database):
    """Two servers and three bookmarks, written beside the running program."""
    with sqlite3.connect(database, timeout=10) as db:
        for i in (1, 2):
            db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                       "VALUES(?, 'app', ?, '22', 'web')", (f"restore-web-{i}", f"192.0.2.{i}"))
        for i in (1, 2, 3):
            db.execute("INSERT INTO sites(name, url, purpose, tags, position) VALUES(?, ?, 'docs', '', ?)",
                       (f"restore-site-{i}", f"https://site-{i}.example/", i))


def restart(s, page):
    """Restarts the program and waits until it shows the restored page's caption."""
    wait_for(lambda: s.stored_page() == page, 5, f"the workspace to store page {page}")
    s.restart_program()
    return s.application()


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    # The bookmarks page, restored, shows every bookmark and its count.
    s.asset_page(app, "Bookmarks")
    s.find(app, "label", "3 SITES")
    app = restart(s, "1")
    s.find(app, "label", "3 SITES", timeout=20)
    s.page_loaded(app, "push button", "Name: restore-site-3", 10, "the restored bookmarks")
    if s.find_all(app, "label", "0 SITES"):
        raise Failure("the restored bookmarks page said it had no sites")
    s.screenshot("restored-bookmarks")

    # A bookmark added while the page is hidden shows when it opens again.
    s.click(s.find(app, "page tab", "Settings"))
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("INSERT INTO sites(name, url, purpose, tags, position) "
                   "VALUES('restore-site-new', 'https://new.example/', 'docs', '', 9)")
    s.asset_page(app, "Bookmarks")
    s.find(app, "label", "4 SITES")
    s.find(app, "push button", "Name: restore-site-new")

    # The servers page, restored, shows its servers.
    s.asset_page(app, "Servers")
    app = restart(s, "0")
    s.find(app, "label", "2 SERVERS", timeout=20)
    s.find(app, "push button", "Name: restore-web-2")
    s.screenshot("restored-servers")

    # The overview, restored, finishes loading and stays on the overview.
    s.click(s.find(app, "page tab", "Overview"))
    app = restart(s, "8")
    s.find(app, "label", "OVERVIEW", timeout=20)
    s.page_loaded(app, "push button", "Find an asset", 10, "the restored overview")
    s.screenshot("restored-overview")
    if s.stored_page() != "8":
        raise Failure(f"the restored overview stored page {s.stored_page()}")


if __name__ == "__main__":
    sys.exit(run(walk))
