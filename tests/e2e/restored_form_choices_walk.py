#!/usr/bin/python3
"""The services page restored at start-up, as a user meets it: its newest
records show, a scroll down the grid shows the oldest, and the form opened
from there offers every hosting server; a service saved on one of them is
stored on it. The assets directory restored the same way lists the servers
and scrolls to the end of its list.

Run as: restored_form_choices_walk.py build/pelvo (ctest does so as e2e_restored_form_choices).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

SERVICES = 60
HOSTS = (("walk-host-a", "192.0.2.81"), ("walk-host-b", "192.0.2.82"))


def seed(database):
    """Two servers and services on the first, written beside the running program."""
    with sqlite3.connect(database, timeout=10) as db:
        for name, ip in HOSTS:
            db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                       "VALUES(?, 'app', ?, '22', 'web')", (name, ip))
        server = db.execute("SELECT id FROM server_records WHERE name = 'walk-host-a'").fetchone()[0]
        for i in range(1, SERVICES + 1):
            data = {"name": f"walk-svc-{i:04d}", "address": "", "version": "1.0", "ports": "443", "parent": "",
                    "registrar": "", "registered": "", "expires": "", "cdn": "", "business": "",
                    "tags": "", "notes": "", "protocol": "HTTPS", "transport": "TCP",
                    "pending_confirmation": False}
            cur = db.execute("INSERT INTO operational_inventory(kind, data) VALUES(0, ?)", (json.dumps(data),))
            db.execute("INSERT INTO operational_hosts(inventory_id, server_id) VALUES(?, ?)", (cur.lastrowid, server))


def scroll_down_until(s, app, grid, text, turns=12):
    box = s.extents(grid)
    s._xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
    for _ in range(turns):
        if s.showing_text(app, text):
            return
        s._xdotool("click", "--repeat", "10", "5")
    s.shows(app, text, timeout=5)


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    app = s.restart_on(4)
    s.shows(app, f"walk-svc-{SERVICES:04d}")
    if s.showing_text(app, "walk-svc-0001"):
        raise Failure("the oldest service showed before a scroll (the grid is taller than expected)")
    scroll_down_until(s, app, s.find(app, "table", f"{SERVICES} records"), "walk-svc-0001")
    s.screenshot("restored-services-scrolled")

    # The form of a new service offers both servers, none ticked.
    s.click(s.find(app, "push button", "New"))
    s.find(app, "label", "HOSTING SERVERS")
    for name, ip in HOSTS:
        s.find(app, "check box", f"{name} ({ip})")
    s.type_into(s.find(app, "text", "Service name or domain"), "walk-new")
    s.type_into(s.find(app, "text", "Service ports"), "8443")
    s.type_into(s.find(app, "text", "Service protocol"), "HTTPS")
    s.click(s.find(app, "check box", "walk-host-b (192.0.2.82)"))
    s.screenshot("restored-services-new-form")
    s.click(s.find(app, "push button", "Save record"))
    s.find(app, "label", "Inventory saved")
    wait_for(lambda: s.hosts_of("walk-new") == ["walk-host-b"], 5,
             f"walk-new stored on walk-host-b (it is on {s.hosts_of('walk-new')})")

    # The assets directory restored: the servers show, its end is reached.
    app = s.restart_on(9)
    s.shows(app, "walk-host-a")
    grid = next((t for t in s._walk(app) if t.getRoleName() == "table" and t.name.endswith(" records")), None)
    if grid is None:
        raise Failure("no records grid on the assets page")
    # Whichever end of the services the list does not show at first.
    first, last = "walk-svc-0001", f"walk-svc-{SERVICES:04d}"
    if s.showing_text(app, first) and s.showing_text(app, last):
        raise Failure("the whole list showed before a scroll (the grid is taller than expected)")
    scroll_down_until(s, app, grid, last if s.showing_text(app, first) else first)
    s.screenshot("restored-assets-scrolled")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=120))
