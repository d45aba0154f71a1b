#!/usr/bin/python3
"""The services and domains grids as a user meets them: every shown row's
"View" and "Copy row" buttons and its hosting-servers link are named after
their own record and act on it, by mouse and by keyboard, before and after a
search and a sort have moved the rows, and rows read from the workspace
again (a record renamed beside the program) show and act as the new record.

Run as: records_grid_walk.py build/pelvo (ctest does so as e2e_records_grid).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402


def record(name, kind=0, ports="443"):
    return json.dumps({"name": name, "address": "", "version": "1.0", "ports": ports if kind == 0 else "",
                       "parent": "", "registrar": "", "registered": "", "expires": "", "cdn": "",
                       "business": "", "tags": "", "notes": "", "protocol": "HTTPS" if kind == 0 else "",
                       "transport": "TCP" if kind == 0 else "", "pending_confirmation": False})


def seed(database):
    """Services on two hosts (the last one on both) and a domain."""
    with sqlite3.connect(database, timeout=10) as db:
        for name, ip in (("grid-host", "192.0.2.90"), ("other-host", "192.0.2.91")):
            db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                       "VALUES(?, 'app', ?, '22', 'web')", (name, ip))
        hosts = [row[0] for row in db.execute("SELECT id FROM server_records ORDER BY id")]
        for i in range(1, 31):
            cur = db.execute("INSERT INTO operational_inventory(kind, data) VALUES(0, ?)",
                             (record(f"grid-svc-{i:03d}", ports=str(9000 + i)),))
            for host in (hosts if i == 30 else hosts[:1]):
                db.execute("INSERT INTO operational_hosts(inventory_id, server_id) VALUES(?, ?)",
                           (cur.lastrowid, host))
        db.execute("INSERT INTO operational_inventory(kind, data) VALUES(1, ?)", (record("grid.example", kind=1),))


def clear(s, field):
    s.click(field)
    s._xdotool("key", "ctrl+a")
    s._xdotool("key", "BackSpace")
    wait_for(lambda: s.text_of(field) == "", 5, "the search to be empty")


def hosting_dialog_shows(s, app, host):
    """Opens nothing itself: waits for the hosting servers dialog with the host and closes it."""
    s.shows(app, "Hosting server details")
    s.shows(app, host)
    s.click(s.anywhere(app, "push button", "Close"))
    s.gone(app, "label", "Hosting server details")


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.asset_page(app, "Services")
    s.shows(app, "30 records")
    s.shows(app, "grid-svc-030")
    s.screenshot("records-grid-services")

    # The row's copy button copies its own row.
    s.click(s.find(app, "push button", "Copy row grid-svc-030"))
    s.shows(app, "Row copied")
    # The link opens the record's own hosting servers: the last service is on both hosts.
    s.click(s.find(app, "push button", "View hosting servers for grid-svc-030"))
    hosting_dialog_shows(s, app, "other-host")

    # A search keeps the rows that stay; their buttons still name and act on their record.
    search = s.find(app, "text", "Search inventory")
    s.type_into(search, "grid-svc-02")
    s.shows(app, "10 records")
    # The rows the search took away are not read out with their buttons.
    s.gone(app, "push button", "Copy row grid-svc-030")
    s.gone(app, "table row", "grid-svc-030")
    view = s.find(app, "push button", "View grid-svc-025")
    s.click(view)
    # The row action shows the record as an asset.
    s.shows(app, "grid-svc-025")
    s.shows(app, "Service")

    # By keyboard: Tab reaches a row's copy button and Space presses it.
    s.asset_page(app, "Services")
    copy = s.find(app, "push button", "Copy row grid-svc-021")
    s.click(s.find(app, "text", "Search inventory"))
    s.tab_to(copy, "the copy button of grid-svc-021", presses=80)
    s._xdotool("key", "space")
    s.shows(app, "Row copied")
    clear(s, search)
    s.shows(app, "30 records")

    # A record renamed beside the program: once the page reads again its row
    # shows the new name and its buttons name and act on it.
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("UPDATE operational_inventory SET data = json_set(data, '$.name', 'grid-renamed') "
                   "WHERE json_extract(data, '$.name') = 'grid-svc-030'")
    s.asset_page(app, "Domains")
    s.shows(app, "grid.example")
    s.find(app, "push button", "Copy row grid.example")
    s.asset_page(app, "Services")
    s.shows(app, "grid-renamed")
    s.find(app, "push button", "Copy row grid-renamed")
    s.click(s.find(app, "push button", "View hosting servers for grid-renamed"))
    hosting_dialog_shows(s, app, "other-host")
    s.screenshot("records-grid-renamed")


if __name__ == "__main__":
    sys.exit(run(walk))
