#!/usr/bin/python3
"""Workbooks whose elements are known by namespace, imported through the
dialog: an ods sheet with a footnote and a ruby annotation inside cells, a
paragraph under a rebound prefix and the text namespace under another
prefix; an xlsx sheet with rich text runs and a phonetic run, a number, a
boolean and a cell written with a prefix. Each stores exactly the text the
sheet shows.

Run as: workbook_names_walk.py build/pelvo (ctest does so as e2e_workbook_names).
Set PELVO_E2E_SHOTS to a folder to keep screenshots.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import finish, loaded, query, set_default, shot, start_import  # noqa: E402
from large_workbook_walk import SHEET_NS, inline_row, xlsx  # noqa: E402
from workbook_layouts_walk import TEXT, ods  # noqa: E402


def cell(inner):
    return f'<table:table-cell office:value-type="string">{inner}</table:table-cell>'


def row(*cells):
    return "<table:table-row>" + "".join(cell(c) for c in cells) + "</table:table-row>"


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-names-walk-")

    header = row("<text:p>Name</text:p>", "<text:p>IP Address</text:p>", "<text:p>Purpose</text:p>")
    rows = (header
            + row("<text:p>a<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>foot"
                  "</text:p></text:note-body></text:note>b-01</text:p>",
                  "<text:p>192.0.2.61</text:p>",
                  "<text:p><text:ruby><text:ruby-base>kan</text:ruby-base><text:ruby-text>KAN</text:ruby-text>"
                  "</text:ruby>ji</text:p>")
            + row(f'<text:p xmlns:text="urn:example:other">other</text:p><t:p xmlns:t="{TEXT}">ns-02</t:p>',
                  "<text:p>192.0.2.62</text:p>",
                  '<text:h>head</text:h><x:p xmlns:x="urn:example:x">not</x:p><text:p>tail</text:p>'))
    ods(os.path.join(work, "names.ods"), rows)

    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{SHEET_NS}"><sheetData>'
             + inline_row(1, ["Name", "IP Address", "Purpose"])
             + '<row r="2"><c t="inlineStr"><is><r><t>web</t></r><r><rPr/><t>-02</t></r>'
             '<rPh sb="0" eb="1"><t>WEB</t></rPh></is></c><c t="inlineStr"><is><t>192.0.2.63</t></is></c>'
             '<c><v>1.50</v></c></row>'
             f'<row r="3"><s:c xmlns:s="{SHEET_NS}" t="inlineStr"><s:is><s:t>pre-03</s:t></s:is></s:c>'
             '<c t="inlineStr"><is><t>192.0.2.64</t></is></c><c t="b"><v>1</v></c></row>'
             "</sheetData></worksheet>")
    xlsx(os.path.join(work, "names.xlsx"), sheet.encode())

    for name, tag in (("names.ods", "walk-names-ods"), ("names.xlsx", "walk-names-xlsx")):
        start_import(s, app, os.path.join(work, name))
        loaded(s, app, 2)
        shot(s, f"{name}-loaded")
        set_default(s, app, "Default tags", tag)
        finish(s, app)
    got = query(s, "SELECT name, ip_address, purpose FROM server_records "
                   "WHERE tags IN ('walk-names-ods', 'walk-names-xlsx') ORDER BY id")
    expected = [("ab-01", "192.0.2.61", "kanji"), ("ns-02", "192.0.2.62", "head\ntail"),
                ("web-02", "192.0.2.63", "1.5"), ("pre-03", "192.0.2.64", "true")]
    if got != expected:
        raise Failure(f"the workspace holds {got}, expected {expected}")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
