import QtQuick
import QtQuick.Layouts
import Pelvo

// "Updates and privacy": the installed version, the daily check and the
// optional update reports (stored the moment they change), the result of
// the last release check and the button that starts one.
SettingsCard {
    id: panel

    required property AppWindowInterface app
    readonly property UpdatesController updates: app.updates
    readonly property bool sampleMode: app.navigation.sampleMode
    // The host the release check contacts; empty when updates are not configured.
    readonly property string releaseHost: updates.updateHost

    ColumnLayout {
        x: 20
        y: 20
        width: panel.width - 40
        height: panel.height - 40
        spacing: 12

        PanelTitle {
            text: "Updates and privacy"
            fontSize: Theme.baseFontSize + 5
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "installedVersion"
            text: "Installed: PELVO " + panel.updates.updateCurrentVersion
            Layout.fillWidth: true
        }
        BoundCheckBox {
            id: autoCheckBox
            objectName: "autoCheckBox"
            source: panel.updates.updateAutoCheck
            text: panel.releaseHost !== "" ? "Check " + panel.releaseHost + " for updates once a day"
                                           : "Check for updates once a day"
            enabled: !panel.sampleMode
            Layout.fillWidth: true
            onChangeRequested: on => {
                panel.updates.updateAutoCheck = on
                panel.updates.saveUpdateSettings()
            }
        }
        BoundCheckBox {
            id: reportsBox
            objectName: "reportsBox"
            source: panel.updates.updateReports
            // Says what is sent: the reports carry a random installation id.
            text: "Share update reports (random ID, no workspace data)"
            enabled: !panel.sampleMode
            Layout.fillWidth: true
            onChangeRequested: on => {
                panel.updates.updateReports = on
                panel.updates.saveUpdateSettings()
            }
        }
        PlainText {
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
            text: "Reporting is optional. Sends a random ID, versions, platform and update actions; never assets or credentials. Disabling clears unsent reports and the ID. Verified download, installer launch and new-version startup are counted separately."
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "checkResult"
            wrapMode: Text.WordWrap
            text: panel.updates.updateCheckStatus
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            Layout.maximumHeight: 36

            ThemedButton {
                objectName: "checkUpdatesButton"
                text: panel.updates.updateCheckRunning ? "Checking..." : "Check for updates"
                fitToText: true
                enabled: !panel.updates.updateCheckRunning && !panel.sampleMode
                Layout.fillHeight: true
                onClicked: panel.updates.checkForUpdates()
            }
            PartLoader {
                objectName: "updateToSlot"
                wanted: panel.updates.availableUpdateVersion !== ""
                Layout.fillHeight: true
                Layout.preferredWidth: implicitWidth
                sourceComponent: ThemedButton {
                    objectName: "updateToButton"
                    text: "Update to " + panel.updates.availableUpdateVersion
                    primary: true
                    fitToText: true
                    onClicked: panel.updates.openUpdateDialog()
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        // Height the cells do not need stays below the button row.
        Item {
            Layout.fillHeight: true
        }
    }
}
