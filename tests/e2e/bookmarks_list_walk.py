#!/usr/bin/python3
"""The bookmarks list as a user would try it: add two bookmarks, switch pages
and come back (the list stays as read), search and clear; a change committed
by another program shows on the next visit, and one made here shows at once.

Run as: bookmarks_list_walk.py build/pelvo (ctest does so as e2e_bookmarks_list).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402

SITES = (("e2e-docs", "https://docs.example"), ("e2e-wiki", "https://wiki.example"))


def sites_in(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT name, url FROM sites WHERE archived_at IS NULL ORDER BY id").fetchall()


def open_bookmarks(s, app):
    s.asset_page(app, "Bookmarks")
    return s.find(app, "text", "Search sites")


def walk(s):
    app = s.application()
    s.close_guide(app)
    search = open_bookmarks(s, app)

    for name, url in SITES:
        s.click(s.find(app, "push button", "New site"))
        s.type_into(s.find(app, "text", "Site name"), name)
        s.type_into(s.find(app, "text", "Site URL"), url)
        s.click(s.find(app, "push button", "Add site"))
        s.find(app, "push button", f"Name: {name}")
    if sites_in(s.database) != list(SITES):
        raise Failure(f"the workspace holds {sites_in(s.database)}, expected {list(SITES)}")
    s.click(s.find(app, "push button", "Close"))

    # Away and back: both rows are still there.
    s.asset_page(app, "Servers")
    search = open_bookmarks(s, app)
    for name, _ in SITES:
        s.find(app, "push button", f"Name: {name}")

    # The search narrows the list, case ignored, and clearing brings all back.
    s.type_into(search, "WIKI")
    s.find(app, "push button", "Name: e2e-wiki")
    s.gone(app, "push button", "Name: e2e-docs")
    s.screenshot("bookmarks_list_search")
    s._xdotool("key", "ctrl+a", "BackSpace")
    s.find(app, "push button", "Name: e2e-docs")

    # Another program renames a bookmark: the next visit shows it.
    with sqlite3.connect(s.database) as db:
        db.execute("UPDATE sites SET name='e2e-handbook' WHERE name='e2e-docs'")
    s.asset_page(app, "Servers")
    open_bookmarks(s, app)
    s.find(app, "push button", "Name: e2e-handbook")
    s.gone(app, "push button", "Name: e2e-docs")
    s.screenshot("bookmarks_list_after_outside_change")


if __name__ == "__main__":
    sys.exit(run(walk))
