#!/usr/bin/python3
"""The shapes check over small planted folders: each file refused where it
holds a refused shape, by whatever route, and passed otherwise."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qml_shapes  # noqa: E402

ROW = "import QtQuick\nItem {\n    KitComboBox { model: [\"a\"] }\n}\n"

# (case, planted files, the places refused as "path:line")
CASES = [
    ("a plain Loader in a page", {"servers/Page.qml": "import QtQuick\nItem {\n    Loader { active: true }\n}\n"},
     ["servers/Page.qml:3"]),
    ("a qualified Loader", {"servers/Page.qml": "import QtQuick as Q\nQ.Item {\n    Q.Loader { }\n}\n"},
     ["servers/Page.qml:3"]),
    ("a Loader in a view's delegate by id",
     {"work/List.qml": "import QtQuick\nItem {\n    Component {\n        id: row\n        Item {\n"
                       "            Loader { }\n        }\n    }\n    ListView { delegate: row }\n}\n"},
     ["work/List.qml:6"]),
    ("a Loader in an inline component",
     {"work/List.qml": "import QtQuick\nItem {\n    component Part: Item {\n        Loader { }\n    }\n}\n"},
     ["work/List.qml:4"]),
    ("a Loader at a file's root", {"widgets/MyLoader.qml": "import QtQuick\nLoader {\n}\n"},
     ["widgets/MyLoader.qml:2"]),
    ("Qt's box in a form", {"dialogs/Form.qml": "import QtQuick\nimport QtQuick.Controls as C\nItem {\n"
                                                "    C.ComboBox { model: [\"a\"] }\n}\n"},
     ["dialogs/Form.qml:4"]),
    ("Qt's box in a Repeater's rows",
     {"tables/Rows.qml": "import QtQuick\nimport QtQuick.Controls\nColumn {\n    Repeater {\n"
                         "        model: 3\n        ComboBox { }\n    }\n}\n"},
     ["tables/Rows.qml:6"]),
    ("several places in several files",
     {"a/One.qml": "import QtQuick\nItem {\n    Loader { }\n    Loader { }\n}\n",
      "b/Two.qml": "import QtQuick\nItem {\n    T.ComboBox { }\n}\n"},
     ["a/One.qml:3", "a/One.qml:4", "b/Two.qml:3"]),
    ("a part loader", {"servers/Page.qml": "import QtQuick\nItem {\n    PartLoader { wanted: true }\n}\n"}, []),
    ("the window's own Loader", {"shell/AppWindow.qml": "import QtQuick\nItem {\n    Loader { }\n}\n"}, []),
    ("the kit's box and its list's Loader",
     {"widgets/KitComboBox.qml": "import QtQuick\nimport QtQuick.Controls as C\nItem {\n    C.ComboBox {\n"
                                 "        popup: Popup { contentItem: Loader { } }\n    }\n}\n"}, []),
    # The kit's box may sit in any row now; each route a row can take.
    ("the kit's box in rows by every route",
     {"tables/TableBody.qml": "import QtQuick\nItem {\n    property alias delegate: rows.delegate\n"
                              "    ListView { id: rows }\n}\n",
      "servers/Page.qml": "import QtQuick\nItem {\n    TableBody { delegate: Item { PositionComboBox { } } }\n"
                          "    Instantiator { delegate: QtObject { } }\n"
                          "    PathView { delegate: Row { } }\n}\n",
      "servers/Row.qml": ROW},
     []),
    ("names only in comments, texts and script",
     {"servers/Page.qml": "import QtQuick\n// Loader { }\nItem {\n    property string a: \"Loader { }\"\n"
                          "    function f() { if (status === Loader.Ready) { return } }\n"
                          "    /* ComboBox {\n    } */\n}\n"},
     []),
]


def refused_places(files):
    with tempfile.TemporaryDirectory() as folder:
        for path, text in files.items():
            os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(folder, path), "w", encoding="utf-8") as f:
                f.write(text)
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            status = qml_shapes.main(folder)
    places = [line.split(": ")[0] for line in said.getvalue().splitlines()]
    return status, places


class Shapes(unittest.TestCase):
    def test_each_planted_folder_is_refused_where_it_should_be(self):
        for case, files, expected in CASES:
            with self.subTest(case):
                status, places = refused_places(files)
                self.assertEqual(places, expected)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
