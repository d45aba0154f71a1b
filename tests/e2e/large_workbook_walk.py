#!/usr/bin/python3
"""Workbooks as the XML inside them varies: a 10,000-row sheet in xlsx and
ods loads in full, a sheet whose XML is written in ISO-8859-1, one full of
references, CDATA, comments and line ends and an ods sheet whose prefixes
are bound anew between its cells import exactly the text they hold, and
sheets with malformed XML or a document type are refused on the error line
with nothing changed.

Run as: large_workbook_walk.py build/pelvo (ctest does so as e2e_large_workbook).
Set PELVO_E2E_SHOTS to a folder to keep screenshots.
"""

import os
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import finish, loaded, query, set_default, shot, snapshot, start_import  # noqa: E402

SHEET_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def xlsx(path, sheet_xml):
    """A workbook whose one sheet is `sheet_xml` (bytes, as stored)."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", f'<?xml version="1.0"?><Relationships xmlns="{RELS_NS}"><Relationship Id="rId1" '
                                  f'Type="{DOC_REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0"?><workbook xmlns="{SHEET_NS}" xmlns:r="{DOC_REL}">'
                                      '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   f'<?xml version="1.0"?><Relationships xmlns="{RELS_NS}"><Relationship Id="rId1" '
                   f'Type="{DOC_REL}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        z.writestr("xl/worksheets/sheet1.xml", sheet_xml)


def inline_row(number, texts):
    cells = "".join(f'<c t="inlineStr"><is><t>{t}</t></is></c>' for t in texts)
    return f'<row r="{number}">{cells}</row>'


def large_files(work, rows):
    header = ["Name", "IP Address", "Ports"] + [f"Extra {c}" for c in range(17)]
    body = [[f"host-{r}", f"10.{r // 65536}.{(r // 256) % 256}.{r % 256}", "22"] + [f"v-{r}-{c}" for c in range(17)]
            for r in range(rows)]
    sheet = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="{SHEET_NS}"><sheetData>',
             inline_row(1, header)]
    sheet += [inline_row(i + 2, r) for i, r in enumerate(body)]
    sheet.append("</sheetData></worksheet>")
    xlsx(os.path.join(work, "large.xlsx"), "".join(sheet).encode())

    def ods_row(texts):
        return "<table:table-row>" + "".join(f'<table:table-cell office:value-type="string"><text:p>{t}</text:p>'
                                             "</table:table-cell>" for t in texts) + "</table:table-row>"
    content = ['<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
               '<table:table table:name="S">', ods_row(header)]
    content += [ods_row(r) for r in body]
    content.append("</table:table></office:spreadsheet></office:body></office:document-content>")
    with zipfile.ZipFile(os.path.join(work, "large.ods"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", "".join(content))


def rebound_ods(path):
    """Cells written under a second prefix of the table namespace, and an
    element of another namespace under the cells' own name, between cells."""
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')

    def cell(text, prefix="table", extra=""):
        return (f'<{prefix}:table-cell{extra} office:value-type="string"><text:p>{text}</text:p>'
                f"</{prefix}:table-cell>")
    rows = [
        "<table:table-row>" + cell("Name") + cell("IP Address") + cell("Purpose") + "</table:table-row>",
        "<table:table-row>" + cell("host-a") + cell("192.0.2.41") + cell("p1") + "</table:table-row>",
        '<table:table-row xmlns:t2="urn:oasis:names:tc:opendocument:xmlns:table:1.0">' + cell("host-b", "t2")
        + cell("192.0.2.42") + cell("p2", "t2") + "</table:table-row>",
        "<table:table-row>" + cell("host-c") + cell("not a cell", extra=' xmlns:table="urn:elsewhere"')
        + cell("192.0.2.43") + cell("p3") + "</table:table-row>",
        "<table:table-row>" + cell("host-d") + cell("192.0.2.44") + cell("p4") + "</table:table-row>",
    ]
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {ns}><office:body>'
               '<office:spreadsheet><table:table table:name="S">' + "".join(rows)
               + "</table:table></office:spreadsheet></office:body></office:document-content>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml", content)


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-workbook-walk-")

    # 10,000 rows, the most a table may hold: loaded in full, then left.
    large_files(work, 10_000)
    for name in ("large.xlsx", "large.ods"):
        before = snapshot(s)
        start_import(s, app, os.path.join(work, name))
        loaded(s, app, 10_000)
        shot(s, f"{name}-loaded")
        s.click(s.find(app, "push button", "Cancel"))
        s.gone(app, "push button", "Load file")
        if snapshot(s) != before:
            raise Failure(f"{name}: loading and cancelling changed the workspace")

    # A sheet written in ISO-8859-1, and one whose text comes through
    # references, CDATA, a comment, CR LF line ends and a second namespace
    # prefix: each imports exactly the text it holds.
    latin = (f'<?xml version="1.0" encoding="ISO-8859-1"?><worksheet xmlns="{SHEET_NS}"><sheetData>'
             + inline_row(1, ["Name", "IP Address", "Purpose"])
             + inline_row(2, ["caf\xe9-01", "192.0.2.31", "Men\xfc"]) + "</sheetData></worksheet>").encode("latin-1")
    xlsx(os.path.join(work, "latin.xlsx"), latin)
    marked = (f'<?xml version="1.0" encoding="UTF-8"?>\r\n<!-- written by hand -->\r\n<x:worksheet xmlns:x="{SHEET_NS}">'
              "<x:sheetData>" + inline_row(1, ["Name", "IP Address", "Purpose"]).replace("<", "<x:").replace("<x:/", "</x:")
              + '<x:row r="2"><x:c t="inlineStr"><x:is><x:t>r&amp;d-&#x33;&#50;</x:t></x:is></x:c>'
              '<x:c t="inlineStr"><x:is><x:t><![CDATA[192.0.2.32]]></x:t></x:is></x:c>'
              '<x:c t="inlineStr"><x:is><x:t>a &lt;b&gt; &quot;c&quot;\r\nd</x:t></x:is></x:c></x:row>'
              "</x:sheetData></x:worksheet>").encode()
    xlsx(os.path.join(work, "marked.xlsx"), marked)
    rebound_ods(os.path.join(work, "rebound.ods"))
    for name, tag, count in (("latin.xlsx", "walk-latin", 1), ("marked.xlsx", "walk-marked", 1),
                             ("rebound.ods", "walk-rebound", 4)):
        start_import(s, app, os.path.join(work, name))
        loaded(s, app, count)
        shot(s, f"{name}-loaded")
        set_default(s, app, "Default tags", tag)
        finish(s, app)
    rows = query(s, "SELECT name, ip_address, purpose FROM server_records "
                    "WHERE tags IN ('walk-latin', 'walk-marked', 'walk-rebound') ORDER BY id")
    expected = [("caf\xe9-01", "192.0.2.31", "Men\xfc"), ("r&d-32", "192.0.2.32", 'a <b> "c"\nd'),
                ("host-a", "192.0.2.41", "p1"), ("host-b", "192.0.2.42", "p2"), ("host-c", "192.0.2.43", "p3"),
                ("host-d", "192.0.2.44", "p4")]
    if rows != expected:
        raise Failure(f"the workspace holds {rows}, expected {expected}")

    # Malformed XML and a document type: refused, nothing changed.
    bad = {
        "mismatched.xlsx": f'<worksheet xmlns="{SHEET_NS}"><sheetData><row><c t="inlineStr"><is><t>x</is></t></c>'
                           "</row></sheetData></worksheet>",
        "doctype.xlsx": f'<!DOCTYPE worksheet [<!ENTITY e "x">]><worksheet xmlns="{SHEET_NS}"><sheetData/></worksheet>',
        "entity.xlsx": f'<worksheet xmlns="{SHEET_NS}"><sheetData><row><c t="inlineStr"><is><t>&nbsp;</t></is></c>'
                       "</row></sheetData></worksheet>",
    }
    for name, text in bad.items():
        xlsx(os.path.join(work, name), text.encode())
        before = snapshot(s)
        start_import(s, app, os.path.join(work, name))
        s.find(app, "label", "Cannot parse the spreadsheet")
        shot(s, f"{name}-refused")
        s.click(s.find(app, "push button", "Cancel"))
        s.gone(app, "push button", "Load file")
        if snapshot(s) != before:
            raise Failure(f"{name}: a refused file changed the workspace")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=300))
