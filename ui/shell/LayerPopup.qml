import QtQuick
import QtQuick.Controls
import Pelvo

// The popup of a PopupLayer: a dialog of another part of the program above
// the whole window. It opens when `shown` becomes true and closes when it
// turns false; nothing else closes it (outside clicks do not, and Escape is
// the dialog's own). Once shown, the dialog takes the keyboard. While `shown`
// stays true, a change of `reopenKey` builds a fresh one.
Popup {
    id: popupLayer

    required property AppWindowInterface app
    required property WindowShell shell
    required property string path
    required property string title
    property bool shown: false
    property string reopenKey: ""

    // The dialog's component did not load; the popup stays closed.
    signal loadFailed()

    readonly property url componentUrl: shell.componentUrl(path)
    // The dialog shown, or null before the first opening.
    readonly property Item dialog: content.item as Item

    function reopen() {
        // Closing a popup that is not open would still say `closed`.
        if (visible)
            close()
        if (String(content.source) === "")
            content.setSource(componentUrl, { app: popupLayer.app, shell: popupLayer.shell })
        content.active = false
        content.active = true
        if (content.status === Loader.Error)
            loadFailed()
        else
            open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    background: null

    // Bindings set while the popup is made report changes too: the popup
    // follows `shown` once it is complete, so the dialog is built once.
    property bool complete: false
    onShownChanged: if (complete) shown ? reopen() : close()
    onReopenKeyChanged: if (complete && shown) reopen()
    Component.onCompleted: {
        // Assistive technology reads the popup's own item as the dialog, which
        // Qt leaves unnamed: it takes the title.
        contentItem.parent.Accessible.name = Qt.binding(() => popupLayer.title)
        complete = true
        if (shown)
            reopen()
    }
    onOpened: {
        if (dialog)
            dialog.forceActiveFocus(Qt.PopupFocusReason)
    }

    contentItem: FocusScope {
        focus: true

        Loader {
            id: content
            anchors.fill: parent
            focus: true
            active: false
        }
    }
}
