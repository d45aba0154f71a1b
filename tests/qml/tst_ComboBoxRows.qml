import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

// Rows with combo boxes inside a page made over several frames, as the
// window's page slots make pages, handed to the rows' maker through a
// wrapper's delegate property as the record tables and the work lists do.
// The rows' model is cut at each frame of the page's making, so rows are
// dropped half-made: no box may be torn down half-made.
Item {
    id: root
    width: 600
    height: 400

    property int rowCount: 80
    property var atEachFrame: null
    property int frame: 0

    // A wrapper that hands its delegate to its rows through an alias.
    component AliasRows: Column {
        property alias model: rows.model
        property alias delegate: rows.delegate
        Repeater {
            id: rows
        }
    }

    // A wrapper that keeps its delegate in a property of its own.
    component PropertyRows: Item {
        id: wrapper
        property var model: 0
        property Component delegate: null
        implicitHeight: 400
        ListView {
            anchors.fill: parent
            model: wrapper.model
            delegate: wrapper.delegate
        }
    }

    Component {
        id: row
        RowLayout {
            required property int index
            PlainText { text: "Row " + index }
            KitComboBox {
                objectName: "rowBox"
                model: ["one", "two", "three"]
                currentIndex: 1
            }
            PositionComboBox {
                model: ["a", "b"]
                position: 1
            }
        }
    }

    Component {
        id: page
        ColumnLayout {
            // The record tables' own body.
            TableBody {
                objectName: "tableRows"
                Layout.preferredWidth: 500
                Layout.preferredHeight: 300
                model: root.rowCount
                delegate: row
            }
            AliasRows {
                objectName: "aliasRows"
                model: root.rowCount
                delegate: row
            }
            PropertyRows {
                objectName: "propertyRows"
                Layout.preferredWidth: 500
                model: root.rowCount
                delegate: row
            }
        }
    }

    Loader {
        id: slot
        anchors.fill: parent
        asynchronous: true
        active: false
        visible: status !== Loader.Loading
        sourceComponent: page
    }

    Connections {
        target: root.Window.window
        function onFrameSwapped() {
            if (slot.status === Loader.Loading && root.atEachFrame)
                root.atEachFrame(root.frame++)
        }
    }

    TestCase {
        name: "ComboBoxRows"
        when: windowShown

        function cleanup() {
            root.atEachFrame = null
            slot.active = false
            root.rowCount = 80
        }

        // The boxes of the rows a wrapper shows at the end.
        function boxesOf(name) {
            const rows = findChild(slot.item, name)
            const out = []
            const visit = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.objectName === "rowBox")
                        out.push(child)
                    else
                        visit(child)
                }
            }
            visit(rows)
            return out
        }

        function test_rows_cut_while_their_page_is_made_drop_their_boxes_whole() {
            for (let round = 0; round < 8; ++round) {
                slot.active = false
                root.rowCount = 80
                root.frame = 0
                root.atEachFrame = frame => { root.rowCount = frame % 2 === 0 ? 2 : 80 - frame }
                slot.active = true
                verify(slot.status === Loader.Loading, "the page is made over several frames")
                tryCompare(slot, "status", Loader.Ready, 20000)
                root.atEachFrame = null
                verify(root.frame > 0, "cut while the page was made")
            }
            // The boxes of the rows last asked for work as any box does.
            root.rowCount = 3
            for (const name of ["tableRows", "aliasRows", "propertyRows"]) {
                tryVerify(() => boxesOf(name).length === 3, 5000, name)
                const box = boxesOf(name)[2]
                compare(box.currentValue, "two", name)
                verify(!box.popupOpen)
                mouseClick(box)
                tryVerify(() => box.popupOpen, 5000, name)
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Return)
                tryVerify(() => !box.popupOpen, 5000, name)
                compare(box.currentValue, "three", name)
            }
        }
    }
}
