#!/usr/bin/python3
"""The work rows, the checklist and the projects and operations pages as a
user would try them: browse 40 projects with the keyboard; add a custom
priority and a media value, type the priority in the work editor, remove
both; start and block a work item from its row; add, tick, reorder and delete
checklist steps with the keyboard alone. The workspace holds exactly that
after each step.

Run as: work_checklist_walk.py build/pelvo (ctest does so as e2e_work_checklist).
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import run, wait_for  # noqa: E402

TITLE = "Rotate the backup keys"
STEPS = ["Confirm the work scope", "Apply the change", "Verify the result"]


def query(database, sql, *args):
    with sqlite3.connect(database, timeout=10) as db:
        return db.execute(sql, args).fetchall()


def seed(database):
    with sqlite3.connect(database, timeout=10) as db:
        for i in range(1, 41):
            cur = db.execute("INSERT INTO projects(name, description, position) VALUES(?, 'plan', ?)",
                             (f"Launch {i:02}", 100 + i))
            db.execute("INSERT INTO project_plans(project_id, start_at, priority, launch_at) VALUES(?, 'now', 'P1', "
                       "'later')", (cur.lastrowid,))


def expect(s, what, sql, expected, *args):
    wait_for(lambda: query(s.database, sql, *args) == expected, 5,
             f"{what}: the workspace to hold {expected} (it holds {query(s.database, sql, *args)})")


def key(s, *keys):
    for k in keys:
        s._xdotool("key", k)


def inside(s, node, box_node):
    box, outer = s.extents(node), s.extents(box_node)
    return (box.y >= outer.y and box.y + box.height <= outer.y + outer.height
            and box.y + box.height <= s.screen[1])


def choose(s, combo, steps, entry):
    s.click(combo)
    for _ in range(steps):
        key(s, "Down")
    key(s, "Return")
    wait_for(lambda: s.text_of(combo) == entry, 5, f"the list to show {entry!r} (it shows {s.text_of(combo)!r})")


def checklist(s):
    return [(t, bool(c)) for t, c in query(s.database, "SELECT c.title, c.completed FROM checklist_items c JOIN "
                                           "work_items w ON w.id = c.work_item_id WHERE w.title = ? "
                                           "ORDER BY c.position, c.id", TITLE)]


def walk(s):
    app = s.application()
    s.fit_window()
    s.close_guide(app)
    seed(s.database)

    # Forty projects: the list scrolls above the value strip, by keyboard too.
    s.click(s.find(app, "page tab", "Reminders"))
    s.click(s.find(app, "push button", "Projects"))
    projects = s.find(app, "list", "Projects")
    s.find(app, "label", "Launch 01")
    # A press at a time: one sent before the last moved the focus can carry it past the list.
    s.tab_to(projects, "the projects list", presses=120)
    key(s, "End")
    last = s.find(app, "label", "Launch 40")
    wait_for(lambda: inside(s, last, projects), 5, "the fortieth project in sight")

    # A custom priority of the workspace's list.
    s.type_into(s.find(app, "text", "Add custom priority"), " P7 ")
    s.click(s.find(app, "push button", "Add"))
    expect(s, "after adding P7", "SELECT label, color FROM priority_options WHERE label LIKE 'P7%'", [("P7", "#126a57")])

    # A media value on the operations page.
    s.click(s.find(app, "page tab", "Reminders"))
    s.click(s.find(app, "push button", "Operations"))
    s.type_into(s.find(app, "text", "Add custom media"), "Radio")
    s.click(s.find(app, "push button", "Add"))
    expect(s, "after adding Radio", "SELECT label FROM media_options ORDER BY position, id",
           [("X",), ("TikTok",), ("Media",), ("Radio",)])
    media = s.find(app, "combo box", "Media values")
    choose(s, media, 3, "Radio")
    s.click(s.find(app, "push button", "Remove"))
    expect(s, "after removing Radio", "SELECT label FROM media_options ORDER BY position, id",
           [("X",), ("TikTok",), ("Media",)])

    # A work item with the new priority, typed; started and blocked from its row.
    s.click(s.find(app, "page tab", "Reminders"))
    s.click(s.find(app, "push button", "Work inbox"))
    s.click(s.find(app, "push button", "+  New work"))
    s.type_into(s.find(app, "text", "Title"), TITLE)
    s.type_into(s.find(app, "text", "Priority"), "P7")
    s.click(s.find(app, "push button", "Create work"))
    s.find(app, "label", "Work saved")
    expect(s, "after creating", "SELECT status, priority FROM work_items WHERE title = ?", [("inbox", "P7")], TITLE)
    s.click(s.find(app, "push button", "Start"))
    expect(s, "after Start", "SELECT status FROM work_items WHERE title = ?", [("in_progress",)], TITLE)
    s.find(app, "label", "Work marked In progress")
    s.click(s.find(app, "push button", "Block"))
    expect(s, "after Block", "SELECT status FROM work_items WHERE title = ?", [("blocked",)], TITLE)
    s.find(app, "push button", "Resume")

    # The checklist, by keyboard alone once open: add, reorder, tick, delete.
    s.click(s.find(app, "push button", "Checklist"))
    field = s.find(app, "text", "New checklist step")
    wait_for(lambda: s.has_focus(field), 5, "the focus in the new step field")
    s._xdotool("type", "--delay", "15", "Check the restore")
    key(s, "Tab", "space")
    wait_for(lambda: checklist(s) == [(t, False) for t in STEPS + ["Check the restore"]], 5,
             f"four steps (the workspace holds {checklist(s)})")
    s.find(app, "label", "Checklist item added")
    key(s, "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space")
    wait_for(lambda: [t for t, _ in checklist(s)] == STEPS[:2] + ["Check the restore", STEPS[2]], 5,
             f"the new step moved up (the workspace holds {checklist(s)})")
    key(s, "shift+Tab", "space")
    wait_for(lambda: checklist(s)[2] == ("Check the restore", True), 5, f"the step ticked ({checklist(s)})")
    key(s, "Tab", "Tab", "Tab", "space")
    wait_for(lambda: checklist(s) == [(t, False) for t in STEPS], 5, f"the step deleted ({checklist(s)})")
    s.find(app, "label", "Checklist item deleted")
    key(s, "Escape")
    s.find(app, "label", "Work checklist")
    s.click(s.find(app, "push button", "Close"))
    s.gone(app, "label", "Work checklist")

    # The priority goes; the work item keeps its text.
    s.click(s.find(app, "page tab", "Reminders"))
    s.click(s.find(app, "push button", "Projects"))
    choose(s, s.find(app, "combo box", "Priority values"), 4, "P7")
    s.click(s.find(app, "push button", "Remove"))
    expect(s, "after removing P7", "SELECT label FROM priority_options ORDER BY position, id",
           [("P0",), ("P1",), ("P2",), ("P3",)])
    expect(s, "the work keeps P7", "SELECT priority FROM work_items WHERE title = ?", [("P7",)], TITLE)


if __name__ == "__main__":
    sys.exit(run(walk))
