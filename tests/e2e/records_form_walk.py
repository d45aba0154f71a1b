#!/usr/bin/python3
"""The record form as a user would try it: add a server, then a service on it
from the services page's form; try to keep an access account with it, which
this platform refuses; the workspace holds the service, on its server, and
no account.

Run as: records_form_walk.py build/pelvo (ctest does so as e2e_records_form).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

SERVER = "e2e-db-host"
ADDRESS = "192.0.2.61"
SERVICE = "e2e-orders-db"
NO_STORE = "Credential storage is not available on this platform"


def services_named(database, name):
    """(ports, protocol, hosting server names, has an account) of each service of that name."""
    with sqlite3.connect(database) as db:
        rows = db.execute("SELECT id, data, credentials IS NOT NULL FROM operational_inventory "
                          "WHERE kind = 0 ORDER BY id").fetchall()
        found = []
        for record_id, data, has_account in rows:
            fields = json.loads(data)
            if fields.get("name") != name:
                continue
            hosts = [n for (n,) in db.execute("SELECT r.name FROM operational_hosts h JOIN server_records r "
                                              "ON r.id = h.server_id WHERE h.inventory_id = ? ORDER BY r.name",
                                              (record_id,))]
            found.append((fields.get("ports"), fields.get("protocol"), hosts, bool(has_account)))
        return found


def expect_service(session, expected, what):
    rows = services_named(session.database, SERVICE)
    if rows != expected:
        raise Failure(f"{what}: the workspace holds {rows}, expected {expected}")


def is_checked(node):
    import pyatspi
    try:
        return node.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


def tab_and_type_masked(s, field, text):
    """Tabs to the next field and types into it: a masked field, which reports its focus and
    one bullet per character, never the text."""
    s._xdotool("key", "Tab")
    wait_for(lambda: s.has_focus(field), 5, f"the focus in {field.name!r}")
    s._xdotool("type", "--delay", "15", text)
    wait_for(lambda: s.text_of(field) == "\u2022" * len(text), 5,
             f"{field.name!r} to show {len(text)} bullets (it reads {s.text_of(field)!r})")


def walk(s):
    app = s.application()

    # A new workspace greets with the guide; close it.
    s.click(s.find(app, "push button", "Close guide"))
    s.gone(app, "push button", "Close guide")

    # A server to run the service on.
    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Servers"))
    s.click(s.find(app, "push button", "New server"))
    s.type_into(s.find(app, "text", "Server name"), SERVER)
    s.type_into(s.find(app, "text", "Server IP address"), ADDRESS)
    s.click(s.find(app, "push button", "Add server"))
    s.find(app, "push button", f"Name: {SERVER}")

    # A new service from the services page's form.
    s.click(s.find(app, "page tab", "Services"))
    s.click(s.find(app, "push button", "New"))
    s.find(app, "label", "NAME *")
    s.find(app, "label", "HOSTING SERVERS")
    s.type_into(s.find(app, "text", "Service name or domain"), SERVICE)
    s.type_into(s.find(app, "text", "Service ports"), "5432")
    s.type_into(s.find(app, "text", "Service protocol"), "PostgreSQL")
    host = s.find(app, "check box", f"{SERVER} ({ADDRESS})")
    s.click(host)
    wait_for(lambda: is_checked(host), 5, "the server's box to be ticked")
    expect_service(s, [], "before saving")

    s.click(s.find(app, "push button", "Save record"))
    s.find(app, "label", "Inventory saved")
    # The protocol is stored upper-case.
    expect_service(s, [("5432", "POSTGRESQL", [SERVER], False)], "after saving")
    # The saved service is reopened in the form: the relations parts appear.
    s.find(app, "check box", "Edit service relationships")

    # An access account cannot be kept here: said plainly, nothing stored,
    # the typed password gone.
    s.click(s.find(app, "check box", "Edit access account (optional)"))
    s.find(app, "label", NO_STORE + ". Keep secrets in your password manager.")
    # The copy buttons are off on this platform: the password is the next stop.
    tab_and_type_masked(s, s.find(app, "text", "Service username"), "dbadmin")
    password = s.find(app, "text", "Service password")
    tab_and_type_masked(s, password, "s3cret-pass")
    s.click(s.find(app, "push button", "Save record"))
    s.find(app, "label", NO_STORE)
    wait_for(lambda: s.text_of(password) == "", 5, "the typed password to be cleared")
    expect_service(s, [("5432", "POSTGRESQL", [SERVER], False)], "after the refused account")


if __name__ == "__main__":
    sys.exit(run(walk))
