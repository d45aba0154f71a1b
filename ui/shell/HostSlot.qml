import QtQuick
import Pelvo

// One conditional part of the window: the component at `path` (inside the
// program's QML module) exists only while `condition` holds and is built
// fresh each time it becomes true. It gets the window interface and the
// shell as its two required properties.
//
// A component that is not part of the program, or that fails to load, never
// leaves the user without a word: when the condition turns true the status
// line says that `feature` is not available in this version, a part with
// `showsNotice` (a page) says it in place as well, and `closeRequested` asks
// the part's owner to drop the request, so nothing stays blocked by it.
PartLoader {
    id: slot

    required property AppWindowInterface app
    required property WindowShell shell
    required property string path
    property bool condition: false
    // What the user asked for, as the status line names it ("The asset map").
    property string feature: ""
    property bool showsNotice: false

    readonly property url componentUrl: shell.componentUrl(path)
    property bool loadFailed: false
    readonly property bool missing: String(componentUrl) === "" || loadFailed
    ending: shell.windowEnding
    // Asked for: the part (or the notice in its place) is to show.
    wanted: condition && (!missing || showsNotice)
    // Shown but while a part is being made (an empty slot shows nothing).
    visible: !making
    // Asked for and not whole yet: the page area says it is loading.
    readonly property bool awaited: wanted && making

    signal closeRequested()

    // Later: the request (a page change clears the status line) is still
    // being made when the condition turns.
    function sayUnavailable() {
        unavailableLater.restart()
    }

    readonly property Timer unavailableLater: Timer {
        interval: 0
        onTriggered: {
            if (!slot.condition || !slot.missing)
                return
            slot.shell.sayUnavailable(slot.feature)
            slot.closeRequested()
        }
    }

    onConditionChanged: if (condition && missing) sayUnavailable()
    // One slot may hold two pages (businesses and the asset map).
    onFeatureChanged: if (condition && missing) sayUnavailable()
    onStatusChanged: {
        if (status !== Loader.Error || loadFailed)
            return
        loadFailed = true
        sourceComponent = showsNotice ? notice : null
        if (condition)
            sayUnavailable()
    }
    Component.onCompleted: {
        if (String(componentUrl) !== "")
            setSource(componentUrl, { app: slot.app, shell: slot.shell })
        else if (showsNotice)
            sourceComponent = notice
        if (condition && missing)
            sayUnavailable()
    }

    Component {
        id: notice
        Item {
            objectName: "unavailableNotice"
            PlainText {
                objectName: "unavailableText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                text: slot.shell.unavailableText(slot.feature)
                color: Theme.secondaryText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
