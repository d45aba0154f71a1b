#!/usr/bin/python3
"""The services page and the assets directory over records with long and
non-ASCII texts, as a user meets them: its texts show as stored and a search
finds it (by the end of a very long note too), a proposed service shows under its host's name
and follows a rename of the host, and a record or contact changed beside the
program is shown changed once the page reads again.

Run as: kept_inventory_walk.py build/pelvo (ctest does so as e2e_kept_inventory).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

CAFE = "caf\u00e9-\u30ab\u30d5\u30a7-api"
LONG_NOTES = "start of the notes " + "x" * 30000 + " tail-marker-91"  # near the 32 KiB a document may hold


def record(name, kind=0, notes="", tags="", pending=False, protocol="HTTPS"):
    return json.dumps({"name": name, "address": "", "version": "2.1", "ports": "443" if kind == 0 else "",
                       "parent": "", "registrar": "", "registered": "", "expires": "", "cdn": "",
                       "business": "", "tags": tags, "notes": notes, "protocol": protocol if kind == 0 else "",
                       "transport": "TCP" if kind == 0 else "", "pending_confirmation": pending})


def seed(database):
    """A host, services on it (one proposed, one with a very long note), a domain and a contact."""
    with sqlite3.connect(database, timeout=10) as db:
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                   "VALUES('walk-host', 'app', '192.0.2.80', '22', 'web')")
        server = db.execute("SELECT id FROM server_records WHERE name = 'walk-host'").fetchone()[0]
        rows = [(0, record(f"walk-svc-{i:03d}", notes=f"plain note {i}")) for i in range(1, 41)]
        rows += [(0, record(CAFE, notes=LONG_NOTES, tags="\u00fcber, \u05e9\u05dc\u05d5\u05dd")),
                 (0, record("192.0.2.80 - HTTPS", pending=True)),
                 (1, record("walk-domain.example", kind=1, notes="registered for the walk"))]
        for kind, data in rows:
            cur = db.execute("INSERT INTO operational_inventory(kind, data) VALUES(?, ?)", (kind, data))
            db.execute("INSERT INTO operational_hosts(inventory_id, server_id) VALUES(?, ?)", (cur.lastrowid, server))
        cafe = db.execute("SELECT id FROM operational_inventory WHERE json_extract(data, '$.name') = ?",
                          (CAFE,)).fetchone()[0]
        db.execute("INSERT INTO asset_context(resource_type, resource_id, data) "
                   "VALUES('service', ?, json_object('owner', 'Ana Walkowner'))", (cafe,))
        return cafe


def clear(s, field):
    s.click(field)
    s._xdotool("key", "ctrl+a")
    s._xdotool("key", "BackSpace")
    wait_for(lambda: s.text_of(field) == "", 5, "the field to be empty")


def walk(s):
    app = s.application()
    s.close_guide(app)
    cafe = seed(s.database)

    # The services page: the proposed service under its host's name, the
    # non-ASCII record found by its name, its tags and the end of its note.
    s.asset_page(app, "Services")
    s.shows(app, "walk-host - HTTPS")
    if s.showing_text(app, "192.0.2.80 - HTTPS"):
        raise Failure("the proposed service showed its stored name")
    search = s.find(app, "text", "Search inventory")
    # (Typed input stays ASCII: the X tools type other letters unreliably.)
    for text in ("CAF", "tail-marker-91"):
        clear(s, search)
        s.type_into(search, text)
        s.shows(app, CAFE)
        s.shows(app, "1 records")
    s.screenshot("kept-services-searched")
    clear(s, search)
    s.shows(app, "42 records")

    # The host renamed beside the program: the proposed service follows it
    # once the page reads again; its record did not change.
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("UPDATE server_records SET name = 'gateway-01' WHERE name = 'walk-host'")
        db.execute("UPDATE operational_inventory SET data = json_set(data, '$.notes', 'changed note') "
                   "WHERE json_extract(data, '$.name') = 'walk-svc-007'")
    s.asset_page(app, "Domains")
    s.shows(app, "walk-domain.example")
    s.asset_page(app, "Services")
    s.shows(app, "gateway-01 - HTTPS")
    # The page read the moved inventory anew (it said it was loading), so
    # its search field is a new one.
    search = s.find(app, "text", "Search inventory")
    s.type_into(search, "changed note")
    s.shows(app, "walk-svc-007")
    s.shows(app, "1 records")
    s.screenshot("kept-services-reread")
    clear(s, search)

    # The assets directory finds the service by its contact; a contact
    # changed beside the program is found by its new text.
    s.asset_page(app, "Assets")
    field = s.find(app, "text", "Filter all assets", timeout=20)
    s.type_into(field, "Ana Walkowner")
    s.shows(app, CAFE)
    s.shows(app, "1 matching asset")
    s.screenshot("kept-assets-contact")
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("UPDATE asset_context SET data = json_object('owner', 'Bo Newowner') "
                   "WHERE resource_type = 'service' AND resource_id = ?", (cafe,))
    clear(s, field)
    s.asset_page(app, "Services")
    s.asset_page(app, "Assets")
    field = s.find(app, "text", "Filter all assets", timeout=20)
    s.type_into(field, "Bo Newowner")
    s.shows(app, CAFE)
    s.shows(app, "1 matching asset")
    s.screenshot("kept-assets-contact-changed")


if __name__ == "__main__":
    sys.exit(run(walk))
