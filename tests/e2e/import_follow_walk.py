#!/usr/bin/python3
"""Pages read before an import follow it without being asked: the services
page, read while the workspace is empty, shows the proposed SSH services of
the imported servers when it is shown again, and the servers page lists the
servers; an import refused at its last row shows on neither page.

Run as: import_follow_walk.py build/pelvo (ctest does so as e2e_import_follow).
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402
from import_walk import finish, loaded, query, start_import  # noqa: E402


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def walk(s):
    app = s.application()
    s.close_guide(app)
    work = tempfile.mkdtemp(prefix="pelvo-import-follow-")

    # Both pages read once, with nothing to list.
    s.asset_page(app, "Services")
    s.shows(app, "0 records")
    s.asset_page(app, "Servers")

    # Refused at its last row: the first row is not kept either.
    refused = os.path.join(work, "refused.csv")
    write(refused, "Name,IP Address\nfollow-x,192.0.2.31\nfollow-y,not-an-address\n")
    start_import(s, app, refused)
    loaded(s, app, 2)
    s.click(s.find(app, "push button", "Import"))
    s.shows(app, "Row 3:")
    s.screenshot("import-follow-refused")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Load file")
    if query(s, "SELECT count(*) FROM server_records") != [(0,)]:
        raise Failure("a refused import left servers behind")
    s.asset_page(app, "Services")
    s.shows(app, "0 records")
    s.asset_page(app, "Servers")
    if s.showing_text(app, "follow-x"):
        raise Failure("the servers page shows a server of the refused import")

    write(os.path.join(work, "servers.csv"), "Name,IP Address\nfollow-a,192.0.2.21\nfollow-b,192.0.2.22\n")
    start_import(s, app, os.path.join(work, "servers.csv"))
    loaded(s, app, 2)
    finish(s, app)
    if len(query(s, "SELECT id FROM server_records")) != 2:
        raise Failure("the import did not store both servers")

    # The services page was read before the import and is not asked to read
    # again: it follows because the import's writes moved its tables.
    s.asset_page(app, "Services")
    s.shows(app, "follow-a - SSH")
    s.shows(app, "follow-b - SSH")
    s.shows(app, "2 records")
    s.screenshot("import-follow-services")
    s.asset_page(app, "Servers")
    s.shows(app, "follow-a")
    s.shows(app, "follow-b")
    s.screenshot("import-follow-servers")


if __name__ == "__main__":
    sys.exit(run(walk))
