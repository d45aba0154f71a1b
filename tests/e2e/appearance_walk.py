#!/usr/bin/python3
"""The appearance dialog as a new user meets it: the header's "Appearance"
opens it over the workspace; every pick shows at once; Cancel and Escape put
back the look it found; in a small window (1000 x 640) the choices scroll
and Apply stays reachable; what Apply keeps is there after a restart. Then
the settings page in each of the five themes.

Run as: appearance_walk.py build/pelvo (ctest does so as e2e_appearance).
With PELVO_E2E_SCREENSHOTS set, the screens are saved there to look at.
"""

import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, run, wait_for  # noqa: E402

THEMES = ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
PREVIEW_NOTE = "Preview only \u00b7 not saved yet."


def stored(session):
    """The appearance the workspace holds, as (theme, text size, row spacing)."""
    with sqlite3.connect(session.database) as db:
        rows = dict(db.execute("SELECT key, value FROM app_settings WHERE key IN "
                               "('theme_index', 'font_size_step', 'table_density')").fetchall())
    return tuple(int(rows.get(k, -1)) for k in ("theme_index", "font_size_step", "table_density"))


def checked(s, node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_CHECKED)


def expect_checked(s, app, names):
    for name in names:
        node = s.find(app, "push button", name)
        wait_for(lambda: checked(s, node), 5, f"{name!r} to show as chosen")


def open_dialog(s, app):
    s.click(s.find(app, "push button", "Appearance"))
    s.find(app, "push button", "Close appearance")
    cancel = s.find(app, "push button", "Cancel")
    wait_for(lambda: s.has_focus(cancel), 5, "the focus on \"Cancel\"")


def close_guide_if_shown(s, app):
    """An empty workspace may greet with the guide again after a restart."""
    try:
        s.find(app, "push button", "Close guide", timeout=5)
    except Failure:
        return
    s.close_guide(app)


def walk(s):
    app = s.application()
    s.close_guide(app)
    s.resize_window(1400, 900)
    before = stored(s)

    # The dialog opens from the header with the window's look chosen.
    open_dialog(s, app)
    s.find(app, "label", "Your workspace updates as you choose.")
    expect_checked(s, app, ["Color: Field Atlas", "Text size 2", "Row spacing: Comfy"])
    s.screenshot("dialog-1400x900")

    # Picks show at once and mark the look as a preview.
    for name in ("Color: Dark", "Text size 3", "Row spacing: Roomy"):
        s.click(s.find(app, "push button", name))
    expect_checked(s, app, ["Color: Dark", "Text size 3", "Row spacing: Roomy"])
    s.find(app, "label", PREVIEW_NOTE)
    s.screenshot("dialog-1400x900-dark-large")

    # Cancel puts back the look it found and stores nothing.
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Close appearance")
    button = s.find(app, "push button", "Appearance")
    wait_for(lambda: s.has_focus(button), 5, "the focus back on \"Appearance\"")
    if stored(s) != before:
        raise Failure(f"Cancel stored {stored(s)}, the workspace held {before}")

    # Escape does the same.
    open_dialog(s, app)
    expect_checked(s, app, ["Color: Field Atlas", "Text size 2", "Row spacing: Comfy"])
    s.click(s.find(app, "push button", "Color: Sand"))
    s.click(s.find(app, "push button", "Row spacing: Compact"))
    s._xdotool("key", "Escape")
    s.gone(app, "push button", "Close appearance")
    open_dialog(s, app)
    expect_checked(s, app, ["Color: Field Atlas", "Row spacing: Comfy"])
    s.click(s.find(app, "push button", "Close appearance"))
    s.gone(app, "push button", "Close appearance")

    # The smallest window: the footer stays in reach, Apply keeps the picks.
    s.resize_window(1000, 640)
    open_dialog(s, app)
    s.screenshot("dialog-1000x640")
    for name in ("Color: Slate", "Text size 3", "Row spacing: Roomy"):
        s.click(s.find(app, "push button", name))
    s.screenshot("dialog-1000x640-slate-large")
    s.click(s.find(app, "push button", "Apply"))
    s.gone(app, "push button", "Close appearance")
    wait_for(lambda: stored(s) == (1, 3, 2), 5, "the workspace to hold Slate, large text and roomy rows")
    s.find(app, "label", "Preferences saved")

    # After a restart the kept look is the window's.
    s.restart_program()
    app = s.application()
    close_guide_if_shown(s, app)
    s.resize_window(1400, 900)
    open_dialog(s, app)
    expect_checked(s, app, ["Color: Slate", "Text size 3", "Row spacing: Roomy"])
    s.screenshot("dialog-after-restart")
    s.click(s.find(app, "push button", "Text size 2"))
    s.click(s.find(app, "push button", "Apply"))
    s.gone(app, "push button", "Close appearance")
    wait_for(lambda: stored(s) == (1, 2, 2), 5, "the workspace to hold the medium text size")

    # The settings page in each theme.
    s.click(s.find(app, "page tab", "Settings"))
    s.find(app, "label", "DISPLAY / CUSTOM FIELDS / BACKUPS")
    for index, theme in enumerate(THEMES):
        s.click(s.find(app, "push button", f"Color: {theme}"))
        expect_checked(s, app, [f"Color: {theme}"])
        s.screenshot(f"settings-theme-{index}")
    s.click(s.find(app, "push button", "Save settings"))
    wait_for(lambda: stored(s)[0] == 4, 5, "the workspace to hold the dark theme")

    # A custom field added by its named inputs alone.
    s.type_into(s.find(app, "text", "New custom field name"), "Region")
    s.step_combo_to(s.find(app, "combo box", "New custom field type"), "Date")
    s.click(s.find(app, "push button", "Add custom field"))
    s.find(app, "label", "Custom field added")
    wait_for(lambda: s.text_of(s.find(app, "text", "New custom field name")) == "", 5,
             "the name field emptied after the add")

    # Further down: the updates panel says what the reports carry.
    page = s.find(app, "label", "DISPLAY / CUSTOM FIELDS / BACKUPS")
    box = s.extents(page)
    s._xdotool("mousemove", str(box.x + 300), str(box.y + 300))
    for _ in range(25):
        s._xdotool("click", "5")
    s.find(app, "check box", "Share update reports (random ID, no workspace data)")
    s.find(app, "push button", "Open demo")
    s.screenshot("settings-updates-panel")
    s.resize_window(1000, 640)
    s.find(app, "push button", "Save settings")
    s.screenshot("settings-1000x640")

    # The file dialog opened and cancelled: the close that ends the walk
    # still ends the program with status 0.
    s.press(s.anywhere(app, "push button", "Restore backup"))
    s.find(app, "push button", "Open")
    s.click(s.find(app, "push button", "Cancel"))
    s.gone(app, "push button", "Open")


if __name__ == "__main__":
    sys.exit(run(walk, screen=(1400, 900), walk_timeout=150))
