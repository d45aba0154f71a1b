import QtQuick
import QtQuick.Layouts
import Pelvo

// One recorded port of the shown server: port, transport and protocol, its
// purpose and address, and the actions on it. The row says which extra
// button it offers: Browser, Copy SSH, or else a second Copy address.
Rectangle {
    id: row

    required property AppWindowInterface app
    required property string address
    required property string command
    required property string port
    required property string protocol
    required property string storedProtocol
    required property string purpose
    required property string transport
    required property int rowId
    required property int index
    required property bool canOpenInBrowser
    required property bool canCopySsh

    readonly property string portText: port + " / " + transport
                                       + (protocol !== "" ? " · " + protocol : " · protocol unspecified")

    // Taller by what the port's line needs beyond one line, when the
    // buttons beside it leave it too little room.
    implicitHeight: 100 + 3 * (Theme.baseFontSize - 11) + Math.max(0, portLabel.implicitHeight - 36)
    implicitWidth: line1.implicitWidth + 24
    radius: 5
    color: Theme.tintedSurface

    ColumnLayout {
        x: 12
        y: 12
        width: row.width - 24
        height: row.height - 24
        spacing: 8

        RowLayout {
            id: line1
            Layout.fillHeight: false
            spacing: 10
            Layout.fillWidth: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: Math.max(36, portLabel.implicitHeight)

            // Breaks onto a second line rather than cut "protocol unspecified".
            PlainText {
                id: portLabel
                objectName: "portText"
                text: row.portText
                font.pixelSize: Theme.baseFontSize + 1
                font.weight: 700
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            ThemedButton {
                objectName: "copyAddressButton"
                text: "Copy address"
                accessibleLabel: "Copy address: " + row.port + " " + row.transport
                Layout.preferredWidth: Math.max(126, captionWidth + 20)
                Layout.minimumWidth: Layout.preferredWidth
                Layout.maximumWidth: Layout.preferredWidth
                Layout.fillHeight: true
                onClicked: row.app.copyText(row.address, "Address")
            }
            PartLoader {
                objectName: "browserSlot"
                wanted: row.canOpenInBrowser
                Layout.preferredWidth: active && item ? Math.max(86, (item as ThemedButton).captionWidth + 20) : 0
                Layout.fillHeight: true
                sourceComponent: ThemedButton {
                    objectName: "browserButton"
                    text: "Browser"
                    accessibleLabel: "Open in browser: " + row.protocol + " " + row.port
                    onClicked: row.app.ports.openEndpoint(row.address, row.protocol)
                }
            }
            PartLoader {
                objectName: "sshSlot"
                wanted: row.canCopySsh
                Layout.preferredWidth: active && item ? Math.max(94, (item as ThemedButton).captionWidth + 20) : 0
                Layout.fillHeight: true
                sourceComponent: ThemedButton {
                    objectName: "copySshButton"
                    text: "Copy SSH"
                    accessibleLabel: "Copy SSH command: " + row.port
                    onClicked: row.app.ports.copySshCommand(row.command)
                }
            }
            PartLoader {
                objectName: "secondCopySlot"
                wanted: !row.canOpenInBrowser && !row.canCopySsh
                // 106 px, unless a larger text size needs more for the caption
                // (the caption sits 5 px in from each side).
                Layout.preferredWidth: active && item ? Math.max(106, Math.ceil((item as ThemedButton).captionWidth) + 10) : 0
                Layout.minimumWidth: Layout.preferredWidth
                Layout.maximumWidth: Layout.preferredWidth
                Layout.fillHeight: true
                sourceComponent: ThemedButton {
                    objectName: "secondCopyButton"
                    text: "Copy address"
                    accessibleLabel: "Copy address: " + row.port
                    onClicked: row.app.copyText(row.address, "Port address")
                }
            }
            ThemedButton {
                objectName: "editButton"
                text: "Edit"
                accessibleLabel: "Edit port: " + row.port + " " + row.transport
                Layout.preferredWidth: Math.max(68, captionWidth + 20)
                Layout.minimumWidth: Layout.preferredWidth
                Layout.maximumWidth: Layout.preferredWidth
                Layout.fillHeight: true
                onClicked: row.app.ports.editEndpoint(row.rowId, row.port, row.transport, row.storedProtocol, row.purpose)
            }
            ThemedButton {
                objectName: "removeButton"
                text: "Remove"
                accessibleLabel: "Remove port: " + row.port + " " + row.transport
                Layout.preferredWidth: Math.max(86, captionWidth + 20)
                Layout.minimumWidth: Layout.preferredWidth
                Layout.maximumWidth: Layout.preferredWidth
                Layout.fillHeight: true
                onClicked: row.app.ports.deleteEndpoint(row.rowId)
            }
        }

        PlainText {
            objectName: "purposeText"
            text: row.purpose !== "" ? row.purpose : "Purpose not recorded"
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        PlainText {
            objectName: "addressText"
            text: row.address
            color: Theme.secondaryText
            Layout.fillWidth: true
        }
    }
}
