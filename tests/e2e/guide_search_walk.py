#!/usr/bin/python3
"""A new user's first minutes: the guide that greets an empty workspace, its
first server, the global search (Ctrl+K) over a server, a service, a domain
and a business, and the review of a domain expiring in ten days; then the
workspace holds the verdict.

Run as: guide_search_walk.py build/pelvo (ctest does so as e2e_guide_search).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402


def seed_assets(database, server_name):
    """What the user would have recorded by now, written beside the program
    as another connection would: an owner for the server, a service, a domain
    expiring ten days from today and a business."""
    with sqlite3.connect(database) as db:
        db.execute("INSERT INTO asset_context(resource_type, resource_id, data) "
                   "SELECT 'server', id, json_object('owner', 'Ruth Ng') FROM server_records WHERE name = ?1 "
                   "ON CONFLICT(resource_type, resource_id) DO UPDATE SET data = json_set(data, '$.owner', 'Ruth Ng')",
                   (server_name,))
        record = ("json_object('name', ?2, 'address', ?3, 'version', '', 'ports', ?4, 'parent', '', "
                  "'registrar', '', 'registered', '', 'expires', ?5, 'cdn', '', 'business', '', 'tags', '', "
                  "'notes', '', 'protocol', ?6, 'transport', 'TCP', 'pending_confirmation', json('false'))")
        db.execute(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {record})",
                   (0, "Mail relay", "smtp.example.net", "25", "", "SMTP"))
        ten_days = db.execute("SELECT date('now', 'localtime', '+10 days')").fetchone()[0]
        db.execute(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {record})",
                   (1, "shop.example.org", "", "", ten_days, ""))
        db.execute("INSERT INTO businesses(name) VALUES ('Online shop')")


def reviews_in(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT resource_type, status FROM reminder_reviews").fetchall()


def search_and_open(s, app, query, title):
    s._xdotool("key", "ctrl+k")
    field = s.find(app, "text", "Search all assets")
    wait_for(lambda: s.has_focus(field), 5, "the focus in the search field")
    s._xdotool("key", "ctrl+a", "BackSpace")
    s._xdotool("type", "--delay", "15", query)
    wait_for(lambda: s.text_of(field) == query, 5, f"the search field to read {query!r}")
    s._xdotool("key", "Return")
    s.gone(app, "text", "Search all assets")
    s.find(app, "label", title)
    s.find(app, "push button", "Close details")
    # Escape closes the details; the keyboard is back on "Search all assets".
    s._xdotool("key", "Escape")
    s.gone(app, "push button", "Close details")


def walk(s):
    app = s.application()

    # An empty workspace opens with the guide, its Close button focused.
    close = s.find(app, "push button", "Close guide")
    wait_for(lambda: s.has_focus(close), 5, "the focus on \"Close guide\"")
    for caption in ("Try sample data", "Discover from URL", "Import a table"):
        s.find(app, "push button", caption)

    # "Add first server" closes the guide and opens an empty server editor.
    s.click(s.find(app, "push button", "Add first server"))
    s.gone(app, "push button", "Close guide")
    s.type_into(s.find(app, "text", "Server name"), "web-01")
    s.type_into(s.find(app, "text", "Server IP address"), "192.0.2.10")
    s.click(s.find(app, "push button", "Add server"))
    s.find(app, "label", "Server added. Review the pending SSH service in Services.")
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "push button", "Add server")
    seed_assets(s.database, "web-01")

    # "Guide" opens it again; Escape closes it and gives "Guide" the focus.
    s.click(s.find(app, "push button", "Guide"))
    s.find(app, "push button", "Close guide")
    s._xdotool("key", "Escape")
    s.gone(app, "push button", "Close guide")
    guide = s.find(app, "push button", "Guide")
    wait_for(lambda: s.has_focus(guide), 5, "the focus on \"Guide\"")

    # The overview reads the workspace again and lists the due domain.
    s.click(s.find(app, "page tab", "Overview"))
    s.find(app, "label", "shop.example.org · expires in 10 days")

    # Ctrl+K finds each kind by a part of its name, owner or address (a
    # service's is its protocol and port).
    for query, title in (("ruth", "web-01"), ("smtp 25", "Mail relay"), ("SHOP.EX", "shop.example.org"),
                         ("online", "Online shop")):
        search_and_open(s, app, query, title)

    # "Review" on the reminder opens the review; "Reviewed" records it.
    s.click(s.find(app, "push button", "Review"))
    s.find(app, "label", "Review recorded expiry")
    cancel = s.find(app, "push button", "Cancel review")
    wait_for(lambda: s.has_focus(cancel), 5, "the focus on \"Cancel review\"")
    s.click(s.find(app, "push button", "Reviewed"))
    s.gone(app, "label", "Review recorded expiry")
    reviews = reviews_in(s.database)
    if reviews != [("domain", "reviewed")]:
        raise Failure(f"the workspace holds the reviews {reviews}, expected one reviewed domain")
    s.find(app, "label", "No date reminders due")


if __name__ == "__main__":
    sys.exit(run(walk))
