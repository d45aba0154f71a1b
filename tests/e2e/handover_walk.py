#!/usr/bin/python3
"""The handover review over a workspace of a few thousand servers, as a user
would go through it: "Export handover" opens the dialog at once, the preview
shows the document's first lines (and only the lines in sight exist for a
screen reader, not thousands), the keyboard scrolls it, the notes choice
builds the document again, and "Save reviewed document" writes a new file
that starts with the lines the preview showed.

Run as: handover_walk.py build/pelvo (ctest does so as e2e_handover).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

SERVERS = 3000


def seed(database):
    """Servers written straight into the file: the document is built from the file."""
    with sqlite3.connect(database) as db:
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ?1) "
            "INSERT INTO server_records(name, purpose, ip_address, ports, environment, status, tags) "
            "SELECT 'walk-server-' || i, 'walk purpose ' || i, '10.9.' || (i / 256) || '.' || (i % 256), '22', "
            "'Production', 'Active', 'web' FROM s", (SERVERS,))


def preview_lines(s, preview):
    """The texts of the preview's line items a screen reader finds, top first."""
    import pyatspi
    lines = []
    for node in s._walk(preview):
        try:
            if node is not preview and node.getRoleName() == "label" \
                    and node.getState().contains(pyatspi.STATE_SHOWING):
                lines.append((s.extents(node).y, node.name))
        except Exception:
            continue
    return [text for _, text in sorted(lines)]


def walk(s):
    app = s.application()
    s.close_guide(app)
    seed(s.database)

    s.click(s.find(app, "push button", "Export handover"))
    s.find(app, "label", "Review your handover")
    preview = s.find(app, "document frame", "Handover document preview")
    wait_for(lambda: "lines of Markdown" in (preview.description or ""), 20, "the built document")
    s.screenshot("handover-opened")
    described = int(preview.description.split(" ", 1)[0])
    if described < SERVERS * 10:
        raise Failure(f"the preview holds {described} lines for {SERVERS} servers")
    first = wait_for(lambda: preview_lines(s, preview), 10, "the preview's lines")
    if first[0] != "# PELVO handover":
        raise Failure(f"the preview starts with {first[0]!r}")
    if len(first) > 200:
        raise Failure(f"{len(first)} line items exist for a view of a few dozen lines")

    # The keyboard scrolls the preview.
    s.click(preview)
    wait_for(lambda: s.has_focus(preview), 5, "the focus in the preview")
    s._xdotool("key", "Next", "Next", "Next")
    wait_for(lambda: preview_lines(s, preview)[:1] != first[:1], 5, "the preview to scroll down")
    s.screenshot("handover-scrolled")
    s._xdotool("key", "Home")
    wait_for(lambda: preview_lines(s, preview)[:1] == first[:1], 5, "the preview back at the top")

    # The notes choice builds the document again; the newer one shows.
    s.click(s.find(app, "check box", "Include purpose, notes, document links and sources"))
    wait_for(lambda: "Free-form notes and document links: included." in preview_lines(s, preview), 20,
             "the document with notes")
    # Its first lines show while the rest is written; Save waits for all of it.
    wait_for(lambda: "lines of Markdown" in (preview.description or ""), 20, "the whole document with notes")
    s.screenshot("handover-with-notes")
    shown = preview_lines(s, preview)

    # Saved to a new file in the chooser's folder: the same lines.
    target = os.path.join(os.path.expanduser("~"), f"pelvo-e2e-{os.getpid()}-handover.md")
    try:
        s.click(s.find(app, "push button", "Save reviewed document"))
        s.save_as(app, "pelvo-handover.md", target)
        s.gone(app, "label", "Review your handover")
        wait_for(lambda: os.path.exists(target), 10, "the handover file")
        with open(target, encoding="utf-8") as f:
            saved = f.read().split("\n")
        if saved[:len(shown)] != shown:
            raise Failure("the saved file does not start with the lines the preview showed")
        if f"walk-server-{SERVERS}" not in "\n".join(saved):
            raise Failure("the saved file misses the last server")
        if os.stat(target).st_mode & 0o777 != 0o600:
            raise Failure("the saved file is readable by others")
    finally:
        if os.path.exists(target):
            os.unlink(target)


if __name__ == "__main__":
    sys.exit(run(walk, walk_timeout=90))
