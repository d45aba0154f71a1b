import QtQuick
import QtQuick.Layouts
import Pelvo

// The ports of one server: a list of its access points with copy and open
// actions, and a form that adds a port or changes one. Every field is a
// window property; every change is saved at once by the controller.
FocusScope {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property PortsController ports: app.ports
    readonly property real panelWidth: Math.min(width - 48, 860)
    readonly property real panelHeight: Math.min(height - 48, 650)
    readonly property bool editing: ports.editingEndpointId !== 0

    function close() {
        root.ports.portsDialogOpen = false
    }

    ModalCard {
        id: panel
        width: root.panelWidth
        height: root.panelHeight
        initialFocus: closeButton
        onCloseRequested: root.close()

        ColumnLayout {
            x: 24
            y: 24
            width: panel.width - 48
            height: panel.height - 48
            spacing: 12

            RowLayout {
                objectName: "headerRow"
                Layout.fillHeight: false
                Layout.maximumHeight: Math.max(38, title.implicitHeight)
                spacing: 12
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(38, title.implicitHeight)

                PlainText {
                    id: title
                    objectName: "title"
                    text: root.ports.portsDialogTitle
                    font.pixelSize: Theme.baseFontSize + 6
                    font.weight: 700
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ThemedButton {
                    id: closeButton
                    objectName: "closeButton"
                    text: "Close"
                    accessibleLabel: "Close ports"
                    Layout.preferredWidth: 90
                    Layout.maximumWidth: 90
                    Layout.minimumWidth: 90
                    Layout.preferredHeight: 38
                    Layout.alignment: Qt.AlignTop
                    onClicked: root.close()
                }
            }

            PlainText {
                objectName: "description"
                text: "One row per access point. Copy an address or describe its protocol and purpose."
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            ScrollArea {
                id: list
                objectName: "portList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 110
                Layout.minimumWidth: 50
                contentWidth: Math.max(width, rows.implicitWidth)
                contentHeight: Math.max(height, rows.implicitHeight)

                Column {
                    id: rows
                    objectName: "portRows"
                    width: list.contentWidth
                    spacing: 10

                    Repeater {
                        model: root.ports.endpointRows
                        delegate: PortRow {
                            width: rows.width
                            app: root.app
                        }
                    }
                }
            }

            PlainText {
                objectName: "formHeading"
                text: root.editing ? "Edit port" : "Add port"
                font.pixelSize: Theme.baseFontSize + 2
                font.weight: 700
                Layout.fillWidth: true
            }

            RowLayout {
                objectName: "fieldRow"
                Layout.fillHeight: false
                spacing: 12
                Layout.fillWidth: true

                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: false
                    Layout.preferredWidth: 108
                    Layout.maximumWidth: 108
                    PlainText { text: "Port *"; color: Theme.secondaryText; Layout.fillWidth: true }
                    LineEdit {
                        objectName: "portField"
                        text: root.ports.endpointPort
                        placeholderText: "1–65535"
                        accessibleLabel: "Port number"
                        onEdited: value => root.ports.endpointPort = value
                        Layout.preferredWidth: 108
                        Layout.preferredHeight: 36
                    }
                }
                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: false
                    Layout.preferredWidth: 170
                    Layout.maximumWidth: 170
                    PlainText { text: "Transport"; color: Theme.secondaryText; Layout.fillWidth: true }
                    PositionComboBox {
                        id: transportBox
                        objectName: "transportBox"
                        position: root.ports.endpointTransport
                        model: root.ports.transportChoices
                        accessibleLabel: "Port transport"
                        onPicked: index => root.ports.endpointTransport = index
                        Layout.preferredWidth: 170
                        Layout.preferredHeight: 36
                    }
                }
                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    PlainText {
                        text: "Protocol / application"
                        color: Theme.secondaryText
                        Layout.fillWidth: true
                    }
                    LineEdit {
                        objectName: "protocolField"
                        text: root.ports.endpointProtocol
                        placeholderText: "e.g. SSH, HTTPS, PostgreSQL"
                        accessibleLabel: "Port protocol"
                        onEdited: value => root.ports.endpointProtocol = value
                        Layout.fillWidth: true
                        Layout.minimumWidth: 160
                        Layout.preferredHeight: 36
                    }
                }
            }

            LineEdit {
                objectName: "purposeField"
                text: root.ports.endpointPurpose
                placeholderText: "Purpose, e.g. administrator login or read replica"
                accessibleLabel: "Port purpose"
                onEdited: value => root.ports.endpointPurpose = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36
            }

            PlainText {
                objectName: "messageLine"
                text: root.ports.portsDialogMessage !== "" ? root.ports.portsDialogMessage
                      : "Changes save immediately. Unknown legacy protocols are left unspecified."
                color: root.ports.portsDialogMessage !== "" ? Theme.errorColour : Theme.secondaryText
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Layout.minimumHeight: 36
            }

            RowLayout {
                id: buttonRow
                objectName: "buttonRow"
                Layout.fillHeight: false
                Layout.maximumHeight: 40
                spacing: 12
                Layout.fillWidth: true
                Layout.preferredHeight: 40

                // Each button gets half of what the form width leaves
                // beyond both captions, so the two span the form; whole
                // pixels, so the gap stays 12 px.
                readonly property real saveNatural: Math.ceil(saveButton.implicitWidth)
                readonly property real clearNatural: Math.ceil(clearFormButton.implicitWidth)
                readonly property real spare: Math.max(0, Math.round(panel.width - 48) - saveNatural
                                                          - clearNatural - spacing)

                ThemedButton {
                    id: saveButton
                    objectName: "saveButton"
                    primary: true
                    text: root.editing ? "Save port" : "Add port"
                    Layout.preferredWidth: buttonRow.saveNatural + Math.floor(buttonRow.spare / 2)
                    Layout.preferredHeight: 40
                    onClicked: root.ports.saveEndpoint()
                }
                ThemedButton {
                    id: clearFormButton
                    objectName: "clearFormButton"
                    text: "Clear form"
                    Layout.preferredWidth: buttonRow.clearNatural + Math.ceil(buttonRow.spare / 2)
                    Layout.preferredHeight: 40
                    onClicked: root.ports.resetEndpointForm()
                }
            }
        }
    }
}
