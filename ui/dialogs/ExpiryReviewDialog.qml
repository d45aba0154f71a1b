import QtQuick
import QtQuick.Layouts
import Pelvo

// "Review recorded expiry": the user's verdict on one recorded domain expiry
// that a date reminder pointed to. The domain's details are open behind it.
// A stored verdict closes the dialog (the controller empties the key); a
// refusal keeps it open with the controller's message in red.
FocusScope {
    id: dialog

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property DirectoryController directory: app.directory
    readonly property ExpiryController expiry: app.expiry
    readonly property real base: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 48, 680)

    ModalCard {
        id: card
        width: dialog.cardWidth
        // At least 300 px; taller when large text needs it, so the buttons
        // stay inside the card.
        height: Math.max(300, column.implicitHeight + 48)
        radius: 0
        borderWidth: 1
        initialFocus: cancel
        onCloseRequested: dialog.expiry.expiryReviewKey = ""

        Column {
            id: column
            x: 24
            y: 24
            width: card.width - 48
            spacing: 16

            PlainText {
                objectName: "title"
                width: column.width
                text: "Review recorded expiry"
                elide: Text.ElideRight
                font.pixelSize: dialog.base + 6
                font.weight: 700
            }
            PlainText {
                objectName: "explanation"
                width: column.width
                text: "Verify the renewal outside PELVO. Mark reviewed acknowledges this recorded expiry. It does not change the expiry date or confirm a successful renewal."
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
            }
            PlainText {
                objectName: "message"
                visible: dialog.directory.directoryError !== ""
                width: column.width
                text: dialog.directory.directoryError
                wrapMode: Text.WordWrap
                color: Theme.errorColour
            }
            RowLayout {
                objectName: "buttons"
                width: column.width
                height: 36
                spacing: 8

                ThemedButton {
                    objectName: "reviewed"
                    Layout.fillHeight: true
                    text: "Reviewed"
                    fitToText: true
                    onClicked: dialog.expiry.reviewExpiry(0)
                }
                ThemedButton {
                    objectName: "tomorrow"
                    Layout.fillHeight: true
                    text: "Tomorrow"
                    fitToText: true
                    onClicked: dialog.expiry.reviewExpiry(1)
                }
                ThemedButton {
                    objectName: "reopen"
                    Layout.fillHeight: true
                    text: "Reopen"
                    fitToText: true
                    onClicked: dialog.expiry.reviewExpiry(2)
                }
                ThemedButton {
                    id: cancel
                    objectName: "cancelReview"
                    Layout.fillHeight: true
                    text: "Cancel review"
                    fitToText: true
                    onClicked: dialog.expiry.expiryReviewKey = ""
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
