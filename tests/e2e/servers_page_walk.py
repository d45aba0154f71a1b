#!/usr/bin/python3
"""The servers page as a user would try it: add a server by name and address,
look at the ports dialog, choose its environment and status, open it again
and save it unchanged, search for the server, hide it; then the workspace
holds exactly what was confirmed.

Run as: servers_page_walk.py build/pelvo (ctest does so as e2e_servers_page).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

NAME = "e2e-web-01"
ADDRESS = "192.0.2.44"


def servers_in(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT name, ip_address, ports, environment, status, tags, archived_at IS NOT NULL "
                          "FROM server_records ORDER BY id").fetchall()


def services_hosted_on(database, server_name):
    with sqlite3.connect(database) as db:
        rows = db.execute("SELECT i.data FROM operational_inventory i "
                          "JOIN operational_hosts h ON h.inventory_id = i.id "
                          "JOIN server_records r ON r.id = h.server_id WHERE r.name = ? ORDER BY i.id",
                          (server_name,)).fetchall()
    return [json.loads(data) for (data,) in rows]


def stored_server_rows(database):
    with sqlite3.connect(database) as db:
        return (db.execute("SELECT * FROM server_records ORDER BY id").fetchall(),
                db.execute("SELECT * FROM asset_context ORDER BY 1, 2").fetchall(),
                db.execute("SELECT * FROM resource_history ORDER BY 1").fetchall())


def expect_rows(session, expected, what):
    rows = servers_in(session.database)
    if rows != expected:
        raise Failure(f"{what}: the workspace holds {rows}, expected {expected}")


def walk(s):
    app = s.application()

    # A new workspace greets with the guide; close it.
    s.close_guide(app)

    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Servers"))
    s.click(s.find(app, "push button", "New server"))

    s.type_into(s.find(app, "text", "Server name"), NAME)
    s.type_into(s.find(app, "text", "Server IP address"), ADDRESS)
    for label, value in (("Server environment", "Production"), ("Server status", "Active")):
        box = s.find(app, "combo box", label)
        wait_for(lambda: s.text_of(box) == value, 5, f"{label} to report {value!r} (it reports {s.text_of(box)!r})")
    expect_rows(s, [], "before saving")

    s.click(s.find(app, "push button", "Add server"))
    message = s.find(app, "label", "Server added. Review the pending SSH service in Services.")
    # The message ends the editor's form; it is scrolled into sight above the save button.
    line, save = s.extents(message), s.extents(s.find(app, "push button", "Save changes"))
    if not (line.y > 80 and line.y + line.height <= save.y):
        raise Failure(f"the message at y {line.y}..{line.y + line.height} is out of sight (save button at y {save.y})")
    s.find(app, "push button", f"Name: {NAME}")
    s.find(app, "push button", f"IP address: {ADDRESS}")
    expect_rows(s, [(NAME, ADDRESS, "22", "Production", "Active", "", 0)], "after saving")
    # The message promised a pending SSH service on port 22 of the new server.
    services = [(x.get("protocol"), x.get("address"), x.get("ports"), x.get("pending_confirmation"))
                for x in services_hosted_on(s.database, NAME)]
    if services != [("SSH", ADDRESS, "22", True)]:
        raise Failure(f"services on the new server: {services}, expected one pending SSH service on port 22")

    # Back up to the editor's header, with the wheel as a user would.
    s.scroll_up_over(message)
    wait_for(lambda: s.extents(s.find(app, "push button", "Close")).y > 80, 5, "the editor's header in sight")

    # The ports dialog opens from the editor; closing it hands the keyboard to the search field.
    search = s.find(app, "text", "Search servers")
    s.click(s.find(app, "push button", "Ports"))
    close_ports = s.find(app, "push button", "Close ports")
    wait_for(lambda: s.has_focus(close_ports), 5, "the focus on \"Close ports\"")
    s._xdotool("key", "Escape")
    s.gone(app, "push button", "Close ports")
    wait_for(lambda: s.has_focus(search), 5, "the focus in the search field after the ports dialog closed")

    # Closing the editor gives the table the page's width again.
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "push button", "Save changes")

    # The boxes' choices are stored; the editor opened again shows them and
    # keeps them: saved unchanged, every stored row stays as it was.
    s.click(s.find(app, "push button", "Edit"))
    for label, value in (("Server environment", "Staging"), ("Server status", "Maintenance")):
        s.step_combo_to(s.find(app, "combo box", label), value)
    s.click(s.find(app, "push button", "Save changes"))
    s.find(app, "push button", "Environment: Staging")
    expect_rows(s, [(NAME, ADDRESS, "22", "Staging", "Maintenance", "", 0)], "after choosing in the boxes")
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "push button", "Save changes")
    stored = stored_server_rows(s.database)
    s.click(s.find(app, "push button", "Edit"))
    for label, value in (("Server environment", "Staging"), ("Server status", "Maintenance")):
        box = s.find(app, "combo box", label)
        wait_for(lambda: s.text_of(box) == value, 5, f"{label} to show {value!r} again (it shows {s.text_of(box)!r})")
    s.click(s.find(app, "push button", "Save changes"))
    s.find(app, "label", "Server saved")
    if stored_server_rows(s.database) != stored:
        raise Failure(f"saved unchanged, the workspace holds {stored_server_rows(s.database)}, before {stored}")
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "push button", "Save changes")

    # Searching every field: the address finds the server, another text does not.
    s.type_into(search, ADDRESS)
    s.find(app, "push button", f"Name: {NAME}")
    s.type_into(search, "no-such-host")
    s.gone(app, "push button", f"Name: {NAME}")
    s._xdotool("key", "ctrl+a", "BackSpace")
    wait_for(lambda: s.text_of(search) == "", 5, "an empty search field")
    s.find(app, "push button", f"Name: {NAME}")

    # Hide it, confirming in the dialog (its "Hide" is the topmost one).
    s.click(s.find(app, "push button", "Hide"))
    s.find(app, "push button", "Cancel")
    s.click(s.find(app, "push button", "Hide"))
    s.gone(app, "push button", "Cancel")
    s.gone(app, "push button", f"Name: {NAME}")
    s.find(app, "push button", "Hidden (1)")
    expect_rows(s, [(NAME, ADDRESS, "22", "Staging", "Maintenance", "", 1)], "after hiding")


if __name__ == "__main__":
    sys.exit(run(walk))
