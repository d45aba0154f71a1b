import QtQuick
import Pelvo

// The overview's first steps for an empty workspace: a title, three steps
// and a link to the backups on the settings page. The steps are text only
// and never marked done.
Rectangle {
    id: card

    property bool sampleMode: false

    signal goToPage(int page)

    readonly property real base: Theme.baseFontSize

    // The fixed height of its size step, taller only when large text needs it.
    implicitHeight: Math.max(StackMath.checklistHeight(base), column.implicitHeight + 36)
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    Column {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 10

        PlainText {
            objectName: "checklistTitle"
            width: column.width
            text: card.sampleMode ? "Sample workspace - explore without changing your data"
                                  : "Make your first useful connection"
            wrapMode: Text.WordWrap
            font.pixelSize: card.base + 3
            font.weight: 650
        }
        PlainText {
            objectName: "checklistSteps"
            width: column.width
            text: "1. Add or import a server. Confirm its proposed SSH service in Services.\n"
                  + "2. Add a domain and select its real hosting server. Explore the asset map.\n"
                  + "3. Search for the resource, then follow its connected assets."
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
        }
        ThemedButton {
            objectName: "backupAndRecovery"
            width: Math.min(implicitWidth, column.width)
            height: 36
            text: "Backup and recovery"
            fitToText: true
            onClicked: card.goToPage(Pages.Settings)
        }
    }
}
