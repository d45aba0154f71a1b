import QtQuick
import QtQuick.Layouts
import QtTest
import Pelvo

// A part inside a page that is made over several frames, hidden while it is
// made, as the window's page slots make pages. Its part turns off or changes
// at every frame of the page's making: nothing half-made is torn down, and
// the part ends as last asked.
Item {
    id: root
    width: 600
    height: 400

    property bool partWanted: true
    property bool firstPart: true
    // The changes a case makes at each frame while the page is made.
    property var atEachFrame: null
    property int frame: 0

    Component {
        id: page
        ColumnLayout {
            // Layouts in layouts with combo boxes: the shape Qt 6.4 cannot tear
            // down half-made.
            Component {
                id: heavy
                ColumnLayout {
                    objectName: "heavyPart"
                    Repeater {
                        model: 12
                        RowLayout {
                            required property int index
                            PlainText { text: "Row " + index }
                            RowLayout {
                                KitComboBox { model: ["one", "two", "three"] }
                                PlainText { text: "beside" }
                            }
                        }
                    }
                }
            }
            Component {
                id: light
                RowLayout {
                    objectName: "lightPart"
                    PlainText { text: "light" }
                    KitComboBox { model: ["a", "b"] }
                }
            }
            Repeater {
                model: 30
                RowLayout {
                    PlainText { text: "page row" }
                    KitComboBox { model: ["x", "y"] }
                }
            }
            PartLoader {
                objectName: "wantedPart"
                wanted: root.partWanted
                sourceComponent: heavy
            }
            PartLoader {
                objectName: "switchedPart"
                part: root.firstPart ? heavy : light
            }
            Repeater {
                model: 30
                RowLayout {
                    PlainText { text: "page row" }
                    KitComboBox { model: ["x", "y"] }
                }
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
        name: "PartLoader"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            root.atEachFrame = null
            slot.active = false
            root.partWanted = true
            root.firstPart = true
        }

        function part(name) {
            return findChild(slot.item, name)
        }

        function test_a_part_turned_off_or_changed_while_its_page_is_made_is_finished_first_data() {
            return [
                { tag: "turned off", wanted: false, first: true },
                { tag: "changed", wanted: true, first: false },
                { tag: "turned off and on, changed and back", wanted: true, first: true },
            ]
        }

        function test_a_part_turned_off_or_changed_while_its_page_is_made_is_finished_first(data) {
            for (let round = 0; round < 6; ++round) {
                slot.active = false
                root.partWanted = true
                root.firstPart = true
                // A change at each frame of the making, the last as the case asks.
                root.frame = 0
                root.atEachFrame = frame => {
                    root.partWanted = frame % 2 === 0 ? !data.wanted : data.wanted
                    root.firstPart = frame % 2 === 0 ? !data.first : data.first
                }
                slot.active = true
                verify(slot.status === Loader.Loading, "the page is made over several frames")
                tryCompare(slot, "status", Loader.Ready, 20000)
                root.atEachFrame = null
                verify(root.frame > 1, "changed while the page was made")
                root.partWanted = data.wanted
                root.firstPart = data.first
                const wanted = part("wantedPart")
                const switched = part("switchedPart")
                tryVerify(() => !wanted.making && !switched.making)
                tryCompare(wanted, "active", data.wanted)
                compare(wanted.visible, data.wanted)
                if (data.wanted)
                    compare(wanted.item.objectName, "heavyPart")
                const shown = data.first ? "heavyPart" : "lightPart"
                tryVerify(() => switched.status === Loader.Ready && switched.item.objectName === shown,
                          5000, "the part last asked for")
                verify(switched.visible)
            }
        }
    }
}
