#!/usr/bin/python3
"""Start-up as a user meets it on a workspace holding a stored value the
program cannot read: whichever page comes back (the settings page, the
servers page, the services and assets pages that read their lists after the
window shows), the page shows what it holds and the window names the
unreadable value once the page is there: in the page's own status line, or
below the page where it has none (servers, bookmarks, services). The check runs beside
start-up; its note must neither be lost nor hide the page, and it goes once
the status line is written again (a page change).

Run as: startup_notice_walk.py build/pelvo (ctest does so as e2e_startup_notice).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402

RECORD = ("json_object('name', ?1, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', '', 'cdn', '', 'business', '', 'tags', '', "
          "'notes', '', 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))")


def seed(database):
    """Servers and services, and one service whose stored document is not one; returns its row."""
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"notice-server-{i}", f"192.0.2.{i + 1}") for i in range(3)])
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (0, {RECORD})",
                       [(f"notice-service-{i}",) for i in range(3)])
        return db.execute("INSERT INTO operational_inventory(kind, data) VALUES (0, 'not a record') "
                          "RETURNING id").fetchone()[0]


def walk(s):
    app = s.application()
    s.close_guide(app)
    row = seed(s.database)
    notice = (f"A stored value is shown empty or left out of the lists: operational_inventory.data of row {row} "
              "cannot be read as a service record.")

    # The settings page: the window without lists, and the note.
    app = s.restart_on(2)
    s.find(app, "push button", "Save settings", timeout=20)
    s.find(app, "label", notice, timeout=20)
    s.screenshot("notice-settings")

    # The servers page, whose list is read beside start-up: the page has no
    # status line of its own, so the window shows the note below it.
    app = s.restart_on(0)
    s.find(app, "label", "3 SERVERS", timeout=20)
    s.find(app, "push button", "Name: notice-server-2")
    s.find(app, "label", notice, timeout=20)
    s.screenshot("notice-servers")

    # The bookmarks page has no status line either.
    app = s.restart_on(1)
    s.find(app, "label", notice, timeout=20)
    s.screenshot("notice-bookmarks")

    # The services page reads its list after the window shows: the readable
    # services are there, the unreadable one is left out, and the note shows.
    app = s.restart_on(4)
    s.find(app, "label", "3 records", timeout=20)
    for i in range(3):
        s.anywhere(app, "table row", f"notice-service-{i}")
    s.find(app, "label", notice, timeout=20)
    s.screenshot("notice-services")
    # A page change writes the status line: the note goes with it.
    s.click(s.find(app, "page tab", "Settings"))
    s.find(app, "push button", "Save settings", timeout=20)
    s.gone(app, "label", notice)

    # The assets directory reads its lists after the window shows too, and
    # names the unreadable value once they are there.
    app = s.restart_on(9)
    s.find(app, "label", notice, timeout=20)
    s.find(app, "label", "6 matching assets")
    s.screenshot("notice-assets")
    if s.stored_page() != "9":
        raise Failure(f"the restored assets page stored page {s.stored_page()}")

if __name__ == "__main__":
    sys.exit(run(walk))
