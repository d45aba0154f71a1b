import QtQuick
import Pelvo

// One conditional part of the window: the component at `path` (inside the
// program's QML module) exists only while `condition` holds and is built
// fresh each time it becomes true. It gets the window interface and the
// shell as its two required properties. A component that is not part of
// the program leaves the slot empty.
Loader {
    id: slot

    required property AppWindowInterface app
    required property WindowShell shell
    required property string path
    property bool condition: false

    readonly property url componentUrl: shell.componentUrl(path)

    active: condition && String(componentUrl) !== ""
    Component.onCompleted: {
        if (String(componentUrl) !== "")
            setSource(componentUrl, { app: slot.app, shell: slot.shell })
    }
}
