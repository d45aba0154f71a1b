#!/usr/bin/python3
"""The businesses page and the asset map restored at start-up over a workspace
large enough for the grouped overview, as a user meets them after a
restart: the businesses list with the map's line under it, the map's
overview, the resource search counting, picking and focusing (its lists are
made only when asked for), and the link editor offering every resource of
the workspace, storing the link the user picked and keeping its choices
over the rebuild that follows.

Run as: map_restored_choices_walk.py build/pelvo (ctest does so as e2e_map_restored_choices).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORD = ("json_object('name', ?2, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', '', 'cdn', '', 'business', '', 'tags', '', "
          "'notes', '', 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))")
OVERVIEW_NOTE = "Group counts are an overview, not connection links. Choose a business above to narrow the scope."


def seed(database):
    """150 servers, 20 services and two businesses: more than the map shows one by one."""
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"server-{i:04d}", f"10.1.{i // 250}.{i % 250 + 1}") for i in range(150)])
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                       [(0, f"service-{i:04d}") for i in range(20)])
        db.executemany("INSERT INTO businesses(name, tags, notes) VALUES (?1, 'e2e', '')", [("Acme",), ("Beta",)])


def stored_links(s):
    with sqlite3.connect(s.database, timeout=10) as db:
        return db.execute(
            "SELECT b.name, s.name, l.relation_type FROM resource_links l "
            "JOIN businesses b ON l.source_type = 'business' AND b.id = l.source_id "
            "JOIN server_records s ON l.target_type = 'server' AND s.id = l.target_id").fetchall()



def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    # The businesses page: its list, without the map's line for the whole scope.
    app = s.restart_on(6)
    s.find(app, "push button", "Open Acme", timeout=20)
    s.find(app, "push button", "Open Beta")
    if s.find_all(app, "label", OVERVIEW_NOTE):
        raise Failure("the businesses page shows the asset map's hint line")
    s.screenshot("restored-choices-businesses")

    # The asset map opens on the grouped overview, with its line.
    app = s.restart_on(7)
    s.find(app, "label", "Asset map", timeout=20)
    s.find(app, "push button", "Browse all")
    s.find(app, "label", "Search assets")
    s.find(app, "label", OVERVIEW_NOTE)

    # The search counts, offers its matches and focuses the first on Enter.
    find = s.find(app, "text", "Find a resource across the workspace")
    s.type_into(find, "server-01")
    s.find(app, "label", "Results: 50")
    picker = s.find(app, "combo box", "Locate resource and focus its connections")
    if s.text_of(picker) != "server: server-0100":
        raise Failure(f"the first match reads {s.text_of(picker)!r}")
    s.type_into(find, "service-0007")
    s.find(app, "label", "Results: 1")
    s._xdotool("key", "Return")
    s.find(app, "push button", "Back to overview")
    s.screenshot("restored-choices-focused")
    s.type_into(find, "no such asset")
    s.find(app, "label", "No matches")
    s.click(s.find(app, "push button", "Back to overview"))
    s.find(app, "push button", "Browse all")

    # The link editor offers the workspace's resources and stores the picked ones.
    s.click(s.find(app, "push button", "More options"))
    s.click(s.find(app, "push button", "Add link"))
    s.find(app, "push button", "Create link")
    s.step_combo_to(s.find(app, "combo box", "Relationship source"), "business: Acme", steps=12)
    s.step_combo_to(s.find(app, "combo box", "Relationship type"), "Owns", steps=12)
    s.step_combo_to(s.find(app, "combo box", "Relationship target"), "server: server-0001", steps=12)
    s.screenshot("restored-choices-editor")
    s.click(s.find(app, "push button", "Create link"))
    wait_for(lambda: stored_links(s) == [("Acme", "server-0001", "owns")], 10,
             f"the link stored (the workspace holds {stored_links(s)!r})")
    # The rebuild after the write keeps the editor's choices on the same resources.
    source = s.find(app, "combo box", "Relationship source")
    target = s.find(app, "combo box", "Relationship target")
    wait_for(lambda: s.text_of(source) == "business: Acme", 5,
             f"the source kept (it reads {s.text_of(source)!r})")
    wait_for(lambda: s.text_of(target) == "server: server-0001", 5,
             f"the target kept (it reads {s.text_of(target)!r})")
    s.screenshot("restored-choices-saved")


if __name__ == "__main__":
    sys.exit(run(walk))
