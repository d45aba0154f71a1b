#!/usr/bin/python3
"""The libraries only discovery, updates, host collections and table imports
use are not in the program at start: started on the servers, services and
assets pages, none of ldns, libcrypto, libssl, libpsl and libzip is mapped.
A table import through the dialog then reads its workbook, stores its rows,
and from then on the module with those libraries is mapped.

Run as: outside_libraries_walk.py build/pelvo (ctest does so as e2e_outside_libraries).
Set PELVO_E2E_SHOTS to a folder to keep screenshots.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import finish, loaded, query, set_default, shot, start_import  # noqa: E402
from drawn_combo_walk import seed  # noqa: E402
from large_workbook_walk import SHEET_NS, inline_row, xlsx  # noqa: E402

LIBRARIES = ("libldns.so", "libcrypto.so", "libssl.so", "libpsl.so", "libzip.so", "libpelvo_outside.so")
# Pages by their stored number: servers, services, assets.
PAGES = {"servers": 0, "services": 4, "assets": 9}


def mapped(s):
    with open(f"/proc/{s.app_pid}/maps") as f:
        files = {os.path.basename(line.split()[-1]) for line in f if "/" in line}
    return sorted(name for name in files if name.startswith(LIBRARIES))


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)
    for name, page in PAGES.items():
        app = s.restart_on(page)
        s.find(app, "page tab", "Settings")
        shot(s, f"started-on-{name}")
        if mapped(s):
            raise Failure(f"started on the {name} page, the program maps {', '.join(mapped(s))}")

    work = tempfile.mkdtemp(prefix="pelvo-outside-walk-")
    path = os.path.join(work, "servers.xlsx")
    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{SHEET_NS}"><sheetData>'
             + inline_row(1, ["Name", "IP Address", "Purpose"])
             + inline_row(2, ["lazy-01", "192.0.2.81", "first"])
             + inline_row(3, ["lazy-02", "192.0.2.82", "second"])
             + "</sheetData></worksheet>")
    xlsx(path, sheet.encode())
    start_import(s, app, path)
    loaded(s, app, 2)
    shot(s, "workbook-loaded")
    now = mapped(s)
    for library in ("libpelvo_outside.so", "libzip.so", "libldns.so", "libcrypto.so", "libpsl.so"):
        if not any(name.startswith(library) for name in now):
            raise Failure(f"after reading a workbook {library} is not mapped (mapped: {now})")
    set_default(s, app, "Default tags", "walk-outside")
    finish(s, app)
    got = query(s, "SELECT name, ip_address, purpose FROM server_records WHERE tags = 'walk-outside' ORDER BY id")
    expected = [("lazy-01", "192.0.2.81", "first"), ("lazy-02", "192.0.2.82", "second")]
    if got != expected:
        raise Failure(f"the workspace holds {got}, expected {expected}")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
