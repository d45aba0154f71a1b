#!/usr/bin/python3
"""The work page as a user would try it: create a change with an owner, dates,
a project, a server and a resource in scope; review its potential impact,
ignore one suggestion and add another; try to mark it Ready while impact
remains (refused), add the rest and mark it Ready; filter, sort, see it in
the table; archive it. The workspace holds exactly that after each step.
The walk runs at 1400 x 900, 1240 x 800 and 1000 x 640, and at each size Tab
reaches the editor's controls and brings each into sight, and Tab and
Shift+Tab walk every choice of the scope lists.

Run as: work_page_walk.py build/pelvo (ctest does so as e2e_work_page).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

TITLE = "Cut over the shop api"
SPARES = range(101, 108)
REFUSED = "This work still has potential impact. Review it and use Add or Add all before marking Ready."


def seed(database):
    """A project with four resources around an api, and a server (nothing on the page makes these yet)."""
    with sqlite3.connect(database, timeout=10) as db:
        db.execute("INSERT INTO projects(name, position) VALUES('Shop', -1)")
        project = db.execute("SELECT id FROM projects WHERE name = 'Shop'").fetchone()[0]
        ids = {}
        for kind, name in (("service", "api"), ("domain", "shop.example"), ("certificate", "tls"), ("service", "db")):
            cur = db.execute("INSERT INTO assets(project_id, kind, name, position) VALUES(?, ?, ?, ?)",
                             (project, kind, name, len(ids)))
            ids[name] = cur.lastrowid
        for other in ("shop.example", "tls", "db"):
            db.execute("INSERT INTO relationships(source_asset_id, target_asset_id, kind) VALUES(?, ?, 'depends_on')",
                       (ids["api"], ids[other]))
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                   "VALUES('web-1', 'app', '192.0.2.9', '22', 'web')")
        # More servers than the list shows at once.
        for n in SPARES:
            db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, tags) "
                       "VALUES(?, 'app', ?, '22', 'spare')", (f"spare-{n}", f"192.0.2.{n}"))
    return ids


def work_state(database):
    """(title, status, owner, start, due, archived, projects, servers, resources with their origin)."""
    with sqlite3.connect(database, timeout=10) as db:
        rows = db.execute("SELECT id, title, status, owner, start_at, due_at, archived_at IS NOT NULL "
                          "FROM work_items WHERE title = ?", (TITLE,)).fetchall()
        out = []
        for work_id, title, status, owner, start, due, archived in rows:
            projects = [n for (n,) in db.execute("SELECT p.name FROM work_item_projects w JOIN projects p "
                                                 "ON p.id = w.project_id WHERE w.work_item_id = ?", (work_id,))]
            servers = [n for (n,) in db.execute("SELECT s.name FROM work_item_servers w JOIN server_records s "
                                                "ON s.id = w.server_id WHERE w.work_item_id = ?", (work_id,))]
            resources = sorted(db.execute("SELECT a.name, w.origin FROM work_item_assets w JOIN assets a "
                                          "ON a.id = w.asset_id WHERE w.work_item_id = ?", (work_id,)).fetchall())
            out.append((title, status, owner, start, due, bool(archived), projects, servers, resources))
        return out


def ignored(database):
    with sqlite3.connect(database, timeout=10) as db:
        return sorted(n for (n,) in db.execute("SELECT a.name FROM work_item_impact_reviews r JOIN assets a "
                                                "ON a.id = r.asset_id WHERE r.decision = 'excluded'"))


def expect(s, expected, what):
    got = work_state(s.database)
    if got != expected:
        raise Failure(f"{what}: the workspace holds {got}, expected {expected}")


def status_line(s, app, text):
    s.find(app, "label", text)


def wheel_down_over(s, node, clicks=10):
    """Turns the wheel down over the editor's own scroll bar (`node` only names the intent)."""
    width, height = s.screen
    s._xdotool("mousemove", str(width - 31), str(height // 2 + 80))
    for _ in range(clicks):
        s._xdotool("click", "5")


def wheel_up(s, clicks=10):
    width, height = s.screen
    s._xdotool("mousemove", str(width - 31), str(height // 2 + 80))
    for _ in range(clicks):
        s._xdotool("click", "4")


def choose(s, combo, steps, entry):
    """Opens the list and moves `steps` entries down with the keyboard."""
    s.click(combo)
    for _ in range(steps):
        s._xdotool("key", "Down")
    s._xdotool("key", "Return")
    wait_for(lambda: s.text_of(combo) == entry, 5, f"the list to show {entry!r} (it shows {s.text_of(combo)!r})")


def in_sight(s, node):
    box = s.extents(node)
    width, height = s.screen
    return box.x >= 0 and box.y >= 0 and box.x + box.width <= width and box.y + box.height <= height


def tab_to(s, node, limit=150):
    """Presses Tab until `node` has the focus; it must then be in sight."""
    s.tab_to(node, f"{node.getRoleName()} {node.name!r} at {s.screen}", presses=limit)
    wait_for(lambda: in_sight(s, node), 5, f"{node.name!r} in sight at {s.screen}")


def step_through(s, app, names, key):
    """Presses `key` once per name: each press focuses that check box, in sight."""
    for name in names:
        s._xdotool("key", key)
        try:
            node = s.anywhere(app, "check box", name, timeout=5)
            wait_for(lambda: s.has_focus(node), 5, f"{key} to focus {name!r}")
        except Failure as failure:
            focused = [f"{n.getRoleName()} {n.name!r}" for n in s._walk(app) if s.has_focus(n)]
            raise Failure(f"{failure} at {s.screen}; the focus is on {focused}")
        wait_for(lambda: in_sight(s, node), 5, f"{name!r} in sight at {s.screen}")


def impact_button(s, app, card, caption):
    """The "Ignore" or "Add" button of the impact card for `card` (its kind, label and reach), which the
    button's description tells: the card itself is no element of its own."""
    def lookup():
        for node in s._walk(app):
            try:
                if node.getRoleName() == "push button" and node.name == caption and node.description == card:
                    return node
            except Exception:
                continue
        return None
    return wait_for(lookup, 10, f"the {caption!r} button of the impact card {card!r}")


TLS_CARD = "Certificate: Shop \u00b7 tls (certificate), within 1 relationship hop"
DOMAIN_CARD = "Domain: Shop \u00b7 shop.example (domain), within 1 relationship hop"


def walk(s):
    app = s.application()
    s.fit_window()
    s.close_guide(app)
    seed(s.database)

    # The work inbox from the reminders view, then a new item.
    s.click(s.find(app, "page tab", "Reminders"))
    s.click(s.find(app, "push button", "Work inbox"))
    s.click(s.find(app, "push button", "+  New work"))
    s.find(app, "label", "New work")
    s.type_into(s.find(app, "text", "Title"), TITLE)
    s.type_into(s.find(app, "text", "Owner"), "Ana")
    s.type_into(s.find(app, "text", "Due date"), "2030-05-01")
    s.type_into(s.find(app, "text", "Start date"), "2030-04-20")
    # A low window shows the scope lists only further down.
    wheel_down_over(s, None)
    s.click(s.find(app, "check box", "Shop"))
    s.click(s.find(app, "check box", "web · 192.0.2.9"))
    wheel_down_over(s, None)
    s.click(s.find(app, "check box", "Shop · api (service)"))
    s.find(app, "check box", "[Direct] Shop · api (service)")
    expect(s, [], "before creating")
    s.click(s.find(app, "push button", "Create work"))
    status_line(s, app, "Work saved")
    s.find(app, "push button", "Save work")
    expect(s, [(TITLE, "inbox", "Ana", "2030-04-20", "2030-05-01", False, ["Shop"], ["web-1"],
                [("api", "direct")])], "after creating")

    # Every choice of the scope lists by keyboard, forwards and back, though
    # the lists make only the chips in sight.
    chips = (["web \u00b7 192.0.2.9"] + [f"spare \u00b7 192.0.2.{n}" for n in SPARES]
             + ["[Direct] Shop \u00b7 api (service)", "Shop \u00b7 shop.example (domain)",
                "Shop \u00b7 tls (certificate)", "Shop \u00b7 db (service)"])
    tab_to(s, s.anywhere(app, "check box", chips[0]))
    step_through(s, app, chips[1:], "Tab")
    step_through(s, app, list(reversed(chips))[1:], "shift+Tab")

    # Every control of the editor by keyboard, each scrolled into sight.
    for role, name in (("push button", "Checklist"), ("text", "Notes"), ("push button", "Save work"),
                       ("check box", "Shop"), ("push button", "Review impact"), ("push button", "All types"),
                       ("push button", "Add all"), ("push button", "Depth 1"), ("impact", TLS_CARD),
                       ("list item", f"{TITLE}, Inbox, P2"), ("push button", "Start")):
        tab_to(s, impact_button(s, app, name, "Ignore") if role == "impact" else s.anywhere(app, role, name))

    # Its potential impact: ignore the certificate, add the domain.
    wheel_down_over(s, None)
    s.find(app, "label", "Potential impact: 3 · 1 domains · 1 certificates · 0 websites · 1 services · 0 servers")
    # By keyboard: Tab brings each card into the strip's sight.
    tab_to(s, impact_button(s, app, TLS_CARD, "Ignore"))
    s._xdotool("key", "space")
    status_line(s, app, "Impact reviewed and ignored")
    tab_to(s, impact_button(s, app, DOMAIN_CARD, "Add"))
    s._xdotool("key", "space")
    status_line(s, app, "Impact added to scope")
    if ignored(s.database) != ["tls"]:
        raise Failure(f"ignored impacts: {ignored(s.database)}")

    # Ready is refused while the database is still a suggestion.
    wheel_up(s)
    choose(s, s.find(app, "combo box", "Status"), 2, "Ready")
    s.click(s.find(app, "push button", "Save work"))
    status_line(s, app, REFUSED)
    expect(s, [(TITLE, "inbox", "Ana", "2030-04-20", "2030-05-01", False, ["Shop"], ["web-1"],
                [("api", "direct"), ("shop.example", "manual")])], "after the refused Ready")
    wheel_down_over(s, None)
    s.click(s.find(app, "push button", "Add all"))
    status_line(s, app, "Added 1 impact to scope")
    s.find(app, "label", "No inferred neighbors")
    s.click(s.find(app, "push button", "Save work"))
    status_line(s, app, "Work saved")
    expect(s, [(TITLE, "ready", "Ana", "2030-04-20", "2030-05-01", False, ["Shop"], ["web-1"],
                [("api", "direct"), ("db", "manual"), ("shop.example", "manual")])], "after marking it Ready")

    # Filter and sort; the table shows it too.
    s.type_into(s.find(app, "text", "Search work"), "shop API")
    s.find(app, "list item", f"{TITLE}, Ready, P2")
    choose(s, s.find(app, "combo box", "Sort work"), 4, "Title")
    s.click(s.find(app, "check box", "Table view"))
    s.find(app, "push button", f"Open {TITLE}")
    s.type_into(s.find(app, "text", "Search work"), "nothing like it")
    s.find(app, "label", "0 records")
    s.type_into(s.find(app, "text", "Search work"), "shop")
    s.click(s.find(app, "push button", f"Open {TITLE}"))
    s.find(app, "push button", "Save work")

    # Archive: gone from the list, kept in the workspace.
    wheel_up(s)
    s.click(s.find(app, "push button", "Archive"))
    status_line(s, app, "Work archived")
    s.find(app, "label", "No work matches the current filters.")
    expect(s, [(TITLE, "ready", "Ana", "2030-04-20", "2030-05-01", True, ["Shop"], ["web-1"],
                [("api", "direct"), ("db", "manual"), ("shop.example", "manual")])], "after archiving")


if __name__ == "__main__":
    sys.exit(run(walk, screens=((1400, 900), (1240, 800), (1000, 640)), walk_timeout=120))
