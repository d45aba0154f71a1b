#!/usr/bin/python3
"""The server import's apply as a user meets it, on the real program under a
private virtual screen: the window's longest unanswered time during a
4,990-row CSV apply and during a 4,990-row x 25-column workbook whose every
cell is one 2,000-character shared text (about 250 MB of table text), from
the overview and from the servers page, and during a 10,000-row bookmark
import from the bookmarks page; each also for the 3 s after the dialog
closed, when the lists and the overview are read again. Then the process's
peak resident size during each import, the time from "Cancel" to the
workspace's write lock being free again, and the times from asking the
window to close during the commit to the window going and to the program's
end, with what was stored after each.

The window's answer is timed with the window manager's ping (window_ping.py):
a ping every 5 ms, each answered by the program's window thread.

With PELVO_BENCH_HEADERS=1 it times instead the dialog's answer to two
header rows of equal long texts (a workbook of 100 header cells sharing one
1 MiB text, a 20 MB CSV of 100 equal 200 KB headers), giving up after 30 s.

Run as: bench/import_apply/import_apply_bench.py build/pelvo [more programs]
Each program is run in turn on fresh workspaces, so an A/B is one command.
"""

import os
import sqlite3
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "..", "tests", "e2e")
sys.path.insert(0, E2E)
from desktop import Failure, click_now, run, wait_for  # noqa: E402
from import_cancel_walk import COLUMNS, write_shared_text_workbook, write_workbook  # noqa: E402
from import_walk import READY, query, start_import  # noqa: E402
from window_ping import WindowPing, program_window  # noqa: E402

ROWS = 4990
SITE_ROWS = 10_000
# How long the window is watched after the dialog closed: the lists' and the
# overview's reads come then.
AFTER_CLOSE = 3.0
# The dialog's refusals of a file.
REFUSALS = ("Cannot ", "Use an ", "The import file", "The import can")
CELL = 2000


def write_csv(path):
    with open(path, "w", encoding="utf-8") as f:
        # No ports: each would be a linked service, and the inventory's limit is 5,000.
        f.write("Name,IP Address,Environment,Status,Purpose,Tags,Notes\n")
        for r in range(ROWS):
            f.write(f"csv-host-{r:05d},10.{r // 250 % 250}.{r % 250}.{r // 62500 + 1},Production,"
                    f"Active,Application server number {r} of the bench,\"bench, csv\","
                    f"Ordinary notes for the bench row {r}; nothing in them is special at all\n")


def write_sites_csv(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("Name,URL,Environment,Status\n")
        for r in range(SITE_ROWS):
            f.write(f"bench-site-{r:05d},https://site-{r:05d}.example.org/start,production,Active\n")


def status_field(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) // 1024  # MiB
    return 0


class ResidentSampler:
    """The process's resident size every few milliseconds, to tell the
    apply's own peak from what follows its commit."""

    def __init__(self, pid):
        self.pid = pid
        self.samples = []
        self._stop = threading.Event()

    def __enter__(self):
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()

    def _run(self):
        while not self._stop.is_set():
            self.samples.append((time.monotonic(), status_field(self.pid, "VmRSS"), status_field(self.pid, "RssAnon")))
            time.sleep(0.005)

    def peak_until(self, moment):
        return max((rss for t, rss, _ in self.samples if t <= moment), default=0)

    def peak_after(self, moment):
        """The highest sample after `moment`: its size, its anonymous part and when it was, from `moment`."""
        t, rss, anon = max(((t, rss, anon) for t, rss, anon in self.samples if t > moment),
                           key=lambda sample: sample[1], default=(moment, 0, 0))
        return rss, anon, t - moment


def reset_peak(pid):
    with open(f"/proc/{pid}/clear_refs", "w") as f:
        f.write("5")


def servers(s, table="server_records"):
    """The stored servers (or sites); None while another connection holds the file's exclusive lock."""
    db = sqlite3.connect(s.database, timeout=0)
    try:
        return db.execute(f"SELECT COUNT(*) FROM {table}").fetchone()[0]
    except sqlite3.OperationalError:
        return None
    finally:
        db.close()


def stored(s, table="server_records"):
    """The stored servers (or sites), once the workspace can be read."""
    return wait_for(lambda: (lambda n: None if n is None else [n])(servers(s, table)), 120,
                    "the workspace readable")[0]


def clear(s):
    """Takes the servers out again: the inventory holds at most 5,000 records."""
    with sqlite3.connect(s.database, timeout=60) as db:
        db.execute("PRAGMA foreign_keys = ON")
        # The bench's workspace holds only what it imported.
        db.execute("DELETE FROM operational_hosts")
        db.execute("DELETE FROM operational_inventory")
        db.execute("DELETE FROM server_records")
        db.execute("DELETE FROM sites")
        db.execute("DELETE FROM resource_history")


def integrity(s):
    return query(s, "PRAGMA integrity_check")[0][0]


def write_lock_free(s):
    """True once no other connection holds the workspace's write lock."""
    db = sqlite3.connect(s.database, timeout=0, isolation_level=None)
    try:
        db.execute("BEGIN IMMEDIATE")
        db.execute("ROLLBACK")
        return True
    except sqlite3.OperationalError:
        return False
    finally:
        db.close()


def load(s, app, path, rows, page="Overview"):
    print(f"  loading {os.path.basename(path)} from {page}", file=sys.stderr, flush=True)
    if page == "Overview":
        start_import(s, app, path)
    else:
        # The page's own import button, so the dialog closes over its list.
        s.asset_page(app, page)
        button = "Import sites" if page == "Bookmarks" else "Import servers"
        s.click(s.find(app, "push button", button))
        s.find(app, "label", button)
        s.find(app, "label", "Load a file to configure column mapping")
        s.type_into(s.find(app, "text", "Table file"), path)
        s.click(s.find(app, "push button", "Load file"))
    s.find(app, "label", f"{rows}{READY}", timeout=60)


def applied(s, app, name, path, rows, page="Overview"):
    table = "sites" if page == "Bookmarks" else "server_records"
    before = stored(s, table)
    load(s, app, path, rows, page)
    window = program_window(s.app_pid)
    reset_peak(s.app_pid)
    rss = status_field(s.app_pid, "VmRSS")
    button = s.find(app, "push button", "Import")
    with WindowPing(window) as ping, ResidentSampler(s.app_pid) as resident:
        started = time.monotonic()
        s.click(button)
        # Only the file is watched meanwhile: the program's window thread
        # answers every look at its window.
        wait_for(lambda: servers(s, table) == before + rows, 300, f"the {name} import stored", interval=0.01)
        committed = time.monotonic()
        s.gone(app, "push button", "Load file", timeout=60)
        closed = time.monotonic()
        # The lists and the overview are read again after the close.
        deadline = closed + AFTER_CLOSE
        wait_for(lambda: time.monotonic() >= deadline, AFTER_CLOSE + 5, "the watch after the close", interval=0.05)
    peak = status_field(s.app_pid, "VmHWM")
    late, late_anon, late_at = resident.peak_after(committed)
    longest_at = ping.longest_started()
    after = [w for t, w in zip(ping.sent, ping.waits) if t >= closed]
    print(f"  {name} from {page}: committed after {committed - started:.2f} s; window's longest wait "
          f"{ping.longest() * 1000:.0f} ms over {len(ping.waits)} pings, begun "
          f"{(longest_at - committed) * 1000:+.0f} ms from the commit's sight; after the dialog closed "
          f"{max(after, default=0) * 1000:.0f} ms over {len(after)} pings; resident {rss} MiB before, "
          f"{resident.peak_until(committed)} MiB at most until the commit was seen, peak {peak} MiB "
          f"(sampled after the commit: {late} MiB, {late_anon} MiB of it anonymous, {late_at * 1000:+.0f} ms "
          f"from the commit's sight), "
          f"{status_field(s.app_pid, 'VmRSS')} MiB {AFTER_CLOSE:.0f} s after the close", flush=True)


def start_apply(s, app, path, rows):
    """Loads the file, presses Import and waits until the apply has held the
    write lock for a second; returns where the dialog's Cancel button is. Nothing of
    the window is looked at after the press: a window thread that waits
    answers no look either."""
    load(s, app, path, rows)
    cancel = centre(s.find(app, "push button", "Cancel"))
    s.click(s.find(app, "push button", "Import"))
    wait_for(lambda: not write_lock_free(s), 30, "the apply to take the write lock", interval=0.005)
    time.sleep(1.0)
    return cancel


def centre(node):
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def cancelled(s, app, path, rows):
    before = stored(s)
    cancel = start_apply(s, app, path, rows)
    window = program_window(s.app_pid)
    with WindowPing(window) as ping:
        clicked = click_now(cancel)
        wait_for(lambda: write_lock_free(s), 120, "the apply to let the workspace go", interval=0.005)
        freed = time.monotonic() - clicked
    s.gone(app, "push button", "Load file", timeout=60)
    print(f"  Cancel: write lock free after {freed * 1000:.0f} ms; window's longest wait "
          f"{ping.longest() * 1000:.0f} ms; stored {stored(s) - before} servers; integrity {integrity(s)}", flush=True)


def closed(s, app, path, rows):
    """Asks the window to close once every row is written: during the commit,
    which no stop flag cuts short."""
    before = stored(s)
    load(s, app, path, rows)
    s.click(s.find(app, "push button", "Import"))
    s.find(app, "label", f"Importing\u2026 {rows} of {rows}", timeout=300)
    sys.path.insert(0, os.path.join(E2E, "..", "tools"))
    import close_window as tool
    from Xlib import display
    x = display.Display()
    windows, protocols, delete = tool.shown_windows(x, s.app_pid)
    asked = time.monotonic()
    tool.ask_to_close(x, windows, protocols, delete)
    x.close()
    wait_for(lambda: window_gone(s.app_pid), 120, "the window to go", interval=0.005)
    gone = time.monotonic() - asked

    def ended():
        try:
            with open(f"/proc/{s.app_pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
        except OSError:
            return True
    wait_for(ended, 120, "the program to end", interval=0.005)
    took = time.monotonic() - asked
    print(f"  Close: window gone {gone * 1000:.0f} ms and program ended {took * 1000:.0f} ms after the window "
          f"was asked to close during the commit; "
          f"stored {stored(s) - before} servers; integrity {integrity(s)}", flush=True)


def window_gone(pid):
    """True once `pid` shows no window (a window destroyed while looked at counts as gone)."""
    from Xlib import error
    try:
        return program_window(pid) is None
    except (error.BadWindow, error.BadMatch, error.BadDrawable):
        return False


def write_header_files(work):
    """A workbook whose 100 header cells are one 1 MiB shared text, and a CSV
    whose 100 headers are one 200 KB text each, both over one data row."""
    book = os.path.join(work, "headers.xlsx")
    cells = "".join(f'<c r="{chr(65 + c // 26 - 1) if c >= 26 else ""}{chr(65 + c % 26)}1" t="s"><v>0</v></c>'
                    for c in range(100))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet '
             'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             f'<row r="1">{cells}</row><row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c></row>'
             '</sheetData></worksheet>')
    sst = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
           f'<si><t>{"h" * (1 << 20)}</t></si></sst>')
    write_workbook(book, sheet, sst)
    csv = os.path.join(work, "headers.csv")
    with open(csv, "w") as f:
        f.write(",".join(["h" * 200_000] * 100) + "\nx\n")
    return [(book, "xlsx, 100 header cells of one 1 MiB shared text"), (csv, "csv, 100 equal 200 KB headers")]


def header_reads(s, app, files, give_up=30):
    """Loads each file and times the dialog's answer: its rows ready, or a
    refusal; gives up after `give_up` seconds."""
    for path, what in files:
        start_import(s, app, path)
        loaded = time.monotonic()

        def answer():
            for node in s._walk(app):
                try:
                    name = node.name or ""
                    if node.getRoleName() == "label" and (name.endswith(READY) or name.startswith(REFUSALS)):
                        return name
                except Exception:
                    continue
            return None
        try:
            said = wait_for(answer, give_up, "the dialog's answer", interval=0.02)
            print(f"  {what} ({os.path.getsize(path) / 1e3:.1f} KB): {said!r} after "
                  f"{time.monotonic() - loaded:.2f} s", flush=True)
        except Failure:
            print(f"  {what} ({os.path.getsize(path) / 1e3:.1f} KB): no answer within {give_up} s", flush=True)
            return False
        s.click(s.find(app, "push button", "Cancel"))
        s.gone(app, "push button", "Load file")
    return True


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-apply-bench-")
    csv = os.path.join(work, "servers.csv")
    xlsx = os.path.join(work, "shared.xlsx")
    write_csv(csv)
    write_shared_text_workbook(xlsx)
    print(f"  inputs: csv {os.path.getsize(csv) / 1e6:.1f} MB, xlsx {os.path.getsize(xlsx) / 1e3:.1f} KB "
          f"({ROWS * COLUMNS * CELL / 1e6:.0f} MB of table text)", flush=True)
    if os.environ.get("PELVO_BENCH_HEADERS") == "1":
        header_reads(s, app, write_header_files(work))
        return
    sites = os.path.join(work, "sites.csv")
    write_sites_csv(sites)
    applied(s, app, "csv", csv, ROWS)
    clear(s)
    applied(s, app, "xlsx", xlsx, ROWS)
    clear(s)
    applied(s, app, "xlsx", xlsx, ROWS, page="Servers")
    clear(s)
    applied(s, app, "bookmarks csv", sites, SITE_ROWS, page="Bookmarks")
    clear(s)
    cancelled(s, app, xlsx, ROWS)
    clear(s)
    closed(s, app, xlsx, ROWS)


if __name__ == "__main__":
    if os.environ.get("PELVO_E2E_WALK") == "1":
        sys.exit(run(walk))
    code = 0
    programs = sys.argv[1:]
    for program in programs:
        print(f"{program}:", flush=True)
        sys.argv = [sys.argv[0], program]
        code |= run(walk, walk_timeout=1200)
    sys.exit(code)
