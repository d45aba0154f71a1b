#!/usr/bin/python3
"""Sidebar entries clicked in quick succession on a workspace at the limits,
while the pages they open are still being made ("Loading..." shows), with a
busy loop beside the program on its core: the program keeps running, and
afterwards a page opens and reads as it should.

Run as: quick_page_changes_walk.py build/pelvo (ctest does so as e2e_quick_page_changes).
"""

import os
import random
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import run  # noqa: E402

ROUNDS = 120
# The pages made over several frames, and a light one between them.
ENTRIES = ["Overview", "Asset map", "Reminders", "Services", "Domains", "Businesses", "Bookmarks", "Settings"]

RECORD = ("json_object('name', CASE WHEN i > 2500 THEN 'domain-' || i || '.example.com' ELSE 'service-' || i END, "
          "'address', 'https://host-' || i || '.example.com', 'version', '1.' || (i % 40), 'ports', '' || (i + 1000), "
          "'parent', '', 'registrar', 'registrar ' || (i % 13), 'registered', '2020-01-01', "
          "'expires', '2030-0' || (1 + i % 9) || '-15', 'cdn', '', 'business', '', 'tags', 'prod, team-' || (i % 7), "
          "'notes', 'note of record ' || i, 'protocol', 'HTTPS', 'transport', 'TCP', "
          "'pending_confirmation', json('false'))")


def seed(database):
    """5000 servers, 2500 services, 2500 domains, 5000 bookmarks, 1000 businesses, 20,000 relations."""
    count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
    with sqlite3.connect(database, timeout=10) as db:
        db.execute(count.format(5000) + "INSERT INTO server_records(name, purpose, ip_address, ports, position) "
                   "SELECT printf('server-%04d', i), 'app', '10.' || (i / 250) || '.' || (i % 250) || '.1', '22', i FROM n")
        db.execute(count.format(5000) + f"INSERT INTO operational_inventory(kind, data) SELECT i > 2500, {RECORD} FROM n")
        db.execute("INSERT INTO operational_hosts(inventory_id, server_id) "
                   "SELECT id, 1 + (id * 7) % 5000 FROM operational_inventory")
        db.execute(count.format(5000) + "INSERT INTO sites(name, url, purpose, tags, position) "
                   "SELECT 'site-' || i, 'https://site-' || i || '.example.com/', 'purpose ' || i, 'web', i FROM n")
        db.execute(count.format(1000) + "INSERT INTO businesses(name, notes, tags) "
                   "SELECT 'business ' || i, 'unit ' || i, 'team-' || (i % 7) FROM n")
        db.execute("INSERT INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
                   "SELECT 'business', 1 + id % 1000, CASE kind WHEN 0 THEN 'service' ELSE 'domain' END, id, 'owns' "
                   "FROM operational_inventory")
        db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999) "
                   "INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
                   "SELECT 'server', 1 + i % 5000, 'server', 1 + (i % 5000 + 1 + i / 5000) % 5000, 'related_to' FROM n "
                   "LIMIT 20000 - (SELECT count(*) FROM resource_links)")


def centre(s, node):
    box = s.extents(node)
    return str(box.x + box.width // 2), str(box.y + box.height // 2)


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)
    app = s.restart_on(0)
    # Every entry in sight: the assets group open (it stays open on every page).
    s.asset_page(app, "Bookmarks")
    s.page_loaded(app, "push button", "New site", 30, "the bookmarks")
    places = {name: centre(s, s.find(app, "page tab", name)) for name in ENTRIES}

    # A busy loop on the program's core, as another program's work would be.
    core = min(os.sched_getaffinity(s.app_pid))
    os.sched_setaffinity(s.app_pid, {core})
    busy = subprocess.Popen([sys.executable, "-c", "while True: pass"], stdin=subprocess.DEVNULL)
    try:
        os.sched_setaffinity(busy.pid, {core})
        chance = random.Random(84)
        for _ in range(ROUNDS):
            # Four clicks in one input stream, 0.01-0.15 s apart (the first
            # gap of a round the shortest), each well inside the making of
            # the page the click before opened, which takes frames on a
            # busy core: the pauses are the user's, not waits.
            clicks = []
            for n, name in enumerate(chance.sample(ENTRIES, 4)):
                x, y = places[name]
                if n:
                    clicks += ["sleep", "0.01" if n == 1 else f"{chance.uniform(0.01, 0.15):.2f}"]
                clicks += ["mousemove", x, y, "click", "1"]
            subprocess.run(["xdotool", *clicks], check=True, timeout=30)
            s.check_running()
    finally:
        busy.kill()
        busy.wait()

    # The program answers: a page opens whole and reads as it should.
    s.click(s.find(app, "page tab", "Overview"))
    s.find(app, "label", "OVERVIEW", timeout=30)
    s.page_loaded(app, "push button", "Find an asset", 30, "the overview")
    s.click(s.find(app, "page tab", "Servers"))
    s.find(app, "label", "5000 SERVERS", timeout=30)
    s.screenshot("quick-page-changes")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=120))
