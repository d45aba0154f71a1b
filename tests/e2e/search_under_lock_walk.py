#!/usr/bin/python3
"""A search typed while another program holds the workspace file's lock, as a
screen reader user meets it: the bookmarks list keeps its rows, the window's
message line says the list shows the results when the workspace is free, and
once the other program lets go the results show and the line goes, without a
further keystroke.

Run as: search_under_lock_walk.py build/pelvo (ctest does so as e2e_search_under_lock).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import run  # noqa: E402

WAITS = "The workspace is busy with another program; the list shows the results when it is done"


def walk(s):
    app = s.application()
    s.close_guide(app)
    # Written by another program; the bookmarks page reads them as it opens.
    with sqlite3.connect(s.database) as db:
        db.executemany("INSERT INTO sites(name, url) VALUES(?1, ?2)",
                       (("e2e-docs", "https://docs.example"), ("e2e-wiki", "https://wiki.example")))
    s.asset_page(app, "Bookmarks")
    search = s.find(app, "text", "Search sites")
    s.find(app, "push button", "Name: e2e-docs")

    other = sqlite3.connect(s.database, isolation_level=None)
    other.execute("BEGIN EXCLUSIVE")
    try:
        s.type_into(search, "wiki")
        s.find(app, "label", WAITS)
        # The list as it was, not a result.
        s.find(app, "push button", "Name: e2e-docs")
        s.find(app, "push button", "Name: e2e-wiki")
        s.screenshot("search_under_lock_waits")
    finally:
        other.execute("ROLLBACK")
        other.close()

    s.gone(app, "push button", "Name: e2e-docs")
    s.find(app, "push button", "Name: e2e-wiki")
    s.gone(app, "label", WAITS)
    s.screenshot("search_under_lock_after")


if __name__ == "__main__":
    sys.exit(run(walk))
