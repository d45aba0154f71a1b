import QtQuick
import QtTest
import Pelvo

// The kit's modal card inside a dialog, over a page that counts what reaches
// it: the keys the dialog lets through and the presses beside the card.
Item {
    id: root
    width: 800
    height: 600

    TestCase {
        id: testCase
        name: "ModalCard"
        when: windowShown

        Component {
            id: hostComponent
            FocusScope {
                id: host
                anchors.fill: parent
                focus: true
                property int escapes: 0
                property int keys: 0
                property int pageClicks: 0
                property alias dialog: dialog
                property alias card: card
                Keys.onEscapePressed: ++escapes
                Keys.onPressed: ++keys

                ThemedButton {
                    objectName: "pageButton"
                    x: 10; y: 10; width: 100; height: 36
                    text: "Page"
                    onClicked: host.pageClicks++
                }
                FocusScope {
                    id: dialog
                    anchors.fill: parent
                    ModalCard {
                        id: card
                        width: 300
                        height: 200
                        initialFocus: cancel
                        property int closes: 0
                        onCloseRequested: ++closes

                        LineEdit {
                            id: field
                            objectName: "field"
                            x: 20; y: 20; width: 260; height: 36
                        }
                        ThemedButton {
                            id: cancel
                            objectName: "cancel"
                            x: 20; y: 140; width: 100; height: 36
                            text: "Cancel"
                        }
                    }
                }
            }
        }

        property var host: null

        function init() {
            failOnWarning(/.*/)
            host = hostComponent.createObject(root)
        }

        function cleanup() {
            host.destroy()
            host = null
        }

        function find(name) {
            const item = findChild(host, name)
            verify(item !== null, "no " + name)
            return item
        }

        function test_the_card_is_centred_and_the_rest_takes_the_pointer() {
            compare([host.card.x, host.card.y], [250, 200])
            const scrim = find("scrim")
            const p = scrim.mapToItem(root, 0, 0)
            compare(Qt.rect(p.x, p.y, scrim.width, scrim.height), Qt.rect(0, 0, 800, 600))
            mouseClick(find("pageButton"))
            mouseWheel(root, 50, 20, 0, -120)
            mouseClick(host.card, 5, 5)
            compare(host.pageClicks, 0)
        }

        function test_the_keyboard_goes_to_the_initial_focus_unless_inside_already() {
            host.dialog.forceActiveFocus()
            verify(find("cancel").focused)
            find("field").takeFocus()
            find("pageButton").takeFocus()
            host.dialog.forceActiveFocus()
            verify(find("field").focused, "the element that had it keeps it")
        }

        function test_escape_data() {
            return [
                { tag: "closes", busy: false, closesOnEscape: true, closes: 1, passed: 0 },
                { tag: "busy", busy: true, closesOnEscape: true, closes: 0, passed: 0 },
                { tag: "left to the window", busy: false, closesOnEscape: false, closes: 0, passed: 1 },
                { tag: "left to the window while busy", busy: true, closesOnEscape: false, closes: 0, passed: 1 },
            ]
        }

        function test_escape(data) {
            host.card.busy = data.busy
            host.card.closesOnEscape = data.closesOnEscape
            host.dialog.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(host.card.closes, data.closes)
            compare(host.escapes, data.passed)
        }

        function test_other_keys_stop_at_the_card_but_tab_moves_on() {
            host.dialog.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Up)
            compare(host.keys, 0)
            find("field").takeFocus()
            keyClick(Qt.Key_Tab)
            verify(find("cancel").focused)
            keyClick(Qt.Key_Backtab)
            verify(find("field").focused)
            compare(host.card.closes, 0)
        }
    }
}
