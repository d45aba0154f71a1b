#!/usr/bin/python3
"""The overview and the reminders as a user meets them after a restart on a
workspace with more assets than the directory shows: the count line, the
handover gaps, the business groups, the recently checked assets and the
due dates are all there; a change saved beside the program shows on the
overview; the search, the assets page and the services page then find every
asset, and the overview still shows the same.

Run as: overview_read_walk.py build/pelvo (ctest does so as e2e_overview_read).
"""

import datetime
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORD = ("json_object('name', ?2, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', ?3, 'cdn', '', 'business', '', 'tags', 'prod', "
          "'notes', '', 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))")
SOON = (datetime.date.today() + datetime.timedelta(days=10)).isoformat()
LATER = (datetime.date.today() + datetime.timedelta(days=20)).isoformat()


def seed(database):
    """1100 servers, a few checked; services, domains and businesses."""
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"host-{i:04d}", f"10.1.{i // 250}.{i % 250 + 1}") for i in range(1100)])
        db.execute("INSERT INTO asset_context(resource_type, resource_id, data, verified_at) "
                   "SELECT 'server', id, json_object('owner', 'ops'), '2025-03-0' || (id % 9 + 1) || ' 10:00:00' "
                   "FROM server_records WHERE name IN ('host-0007', 'host-0008', 'host-0009', 'host-0010', "
                   "'host-0011', 'host-0012')")
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                       [(0, f"service-{i:03d}", "") for i in range(40)] +
                       [(1, "soon.example", SOON), (1, "later.example", LATER), (1, "far.example", "2099-01-01")])
        db.executemany("INSERT INTO businesses(name, notes) VALUES (?1, 'group')",
                       [("Acme",), ("Beta",), ("Gamma",), ("Delta",), ("Epsilon",), ("Zeta",)])


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    # The overview opened at start-up: every count, the first groups, the
    # newest checks and the reminders due.
    app = s.restart_on(8)
    s.shows(app, "1149 assets | 1143 technical | 6 business groups")
    s.shows(app, "Date reminders: 2")
    s.find(app, "label", "soon.example \u00b7 expires in 10 days")
    s.find(app, "label", "later.example \u00b7 expires in 20 days")
    s.screenshot("overview_read_overview")
    # Further down: the first five groups by name and the five newest checks.
    s.shows(app, "Acme")
    anchor = s.find(app, "push button", "Review all handover gaps")
    box = s.extents(anchor)
    s._xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
    for _ in range(15):
        s._xdotool("click", "5")
    for text in ("Delta", "Epsilon", "Gamma", "Checked 2025-03-09 10:00:00 UTC", "Checked 2025-03-02 10:00:00 UTC"):
        s.shows(app, text)
    for text in ("Zeta", "Checked 2025-03-01 10:00:00 UTC"):
        if s.find_all(app, "label", text):
            raise Failure(f"the overview listed {text!r} beyond its first five")
    s.screenshot("overview_read_overview_lists")
    for _ in range(15):
        s._xdotool("click", "4")

    # Saved beside the program: the overview follows.
    with sqlite3.connect(s.database, timeout=10) as db:
        db.execute("INSERT INTO businesses(name, notes) VALUES ('Aardvark', 'group')")
    s.shows(app, "1150 assets | 1143 technical | 7 business groups", timeout=30)
    s.find(app, "label", "Aardvark")

    # The search finds any asset, also one far past the directory's first rows.
    s._xdotool("key", "ctrl+k")
    field = s.find(app, "text", "Search all assets")
    wait_for(lambda: s.has_focus(field), 5, "the focus in the search field")
    s._xdotool("type", "--delay", "15", "host-1099")
    wait_for(lambda: s.text_of(field) == "host-1099", 5, "the search field to read the query")
    s.shows(app, "1 results")
    s._xdotool("key", "Escape")
    s.gone(app, "text", "Search all assets")

    # The assets page counts every asset; the services page lists its own.
    s.click(s.find(app, "page tab", "Assets"))
    s.shows(app, "1150 matching assets")
    s.screenshot("overview_read_assets")
    s.click(s.find(app, "page tab", "Services"))
    s.type_into(s.find(app, "text", "Search inventory"), "service-039")
    s.find(app, "label", "service-039")

    # Back on the overview: the same values.
    s.click(s.find(app, "page tab", "Overview"))
    s.shows(app, "1150 assets | 1143 technical | 7 business groups")
    s.find(app, "label", "soon.example \u00b7 expires in 10 days")

    # The reminders opened at start-up: the due domains, nothing else.
    app = s.restart_on(13)
    s.find(app, "label", "soon.example \u00b7 expires in 10 days", timeout=20)
    s.find(app, "label", "later.example \u00b7 expires in 20 days")
    if s.find_all(app, "label", "far.example \u00b7 expires in"):
        raise Failure("the reminders listed a date beyond thirty days")
    s.screenshot("overview_read_reminders")


if __name__ == "__main__":
    sys.exit(run(walk))
