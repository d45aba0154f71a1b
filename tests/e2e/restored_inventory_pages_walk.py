#!/usr/bin/python3
"""The pages that show the inventory, each restored at start-up as a user
meets it after a restart: the businesses list, the asset map, the overview,
the assets directory and the reminders finish loading and show their lists
(never an empty list that is not so). The map names a proposed service
after its one host as the services page does, and the directory's filter
still finds by any of an asset's texts.

Run as: restored_inventory_pages_walk.py build/pelvo (ctest does so as e2e_restored_inventory_pages).
"""

import datetime
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402

RECORD = ("json_object('name', ?2, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', ?3, 'cdn', '', 'business', '', 'tags', 'prod', "
          "'notes', ?4, 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json(?5))")
SOON = (datetime.date.today() + datetime.timedelta(days=10)).isoformat()


def seed(database):
    """Servers, services, domains and businesses written beside the program."""
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"server-{i:04d}", f"10.0.{i // 250}.{i % 250 + 1}") for i in range(300)])
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                       [(0, f"service-{i:04d}", "", "", "false") for i in range(150)] +
                       [(1, f"domain-{i:04d}.example", "", "", "false") for i in range(150)] +
                       [(1, "soon.example", SOON, "renewal runbook", "false")])
        # A proposed service that carries its server's address: it shows under the server's name.
        db.execute(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                   (0, "10.0.0.1 - HTTPS", "", "", "true"))
        db.execute("INSERT INTO operational_hosts(inventory_id, server_id) "
                   "SELECT last_insert_rowid(), id FROM server_records WHERE name = 'server-0000'")
        db.executemany("INSERT INTO businesses(name, tags, notes) VALUES (?1, 'e2e', '')", [("Acme",), ("Beta",)])


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    # Businesses: the list of the workspace's businesses.
    app = s.restart_on(6)
    s.find(app, "push button", "Open Acme", timeout=20)
    s.find(app, "push button", "Open Beta")
    s.screenshot("restored-businesses")

    # The asset map: every resource is found, the proposed service under its host's name.
    app = s.restart_on(7)
    s.find(app, "label", "Asset map", timeout=20)
    find = s.find(app, "text", "Find a resource across the workspace")
    s.type_into(find, "server-0000 - https")
    s.find(app, "label", "Results: 1")
    s.type_into(find, "domain-01")
    s.find(app, "label", "Results: 50")
    s.screenshot("restored-map")

    # The overview: the business groups and the reminder of the expiry.
    app = s.restart_on(8)
    s.find(app, "label", "Acme", timeout=20)
    s.find(app, "label", "soon.example \u00b7 expires in 10 days")
    s.screenshot("restored-overview")

    # The assets directory: every asset counted; the filter finds by name and by notes.
    app = s.restart_on(9)
    s.find(app, "label", "604 matching assets", timeout=20)
    field = s.find(app, "text", "Filter all assets")
    s.type_into(field, "server-004")
    s.find(app, "label", "server-0042")
    s.gone(app, "label", "service-0001")
    s.type_into(field, "RENEWAL")
    s.find(app, "label", "soon.example")
    s.find(app, "label", "1 matching asset")
    s.screenshot("restored-assets")

    # The reminders: the domain that expires within thirty days.
    app = s.restart_on(13)
    s.find(app, "label", "soon.example \u00b7 expires in 10 days", timeout=20)
    s.screenshot("restored-reminders")
    if s.find_all(app, "label", "No date reminders due"):
        raise Failure("the restored reminders page said nothing was due")


if __name__ == "__main__":
    sys.exit(run(walk))
