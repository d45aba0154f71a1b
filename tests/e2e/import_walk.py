#!/usr/bin/python3
"""Table import as a new user would try it, at 1240 x 800 and again at
1000 x 640: server inventories in xlsx, ods, xls, xlsb and csv imported from
the overview with one mapping and one default changed, a bookmark csv, a
broken file that is refused on the dialog's error line, no server cell
reachable behind the open dialog, and a server cell edited in place with
the keyboard, a refused value included. After each step
the workspace holds exactly what the file held.

Run as: import_walk.py build/pelvo (ctest does so as e2e_import).
Set PELVO_E2E_SHOTS to a folder to keep screenshots of the dialog.
"""

import os
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import Failure, run, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "table_import", "fixtures")
# The shared open set where the build says it is, as the reader's tests
# find it; beside the source tree when the walk runs by hand.
SHARED_FIXTURES = (os.environ.get("PELVO_SHARED_IMPORT_FIXTURES")
                   or os.path.join(HERE, "..", "..", "..", "shared", "fixtures", "import"))
INVENTORY_FILES = {ext: os.path.abspath(os.path.join(FIXTURES, "inventory." + ext)) for ext in ("xlsx", "ods", "xls")}
DATE_FIELD_XLSB = os.path.abspath(os.path.join(SHARED_FIXTURES, "date_field.xlsb"))
READY_LINE = [""]  # the counter line of the table loaded last
READY = " rows ready \u00b7 auto-matched where possible"

# The inventory every workbook fixture holds (written by office programs).
INVENTORY = [("web-01", "192.0.2.10", "22, 443", "production"),
             ("db-01", "198.51.100.20", "5432", "staging"),
             ("app-01", "2001:db8::1", "80", "dev")]
INVENTORY_SUGGESTED = {"Name": "Name", "IP Address": "IP Address", "Ports": "Ports", "Env": "Environment",
                       "Column 5": "New custom column", "name (2)": "New custom column",
                       "NAME (3)": "New custom column"}


def query(s, sql, args=()):
    with sqlite3.connect(s.database) as db:
        return db.execute(sql, args).fetchall()


def snapshot(s):
    """Everything an import can change."""
    return (query(s, "SELECT * FROM server_records ORDER BY id"), query(s, "SELECT * FROM sites ORDER BY id"),
            query(s, "SELECT * FROM server_custom_columns ORDER BY id"),
            query(s, "SELECT * FROM server_custom_values ORDER BY server_id, column_id"))


def shot(s, name):
    folder = os.environ.get("PELVO_E2E_SHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False, timeout=20)


def open_overview(s, app):
    s.click(s.find(app, "page tab", "Overview"))


def settled(s, node):
    """The node's extents once the view around it has stopped moving."""
    last = None
    for _ in range(50):
        box = s.extents(node)
        if last is not None and (box.x, box.y) == (last.x, last.y):
            return box
        last = box
        time.sleep(0.1)
    raise Failure(f"{node.name!r} keeps moving")


def bring_into_view(s, app, node):
    """Turns the wheel over the mapping area until `node` is inside it."""
    cancel = s.extents(s.find(app, "push button", "Cancel"))
    # The area lies between the counter line and 48 px above the buttons.
    top = s.extents(s.find(app, "label", READY_LINE[0])).y + 24
    bottom = cancel.y - 48
    for _ in range(40):
        box = settled(s, node)
        if box.y >= top and box.y + box.height <= bottom:
            return
        wheel_over_mapping(s, app, "5" if box.y + box.height > bottom else "4")
    raise Failure(f"{node.name!r} never came into the mapping area")


SUGGESTED_FIELDS = ["Notes", "Cloud Provider", "Region", "OS", "Project", "Owner", "Service", "Domain",
                    "Panel URL", "Login URL"]


def field_choices(s, sites):
    """The destinations a row offers, as the workspace stands."""
    if sites:
        return ["Skip", "Name", "URL", "Environment", "Status", "Purpose", "Tags"]
    custom = [name for (name,) in query(s, "SELECT name FROM server_custom_columns WHERE hidden_at IS NULL "
                                           "ORDER BY position, id")]
    return (["Skip", "Name", "IP Address", "Ports", "Environment", "Status", "Purpose", "Tags"]
            + ["Existing: " + c for c in custom] + ["Suggested field: " + f for f in SUGGESTED_FIELDS]
            + ["New custom column"])


def wheel_over_mapping(s, app, button):
    cancel = s.extents(s.find(app, "push button", "Cancel"))
    s._xdotool("mousemove", str(cancel.x - 200), str(cancel.y - 78), "click", button)


def row_chooser(s, app, column_header):
    """The chooser of a mapping row, scrolled to with the wheel when the
    window is too low to show it."""
    name = "Destination of " + column_header
    for _ in range(3):
        for _ in range(30):
            hits = s.find_all(app, "combo box", name)
            if hits:
                return hits[-1]
            wheel_over_mapping(s, app, "5")
            time.sleep(0.1)
        for _ in range(30):
            wheel_over_mapping(s, app, "4")
    raise Failure(f"no row for {column_header!r} in the mapping area")


def choose(s, app, column_header, label, sites=False):
    """Opens the chooser of the row of `column_header` with the pointer and
    moves to `label` with the arrow keys (the list shows six at a time)."""
    box = row_chooser(s, app, column_header)
    bring_into_view(s, app, box)
    names = field_choices(s, sites)
    steps = names.index(label) - names.index(s.text_of(box))
    s.click(box)
    # The open list names its current choice.
    s.find(app, "list item", s.text_of(box))
    s._xdotool("key", *(["Down"] * steps if steps > 0 else ["Up"] * -steps), "Return")
    wait_for(lambda: s.text_of(box) == label, 5,
             f"the row of {column_header!r} to show {label!r} (it shows {s.text_of(box)!r})")


def start_import(s, app, path, sites=False):
    if sites:
        s.asset_page(app, "Bookmarks")
        s.click(s.find(app, "push button", "Import sites"))
        s.find(app, "label", "Import sites")
    else:
        open_overview(s, app)
        s.click(s.find(app, "push button", "Import servers"))
        s.find(app, "label", "Import servers")
    s.find(app, "label", "Load a file to configure column mapping")
    s.type_into(s.find(app, "text", "Table file"), path)
    s.click(s.find(app, "push button", "Load file"))


def loaded(s, app, rows):
    READY_LINE[0] = f"{rows}{READY}"
    s.find(app, "label", READY_LINE[0])


def expect_suggestions(s, app, expected):
    for header, label in expected.items():
        box = row_chooser(s, app, header)
        wait_for(lambda: s.text_of(box) == label, 5,
                 f"the suggestion for {header!r} to be {label!r} (it is {s.text_of(box)!r})")


def set_default(s, app, placeholder, value):
    s.type_into(s.find(app, "text", placeholder), value)


def finish(s, app):
    s.click(s.find(app, "push button", "Import"))
    s.gone(app, "push button", "Load file")


def import_inventory(s, app, path, tag, label):
    """A workbook inventory: "Column 5" skipped, the default tags changed."""
    custom = {name.lower(): name for (name,) in query(s, "SELECT name FROM server_custom_columns "
                                                            "WHERE hidden_at IS NULL")}
    expected = {header: ("Existing: " + custom[header.lower()] if header.lower() in custom else label)
                for header, label in INVENTORY_SUGGESTED.items()}
    start_import(s, app, path)
    loaded(s, app, 3)
    expect_suggestions(s, app, expected)
    shot(s, f"{label}-loaded")
    choose(s, app, "Column 5", "Skip")
    set_default(s, app, "Default tags", tag)
    finish(s, app)
    rows = query(s, "SELECT name, ip_address, ports, environment, status, tags FROM server_records "
                    "WHERE tags = ? ORDER BY id", (tag,))
    expected = [row + ("Active", tag) for row in INVENTORY]
    if rows != expected:
        raise Failure(f"{label}: the workspace holds {rows}, expected {expected}")
    kept = query(s, "SELECT c.name, v.value FROM server_custom_values v JOIN server_custom_columns c "
                    "ON c.id = v.column_id JOIN server_records r ON r.id = v.server_id WHERE r.tags = ? "
                    "ORDER BY v.server_id, c.id", (tag,))
    # The two other extra columns become custom values; the skipped one does not.
    if ("Column 5", "x") in kept or ("name (2)", "a") not in kept or ("NAME (3)", "z") not in kept:
        raise Failure(f"{label}: custom values {kept}")


def walk_imports(s, app, work, round_name):
    for ext, path in INVENTORY_FILES.items():
        import_inventory(s, app, path, f"{round_name}-{ext}", f"{round_name}-{ext}")

    # xlsb: dates as serial numbers, which look like ports; the user maps
    # the date to the name instead and gives the address every row lacks.
    start_import(s, app, DATE_FIELD_XLSB)
    loaded(s, app, 4)
    time_column = "Existing: Time" if query(s, "SELECT 1 FROM server_custom_columns WHERE name = 'Time'") \
        else "New custom column"
    expect_suggestions(s, app, {"Date": "Ports", "Time": time_column})
    choose(s, app, "Date", "Name")
    tag = f"{round_name}-xlsb"
    set_default(s, app, "Default tags", tag)
    # No address column and no default address: refused, nothing written.
    before = snapshot(s)
    s.click(s.find(app, "push button", "Import"))
    s.find(app, "label", "Import data is invalid: Map an IP Address column or set a default IP address")
    if snapshot(s) != before:
        raise Failure("a refused import changed the workspace")
    shot(s, f"{round_name}-xlsb-refused")
    set_default(s, app, "Default IP address", "192.0.2.77")
    finish(s, app)
    rows = query(s, "SELECT name, ip_address, ports FROM server_records WHERE tags = ? ORDER BY id", (tag,))
    # Blank ports read as "22", as in the editor.
    if rows != [(n, "192.0.2.77", "22") for n in ("41998", "41999", "42005", "0")]:
        raise Failure(f"xlsb: the workspace holds {rows}")

    # csv written by hand: a blank name takes the address, and an empty
    # purpose the name.
    csv = os.path.join(work, f"{round_name}-servers.csv")
    with open(csv, "w", encoding="utf-8") as f:
        f.write("Hostname,Address,State,Notes\r\nmail-01,203.0.113.5,Active,relay\r\n,203.0.113.6,Retired,\r\n")
    start_import(s, app, csv)
    loaded(s, app, 2)
    expect_suggestions(s, app, {"Hostname": "Name", "Address": "IP Address", "State": "Status",
                                "Notes": "Suggested field: Notes"})
    choose(s, app, "Notes", "Purpose")
    tag = f"{round_name}-csv"
    set_default(s, app, "Default tags", tag)
    finish(s, app)
    rows = query(s, "SELECT name, ip_address, status, purpose FROM server_records WHERE tags = ? ORDER BY id", (tag,))
    if rows != [("mail-01", "203.0.113.5", "Active", "relay"), ("203.0.113.6", "203.0.113.6", "Retired", "203.0.113.6")]:
        raise Failure(f"csv: the workspace holds {rows}")

    # A broken workbook: the reason on the error line, nothing changed, and
    # the dialog stays open with the path.
    broken = os.path.join(work, f"{round_name}-broken.xlsx")
    with open(broken, "wb") as f:
        f.write(b"PK\x03\x04 this is not a workbook")
    before = snapshot(s)
    start_import(s, app, broken)
    s.find(app, "label", "Cannot parse the spreadsheet")
    shot(s, f"{round_name}-broken")
    if snapshot(s) != before:
        raise Failure("a broken file changed the workspace")
    s.find(app, "label", "Load a file to configure column mapping")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")
    if snapshot(s) != before:
        raise Failure("cancelling changed the workspace")

    # Bookmarks from csv: the status column goes to the purpose instead,
    # and the default status fills every row.
    sites = os.path.join(work, f"{round_name}-sites.csv")
    with open(sites, "w", encoding="utf-8") as f:
        f.write(f"Name,URL,Environment,Status\nDocs {round_name},https://docs.example.org/{round_name},,\n"
                f"Wiki {round_name},https://wiki.example.org/{round_name},staging,Paused\n")
    start_import(s, app, sites, sites=True)
    loaded(s, app, 2)
    expect_suggestions(s, app, {"Name": "Name", "URL": "URL", "Environment": "Environment", "Status": "Status"})
    shot(s, f"{round_name}-sites-loaded")
    choose(s, app, "Status", "Purpose", sites=True)
    set_default(s, app, "Default status", "Review")
    finish(s, app)
    # The bookmarks page has no status line: the window shows the outcome a while.
    s.shows(app, "Imported 2 sites", timeout=3)
    rows = query(s, "SELECT name, url, environment, status, purpose FROM sites WHERE name LIKE ? ORDER BY id",
                 (f"% {round_name}",))
    expected = [(f"Docs {round_name}", f"https://docs.example.org/{round_name}", "production", "Review", ""),
                (f"Wiki {round_name}", f"https://wiki.example.org/{round_name}", "staging", "Review", "Paused")]
    if rows != expected:
        raise Failure(f"sites: the workspace holds {rows}, expected {expected}")


def type_and_save(s, field, typed):
    """With the focus in the cell's field: the text replaced, Tab twice to
    "Save", Space."""
    wait_for(lambda: s.has_focus(field), 5, "the focus in the cell's field")
    s._xdotool("key", "ctrl+a")
    s._xdotool("type", "--delay", "15", typed)
    wait_for(lambda: s.text_of(field) == typed, 5, f"the field to read {typed!r}")
    s._xdotool("key", "Tab", "Tab", "space")


def walk_cell_edit(s, app, round_name):
    s.asset_page(app, "Servers")
    address = query(s, "SELECT ip_address FROM server_records WHERE name = 'mail-01' AND tags = ?",
                    (f"{round_name}-csv",))[0][0]
    # Found by its address, as the list is long by now.
    s.type_into(s.find(app, "text", "Search servers"), address)
    # The keyboard on the cell, Return opens the editor on its text.
    cell = s.find(app, "push button", f"IP address: {address}")
    cell.queryComponent().grabFocus()
    wait_for(lambda: s.has_focus(cell), 5, "the focus on the address cell")
    s._xdotool("key", "Return")
    field = s.find(app, "text", "Cell value")
    if s.text_of(field) != address:
        raise Failure(f"the cell editor shows {s.text_of(field)!r}, expected {address!r}")
    # Opening it leaves the keyboard on the card: Tab goes to the field.
    s._xdotool("key", "Tab")
    # A value the server editor refuses is refused here with its words.
    type_and_save(s, field, "not-an-address")
    s.find(app, "label", "Enter a valid IPv4 or IPv6 address")
    shot(s, f"{round_name}-cell-refused")
    s._xdotool("key", "shift+Tab", "shift+Tab")
    type_and_save(s, field, "203.0.113.99")
    s.gone(app, "text", "Cell value")
    s.shows(app, "Cell saved", timeout=3)
    rows = query(s, "SELECT name, ip_address FROM server_records WHERE tags = ? ORDER BY id", (f"{round_name}-csv",))
    if rows[0] != ("mail-01", "203.0.113.99"):
        raise Failure(f"cell edit: the workspace holds {rows}")


def server_cells(s, app):
    """The address cells of the servers table a screen reader can reach,
    shown or scrolled out of view."""
    cells = []
    for node in s._walk(app):
        try:
            if node.getRoleName() == "push button" and (node.name or "").startswith("IP address: "):
                cells.append(node.name)
        except Exception:
            continue
    return cells


def walk_dialog_hides_page(s, app):
    """While the import dialog is open, the page behind it is not on the
    accessibility bus: no server cell is reachable; the cells come back when
    the dialog closes. Its Browse opens a file dialog named by its title."""
    s.asset_page(app, "Servers")
    wait_for(lambda: server_cells(s, app), 10, "server cells on the servers page")
    s.click(s.find(app, "push button", "Import servers"))
    s.find(app, "push button", "Load file")
    cells = server_cells(s, app)
    if cells:
        raise Failure(f"behind the import dialog a screen reader reaches {len(cells)} server cells, "
                      f"{cells[0]!r} first")
    # Browse's file dialog is heard by its title; the topmost Cancel is its own.
    s.click(s.find(app, "push button", "Browse"))
    s.find(app, "dialog", "Open File")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "dialog", "Open File")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")
    wait_for(lambda: server_cells(s, app), 10, "the server cells once the import dialog closed")


def resize(s, width, height):
    pid = str(s.app_pid)
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid], capture_output=True, text=True,
                             timeout=10).stdout.split()
    for w in windows:
        s._xdotool("windowsize", w, str(width), str(height))
        s._xdotool("windowmove", w, "0", "0")


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-walk-")
    walk_imports(s, app, work, "wide")
    walk_dialog_hides_page(s, app)
    walk_cell_edit(s, app, "wide")
    resize(s, 1000, 640)
    walk_imports(s, app, work, "small")
    walk_cell_edit(s, app, "small")


if __name__ == "__main__":
    # A fixture that is not there fails the walk at once by its name, not
    # by the dialog's wait for a table that never loads.
    for fixture in [*INVENTORY_FILES.values(), DATE_FIELD_XLSB]:
        if not os.path.isfile(fixture):
            print(f"FAILED: the fixture {fixture} is missing", file=sys.stderr)
            sys.exit(1)
    sys.exit(run(walk, walk_timeout=300))
