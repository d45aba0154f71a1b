import QtQuick
import Pelvo

// "Hide this site?": shown while the window's `hideSiteId` is not 0. "Hide"
// asks the controller to hide that bookmark (it resets the id on success,
// which closes the dialog); "Cancel" only resets the id.
HideConfirmDialog {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    title: "Hide this site?"
    message: "Move this site out of your active list. You can restore it from Hidden sites at any time."
    onCancelRequested: root.app.sites.hideSiteId = 0
    onHideRequested: root.app.sites.hideSite()
}
