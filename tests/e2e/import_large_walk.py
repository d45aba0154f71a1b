#!/usr/bin/python3
"""The largest tables a user may import, loaded through the server import
dialog: 10,000 rows x 20 columns as csv and as xlsx are ready to map, and one
row more is refused on the dialog's error line with nothing changed.

Run as: import_large_walk.py build/pelvo (ctest does so as e2e_import_large).
Set PELVO_E2E_SHOTS to a folder to keep screenshots of the dialog.
"""

import os
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import shot, snapshot, start_import  # noqa: E402

ROWS = 10_000
HEADERS = ["Name", "IP Address", "Ports"] + [f"Field {c}" for c in range(4, 21)]


def cells(r):
    return [f"large-{r}", f"10.{r // 65536}.{(r // 256) % 256}.{r % 256}", "22"] + \
        [f"cell-{r}-{c}" for c in range(4, 21)]


def write_csv(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write(",".join(HEADERS) + "\n")
        for r in range(rows):
            f.write(",".join(cells(r)) + "\n")


def write_xlsx(path, rows):
    """A minimal workbook of inline strings, as a spreadsheet program may write it."""
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

    def row(texts):
        return "<row>" + "".join(f'<c t="inlineStr"><is><t>{t}</t></is></c>' for t in texts) + "</row>"

    sheet = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{main}"><sheetData>' + row(HEADERS)
             + "".join(row(cells(r)) for r in range(rows)) + "</sheetData></worksheet>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                   f'package/2006/relationships"><Relationship Id="rId1" Type="{rel}/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0"?><workbook xmlns="{main}" xmlns:r="{rel}"><sheets>'
                   '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   f'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="{rel}/'
                   'worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        z.writestr("xl/worksheets/sheet1.xml", sheet)


def cancel(s, app):
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-large-walk-")
    before = snapshot(s)
    for ext, write in (("csv", write_csv), ("xlsx", write_xlsx)):
        path = os.path.join(work, f"large.{ext}")
        write(path, ROWS)
        start_import(s, app, path)
        s.find(app, "label", f"{ROWS} rows ready \u00b7 auto-matched where possible")
        # The mapping shows the file's first columns with their suggestions.
        s.find(app, "combo box", "Destination of IP Address")
        shot(s, f"large-{ext}-loaded")
        cancel(s, app)

        over = os.path.join(work, f"over.{ext}")
        write(over, ROWS + 1)
        start_import(s, app, over)
        s.find(app, "label", "The import can contain at most 10,000 rows")
        s.find(app, "label", "Load a file to configure column mapping")
        shot(s, f"large-{ext}-refused")
        cancel(s, app)
    if snapshot(s) != before:
        raise Failure("loading tables changed the workspace")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=240))
