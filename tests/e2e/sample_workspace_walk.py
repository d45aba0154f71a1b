#!/usr/bin/python3
"""The sample workspace as a new user would try it: with one server of their
own, "Try sample data" on the overview opens the sample with its banner, the
asset pages show the sample's servers, services, domains and bookmarks, and
"Exit sample" brings the user's own data back with the database file exactly
as it was.

Run as: sample_workspace_walk.py build/pelvo (ctest does so as e2e_sample_workspace).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run  # noqa: E402

SERVER = "e2e-own-host"
BANNER = ("You are exploring sample data. Use Search all assets to find PostgreSQL, "
          "then open its details or View on map.")


def file_bytes(session):
    with open(session.database, "rb") as f:
        return f.read()


def walk(s):
    app = s.application()
    s.close_guide(app)

    # One server of the user's own.
    s.click(s.find(app, "page tab", "Assets"))
    s.click(s.find(app, "page tab", "Servers"))
    s.click(s.find(app, "push button", "New server"))
    s.type_into(s.find(app, "text", "Server name"), SERVER)
    s.type_into(s.find(app, "text", "Server IP address"), "192.0.2.70")
    s.click(s.find(app, "push button", "Add server"))
    s.find(app, "push button", f"Name: {SERVER}")

    s.click(s.find(app, "page tab", "Overview"))
    s.find(app, "push button", "Try sample data")
    before = file_bytes(s)

    s.click(s.find(app, "push button", "Try sample data"))
    s.find(app, "label", "Demo workspace opened; real data is untouched")
    s.find(app, "label", "DEMO")
    s.find(app, "label", BANNER)
    s.find(app, "label", "shopfront.test \u00b7 expires in 12 days")

    for tab, role, name in [("Servers", "push button", "Name: edge-01"),
                            ("Services", "table row", "PostgreSQL primary"),
                            ("Domains", "table row", "app.shopfront.test"),
                            ("Bookmarks", "push button", "Name: Customer portal")]:
        s.click(s.find(app, "page tab", tab))
        s.find(app, role, name)
    s.click(s.find(app, "page tab", "Servers"))
    if s.find_all(app, "push button", f"Name: {SERVER}"):
        raise Failure("the user's own server shows in the sample workspace")

    s.click(s.find(app, "page tab", "Overview"))
    s.click(s.find(app, "push button", "Exit sample"))
    s.find(app, "label", "Returned to your workspace")
    s.gone(app, "label", "DEMO")
    if file_bytes(s) != before:
        raise Failure("the workspace file changed while the sample was open")

    s.click(s.find(app, "page tab", "Servers"))
    s.find(app, "push button", f"Name: {SERVER}")
    if s.find_all(app, "push button", "Name: edge-01"):
        raise Failure("a sample server is still listed after returning")


if __name__ == "__main__":
    sys.exit(run(walk))
