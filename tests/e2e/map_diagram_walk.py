#!/usr/bin/python3
"""The connection diagram of the asset map as a new user would try it.

With 150 servers of the user's own the map opens on the grouped overview;
the server group opens on the first of two pages, Tab walks from a clicked
card to cards below the view and Shift+Tab back, "Next" and "Previous" page
through it and "Overview" brings the groups back. On the sample workspace a
server is selected on the diagram, the map is focused on it and back, a
branch is collapsed and expanded, and a server is hidden and restored from
the restore chooser. Screenshots in the Atlas, Contrast and Dark themes go to
$PELVO_E2E_SHOTS when it is set.

Run as: map_diagram_walk.py build/pelvo (ctest does so as e2e_map_diagram).
"""

import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

SHOTS = os.environ.get("PELVO_E2E_SHOTS", "")


def shot(name):
    if not SHOTS:
        return
    os.makedirs(SHOTS, exist_ok=True)
    time.sleep(0.5)
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=True, timeout=20)


def add_servers(session, count):
    with sqlite3.connect(session.database, timeout=10) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports, position) "
                       "VALUES(?1, 'batch worker', ?2, '22', ?3)",
                       [(f"node-{i:03d}", f"10.9.{i // 250}.{i % 250 + 1}", 1000 + i) for i in range(1, count + 1)])


def label_text(s, app, prefix):
    """The text of the showing label that starts with `prefix`."""
    def lookup():
        for node in s._walk(app):
            try:
                if node.getRoleName() == "label" and node.name.startswith(prefix):
                    return node.name
            except Exception:
                continue
        return None
    return wait_for(lookup, 10, f"a label starting {prefix!r}", interval=0.1)


def choose(s, app, chooser, entry):
    s.click(s.find(app, "combo box", chooser))
    def lookup():
        for node in s._walk(app):
            try:
                if node.name == entry and node.getRoleName() in ("menu item", "list item", "label"):
                    return node
            except Exception:
                continue
        return None
    s.click(wait_for(lookup, 10, f"the entry {entry!r}", interval=0.1))


def set_theme(s, app, name):
    s.click(s.find(app, "page tab", "Settings"))
    s.click(s.find(app, "push button", f"Color: {name}"))
    s.click(s.find(app, "page tab", "Asset map"))


def walk(s):
    app = s.application()
    s.close_guide(app)
    add_servers(s, 150)

    # The grouped overview of a large workspace.
    s.click(s.find(app, "page tab", "Asset map"))
    s.click(s.find(app, "push button", "Refresh"))
    s.find(app, "push button", "Open server group")
    s.find(app, "label", "Choose a group to explore")
    s.find(app, "push button", "Browse all")
    if s.find_all(app, "push button", "Next"):
        raise Failure("the grouped overview shows a pager")
    shot("atlas-1-overview")

    # A large group, paged by 80.
    s.click(s.find(app, "push button", "Open server group"))
    s.find(app, "label", "1 / 2")
    s.find(app, "label", "Links")
    shot("atlas-2-servers-page-1")
    # The keyboard goes on from a clicked card through the cards below the
    # view: each is built and scrolled to as Tab reaches it, and back.
    s.click(s.find(app, "push button", "Select server: node-001"))
    if s.find_all(app, "push button", "Select server: node-013"):
        raise Failure("a card far below the view is built before it shows")
    for _ in range(12):
        s._xdotool("key", "Tab")
    far = s.find(app, "push button", "Select server: node-013")
    wait_for(lambda: s.has_focus(far), 5, "the keyboard focus on node-013")
    shot("atlas-2b-tab-below-the-view")
    s._xdotool("key", "shift+Tab")
    back = s.find(app, "push button", "Select server: node-012")
    wait_for(lambda: s.has_focus(back), 5, "the keyboard focus back on node-012")
    s._xdotool("key", "Return")
    s.click(s.find(app, "push button", "Next"))
    s.find(app, "label", "2 / 2")
    if not label_text(s, app, "81-").startswith("81-150 of 150 servers"):
        raise Failure("the second page does not list servers 81 to 150")
    s.click(s.find(app, "push button", "Previous"))
    s.find(app, "label", "1 / 2")
    s.click(s.find(app, "push button", "Overview"))
    s.find(app, "push button", "Open server group")
    s.gone(app, "label", "1 / 2")

    # The sample workspace: its diagram, a selection and the view actions.
    s.click(s.find(app, "page tab", "Overview"))
    s.click(s.find(app, "push button", "Try sample data"))
    s.find(app, "label", "DEMO")
    s.click(s.find(app, "page tab", "Asset map"))
    s.click(s.find(app, "push button", "Select server: edge-01"))
    s.click(s.find(app, "push button", "More options"))
    s.find(app, "label", "0 hidden in this view")
    shot("atlas-3-sample-selected")

    choose(s, app, "Selected resource view actions", "Only this and related")
    s.find(app, "push button", "Back to overview")
    shot("atlas-4-focused")
    s.click(s.find(app, "push button", "Back to overview"))
    s.find(app, "push button", "Overview")

    s.click(s.find(app, "push button", "Collapse branch Customer platform"))
    s.find(app, "push button", "Expand branch Customer platform")
    s.gone(app, "push button", "Select server: edge-01")
    shot("atlas-5-collapsed")
    s.click(s.find(app, "push button", "Expand branch Customer platform"))
    s.find(app, "push button", "Select server: edge-01")

    s.click(s.find(app, "push button", "Select server: api-01"))
    choose(s, app, "Selected resource view actions", "Hide from this diagram")
    s.gone(app, "push button", "Select server: api-01")
    s.find(app, "label", "1 hidden in this view")
    shot("atlas-6-hidden")
    choose(s, app, "Restore hidden resource or expand branch", "Show server: api-01")
    s.find(app, "push button", "Select server: api-01")
    # Nothing left to restore, select or undo: the row of view actions goes.
    s.gone(app, "label", "1 hidden in this view")
    s.gone(app, "push button", "Show all resources")

    # The same diagram in the other themes.
    for theme in ("Contrast", "Dark"):
        set_theme(s, app, theme)
        # A map page opened anew starts with "More options" off.
        s.click(s.find(app, "push button", "More options"))
        s.click(s.find(app, "push button", "Select server: edge-01"))
        shot(f"{theme.lower()}-1-selected")
        choose(s, app, "Selected resource view actions", "Hide from this diagram")
        s.find(app, "combo box", "Restore hidden resource or expand branch")
        shot(f"{theme.lower()}-2-hidden")
        choose(s, app, "Restore hidden resource or expand branch", "Show server: edge-01")
        s.find(app, "push button", "Select server: edge-01")


if __name__ == "__main__":
    # Two workspaces and three themes: longer than most walks.
    sys.exit(run(walk, walk_timeout=100))
