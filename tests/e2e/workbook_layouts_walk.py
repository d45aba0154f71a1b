#!/usr/bin/python3
"""Workbooks laid out the ways office programs lay them out, imported through
the dialog: an xlsx sheet of shared strings whose cells come out of order,
one cell given twice and many attributes on a cell; an ods sheet with
several paragraphs in a cell, a run of spaces, a comment, repeated empty
rows and a covered cell; and a 10,000-row ods sheet whose cells carry
several attributes. Each stores exactly the texts the sheet shows.

Run as: workbook_layouts_walk.py build/pelvo (ctest does so as e2e_workbook_layouts).
Set PELVO_E2E_SHOTS to a folder to keep screenshots.
"""

import os
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import finish, loaded, query, set_default, shot, snapshot, start_import  # noqa: E402
from large_workbook_walk import SHEET_NS, xlsx  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def shared_strings_xlsx(path, strings, sheet_xml):
    """A workbook with a shared strings part beside its one sheet."""
    xlsx(path, sheet_xml)
    items = "".join(f"<si><t>{t}</t></si>" for t in strings)
    with zipfile.ZipFile(path, "a", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/sharedStrings.xml", f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{SHEET_NS}" '
                                           f'count="{len(strings)}" uniqueCount="{len(strings)}">{items}</sst>')
    # The relationships part names the shared strings too.
    with zipfile.ZipFile(path) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    parts["xl/_rels/workbook.xml.rels"] = (
        f'<?xml version="1.0"?><Relationships xmlns="{RELS_NS}"><Relationship Id="rId1" Type="{DOC_REL}/worksheet" '
        f'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{DOC_REL}/sharedStrings" '
        'Target="sharedStrings.xml"/></Relationships>').encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def ods(path, rows_xml):
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="{OFFICE}" '
               f'xmlns:table="{TABLE}" xmlns:text="{TEXT}"><office:body><office:spreadsheet>'
               f'<table:table table:name="S">{rows_xml}</table:table></office:spreadsheet></office:body>'
               "</office:document-content>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)


def string_cell(text, extra=""):
    return f'<table:table-cell office:value-type="string"{extra}><text:p>{text}</text:p></table:table-cell>'


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-layouts-walk-")

    # Shared strings, cells out of order, a cell given twice (the last one
    # counts) and a cell with more attributes than usual.
    strings = ["Name", "IP Address", "Purpose", "db-01", "192.0.2.41", "first", "records", "web-01", "192.0.2.42"]
    many = ' s="1" cm="1" vm="1" ph="1" x:a="1" x:b="2" x:c="3" x:d="4"'
    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{SHEET_NS}" xmlns:x="urn:example:x">'
             '<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
             '<c r="C1" t="s"><v>2</v></c></row>'
             '<row r="2"><c r="C2" t="s"><v>5</v></c><c r="A2" t="s"><v>3</v></c><c r="B2" t="s"><v>4</v></c>'
             '<c r="C2" t="s"><v>6</v></c></row>'
             f'<row r="3"><c r="A3" t="s"{many}><v>7</v></c><c r="B3" t="s"><v>8</v></c>'
             '<c r="C3" t="inlineStr"><is><t xml:space="preserve">web  front</t></is></c></row>'
             "</sheetData></worksheet>")
    shared_strings_xlsx(os.path.join(work, "shared.xlsx"), strings, sheet.encode())

    # Paragraphs, a run of spaces, a comment, a thousand repeated empty rows
    # (which cost nothing) and a covered cell that shows text.
    header = string_cell("Name") + string_cell("IP Address") + string_cell("Purpose")
    rows = (f"<table:table-row>{header}</table:table-row>"
            "<table:table-row>" + string_cell("app-01") + string_cell("192.0.2.51")
            + '<table:table-cell office:value-type="string"><office:annotation><text:p>not this</text:p>'
            "</office:annotation><text:p>two</text:p><text:p>lines<text:s text:c=\"3\"/>end</text:p>"
            "</table:table-cell></table:table-row>"
            '<table:table-row table:number-rows-repeated="1000"><table:table-cell table:number-columns-repeated="3"/>'
            "</table:table-row>"
            "<table:table-row>" + string_cell("cov-01")
            + '<table:covered-table-cell office:value-type="string"><text:p>192.0.2.53</text:p>'
            "</table:covered-table-cell>" + string_cell("spanned", ' table:number-columns-repeated="1"')
            + "</table:table-row>")
    ods(os.path.join(work, "layouts.ods"), rows)

    for name, tag, count in (("shared.xlsx", "walk-shared", 2), ("layouts.ods", "walk-layouts", 2)):
        start_import(s, app, os.path.join(work, name))
        loaded(s, app, count)
        shot(s, f"{name}-loaded")
        set_default(s, app, "Default tags", tag)
        finish(s, app)
    got = query(s, "SELECT name, ip_address, purpose FROM server_records WHERE tags IN ('walk-shared', 'walk-layouts') "
                   "ORDER BY id")
    expected = [("db-01", "192.0.2.41", "records"), ("web-01", "192.0.2.42", "web  front"),
                ("app-01", "192.0.2.51", "two\nlines   end"), ("cov-01", "192.0.2.53", "spanned")]
    if got != expected:
        raise Failure(f"the workspace holds {got}, expected {expected}")

    # 10,000 rows whose cells carry several attributes each: loaded in
    # full, then left with nothing changed.
    body = "".join("<table:table-row>" + string_cell(f"h-{r}", ' table:style-name="ce1"')
                   + string_cell(f"10.1.{r // 256}.{r % 256}", ' table:style-name="ce2" table:content-validation-name="v"')
                   + string_cell(f"p-{r}") + "</table:table-row>" for r in range(10_000))
    ods(os.path.join(work, "attributes.ods"), f"<table:table-row>{header}</table:table-row>{body}")
    before = snapshot(s)
    start_import(s, app, os.path.join(work, "attributes.ods"))
    loaded(s, app, 10_000)
    shot(s, "attributes.ods-loaded")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")
    if snapshot(s) != before:
        raise Failure("loading and cancelling changed the workspace")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
