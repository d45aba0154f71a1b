#!/usr/bin/python3
"""Shapes of the window's QML that Qt 6.4 does not survive, refused before they land:

- a plain Loader outside the window's own few (made with the window, in one
  turn): a Loader switched off or changed while its part is made tears the
  half-made part down; every other one is a PartLoader;
- a combo box made with the rows of a Repeater or a view: a row dropped
  half-made (its page made over several frames while the model shrinks)
  tears its combo box down on freed memory. A row's combo box sits in a
  PartLoader of the row, made when the row asks for it; rows made only in
  one turn (inside a dialog, which is never made over several frames) are
  named below.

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
COMBOS = {"KitComboBox", "PositionComboBox", "ComboBox"}
# Rows with combo boxes made in one turn: reached only from a dialog.
ONE_TURN_ROWS = {"import/ImportMappingArea.qml"}
ROW_MAKERS = {"Repeater", "ListView", "GridView", "TableView"}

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
    types = {os.path.splitext(os.path.basename(p))[0]: tree for p, tree in trees.items()}

    holds = {}

    def made_with(node):
        """The node and what is made with it: not what its part loaders make later."""
        yield node
        for child in node.children:
            if child.kind != "PartLoader":
                yield from made_with(child)

    def holds_combo(kind, seen=()):
        if kind in COMBOS:
            return True
        if kind not in types or kind in seen:
            return False
        if kind not in holds:
            holds[kind] = any(holds_combo(n.kind, seen + (kind,)) for n in made_with(types[kind]) if n.kind != kind)
        return holds[kind]

    refused = []
    for path, tree in sorted(trees.items()):
        for node in walk(tree):
            if node.kind == "Loader" and path not in PLAIN_LOADERS:
                refused.append(f"{path}:{node.line}: a plain Loader; a part that comes and goes is a PartLoader")
            if (node.kind in ROW_MAKERS and path not in ONE_TURN_ROWS
                    and any(holds_combo(n.kind) for c in node.children for n in made_with(c))):
                refused.append(f"{path}:{node.line}: a combo box made with the rows of a {node.kind}; "
                               "it goes in a PartLoader of the row")
    for line in refused:
        print(line)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
