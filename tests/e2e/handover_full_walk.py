#!/usr/bin/python3
"""The handover document of a workspace near its limits (servers, services
and domains on them, relations and history), as a user would get it: the
review shows the document, and the saved file holds every asset with its
type facts, its newest changes, the relations among them and the follow-up
list. With notes left out, a proposed service on a server known only by its
purpose is named by the server's address, so the purpose shows nowhere.

Run as: handover_full_walk.py build/pelvo (ctest does so as e2e_handover_full).
"""

import json
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

SERVERS = 4000
SERVICES = 1500
DOMAINS = 1500
SECRET = "WALK-SECRET purpose"


def details(name, **values):
    """A stored service or domain document with every member in its order."""
    d = {"name": name, "address": "", "version": "", "ports": "", "parent": "", "registrar": "",
         "registered": "", "expires": "", "cdn": "", "business": "", "tags": "", "notes": "",
         "protocol": "", "transport": "", "pending_confirmation": False}
    d.update(values)
    return json.dumps(d, separators=(",", ":"))


def seed(database):
    """Rows written straight into the file, with the history its triggers write."""
    with sqlite3.connect(database) as db:
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?1) "
            "INSERT INTO server_records(name, purpose, ip_address, ports, environment, status, tags, position) "
            "SELECT 'full-server-' || i, 'full purpose ' || i, '10.8.' || (i / 256) || '.' || (i % 256), '22', "
            "'Production', 'Active', 'web', i FROM s", (SERVERS,))
        # Known only by its purpose: the display name comes from it.
        db.execute("INSERT INTO server_records(name, purpose, ip_address, ports, position) "
                   "VALUES ('', ?1, '10.7.0.1', '22', 0)", (SECRET,))
        lone = db.execute("SELECT id FROM server_records WHERE ip_address = '10.7.0.1'").fetchone()[0]
        rows = [(0, details(f"full-service-{i}", protocol="HTTPS", transport="TCP", ports="443",
                            version=f"1.{i % 9}", notes=f"service note {i}"))
                for i in range(1, SERVICES + 1)]
        rows += [(1, details(f"full-{i}.example.com", registrar="Registrar_A", registered="2020-01-01",
                             expires="2030-01-01", cdn="Edge")) for i in range(1, DOMAINS + 1)]
        rows.append((0, details("imported - SSH", protocol="ssh", ports="22", pending_confirmation=True)))
        db.executemany("INSERT INTO operational_inventory(kind, data) VALUES (?1, ?2)", rows)
        db.execute("INSERT INTO operational_hosts(inventory_id, server_id) "
                   "SELECT o.id, 1 + o.id % ?1 FROM operational_inventory o "
                   "WHERE json_extract(o.data, '$.name') <> 'imported - SSH'", (SERVERS,))
        db.execute("INSERT INTO operational_hosts(inventory_id, server_id) SELECT id, ?1 "
                   "FROM operational_inventory WHERE json_extract(data, '$.name') = 'imported - SSH'", (lone,))
        db.execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT OR IGNORE INTO resource_links(source_type, source_id, target_type, target_id, relation_type) "
            "SELECT 'server', i, 'server', i + 1, 'depends_on' FROM n", (SERVERS - 1,))
        db.execute("INSERT INTO asset_context(resource_type, resource_id, data, verified_at, verified_by) "
                   "SELECT 'server', id, json_object('owner', 'owner ' || id), '2026-01-02 03:04:05', 'Ann' "
                   "FROM server_records WHERE id % 3 = 0")


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.click(s.find(app, "push button", "Export handover"))
    s.find(app, "label", "Review your handover")
    preview = s.find(app, "document frame", "Handover document preview")
    wait_for(lambda: "lines of Markdown" in (preview.description or ""), 30, "the built document")
    s.screenshot("handover-full-opened")

    target = os.path.join(os.path.expanduser("~"), f"pelvo-e2e-{os.getpid()}-handover-full.md")
    try:
        s.click(s.find(app, "push button", "Save reviewed document"))
        s.save_as(app, "pelvo-handover.md", target)
        s.gone(app, "label", "Review your handover")
        wait_for(lambda: os.path.exists(target), 10, "the handover file")
        with open(target, encoding="utf-8") as f:
            saved = f.read()
    finally:
        if os.path.exists(target):
            os.unlink(target)
    s.screenshot("handover-full-saved")

    assets = SERVERS + 1 + SERVICES + DOMAINS + 1
    expected = [
        "Free-form notes, document links and information sources: omitted.\n",
        f"Scope: {assets} visible assets, ",
        f"\n### full-server-{SERVERS} (server)\n",
        "- Last checked: 2026-01-02 03:04:05 by Ann\n",
        "\n### full-service-7 (service)\n",
        "- Protocol / transport: HTTPS / TCP\n",
        "- Hosting servers: full-server-8\n",
        "\n### full-3.example.com (domain)\n",
        "- Registrar: Registrar\\_A\n",
        "\nRecent changes:\n- ",
        "(created)\n",
        "\n## Relationships\n",
        "- full-server-1 (server) -- depends on -- full-server-2 (server)\n",
        "-- hosted on -- full-server-8 (server)\n",
        # The proposed service takes the server's address, not its purpose.
        "\n### 10.7.0.1 - SSH (service)\n",
        "- 10.7.0.1 - SSH (service) -- hosted on -- 10.7.0.1 (server)\n",
        "\n## Handover follow-up\n",
        "- 10.7.0.1 - SSH: ",
    ]
    for text in expected:
        if text not in saved:
            raise Failure(f"the saved document lacks {text!r}")
    for text in (SECRET, "service note", "full purpose"):
        if text in saved:
            raise Failure(f"the document without notes shows {text!r}")
    if saved.count("\n### ") != assets:
        raise Failure(f"the document has {saved.count(chr(10) + '### ')} asset sections, not {assets}")


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=150))
