#!/usr/bin/python3
"""Stopping a long import apply: a workbook of 4,990 servers x 25 custom
columns whose every cell is one 2,000-character shared text (about 250 MB
of table text, seconds of writing). "Cancel" pressed while the dialog counts
the rows stores nothing; closing the window during another apply ends the
program and stores nothing either. The workspace file is then whole.

Run as: import_cancel_walk.py build/pelvo (ctest does so as e2e_import_cancel).
"""

import os
import sqlite3
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, ask_window_to_close, process_ended, run, wait_for  # noqa: E402
from import_walk import READY, shot, snapshot, start_import  # noqa: E402

ROWS = 4990
COLUMNS = 25
CELL = 2000
IMPORTING = "Importing\u2026 "


def column_name(c):
    name = ""
    c += 1
    while c:
        c, rest = divmod(c - 1, 26)
        name = chr(65 + rest) + name
    return name


def write_workbook(path, sheet, shared_strings):
    """An xlsx of one sheet from its XML parts."""
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                   'spreadsheetml.sheet.main+xml"/></Types>')
        z.writestr("_rels/.rels", f'<?xml version="1.0"?><Relationships xmlns="{pkg}"><Relationship Id="rId1" '
                                  f'Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0"?><workbook xmlns="{main}" xmlns:r="{rel}"><sheets>'
                                      '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   f'<?xml version="1.0"?><Relationships xmlns="{pkg}">'
                   f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        z.writestr("xl/worksheets/sheet1.xml", sheet)
        z.writestr("xl/sharedStrings.xml", shared_strings)


def write_shared_text_workbook(path, rows=ROWS):
    """An IP Address column, then 25 columns whose every cell is shared string 0."""
    names = ["IP Address"] + [f"Field {c + 1}" for c in range(COLUMNS)]
    strings = ["x" * CELL] + names
    sheet = ['<?xml version="1.0" encoding="UTF-8"?><worksheet '
             'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    sheet.append('<row r="1">' + "".join(f'<c r="{column_name(c)}1" t="s"><v>{c + 1}</v></c>'
                                        for c in range(len(names))) + "</row>")
    for r in range(rows):
        n = r + 2
        cells = [f'<c r="A{n}" t="inlineStr"><is><t>10.{r // 250 % 250}.{r % 250}.9</t></is></c>']
        cells += [f'<c r="{column_name(c + 1)}{n}" t="s"><v>0</v></c>' for c in range(COLUMNS)]
        sheet.append(f'<row r="{n}">' + "".join(cells) + "</row>")
    sheet.append("</sheetData></worksheet>")
    sst = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
           + "".join(f"<si><t>{s}</t></si>" for s in strings) + "</sst>")
    write_workbook(path, "".join(sheet), sst)


def read_workspace(s):
    """What an import can change, and the file's own check; waits while a
    commit holds the file."""
    def attempt():
        try:
            with sqlite3.connect(s.database, timeout=1) as db:
                check = db.execute("PRAGMA integrity_check").fetchall()
            return [(snapshot(s), check)]
        except sqlite3.OperationalError:
            return None
    return wait_for(attempt, 60, "the workspace readable")[0]


def counting(s, app, past=1000):
    """Starts the apply and returns once the dialog has counted `past` rows
    written, well short of the end: seconds into the apply, past several of
    the window's once-a-second change checks."""
    counter = s.find(app, "label", f"{ROWS}{READY}", timeout=60)
    s.click(s.find(app, "push button", "Import"))

    def written():
        name = counter.name or ""
        if not name.startswith(IMPORTING):
            return None
        n = int(name[len(IMPORTING):].split(" of ")[0])
        return name if n >= past else None
    seen = wait_for(written, 120, f"the dialog to count {past} rows written", interval=0.02)
    if int(seen[len(IMPORTING):].split(" of ")[0]) >= ROWS:
        raise Failure(f"the walk saw the apply only at its end ({seen!r})")
    return seen






def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-cancel-walk-")
    book = os.path.join(work, "shared.xlsx")
    write_shared_text_workbook(book)
    before = read_workspace(s)

    # Cancel while the rows are written.
    start_import(s, app, book)
    # Where Cancel is, found while the window answers: the click is real input
    # either way, which a window that does not answer takes only later.
    box = s.extents(s.find(app, "push button", "Cancel"))
    seen = counting(s, app)
    shot(s, "cancel-counting")
    s._xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
    s.gone(app, "push button", "Load file", timeout=60)
    after = read_workspace(s)
    if after != before:
        raise Failure(f"Cancel at {seen!r} left the workspace changed or not whole: {after[1]}, "
                      f"{len(after[0][0])} servers")

    # Closing the window while the rows are written.
    start_import(s, app, book)
    seen = counting(s, app)
    asked = time.monotonic()
    ask_window_to_close(s.app_pid)
    wait_for(lambda: process_ended(s.app_pid), 30, "the program to end")
    print(f"the program ended {time.monotonic() - asked:.2f} s after its window was asked to close at {seen!r}",
          flush=True)
    after = read_workspace(s)
    if after != before:
        raise Failure(f"closing the window at {seen!r} left the workspace changed or not whole: {after[1]}, "
                      f"{len(after[0][0])} servers")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=600))
