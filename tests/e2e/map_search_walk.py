#!/usr/bin/python3
"""The asset map's resource search as a user types into it, over a workspace
large enough for the grouped overview: the count and the picker follow each
query (letter case and text beyond ASCII alike), a match picked with the
keyboard focuses the map, and after a visit to another page the search
still offers its matches and the link editor its choices.

Run as: map_search_walk.py build/pelvo (ctest does so as e2e_map_search).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

GREEK = "ΟΔΟΣ gateway"


def seed(database):
    """150 servers and one named in capital Greek letters."""
    with sqlite3.connect(database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"server-{i:04d}", f"10.1.{i // 250}.{i % 250 + 1}") for i in range(150)])
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports) "
                   "VALUES (?1, 'edge', '172.16.0.1', '443')", (GREEK,))


def type_each(s, field, text):
    """Types `text` over the field one character at a time, each seen before the next: the
    keyboard mapping that types a character beyond ASCII is made afresh for each. A program
    that reads that mapping only after xdotool has undone it (a busy machine) gets no
    character at all; such a key is typed again."""
    s.click(field)
    s._xdotool("key", "ctrl+a")
    s._xdotool("key", "BackSpace")
    for n in range(1, len(text) + 1):
        for attempt in range(3):
            s._xdotool("type", "--delay", "60", text[n - 1])
            try:
                wait_for(lambda: s.text_of(field) == text[:n], 5,
                         f"{field.name!r} to read {text[:n]!r} (it reads {s.text_of(field)!r})")
                break
            except Failure:
                if attempt == 2 or s.text_of(field) != text[:n - 1]:
                    raise


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)
    app = s.restart_on(7)
    s.find(app, "label", "Asset map", timeout=20)
    s.find(app, "push button", "Browse all")

    find = s.find(app, "text", "Find a resource across the workspace")
    picker_name = "Locate resource and focus its connections"
    # Each query's count and first match, one after another.
    for query, count, first in (("server-01", 50, "server: server-0100"),
                                ("SERVER-012", 10, "server: server-0120"),
                                ("οδος", 1, f"server: {GREEK}"),
                                ("172.16.", 1, f"server: {GREEK}"),
                                ("Server-0149", 1, "server: server-0149")):
        type_each(s, find, query)
        s.find(app, "label", f"Results: {count}")
        picker = s.find(app, "combo box", picker_name)
        wait_for(lambda: s.text_of(picker) == first, 5,
                 f"the first match of {query!r} (it reads {s.text_of(picker)!r})")
    s.type_into(find, "no such asset")
    s.find(app, "label", "No matches")
    s.gone(app, "combo box", picker_name)

    # A match further down, picked with the keyboard from the open list, focuses the map on it.
    type_each(s, find, "SERVER-012")
    s.find(app, "label", "Results: 10")
    picker = s.find(app, "combo box", picker_name)
    s.click(picker)
    wait_for(lambda: s.find_all(app, "list item", "server: server-0121"), 5, "the list of matches")
    for key in ("Down", "Down", "Return"):
        s._xdotool("key", key)
    s.find(app, "push button", "Back to overview")
    s.shows(app, "server-0122")
    s.screenshot("map-search-focused")

    # Another page and back: the query stays and its matches are offered again.
    s.click(s.find(app, "page tab", "Reminders"))
    s.gone(app, "text", "Find a resource across the workspace")
    s.click(s.find(app, "page tab", "Asset map"))
    find = s.find(app, "text", "Find a resource across the workspace")
    if s.text_of(find) != "SERVER-012":
        raise Failure(f"the search reads {s.text_of(find)!r} after the visit")
    s.find(app, "label", "Results: 10")
    picker = s.find(app, "combo box", picker_name)
    wait_for(lambda: s.text_of(picker) == "server: server-0120", 5,
             f"the first match offered again (it reads {s.text_of(picker)!r})")
    s.click(picker)
    wait_for(lambda: s.find_all(app, "list item", "server: server-0121"), 5, "the list of matches again")
    s._xdotool("key", "Escape")
    # The link editor offers the workspace's resources again too.
    s.click(s.find(app, "push button", "More options"))
    s.click(s.find(app, "push button", "Add link"))
    s.step_combo_to(s.find(app, "combo box", "Relationship target"), "server: server-0002", steps=6)
    s.screenshot("map-search-returned")


if __name__ == "__main__":
    sys.exit(run(walk))
