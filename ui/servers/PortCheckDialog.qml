import QtQuick
import QtQuick.Layouts
import Pelvo

// Read-only checks of the user's own machines: targets, ports, a check
// profile and the permission tick go to the window's port check area; the
// controller runs the checks and writes back progress, message and results.
// The dialog keeps nothing of its own, so it can be rebuilt at every opening.
FocusScope {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property PortCheckController check: app ? app.portCheck : null
    readonly property bool running: check ? check.portCheckRunning : false
    readonly property real panelWidth: Math.min(width - 40, 800)
    readonly property real columnWidth: panelWidth - 40
    // Anything but 1 or 2 runs as a TCP check, so it shows as one.
    readonly property int profile: check && (check.portCheckProfile === 1 || check.portCheckProfile === 2)
                                   ? check.portCheckProfile : 0
    readonly property real progress: {
        const p = check ? check.portCheckProgress : 0
        return p > 0 ? Math.min(p, 1) : 0
    }

    // Close and Escape do nothing while a check runs: the run ends by itself
    // or through Stop.
    function close() {
        if (check && !running)
            check.portCheckOpen = false
    }

    // Escape is always taken while a check runs, so a host's own Escape
    // handling cannot close the dialog in the middle of a run.
    ModalCard {
        id: panel
        y: 30
        width: root.panelWidth
        height: root.height - 60
        busy: root.running
        initialFocus: targetsField
        onCloseRequested: root.close()

        ColumnLayout {
            objectName: "column"
            x: 20
            y: 20
            width: root.columnWidth
            height: panel.height - 40
            spacing: 12

            PanelTitle {
                objectName: "title"
                text: "Check server ports"
                fontSize: Theme.baseFontSize + 5
                Layout.fillWidth: true
            }
            HintText {
                objectName: "hint"
                text: "Public or private network. Select exact IPs, names or a small CIDR. Maximum 64 targets, 16 ports and 256 checks. Read-only TCP connections; no login or software identification."
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            FieldLabel {
                text: "TARGETS (comma-separated)"
                Layout.fillWidth: true
            }
            LineEdit {
                id: targetsField
                objectName: "targetsField"
                enabled: !root.running
                text: root.check ? root.check.portCheckTargets : ""
                placeholderText: "192.168.1.7, server.example.com"
                accessibleLabel: "Authorized targets"
                onEdited: value => root.check.portCheckTargets = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
            }
            FieldLabel {
                text: "PORTS"
                Layout.fillWidth: true
            }
            LineEdit {
                objectName: "portsField"
                enabled: !root.running
                text: root.check ? root.check.portCheckPorts : ""
                accessibleLabel: "Authorized ports"
                onEdited: value => root.check.portCheckPorts = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
            }
            PositionComboBox {
                id: profileBox
                objectName: "profileBox"
                position: root.profile
                enabled: !root.running
                model: ["TCP connection", "HTTP headers", "HTTPS headers and certificate validation"]
                accessibleLabel: "Authorized check profile"
                onPicked: index => root.check.portCheckProfile = index
                Layout.fillWidth: true
                Layout.minimumWidth: implicitWidth
            }
            // The tick covers the fields as they are when it is given;
            // the controller takes it back on any edit and after a run.
            BoundCheckBox {
                id: permissionBox
                objectName: "permissionBox"
                source: root.check ? root.check.portCheckPermission : false
                enabled: !root.running
                text: "I have permission to check these targets and ports"
                onChangeRequested: on => root.check.portCheckPermission = on
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "statusLine"
                text: root.check ? root.check.portCheckMessage : ""
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            Rectangle {
                id: track
                objectName: "progressTrack"
                color: Theme.tintedSurface
                radius: 3
                Layout.fillWidth: true
                Layout.minimumHeight: 6
                Layout.maximumHeight: 6
                Layout.preferredHeight: 6

                // Grows from the middle towards both ends.
                Rectangle {
                    objectName: "progressFill"
                    width: track.width * root.progress
                    height: 6
                    x: (track.width - width) / 2
                    radius: 3
                    color: Theme.accent
                }
            }
            CentredTextArea {
                objectName: "resultsArea"
                textName: "resultsText"
                text: root.check ? root.check.portCheckResults : ""
            }
            RowLayout {
                objectName: "buttonRow"
                spacing: 12
                Layout.fillWidth: true
                Layout.fillHeight: false

                ThemedButton {
                    objectName: "startButton"
                    text: "Start checks"
                    primary: true
                    fitToText: true
                    enabled: root.check !== null && root.check.portCheckPermission && !root.running
                    onClicked: root.check.startPortCheck()
                }
                ThemedButton {
                    objectName: "stopButton"
                    text: "Stop"
                    fitToText: true
                    enabled: root.running
                    onClicked: root.check.stopPortCheck()
                }
                Item {
                    Layout.fillWidth: true
                }
                ThemedButton {
                    objectName: "closeButton"
                    text: "Close"
                    fitToText: true
                    enabled: root.check !== null && !root.running
                    onClicked: root.close()
                }
            }
        }
    }
}
