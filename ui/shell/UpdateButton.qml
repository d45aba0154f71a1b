import QtQuick
import Pelvo

// Offers a newer release; the update dialog does the rest.
ThemedButton {
    required property AppWindowInterface app

    primary: true
    text: "Update " + app.updates.availableUpdateVersion
    onClicked: app.updates.openUpdateDialog()
}
