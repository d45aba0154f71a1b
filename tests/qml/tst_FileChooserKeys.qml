import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The window's save dialog by keyboard: Return or Enter in "File name" or on
// "Save" saves to the typed file, as a click on "Save" does.
TestCase {
    id: testCase
    name: "FileChooserKeys"
    when: windowShown

    Component {
        id: sessionComponent
        StoredSession {}
    }

    property var session: null
    property var win: null

    function cleanup() {
        const window = win, ended = session
        win = null
        session = null
        if (window) {
            window.close()
            window.destroy()
            tryVerify(() => window.objectName === undefined, 5000, "the window stayed")
        }
        if (ended) {
            ended.destroy()
            tryVerify(() => ended.objectName === undefined, 5000, "the session stayed")
        }
    }

    function findWhere(from, accept) {
        if (!from)
            return null
        if (accept(from))
            return from
        const kids = from.children === undefined ? [] : from.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findWhere(kids[i], accept)
            if (found)
                return found
        }
        return null
    }

    function waitWhere(accept, what) {
        let item = null
        // From the window's root: the dialog lives in its overlay, beside the content.
        tryVerify(() => (item = findWhere(win.contentItem.parent, accept)) !== null, 5000, "no " + what)
        return item
    }

    function test_return_and_enter_save_data() {
        return [
            { tag: "Return in File name", key: Qt.Key_Return, modifiers: Qt.NoModifier, onSave: false },
            { tag: "Enter in File name", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, onSave: false },
            { tag: "Return on Save", key: Qt.Key_Return, modifiers: Qt.NoModifier, onSave: true },
            { tag: "Enter on Save", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, onSave: true },
        ]
    }

    function test_return_and_enter_save(data) {
        session = sessionComponent.createObject(testCase)
        compare(session.start(""), "")
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: session.app, width: 1240, height: 800, visible: true })
        verify(win !== null)
        // The keys go to the window that has the keyboard.
        win.requestActivate()
        tryVerify(() => win.active)

        const chooser = session.app.fileChooser
        session.app.records.exportInventoryCsv()
        verify(chooser.chooserOpen)
        const field = waitWhere(i => i.objectName === "fileNameTextField" && i.visible, "File name")
        const save = waitWhere(i => i.text === "Save" && typeof i.toggle === "function" && i.visible, "Save")
        // A full path typed as the name is that path.
        const path = session.folder() + "/typed.csv"
        // Typed "/" at the start moves to the dialog's location field, so
        // the path is put in whole.
        field.forceActiveFocus()
        field.text = path
        if (data.onSave) {
            // Tab from the field goes on to the filter; the button takes the
            // keyboard as a click would leave it.
            save.forceActiveFocus(Qt.TabFocusReason)
            verify(save.activeFocus)
        }
        keyClick(data.key, data.modifiers)
        tryVerify(() => !chooser.chooserOpen, 3000, "the dialog stayed open")
        tryCompare(session.app.status, "statusMessage", "Exported 0 records without credentials", 3000)
        verify(!session.app.status.statusIsError)
    }
}
