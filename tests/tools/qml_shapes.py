#!/usr/bin/python3
"""Shapes of the window's QML that Qt 6.4 does not survive, refused before they land:

- a plain Loader outside the window's own few (made with the window, in one
  turn): a Loader switched off or changed while its part is made tears the
  half-made part down (a layout not yet complete); every other one is a
  PartLoader, which finishes its part first;
- Qt's own combo box outside the kit's: a box dropped half-made (a row of a
  view cut while its page is made over several frames) is torn down after
  its list, which it holds without a guard. The kit's box makes Qt's box
  in one call once it is complete, so it may sit in any row.

usage: qml_shapes.py UI_FOLDER; prints each refused place, exit 1 if any."""

import os
import re
import sys

# The window's own Loaders, made with the window in one turn; the kit's own
# (the part loader itself, and a combo box's list, made once when it first
# opens and never switched off).
PLAIN_LOADERS = {"shell/AppWindow.qml", "shell/FileChooserHost.qml", "shell/WindowHeader.qml",
                 "shell/LayerPopup.qml", "shell/Sidebar.qml", "dialogs/UpdateDialog.qml",
                 "widgets/PartLoader.qml", "widgets/KitComboBox.qml"}
# Qt's box, as the kit's alone makes it.
QT_COMBO = "ComboBox"
KIT_COMBO = "widgets/KitComboBox.qml"

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|`(?:\\.|[^`\\])*`'
                   r'|[A-Za-z_][A-Za-z0-9_.]*|=>|\S', re.S)


class Node:
    def __init__(self, kind, line):
        self.kind, self.line, self.children = kind, line, []


def parse(text):
    """The file's object tree: a node per `Type {`; braces of script and data are skipped over."""
    root = Node("", 0)
    stack = [root]  # a node per open brace; None for a brace of script or data
    previous = []
    for match in TOKEN.finditer(text):
        token = match.group()
        if token.startswith(("//", "/*", '"', "'", "`")):
            continue
        if token == "{":
            kind = previous[-1] if previous else ""
            before = previous[-2] if len(previous) > 1 else ""
            is_type = (re.fullmatch(r"(?:[A-Za-z_]\w*\.)*[A-Z]\w*", kind) is not None
                       and before not in ("function", "new", "=>"))
            if is_type:
                node = Node(kind.split(".")[-1], text.count("\n", 0, match.start()) + 1)
                parent = next(n for n in reversed(stack) if n is not None)
                parent.children.append(node)
                stack.append(node)
            else:
                stack.append(None)
        elif token == "}":
            if len(stack) > 1:
                stack.pop()
        previous = (previous + [token])[-2:]
    return root


def walk(node):
    yield node
    for child in node.children:
        yield from walk(child)


def main(folder):
    trees = {}
    for base, _, names in os.walk(folder):
        for name in names:
            if name.endswith(".qml"):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    trees[os.path.relpath(path, folder)] = parse(f.read())
    refused = []
    for path, tree in sorted(trees.items()):
        for node in walk(tree):
            if node.kind == "Loader" and path not in PLAIN_LOADERS:
                refused.append(f"{path}:{node.line}: a plain Loader; a part that comes and goes is a PartLoader")
            if node.kind == QT_COMBO and path != KIT_COMBO:
                refused.append(f"{path}:{node.line}: Qt's combo box; use the kit's KitComboBox")
    for line in refused:
        print(line)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
