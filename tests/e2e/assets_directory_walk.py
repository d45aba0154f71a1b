#!/usr/bin/python3
"""The assets directory over a few hundred assets: the filter narrows the
table as the user types; a server renamed and a service saved by another
program show on the next keystroke; the header of a column "More columns"
shows sorts it, the reminders' filter and the directory's controls come
and go with their views, the services page lists the same saved service
without a reload of its own, and a service saved while the services page
reads the inventory again shows in the directory when it shows again.

Run as: assets_directory_walk.py build/pelvo (ctest does so as e2e_assets_directory).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORD = ("json_object('name', ?2, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', '', 'cdn', '', 'business', '', 'tags', 'prod', "
          "'notes', '', 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))")


def seed(database):
    """Servers, services and domains written beside the program, as another
    program's connection would."""
    with sqlite3.connect(database) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"server-{i:04d}", f"10.0.{i // 250}.{i % 250 + 1}") for i in range(300)])
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                       [(0, f"service-{i:04d}") for i in range(150)] +
                       [(1, f"domain-{i:04d}.example") for i in range(150)])


def change(database, sql):
    with sqlite3.connect(database) as db:
        db.execute(sql)


def wait_for_label(s, app, text):
    s.find(app, "label", text, timeout=10)


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.click(s.find(app, "page tab", "Assets"))
    field = s.find(app, "text", "Filter all assets")
    s.type_into(field, "server-004")
    wait_for_label(s, app, "server-0042")
    s.gone(app, "label", "service-0001")
    s.screenshot("assets_directory_filtered")

    # Saved elsewhere while the user types: the next keystroke shows it.
    change(s.database, "UPDATE server_records SET name = 'renamed-0042' WHERE name = 'server-0042'")
    s.type_into(field, "renamed")
    wait_for_label(s, app, "renamed-0042")
    change(s.database, "UPDATE operational_inventory SET data = json_set(data, '$.name', 'service-saved') "
                       "WHERE json_extract(data, '$.name') = 'service-0007'")
    s.type_into(field, "service-s")
    wait_for_label(s, app, "service-saved")
    s.screenshot("assets_directory_after_saves")

    # Back to every asset: the count line names all of them.
    s._xdotool("key", "ctrl+a", "BackSpace")
    wait_for(lambda: s.text_of(field) == "", 5, "the filter to be empty")
    wait_for_label(s, app, "600 matching assets")

    # A hidden column's header buttons and cells are made once "More
    # columns" shows it; they sort, copy and show like the others.
    s.gone(app, "push button", "Sort by Purpose")
    s.type_into(field, "server-0001")
    wait_for_label(s, app, "server-0001")
    s.gone(app, "label", "production")
    s.click(s.find(app, "check box", "More columns"))
    s.find(app, "push button", "Copy column Purpose")
    wait_for_label(s, app, "production")
    wait_for_label(s, app, "app")
    s.click(field)
    s._xdotool("key", "ctrl+a", "BackSpace")
    wait_for_label(s, app, "600 matching assets")
    s.click(s.find(app, "push button", "Sort by Purpose"))
    wait_for_label(s, app, "Purpose \u2191")
    s.screenshot("assets_directory_more_columns")
    s.click(s.find(app, "check box", "More columns"))
    s.gone(app, "push button", "Sort by Purpose")

    # The reminders' filter and the directory's controls are made while their
    # view shows; the directory's search stays as the user left it.
    s.click(s.find(app, "page tab", "Reminders"))
    s.gone(app, "text", "Filter all assets")
    s.step_combo_to(s.find(app, "combo box", "Reminder status filter"), "Reviewed")
    s.click(s.find(app, "page tab", "Assets"))
    s.gone(app, "combo box", "Reminder status filter")
    s.type_into(s.find(app, "text", "Filter all assets"), "domain-0001")
    wait_for_label(s, app, "domain-0001.example")
    s.click(s.find(app, "page tab", "Overview"))
    s.gone(app, "text", "Filter all assets")
    s.click(s.find(app, "page tab", "Assets"))
    wait_for(lambda: s.text_of(s.find(app, "text", "Filter all assets")) == "domain-0001", 5,
             "the directory's search kept")
    s.click(s.find(app, "text", "Filter all assets"))
    s._xdotool("key", "ctrl+a", "BackSpace")
    wait_for_label(s, app, "600 matching assets")

    # The services page reads the same inventory and finds the saved service.
    s.click(s.find(app, "page tab", "Services"))
    s.type_into(s.find(app, "text", "Search inventory"), "service-s")
    wait_for_label(s, app, "service-saved")
    s.screenshot("assets_directory_services")

    # Saved elsewhere while the services page shows: that page reads the
    # shared inventory again under the directory's rows, which show the
    # saved name once the directory shows again.
    change(s.database, "UPDATE operational_inventory SET data = json_set(data, '$.name', 'service-renamed') "
                       "WHERE json_extract(data, '$.name') = 'service-saved'")
    s.type_into(s.find(app, "text", "Search inventory"), "service-r")
    wait_for_label(s, app, "service-renamed")
    s.click(s.find(app, "page tab", "Assets"))
    wait_for_label(s, app, "600 matching assets")
    s.type_into(s.find(app, "text", "Filter all assets"), "service-r")
    wait_for_label(s, app, "service-renamed")
    s.gone(app, "label", "service-saved")
    s.screenshot("assets_directory_after_services_read")


if __name__ == "__main__":
    sys.exit(run(walk))
