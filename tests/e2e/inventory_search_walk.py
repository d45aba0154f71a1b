#!/usr/bin/python3
"""Searching services and assets as a user does, over texts the lists do not
show: typed in capitals, through the stored document's own punctuation, by a
responsible contact, and in the assets directory by name with no search typed
before. Each search shows exactly the records it should and clearing it
brings every record back.

Run as: inventory_search_walk.py build/pelvo (ctest does so as e2e_inventory_search).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORDS = 300


def seed(database):
    """Services on one server, one with an odd port and one with a contact, written beside the program."""
    with sqlite3.connect(database, timeout=10) as db:
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                   "VALUES('find-host', 'app', '192.0.2.81', '22', 'web')")
        server = db.execute("SELECT id FROM server_records WHERE name = 'find-host'").fetchone()[0]
        for i in range(1, RECORDS + 1):
            data = {"name": f"find-svc-{i:04d}", "address": "", "version": "1.0",
                    "ports": "8443" if i == 42 else "443", "parent": "", "registrar": "", "registered": "",
                    "expires": "", "cdn": "", "business": "", "tags": "", "notes": f"Find Note {i}",
                    "protocol": "HTTPS", "transport": "TCP", "pending_confirmation": False}
            cur = db.execute("INSERT INTO operational_inventory(kind, data) VALUES(0, ?)", (json.dumps(data),))
            db.execute("INSERT INTO operational_hosts(inventory_id, server_id) VALUES(?, ?)", (cur.lastrowid, server))
            if i == 77:
                context = {"owner": "Ruth Keeper", "backup_contact": "", "environment": "", "documentation": "",
                           "documentation_state": 0, "source": ""}
                db.execute("INSERT OR REPLACE INTO asset_context(resource_type, resource_id, data) "
                           "VALUES('service', ?, ?)", (cur.lastrowid, json.dumps(context)))


def search_for(s, app, field, text):
    s.click(field)
    s._xdotool("key", "ctrl+a")
    s._xdotool("key", "BackSpace")
    wait_for(lambda: s.text_of(field) == "", 5, "the search to be empty")
    if text:
        s.type_into(field, text)


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.asset_page(app, "Services")
    s.shows(app, f"find-svc-{RECORDS:04d}")
    # The status cell is made from the record's flags.
    s.shows(app, "Needs verification")
    search = s.find(app, "text", "Search inventory")

    # Capitals find the lower-case notes: 17 and 170 to 179.
    search_for(s, app, search, "FIND NOTE 17")
    s.shows(app, "find-svc-0017")
    s.shows(app, "11 records")
    s.screenshot("search-capitals")

    # The stored document's punctuation is searched as before.
    search_for(s, app, search, '"ports":"8443"')
    s.shows(app, "find-svc-0042")
    s.shows(app, "1 records")
    if s.showing_text(app, "find-svc-0043"):
        raise Failure("a search by port showed another service")
    s.screenshot("search-document")

    # The responsible contact is searched though the grid does not show it.
    search_for(s, app, search, "ruth keeper")
    s.shows(app, "find-svc-0077")
    s.shows(app, "1 records")
    s.screenshot("search-contact")

    search_for(s, app, search, "")
    s.shows(app, f"find-svc-{RECORDS:04d}")
    s.shows(app, f"{RECORDS} records")

    # The assets directory finds by name the first time anything is typed.
    s.click(s.find(app, "page tab", "Assets"))
    field = s.find(app, "text", "Filter all assets")
    s.type_into(field, "FIND-SVC-0042")
    s.shows(app, "1 matching asset")
    s.shows(app, "find-svc-0042")
    s.screenshot("assets-searched")
    s._xdotool("key", "ctrl+a", "BackSpace")
    wait_for(lambda: s.text_of(field) == "", 5, "the filter to be empty")
    s.shows(app, f"{RECORDS + 1} matching assets")
    s.screenshot("assets-all")


if __name__ == "__main__":
    sys.exit(run(walk))
