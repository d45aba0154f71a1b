import QtQuick
import QtQuick.Layouts
import Pelvo

// "Import, backup, and demo": the duplicate-import policy and the number of
// automatic backups to keep (both stored with "Save settings"), the backup,
// restore and handover actions, and the demo workspace corner. While the
// demo workspace is open the actions on the real workspace's files are off.
SettingsCard {
    id: panel

    required property AppWindowInterface app
    readonly property bool sampleMode: app.navigation.sampleMode

    // The rows of the backups-to-keep box: the five offered counts, and the
    // retention in force in its place when it is none of them, so the box
    // never shows a number that "Create backup now" would not keep.
    readonly property var offeredCounts: [1, 3, 7, 14, 30]
    readonly property var retentionCounts: {
        const current = app.preferences.backupRetention
        if (offeredCounts.indexOf(current) >= 0)
            return offeredCounts
        return offeredCounts.concat([current]).sort((a, b) => a - b)
    }
    function retentionRow(count) {
        return retentionCounts.indexOf(count)
    }
    function retentionCount(row) {
        return row >= 0 && row < retentionCounts.length ? retentionCounts[row] : app.preferences.backupRetention
    }

    PanelTitle {
        objectName: "backupTitle"
        x: 20
        y: 16
        text: "Import, backup, and demo"
        fontSize: Theme.baseFontSize + 5
    }

    FieldLabel {
        x: 20
        y: 58
        text: "DUPLICATE IMPORTS"
        fontSize: Theme.baseFontSize - 1
    }
    PositionComboBox {
        id: policyBox
        objectName: "duplicatePolicyBox"
        position: panel.app.preferences.importDuplicatePolicy
        x: 20
        y: 78
        width: 200
        height: 34
        model: ["Create new", "Skip existing", "Update existing"]
        accessibleLabel: "Duplicate imports"
        onPicked: index => panel.app.preferences.importDuplicatePolicy = index
    }

    FieldLabel {
        x: 244
        y: 58
        text: "BACKUPS TO KEEP"
        fontSize: Theme.baseFontSize - 1
    }
    PositionComboBox {
        id: retentionBox
        objectName: "retentionBox"
        position: panel.retentionRow(panel.app.preferences.backupRetention)
        x: 244
        y: 78
        width: 140
        height: 34
        model: panel.retentionCounts.map(count => String(count))
        accessibleLabel: "Backups to keep"
        onPicked: index => panel.app.preferences.backupRetention = panel.retentionCount(index)
    }

    ThemedButton {
        objectName: "createBackupButton"
        x: 408
        y: 78
        width: 174
        height: 34
        text: "Create backup now"
        enabled: !panel.sampleMode && !panel.app.preferences.backupBusy
        onClicked: panel.app.preferences.createBackupNow()
    }

    Rectangle {
        objectName: "divider"
        x: 20
        y: 132
        width: panel.width - 40
        height: 1
        color: Theme.tintedSurface
    }

    PlainText {
        objectName: "demoText"
        x: 20
        y: 148
        width: panel.width - (panel.sampleMode ? 390 : 220)
        height: 42
        wrapMode: Text.WordWrap
        text: panel.sampleMode ? "Fictional demo. Your real data is unchanged."
                               : "Try a fictional workspace without changing your data."
        color: !panel.sampleMode ? Theme.secondaryText : Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d"
    }

    // The demo buttons exist only in the state they belong to.
    PartLoader {
        objectName: "openDemoSlot"
        x: panel.width - 180
        y: 146
        width: 160
        height: 36
        wanted: !panel.sampleMode
        sourceComponent: ThemedButton {
            objectName: "openDemoButton"
            text: "Open demo"
            onClicked: panel.app.navigation.openDemoWorkspace()
        }
    }
    PartLoader {
        objectName: "resetDemoSlot"
        x: panel.width - 350
        y: 146
        width: 160
        height: 36
        wanted: panel.sampleMode
        sourceComponent: ThemedButton {
            objectName: "resetDemoButton"
            text: "Reset demo"
            onClicked: panel.app.navigation.resetDemoWorkspace()
        }
    }
    PartLoader {
        objectName: "exitDemoSlot"
        x: panel.width - 180
        y: 146
        width: 160
        height: 36
        wanted: panel.sampleMode
        sourceComponent: ThemedButton {
            objectName: "exitDemoButton"
            text: "Exit demo"
            onClicked: panel.app.navigation.returnToWorkspace()
        }
    }

    RowLayout {
        objectName: "backupRow"
        x: 20
        y: 204
        width: panel.width - 40
        height: 36
        spacing: 12

        ThemedButton {
            objectName: "saveFullBackupButton"
            text: "Save full backup"
            fitToText: true
            enabled: !panel.sampleMode
            Layout.fillHeight: true
            onClicked: panel.app.restore.saveFullBackup()
        }
        ThemedButton {
            objectName: "restoreBackupButton"
            text: "Restore backup"
            fitToText: true
            enabled: !panel.sampleMode
            Layout.fillHeight: true
            onClicked: panel.app.restore.chooseRestoreBackup()
        }
        ThemedButton {
            objectName: "exportHandoverButton"
            text: "Export handover"
            fitToText: true
            Layout.fillHeight: true
            onClicked: panel.app.handover.openHandoverReview()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    PlainText {
        objectName: "backupNote"
        x: 20
        y: 256
        width: panel.width - 40
        height: 84
        wrapMode: Text.WordWrap
        color: Theme.secondaryText
        // Names no other platform: this one keeps no credentials of its own.
        text: "Full backups include sensitive data; store them securely. Preview handover documents before saving. Notes and document links are optional; saved credential fields are excluded."
    }
}
