#!/usr/bin/python3
"""The drop-downs draw their up-and-down arrows themselves: the assets page's
type filter still shows its arrows, opens its list on a click, closes it on
Escape and steps through its choices from the keyboard, and the table
follows the choice. No page shown loads an image format plugin (the
style's picture of the arrows used to load every one the toolkit has).

Run as: drawn_combo_walk.py build/pelvo (ctest does so as e2e_drawn_combo).
"""

import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

RECORD = ("json_object('name', ?2, 'address', '', 'version', '', 'ports', '443', 'parent', '', "
          "'registrar', '', 'registered', '', 'expires', '', 'cdn', '', 'business', '', 'tags', 'prod', "
          "'notes', '', 'protocol', 'HTTPS', 'transport', 'TCP', 'pending_confirmation', json('false'))")

# Pages by their stored number: servers, settings, services, assets.
PAGES = (0, 2, 4, 9)


def seed(database):
    with sqlite3.connect(database) as db:
        db.executemany("INSERT INTO server_records(name, purpose, ip_address, ports) VALUES (?1, 'app', ?2, '22')",
                       [(f"server-{i:02d}", f"10.0.0.{i + 1}") for i in range(20)])
        db.executemany(f"INSERT INTO operational_inventory(kind, data) VALUES (?1, {RECORD})",
                       [(0, f"service-{i:02d}") for i in range(10)] +
                       [(1, f"domain-{i:02d}.example") for i in range(10)])


def image_format_plugins(s):
    with open(f"/proc/{s.app_pid}/maps") as f:
        return sorted({line.split()[-1] for line in f if "/imageformats/" in line})


def no_image_plugins(s, where):
    loaded = image_format_plugins(s)
    if loaded:
        raise Failure(f"{where} loaded image format plugins: {', '.join(loaded)}")


def expanded(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_EXPANDED)


def arrows_drawn(s, node):
    """Whether the right end of the box (where the arrows sit) holds dark pixels."""
    box = s.extents(node)
    x, y, w, h = box.x, box.y, box.width, box.height
    shot = subprocess.run(["import", "-window", "root", "-crop", f"40x{h}+{x + w - 40}+{y}", "-colorspace", "gray",
                           "-format", "%[fx:minima]", "info:"], capture_output=True, text=True, timeout=20)
    try:
        return float(shot.stdout.strip()) < 0.4
    except ValueError:
        raise Failure(f"no screenshot of the box: {shot.stderr.strip()}")


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.click(s.find(app, "page tab", "Assets"))
    kind = s.find(app, "combo box", "Asset type filter")
    s.find(app, "combo box", "New asset type")
    s.find(app, "label", "domain-00.example", timeout=10)
    if not arrows_drawn(s, kind):
        raise Failure("the type filter shows no arrows")
    s.screenshot("drawn_combo_assets")

    # A click opens the list; Escape closes it and leaves the choice.
    s.click(kind)
    s.shows(app, "Businesses")
    s.screenshot("drawn_combo_open")
    wait_for(lambda: expanded(kind), 5, "the box to say its list is open")
    s._xdotool("key", "Escape")
    wait_for(lambda: not expanded(kind), 5, "the list to close")
    if s.text_of(kind) != "All types":
        raise Failure(f"Escape changed the filter to {s.text_of(kind)!r}")

    # From the keyboard: the table follows the choice.
    s.step_combo_to(kind, "Servers")
    s.find(app, "label", "server-03", timeout=10)
    s.gone(app, "label", "domain-00.example")
    s.screenshot("drawn_combo_servers")
    no_image_plugins(s, "the assets page")

    for page in PAGES:
        app = s.restart_on(page)
        s.find(app, "page tab", "Settings")
        no_image_plugins(s, f"the window opened on page {page}")


if __name__ == "__main__":
    sys.exit(run(walk))
