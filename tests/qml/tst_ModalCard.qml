import QtQuick
import QtQuick.Controls
import QtTest
import Pelvo
import PelvoTest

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
                // The page's status line, where the dialog's outcomes show.
                Item {
                    y: 60
                    width: 200; height: 20
                    PlainText {
                        width: 200
                        text: "Step added"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        KitAccessible.statusLine: true
                    }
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
                        // A list the dialog opens, in the window's popup layer.
                        Popup {
                            objectName: "list"
                            y: 80
                            ThemedButton {
                                width: 140; height: 36
                                text: "Second choice"
                            }
                        }
                    }
                }
                // A question the dialog asks on top of itself, as the
                // replace-file question over a dialog's file chooser.
                FocusScope {
                    objectName: "question"
                    anchors.fill: parent
                    visible: false
                    ModalCard {
                        width: 200
                        height: 100
                        ThemedButton {
                            x: 20; y: 40; width: 100; height: 36
                            text: "Replace"
                        }
                    }
                }
            }
        }

        // A dialog in a popup above the whole window (the window's popup
        // dialogs), over a page button.
        Component {
            id: popupHostComponent
            Item {
                anchors.fill: parent
                property alias popup: popup
                ThemedButton {
                    x: 10; y: 10; width: 100; height: 36
                    text: "Page"
                }
                Popup {
                    id: popup
                    parent: Overlay.overlay
                    width: parent ? parent.width : 0
                    height: parent ? parent.height : 0
                    padding: 0
                    modal: true
                    dim: false
                    closePolicy: Popup.NoAutoClose
                    background: null
                    contentItem: FocusScope {
                        ModalCard {
                            width: 300
                            height: 200
                            ThemedButton {
                                x: 20; y: 140; width: 100; height: 36
                                text: "Cancel"
                            }
                            Popup {
                                objectName: "popupList"
                                y: 80
                                ThemedButton {
                                    width: 140; height: 36
                                    text: "Second choice"
                                }
                            }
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

        // What a screen reader finds in the whole window, as one text.
        function windowTree() {
            return AccessibilityProbe.tree(root.Window.window).join(" | ")
        }

        // While a card shows, a screen reader walking down from the window
        // or hit testing reaches the dialog and what it opens (its lists, a
        // question over it) and the status line, where the dialog's outcomes
        // show, not the rest of the page behind; the page comes back when
        // the card goes, also when it is destroyed.
        function test_a_screen_reader_reaches_only_the_dialog_and_what_it_opens() {
            const page = find("pageButton")
            let tree = windowTree()
            verify(tree.includes("Cancel"), tree)
            verify(tree.includes("Step added"), tree)
            verify(!tree.includes("Page"), tree)
            verify(AccessibilityProbe.states(page).invisible)
            verify(!AccessibilityProbe.states(find("cancel")).invisible)
            const centre = page.mapToItem(null, page.width / 2, page.height / 2)
            verify(AccessibilityProbe.nothingAt(root.Window.window, centre.x, centre.y))

            const list = find("list")
            verify(!tree.includes("Second choice"), tree)
            list.open()
            tryVerify(() => list.opened)
            verify(windowTree().includes("Second choice"), windowTree())
            list.close()
            tryVerify(() => !list.visible)

            find("question").visible = true
            tree = windowTree()
            verify(tree.includes("Replace"), tree)
            verify(!tree.includes("Cancel"), tree)
            verify(!tree.includes("Page"), tree)
            find("question").visible = false

            host.dialog.visible = false
            tree = windowTree()
            verify(tree.includes("Page"), tree)
            verify(!AccessibilityProbe.states(page).invisible)
            verify(!AccessibilityProbe.nothingAt(root.Window.window, centre.x, centre.y))
            host.dialog.visible = true
            verify(!windowTree().includes("Page"))
            host.card.destroy()
            tryVerify(() => windowTree().includes("Page"))
        }

        // A card in a popup above the window hides the page under the
        // window's popup layer, and keeps the list it opens over itself.
        function test_a_card_in_a_popup_hides_the_page_and_keeps_its_lists() {
            host.dialog.visible = false
            const popupHost = createTemporaryObject(popupHostComponent, root)
            verify(windowTree().includes("Page"))
            popupHost.popup.open()
            tryVerify(() => popupHost.popup.opened)
            verify(windowTree().includes("Cancel"), windowTree())
            verify(!windowTree().includes("Page"), windowTree())
            const list = findChild(popupHost.popup.contentItem, "popupList")
            list.open()
            tryVerify(() => list.opened)
            verify(windowTree().includes("Second choice"), windowTree())
            verify(!windowTree().includes("Page"), windowTree())
            list.close()
            popupHost.popup.close()
            tryVerify(() => !popupHost.popup.visible)
            verify(windowTree().includes("Page"), windowTree())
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
