#!/usr/bin/python3
"""The record editor made the first time it opens, as a keyboard user meets it:
the domains page restored at start-up, "New" reached with Tab and pressed with
the keyboard opens the editor by its names; it offers the workspace's server by
name and address, a domain saved on it is stored on it, and hidden from its
view it is listed with the hidden records and restored from there. The
services page restored the same way opens its editor from "New" too, again
and again, "Close" closes it, and its visibility choice opens its list and
shows the hidden records.

Run as: records_editor_keyboard_walk.py build/pelvo (ctest does so as e2e_records_editor_keyboard).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

HOST = ("kbd-host", "192.0.2.91")
DOMAIN = "kbd-walk.example"


def seed(database):
    with sqlite3.connect(database, timeout=10) as db:
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                   "VALUES(?, 'web', ?, '22,443', 'edge')", HOST)



def hidden_flag(s, name):
    with sqlite3.connect(s.database, timeout=10) as db:
        row = db.execute("SELECT hidden FROM operational_inventory WHERE json_extract(data, '$.name') = ?",
                         (name,)).fetchone()
        return row[0] if row else None


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    app = s.restart_on(5)
    s.find(app, "label", "Domains")
    if s.find_all(app, "push button", "Close"):
        raise Failure("an editor shows before anything opened it")
    new = s.find(app, "push button", "New")
    # The search field takes the focus first, then Tab walks on to "New".
    s.click(s.find(app, "text", "Search inventory"))
    s.tab_to(new, "the New button")
    s._xdotool("key", "space")
    s.find(app, "label", "Add domain")
    s.find(app, "check box", f"{HOST[0]} ({HOST[1]})")
    s.type_into(s.find(app, "text", "Service name or domain"), DOMAIN)
    s.click(s.find(app, "check box", f"{HOST[0]} ({HOST[1]})"))
    s.screenshot("keyboard-domain-editor")
    s.click(s.find(app, "push button", "Save record"))
    s.find(app, "label", "Inventory saved")
    wait_for(lambda: s.hosts_of(DOMAIN) == [HOST[0]], 5,
             f"{DOMAIN} stored on {HOST[0]} (it is on {s.hosts_of(DOMAIN)})")
    # Hidden from its view: the editor closes, and the hidden records list
    # the domain and restore it.
    s.press(s.find(app, "push button", "Cancel"))
    s.find(app, "label", "View domain")
    s.press(s.find(app, "push button", "Hide"))
    s.gone(app, "label", "View domain")
    wait_for(lambda: hidden_flag(s, DOMAIN) == 1, 5, f"{DOMAIN} stored as hidden")
    s.click(s.find(app, "combo box", "Record visibility"))
    s.click(s.find(app, "list item", "Hidden records"))
    s.click(s.find(app, "push button", f"Restore {DOMAIN}"))
    wait_for(lambda: hidden_flag(s, DOMAIN) == 0, 5, f"{DOMAIN} restored")
    s.click(s.find(app, "combo box", "Record visibility"))
    s.click(s.find(app, "list item", "Active records"))
    s.shows(app, DOMAIN)

    # The services page: the editor opens each time it is asked for.
    app = s.restart_on(4)
    s.find(app, "label", "Services")
    for _ in range(2):
        s.press(s.find(app, "push button", "New"))
        s.find(app, "label", "Add service")
        s.find(app, "check box", f"{HOST[0]} ({HOST[1]})")
        s.press(s.find(app, "push button", "Close"))
        s.gone(app, "label", "Add service")
    s.screenshot("keyboard-services-closed")

    # The visibility choice's list, made when it first opens, offers both
    # choices; picking one shows the hidden records.
    s.click(s.find(app, "combo box", "Record visibility"))
    s.find(app, "list item", "Active records")
    s.screenshot("visibility-list-open")
    s.click(s.find(app, "list item", "Hidden records"))
    s.shows(app, "Hidden records are kept here. Choose Restore to return one to the active list.")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=120))
