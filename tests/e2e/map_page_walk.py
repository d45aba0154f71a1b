#!/usr/bin/python3
"""The businesses page and the asset map as a new user would try them, on a
workspace built through the program and on the sample workspace: create,
rename, hide and restore a business; link a server to the business, a
service to the server and a domain to the service with the relationship
editor; edit one link and remove another; find a resource and focus it. The
workspace holds exactly those links and their inventory effects after each
step. The page is looked at in three window sizes, in the Atlas and Dark
themes (screenshots in $PELVO_E2E_SHOTS when set).

Run as: map_page_walk.py build/pelvo (ctest does so as e2e_map_page).
"""

import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

try:
    import pyatspi
except ImportError:  # the supervisor runs without it; only the walk needs it
    pyatspi = None

SIZES = [(1400, 900), (1240, 800), (1000, 640)]
SAVED = "Business saved. Assign it in a domain or service, or add an Owns link in Connections."
SERVER, ADDRESS, SERVICE, DOMAIN = "e2e-web", "192.0.2.10", "e2e-api", "shop.e2e.test"
# Where our service runs, as the inventory records it.
HOSTING = ("SELECT json_extract(i.data, '$.name'), r.name FROM operational_hosts h "
           "JOIN operational_inventory i ON i.id = h.inventory_id JOIN server_records r ON r.id = h.server_id "
           "WHERE json_extract(i.data, '$.name') = 'e2e-api'")


def query(session, sql, *args):
    with sqlite3.connect(session.database, timeout=10) as db:
        return db.execute(sql, args).fetchall()


def expect(session, sql, expected, what, *args):
    got = query(session, sql, *args)
    if got != expected:
        raise Failure(f"{what}: the workspace holds {got}, expected {expected}")


def links(session):
    return query(session, "SELECT source_type, target_type, relation_type, notes FROM resource_links "
                          "ORDER BY source_type, relation_type")


def resize(width, height):
    window = subprocess.run(["xdotool", "search", "--name", "PELVO - IT Resource Workspace"], check=True,
                            capture_output=True, text=True, timeout=10).stdout.split()[0]
    subprocess.run(["xdotool", "windowsize", "--sync", window, str(width), str(height)], check=True, timeout=10)


def shot(name):
    folder = os.environ.get("PELVO_E2E_SHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=True, timeout=20)



def link(s, app, source, kind, target):
    s.step_combo_to(s.find(app, "combo box", "Relationship source"), source)
    s.step_combo_to(s.find(app, "combo box", "Relationship type"), kind)
    s.step_combo_to(s.find(app, "combo box", "Relationship target"), target)
    s.click(s.find(app, "push button", "Create link"))


def click_row(s, app, name):
    """Turns the wheel over the relationship list (under the editor's rows) until the row is in
    view, then clicks it."""
    def lookup():
        for node in s._walk(app):
            try:
                if node.getRoleName() == "push button" and node.name == name:
                    return node
            except Exception:
                continue
        return None
    row = wait_for(lookup, 10, f"the row {name!r}")
    above = s.extents(s.find(app, "push button", "Remove link"))
    top = above.y + above.height + 10
    for _ in range(40):
        box = s.extents(row)
        if top <= box.y and box.y + box.height <= top + 94:
            break
        s._xdotool("mousemove", str(box.x + 20), str(top + 47))
        s._xdotool("click", "5" if box.y > top else "4")
    s.click(row)


def message(s, app, text):
    s.find(app, "label", text)


def business_round(s, app, name, check_db):
    """Create, rename, hide and restore one business on the businesses page."""
    s.click(s.find(app, "page tab", "Businesses"))
    s.find(app, "label", "Businesses")
    s.click(s.find(app, "push button", "New business"))
    s.find(app, "label", "Business details")
    s.type_into(s.find(app, "text", "Business name"), name + " draft")
    s.type_into(s.find(app, "text", "Business tags"), "e2e")
    s.click(s.find(app, "push button", "Save business"))
    message(s, app, SAVED)
    shot("business-editor")
    check_db("SELECT name, tags, archived_at IS NULL FROM businesses WHERE name LIKE ?1",
             [(name + " draft", "e2e", 1)], "after creating", name + "%")
    s.type_into(s.find(app, "text", "Business name"), name)
    s.click(s.find(app, "push button", "Save business"))
    s.find(app, "push button", f"Open {name}")
    check_db("SELECT name, tags, archived_at IS NULL FROM businesses WHERE name LIKE ?1",
             [(name, "e2e", 1)], "after renaming", name + "%")

    s.click(s.find(app, "push button", "Hide business"))
    s.gone(app, "label", "Business details")
    check_db("SELECT name, archived_at IS NULL FROM businesses WHERE name LIKE ?1", [(name, 0)],
             "after hiding", name + "%")
    s.click(s.find(app, "check box", "Show hidden businesses"))
    s.click(s.find(app, "push button", f"Open {name}"))
    if s.find(app, "push button", "Save business").getState().contains(pyatspi.STATE_ENABLED):
        raise Failure("a hidden business can be saved")
    s.click(s.find(app, "push button", "Restore business"))
    s.gone(app, "label", "Business details")
    check_db("SELECT name, archived_at IS NULL FROM businesses WHERE name LIKE ?1", [(name, 1)],
             "after restoring", name + "%")
    s.click(s.find(app, "check box", "Show hidden businesses"))


def asset_map(s, app):
    s.click(s.find(app, "page tab", "Asset map"))
    s.find(app, "label", "Asset map")
    s.click(s.find(app, "push button", "More options"))
    s.click(s.find(app, "push button", "Add link"))
    s.find(app, "push button", "Create link")


def find_and_focus(s, app, text, count):
    s.type_into(s.find(app, "text", "Find a resource across the workspace"), text)
    s.find(app, "label", f"Results: {count}")
    s.find(app, "combo box", "Locate resource and focus its connections")
    s._xdotool("key", "Return")


def walk(s):
    try:
        walk_through(s)
    except Failure:
        shot("failure")
        raise


def walk_through(s):
    app = s.application()
    s.close_guide(app)
    resize(*SIZES[0])

    # A workspace of the user's own: a server, a service and a domain.
    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Servers"))
    s.click(s.find(app, "push button", "New server"))
    s.type_into(s.find(app, "text", "Server name"), SERVER)
    s.type_into(s.find(app, "text", "Server IP address"), ADDRESS)
    s.click(s.find(app, "push button", "Add server"))
    s.find(app, "push button", f"Name: {SERVER}")
    for tab, name in (("Services", SERVICE), ("Domains", DOMAIN)):
        s.click(s.find(app, "page tab", tab))
        s.click(s.find(app, "push button", "New"))
        s.type_into(s.find(app, "text", "Service name or domain"), name)
        # Nothing linked yet: the links are the relationship editor's to make.
        for host in s.find_all(app, "check box", f"{SERVER} ({ADDRESS})"):
            if host.getState().contains(pyatspi.STATE_CHECKED):
                s.click(host)
                wait_for(lambda: not host.getState().contains(pyatspi.STATE_CHECKED), 5, "the host unticked")
        s.click(s.find(app, "push button", "Save record"))
        s.find(app, "label", "Inventory saved")

    # The server brought its pending SSH service, hosted on it.
    base = links(s)
    if base != [("service", "server", "hosted_on", "")]:
        raise Failure(f"before linking the workspace holds {base}")

    def check_db(sql, expected, what, *args):
        expect(s, sql, expected, what, *args)

    business_round(s, app, "Acme", check_db)
    shot("own-businesses")

    # The links the relationship editor makes, and what they record.
    asset_map(s, app)
    link(s, app, "business: Acme", "Owns", f"server: {SERVER}")
    wait_for(lambda: len(links(s)) == 2, 5, "the first link")
    link(s, app, f"service: {SERVICE}", "Hosted on", f"server: {SERVER}")
    wait_for(lambda: len(links(s)) == 3, 5, "the second link")
    link(s, app, f"domain: {DOMAIN}", "Resolves to", f"service: {SERVICE}")
    wait_for(lambda: len(links(s)) == 4, 5, "the third link")
    expect(s, "SELECT source_type, target_type, relation_type, notes FROM resource_links "
              "ORDER BY source_type, relation_type",
           [("business", "server", "owns", ""), ("domain", "service", "resolves_to", ""),
            ("service", "server", "hosted_on", ""), ("service", "server", "hosted_on", "")], "after linking")
    expect(s, HOSTING, [(SERVICE, SERVER)], "the service's hosting server")

    # Edit the hosting link's notes; remove the domain's link.
    s.click(s.find(app, "push button", "Relationships"))
    click_row(s, app, f"Edit relationship {SERVICE} -> hosted on -> {SERVER}")
    s.find(app, "push button", "Save link")
    s.type_into(s.find(app, "text", "Relationship notes"), "primary")
    s.click(s.find(app, "push button", "Save link"))
    s.find(app, "push button", "Create link")
    wait_for(lambda: ("service", "server", "hosted_on", "primary") in links(s), 5, "the edited notes")
    click_row(s, app, f"Edit relationship {DOMAIN} -> resolves to -> {SERVICE}")
    s.click(s.find(app, "push button", "Remove link"))
    s.gone(app, "push button", f"Edit relationship {DOMAIN} -> resolves to -> {SERVICE}")
    expect(s, "SELECT source_type, target_type, relation_type, notes FROM resource_links "
              "ORDER BY source_type, relation_type",
           [("business", "server", "owns", ""), ("service", "server", "hosted_on", ""),
            ("service", "server", "hosted_on", "primary")], "after removing")
    expect(s, HOSTING, [(SERVICE, SERVER)], "the service's hosting server after the edit")

    find_and_focus(s, app, "192.0.2", 1)
    # Focused on the server alone: it and what links to it, not the domain.
    message(s, app, "4 assets in scope. Select a node to trace links; + / - expands or collapses its branch.")

    # The page in three sizes and two themes.
    for theme in ("Atlas", "Dark"):
        if theme == "Dark":
            resize(*SIZES[0])
            s.click(s.find(app, "page tab", "Settings"))
            s.click(s.find(app, "push button", "Color: Dark"))
            s.click(s.find(app, "push button", "Save settings"))
        for width, height in SIZES:
            resize(width, height)
            s.click(s.find(app, "page tab", "Asset map"))
            s.find(app, "push button", "Relationships")
            shot(f"map-{theme}-{width}x{height}")
            s.click(s.find(app, "page tab", "Businesses"))
            s.find(app, "push button", "New business")
            shot(f"businesses-{theme}-{width}x{height}")

    # The sample workspace: the same rounds, seen on the page.
    resize(*SIZES[1])
    s.click(s.find(app, "page tab", "Overview"))
    s.click(s.find(app, "push button", "Try sample data"))
    s.find(app, "label", "DEMO")
    if not s.find_all(app, "page tab", "Businesses"):
        s.click(s.find(app, "page tab", "Assets"))
    business_round(s, app, "Sample Co", lambda *_: None)
    asset_map(s, app)
    link(s, app, "business: Sample Co", "Owns", "server: edge-01")
    s.click(s.find(app, "push button", "Relationships"))
    row = "Edit relationship Sample Co -> owns -> edge-01"
    click_row(s, app, row)
    s.type_into(s.find(app, "text", "Relationship notes"), "sample")
    s.click(s.find(app, "push button", "Save link"))
    s.find(app, "push button", "Create link")
    click_row(s, app, row)
    s.click(s.find(app, "push button", "Remove link"))
    wait_for(lambda: not any(n.name == row for n in s._walk(app) if n is not None), 10, "the removed link's row gone")
    find_and_focus(s, app, "edge-01", 1)
    shot("sample-map")
    # The user's file never saw the sample's business.
    expect(s, "SELECT count(*) FROM businesses WHERE name = 'Sample Co'", [(0,)], "the user's own file")


if __name__ == "__main__":
    sys.exit(run(walk, screen=(1400, 900), walk_timeout=240))
