#!/usr/bin/python3
"""Host collections of two recorded servers and a new one, imported from the
overview one after the other: each file is chosen in the file dialog, its
items reviewed one by one in the review dialog, some replacements ticked,
and the import confirmed. Afterwards the servers and services are exactly
what the reviews showed: ticked names and versions replaced, everything else
kept, new listeners added as services waiting for confirmation, and the new
host recorded as a server. A file outside the format is refused first and
opens nothing.

Run as: collection_walk.py build/pelvo (ctest does so as e2e_collection).
Set PELVO_E2E_SHOTS to a folder to keep screenshots of the steps.
"""

import json
import os
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

COLLECTED_AT = "2025-03-01T08:00:00Z"
# The review's items: the host, then the listeners by port and bind.
DB_ITEMS = ["Server", "TCP 22 \u2022 *", "TCP 5432 \u2022 *"]
WEB_ITEMS = ["Server", "TCP 22 \u2022 *", "TCP 443 \u2022 *"]


def details(name, ports, version="", address="", transport=""):
    return json.dumps({"name": name, "address": address, "version": version, "ports": ports, "parent": "",
                       "registrar": "", "registered": "", "expires": "", "cdn": "", "business": "", "tags": "",
                       "notes": "", "protocol": "", "transport": transport, "pending_confirmation": False},
                      separators=(",", ":"))


def seed(database):
    """Two servers with a service each, written as another connection would."""
    with sqlite3.connect(database) as db:
        for name, address, ports, service in (("db-old", "10.0.0.11", "5432", details("PostgreSQL", "5432", "14")),
                                              ("web-old", "10.0.0.12", "22", details("OpenSSH", "22", "8.0"))):
            db.execute("INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status,position) "
                       "VALUES(?1,'Production service','',?2,?3,'Production','Active',"
                       "(SELECT coalesce(max(position),-1)+1 FROM server_records))", (name, address, ports))
            server_id = db.execute("SELECT id FROM server_records WHERE name=?1", (name,)).fetchone()[0]
            db.execute("INSERT INTO operational_inventory(kind,data) VALUES(0,?1)", (service,))
            db.execute("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(last_insert_rowid(),?1)",
                       (server_id,))


def collection(hostname, address, listeners):
    return json.dumps({"schema": 1, "hostname": hostname, "os": "linux", "address": address,
                       "collected_at": COLLECTED_AT,
                       "services": [{"name": n, "port": p, "protocol": "TCP", "version": v, "bind": b}
                                    for n, p, v, b in listeners]})


def shot(name):
    folder = os.environ.get("PELVO_E2E_SHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=False)


def servers_in(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT name,ip_address,ports,environment,status,purpose FROM server_records "
                          "ORDER BY id").fetchall()


def services_of(database, address):
    with sqlite3.connect(database) as db:
        rows = db.execute("SELECT i.data,i.verified_at FROM operational_inventory i "
                          "JOIN operational_hosts h ON h.inventory_id=i.id "
                          "JOIN server_records s ON s.id=h.server_id WHERE s.ip_address=?1 ORDER BY i.id",
                          (address,)).fetchall()
    return [json.loads(data) for data, _ in rows]


def choose_file(s, app, path):
    """Opens `path` (in the dialog's starting folder) in the file dialog."""
    s.find(app, "push button", "Open")
    # The dialog's rows are unnamed; each shows the file's name.
    entry = s.find(app, "label", os.path.basename(path), timeout=15)
    s.click(entry)
    s.click(s.find(app, "push button", "Open"))
    s.gone(app, "push button", "Open")


def shown_text(s, app, start):
    """The review text now shown, which starts with `start`."""
    def lookup():
        for node in s._walk(app):
            try:
                if node.getRoleName() in ("label", "static") and node.name.startswith(start):
                    return node.name
            except Exception:
                continue
        return None
    return wait_for(lookup, 10, f"a review text starting {start!r}")


def pick_item(s, app, labels, label):
    """Opens the item chooser and moves to `label` with the keyboard."""
    box = s.find(app, "combo box", "Collected host or listener")
    steps = labels.index(label) - labels.index(s.text_of(box))
    s.click(box)
    for _ in range(abs(steps)):
        s._xdotool("key", "Down" if steps > 0 else "Up")
    s._xdotool("key", "Return")
    wait_for(lambda: s.text_of(box) == label, 5, f"the chooser to show {label!r} (it shows {s.text_of(box)!r})")


def tick(s, app, caption):
    box = s.find(app, "check box", caption)
    s.click(box)
    import pyatspi
    wait_for(lambda: box.getState().contains(pyatspi.STATE_CHECKED), 5, f"{caption!r} ticked")


def import_file(s, app, path):
    s.click(s.find(app, "push button", "Import server collection"))
    choose_file(s, app, path)
    s.find(app, "label", "Review server collection")


def confirm(s, app):
    s.click(s.find(app, "push button", "Confirm import"))
    s.gone(app, "label", "Review server collection")


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)
    home = os.path.expanduser("~")
    files = {}
    for key, content in (
        ("db", collection("db-1", "10.0.0.11", [("postgres", 5432, "15.4", "*"), ("sshd", 22, "9.2", "0.0.0.0")])),
        ("web", collection("web-1", "10.0.0.12", [("sshd", 22, "9.2", "*"), ("nginx", 443, "1.24", "::")])),
        ("new", collection("cache-1", "10.0.0.13", [("redis", 6379, "7.2", "10.0.0.13")])),
        ("bad", collection("db-1", "10.0.0.11", [("postgres", 5432, "15.4", "localhost")])),
    ):
        files[key] = os.path.join(home, f"pelvo-e2e-{os.getpid()}-{key}.json")
        with open(files[key], "w") as f:
            f.write(content)
    try:
        review_all(s, app, files)
    finally:
        for path in files.values():
            if os.path.exists(path):
                os.unlink(path)


def review_all(s, app, files):
    s.click(s.find(app, "page tab", "Overview"))
    s.click(s.find(app, "push button", "Discover from URL"))

    # A file outside the format is refused with its reason and opens nothing.
    s.click(s.find(app, "push button", "Import server collection"))
    choose_file(s, app, files["bad"])
    s.find(app, "label", "Import data is invalid: Invalid or duplicate listener; only TCP and IP/wildcard "
                         "bindings are supported")
    if s.find_all(app, "label", "Review server collection"):
        raise Failure("a refused file opened the review")

    # The database server: renamed, and PostgreSQL's observed version taken.
    import_file(s, app, files["db"])
    shot("db-server")
    text = shown_text(s, app, "db-1 (linux)")
    if "Server name: db-old" not in text or "Observed name: db-1" not in text:
        raise Failure(f"the server item reads {text!r}")
    tick(s, app, "Replace this existing name with the observed name")
    pick_item(s, app, DB_ITEMS, "TCP 5432 \u2022 *")
    text = shown_text(s, app, "TCP 5432")
    if "Name: PostgreSQL \u2192 postgres" not in text or "Version: 14 \u2192 15.4" not in text:
        raise Failure(f"the PostgreSQL item reads {text!r}")
    tick(s, app, "Replace this existing version when a version was observed")
    pick_item(s, app, DB_ITEMS, "TCP 22 \u2022 *")
    text = shown_text(s, app, "TCP 22")
    if "Name: New service \u2192 sshd" not in text or "New listener will be added as pending confirmation." not in text:
        raise Failure(f"the new listener reads {text!r}")
    shot("db-listener")
    # Back on the server, its tick is still there.
    pick_item(s, app, DB_ITEMS, "Server")
    import pyatspi
    if not s.find(app, "check box", "Replace this existing name with the observed name").getState().contains(
            pyatspi.STATE_CHECKED):
        raise Failure("the server's choice was lost while stepping through the items")
    confirm(s, app)
    s.find(app, "label", "Collection imported. Existing fields were preserved unless selected; "
                         "review proposed services.")

    # The web server: its name stays, OpenSSH takes the observed name only.
    import_file(s, app, files["web"])
    pick_item(s, app, WEB_ITEMS, "TCP 22 \u2022 *")
    text = shown_text(s, app, "TCP 22")
    if "Name: OpenSSH \u2192 sshd" not in text:
        raise Failure(f"the OpenSSH item reads {text!r}")
    tick(s, app, "Replace this existing name with the observed name")
    confirm(s, app)

    # The new host: nothing to choose.
    import_file(s, app, files["new"])
    text = shown_text(s, app, "cache-1 (linux)")
    if "Server name: New server" not in text:
        raise Failure(f"the new host reads {text!r}")
    shot("new-server")
    confirm(s, app)

    check_workspace(s)
    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Servers"))
    # The list shows the new server beside the two it had.
    s.find(app, "label", "3 SERVERS", timeout=15)
    shot("servers")


def check_workspace(s):
    servers = servers_in(s.database)
    expected = [("db-1", "10.0.0.11", "5432", "Production", "Active", "Production service"),
                ("web-old", "10.0.0.12", "22", "Production", "Active", "Production service"),
                ("cache-1", "10.0.0.13", "22", "Unspecified", "Recorded", "Read-only host collection")]
    if servers != expected:
        raise Failure(f"the servers are {servers}")

    def summary(address):
        return [(d["name"], d["version"], d["ports"], d["address"], d["pending_confirmation"])
                for d in services_of(s.database, address)]

    notes = f"Read-only linux collection at {COLLECTED_AT}. Bind: *. Review reachability before connecting."
    db = services_of(s.database, "10.0.0.11")
    if summary("10.0.0.11") != [("PostgreSQL", "15.4", "5432", "", False), ("sshd", "9.2", "22", "10.0.0.11", True)]:
        raise Failure(f"db-1's services are {summary('10.0.0.11')}")
    if db[1]["notes"] != notes or db[1]["transport"] != "TCP":
        raise Failure(f"the new sshd service reads {db[1]}")
    if summary("10.0.0.12") != [("sshd", "8.0", "22", "", False), ("nginx", "1.24", "443", "10.0.0.12", True)]:
        raise Failure(f"web-old's services are {summary('10.0.0.12')}")
    cache = summary("10.0.0.13")
    if not cache or cache[0] != ("redis", "7.2", "6379", "10.0.0.13", True):
        raise Failure(f"cache-1's services are {cache}")
    with sqlite3.connect(s.database) as db_conn:
        kept = db_conn.execute("SELECT count(*) FROM app_settings WHERE key LIKE 'host_collection:%'").fetchone()[0]
    if kept != 3:
        raise Failure(f"{kept} collections were kept, not 3")


if __name__ == "__main__":
    sys.exit(run(walk))
