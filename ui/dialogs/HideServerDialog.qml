import QtQuick
import Pelvo

// "Hide this server?": shown while the window's `hideServerId` is not 0.
// "Hide" asks the controller to hide that server (it resets the id on
// success, which closes the dialog); "Cancel" only resets the id.
HideConfirmDialog {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    title: "Hide this server?"
    message: "Move this server out of your active list. You can restore it from Hidden servers at any time."
    onCancelRequested: root.app.servers.hideServerId = 0
    onHideRequested: root.app.servers.hideServer()
}
