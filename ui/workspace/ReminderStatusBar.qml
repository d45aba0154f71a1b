import QtQuick
import QtQuick.Layouts
import Pelvo

// The reminders view's state filter and its ways to the work pages.
RowLayout {
    id: bar

    required property DirectoryController directory

    spacing: 12

    PositionComboBox {
        objectName: "reminderFilter"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: 36
        accessibleLabel: "Reminder status filter"
        model: ["Needs attention", "Reviewed", "Postponed"]
        position: bar.directory.reminderFilter
        onPicked: index => {
            if (index === bar.directory.reminderFilter)
                return
            bar.directory.reminderFilter = index
            bar.directory.refreshAssetDirectory()
        }
    }
    ThemedButton {
        objectName: "workInbox"
        text: "Work inbox"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.directory.startQuickAction(5)
    }
    ThemedButton {
        objectName: "projects"
        text: "Projects"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.directory.startQuickAction(6)
    }
    ThemedButton {
        objectName: "operations"
        text: "Operations"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.directory.startQuickAction(7)
    }
}
