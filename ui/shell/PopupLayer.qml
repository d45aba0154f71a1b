import QtQuick
import Pelvo

// A dialog of another part of the program shown as a layer above the whole
// window (see LayerPopup). The popup and its dialog are made the first time
// the dialog shows and kept afterwards: the window holds one layer per popup
// dialog and most are never opened in a session.
//
// A dialog that is not part of the program, or fails to load, shows nothing:
// the status line says that `feature` is not available in this version and
// `closeRequested` drops the request, so nothing stays blocked by it.
Item {
    id: layer

    required property AppWindowInterface app
    required property WindowShell shell
    required property string path
    required property string title
    // What the user asked for, as the status line names it ("Searching all assets").
    property string feature: ""
    property bool shown: false
    property string reopenKey: ""

    // The popup (a LayerPopup), null until the dialog first shows. Made from
    // its file then, so that the window's start reads neither it nor the
    // toolkit's popup under it.
    property var popup: null
    readonly property bool opened: popup !== null && popup.opened
    readonly property bool popupVisible: popup !== null && popup.visible
    readonly property Item dialog: popup ? popup.dialog : null
    readonly property url componentUrl: shell.componentUrl(path)
    property bool loadFailed: false
    readonly property bool missing: String(componentUrl) === "" || loadFailed

    signal closeRequested()
    // The popup has closed (after it was shown).
    signal closed()

    function makePopup() {
        if (!shown)
            return
        if (missing)
            sayUnavailable()
        else if (!popup)
            popup = makeLayerPopup()
    }

    // Later: the request is still being made when `shown` turns.
    function sayUnavailable() {
        unavailableLater.restart()
    }

    Timer {
        id: unavailableLater
        interval: 0
        onTriggered: {
            if (!layer.shown || !layer.missing)
                return
            layer.shell.sayUnavailable(layer.feature)
            layer.closeRequested()
        }
    }

    onShownChanged: makePopup()
    Component.onCompleted: makePopup()

    function makeLayerPopup() {
        const component = Qt.createComponent(Qt.resolvedUrl("LayerPopup.qml"))
        if (component.status !== Component.Ready) {
            layer.loadFailed = true
            layer.sayUnavailable()
            return null
        }
        const made = component.createObject(layer, {
            app: layer.app,
            shell: layer.shell,
            path: layer.path,
            title: Qt.binding(() => layer.title),
            shown: Qt.binding(() => layer.shown),
            reopenKey: Qt.binding(() => layer.reopenKey)
        })
        made.closed.connect(layer.closed)
        made.loadFailed.connect(() => {
            layer.loadFailed = true
            layer.sayUnavailable()
        })
        return made
    }
}
