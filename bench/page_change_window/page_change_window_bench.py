#!/usr/bin/python3
"""Page changes as a user meets them, on the real program under a private
virtual screen: each round starts a program on a fresh copy of a workspace
file, restored on a page, then clicks a path of sidebar entries with real
input; after each click the window's longest unanswered time over WATCH
seconds is kept. Per path and program: median / max / how many over 50 ms.

The window's answer is timed with the window manager's ping (window_ping.py),
a ping every 5 ms, each answered by the program's window thread.

The end-to-end driver listens for focus moves, which makes the program send
a message for every accessible item shown or hidden; a program named with
"#nolisten" runs with that listener off (as a user without assistive
technology), so the two can be compared in one run.

The limits workspace is made by the start-up bench:
  PELVO_BENCH_KEEP_WORKSPACE=1 QT_QPA_PLATFORM=offscreen \\
      build/bench/pelvo_startup_bench build/pelvo build/bench/pelvo_empty_window 1 2
which prints the folder it kept; its pelvo.db is the file to give here.

Run as: page_change_window_bench.py build/pelvo
Env: PELVO_BENCH_WORKSPACE (the file; required), PELVO_BENCH_PROGRAMS (a
comma-separated list, alternating by round; default the program run),
PELVO_BENCH_PATHS (names below; default all), PELVO_BENCH_ROUNDS (5).
"""

import os
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from desktop import Failure, click_now, process_ended, run, wait_for  # noqa: E402
from window_ping import WindowPing, program_window  # noqa: E402

# How long each click's window is watched: a page's lists are read and its
# parts made within it.
WATCH = 2.5
LOADING = "Loading\u2026"
OVERVIEW, ASSETS, SETTINGS, REMINDERS, SERVERS = 8, 9, 2, 13, 0

# name: (the page restored, the sidebar entries clicked in turn)
PATHS = {
    "overview-settings": (OVERVIEW, ["Settings"]),
    "overview-assets": (OVERVIEW, ["Assets"]),
    "overview-reminders": (OVERVIEW, ["Reminders"]),
    "overview-map": (OVERVIEW, ["Asset map"]),
    "reminders-settings": (REMINDERS, ["Settings"]),
    "reminders-assets": (REMINDERS, ["Assets"]),
    "reminders-overview": (REMINDERS, ["Overview"]),
    "assets-overview": (ASSETS, ["Overview"]),
    # The asset lists show under "Assets" once it is clicked.
    "assets-servers": (OVERVIEW, ["Assets", "Servers"]),
    "settings-businesses": (SETTINGS, ["Assets", "Settings", "Businesses"]),
    "businesses-settings": (SETTINGS, ["Assets", "Businesses", "Settings"]),
}


def settled(s, app):
    """Once nothing says it is loading: the page's lists are read and it is whole."""
    wait_for(lambda: not s.find_all(app, "label", LOADING), 30, "the page to finish loading")


def start_fresh(s, program, page, argv, env, log):
    """Ends the running program, lays the workspace anew and starts `program` restored on `page`."""
    import pyatspi
    program, _, flags = program.partition("#")
    s.ended_by_walk.append(s.app_pid)
    os.kill(s.app_pid, signal.SIGTERM)
    wait_for(lambda: process_ended(s.app_pid), 10, "the program to end")
    for suffix in ("", "-journal"):
        if os.path.exists(s.database + suffix):
            os.remove(s.database + suffix)
    shutil.copyfile(os.environ["PELVO_BENCH_WORKSPACE"], s.database)
    with sqlite3.connect(s.database) as db:
        db.execute("INSERT OR REPLACE INTO app_settings(key, value) VALUES ('workspace_page', ?1)", (str(page),))
    listening = "nolisten" not in flags
    if listening != s.listening:
        if listening:
            pyatspi.Registry.registerEventListener(s._focus_listener, "object:state-changed:focused")
        else:
            pyatspi.Registry.deregisterEventListener(s._focus_listener, "object:state-changed:focused")
        s.listening = listening
    with open(log, "ab") as out:
        s.app_pid = subprocess.Popen([program] + argv[1:], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=subprocess.STDOUT, start_new_session=True).pid
    app = s.application()
    s.page_loaded(app, "page tab", "Overview", 30, f"page {page}")
    settled(s, app)
    return app


def walk(s):
    if not os.environ.get("PELVO_BENCH_WORKSPACE"):
        raise Failure("set PELVO_BENCH_WORKSPACE to the workspace file (see the docstring)")
    with open(f"/proc/{s.app_pid}/cmdline", "rb") as f:
        argv = [a.decode() for a in f.read().split(b"\0") if a]
    with open(f"/proc/{s.app_pid}/environ", "rb") as f:
        env = dict(e.decode(errors="replace").split("=", 1) for e in f.read().split(b"\0") if b"=" in e)
    log = os.readlink(f"/proc/{s.app_pid}/fd/1")
    programs = [p for p in os.environ.get("PELVO_BENCH_PROGRAMS", "").split(",") if p] or [argv[0]]
    names = [n for n in os.environ.get("PELVO_BENCH_PATHS", "").split(",") if n] or list(PATHS)
    rounds = int(os.environ.get("PELVO_BENCH_ROUNDS", "5"))
    s._focus_moves()
    s.listening = True
    results = {}
    for r in range(rounds):
        for name in names:
            page, clicks = PATHS[name]
            for program in programs:
                app = start_fresh(s, program, page, argv, env, log)
                window = program_window(s.app_pid)
                row = []
                for entry in clicks:
                    box = s.extents(s.find(app, "page tab", entry))
                    with WindowPing(window) as ping:
                        click_now((box.x + box.width // 2, box.y + box.height // 2))
                        # The window is watched for a fixed span: what is
                        # measured is every turn within it.
                        time.sleep(WATCH)
                    settled(s, app)
                    row.append(ping.longest() * 1000)
                results.setdefault((name, program), []).append(row)
                print(f"round {r} {name} [{program}]: " + "  ".join(f"{c} {w:.0f} ms" for c, w in zip(clicks, row)),
                      flush=True)
    print("longest wait per click, ms: median / max / over 50 of n")
    for (name, program), rows in results.items():
        parts = []
        for i, entry in enumerate(PATHS[name][1]):
            waits = [row[i] for row in rows]
            parts.append(f"{entry} {statistics.median(waits):.0f}/{max(waits):.0f}/"
                         f"{sum(w > 50 for w in waits)} of {len(waits)}")
        print(f"  {name} [{program}]: " + "; ".join(parts), flush=True)


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=3600))
