#!/usr/bin/python3
"""The services and domains pages with many records, as a user meets them:
each page comes back after a restart and shows its newest records (never an
empty list that is not so); a search narrows the list and clearing it brings
every record back; a record changed beside the program shows its new text
once the page reads again.

Run as: records_restore_walk.py build/pelvo (ctest does so as e2e_records_restore).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORDS = 400  # of each kind


def seed(database):
    """A server, then services and domains hosted on it, written beside the running program."""
    with sqlite3.connect(database, timeout=10) as db:
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                   "VALUES('walk-host', 'app', '192.0.2.80', '22', 'web')")
        server = db.execute("SELECT id FROM server_records WHERE name = 'walk-host'").fetchone()[0]
        for kind, stem in ((0, "walk-svc"), (1, "walk-dom")):
            for i in range(1, RECORDS + 1):
                data = {"name": f"{stem}-{i:04d}" + (".example" if kind else ""), "address": "", "version": "1.0",
                        "ports": "443" if kind == 0 else "", "parent": "", "registrar": "",
                        "registered": "", "expires": "", "cdn": "", "business": "",
                        "tags": f"team-{i % 5}", "notes": f"walk note {i}", "protocol": "HTTPS" if kind == 0 else "",
                        "transport": "TCP" if kind == 0 else "", "pending_confirmation": False}
                cur = db.execute("INSERT INTO operational_inventory(kind, data) VALUES(?, ?)", (kind, json.dumps(data)))
                db.execute("INSERT INTO operational_hosts(inventory_id, server_id) VALUES(?, ?)", (cur.lastrowid, server))


def restart(s, page):
    wait_for(lambda: s.stored_page() == page, 5, f"the workspace to store page {page}")
    s.restart_program()
    app = s.application()
    s.page_loaded(app, "page tab", "Overview", 20, "the restored page")
    return app


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    # The services page lists the newest services first.
    s.asset_page(app, "Services")
    s.shows(app, f"walk-svc-{RECORDS:04d}")

    # Restored after a restart, with its records.
    app = restart(s, "4")
    s.shows(app, f"walk-svc-{RECORDS:04d}")
    if s.showing_text(app, "walk-dom-"):
        raise Failure("the services page showed domains")
    s.screenshot("restored-services")

    # A search narrows the list; clearing it brings the records back.
    search = s.find(app, "text", "Search inventory")
    s.type_into(search, "walk note 17")
    # "walk note 17" and "walk note 170" to "179".
    s.shows(app, "walk-svc-0017")
    s.shows(app, "11 records")
    s.screenshot("services-searched")
    s.click(search)
    s._xdotool("key", "ctrl+a")
    s._xdotool("key", "BackSpace")
    wait_for(lambda: s.text_of(search) == "", 5, "the search to be empty")
    s.shows(app, f"walk-svc-{RECORDS:04d}")
    s.shows(app, f"{RECORDS} records")

    # The domains page, restored, lists domains only.
    s.asset_page(app, "Domains")
    s.shows(app, f"walk-dom-{RECORDS:04d}.example")
    app = restart(s, "5")
    s.shows(app, f"walk-dom-{RECORDS:04d}.example")
    if s.showing_text(app, "walk-svc-"):
        raise Failure("the domains page showed services")
    s.screenshot("restored-domains")

    # A domain renamed beside the program shows its new name once the page
    # reads again (a page change).
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("UPDATE operational_inventory SET data = json_set(data, '$.name', 'walk-renamed.example') "
                   "WHERE kind = 1 AND json_extract(data, '$.name') = ?", (f"walk-dom-{RECORDS:04d}.example",))
    s.asset_page(app, "Services")
    s.asset_page(app, "Domains")
    s.shows(app, "walk-renamed.example")
    s.shows(app, f"{RECORDS} records")
    s.screenshot("domains-reread")


if __name__ == "__main__":
    sys.exit(run(walk))
