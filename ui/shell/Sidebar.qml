import QtQuick
import Pelvo

// Page navigation: five entries, the asset sub-navigation under "Assets"
// and the update offer above "Settings".
Rectangle {
    id: sidebar

    required property AppWindowInterface app
    required property WindowShell shell
    // The window height: the lower entries keep their distance to the bottom.
    required property real windowHeight

    readonly property bool expanded: app.navigation.assetsNavExpanded
    readonly property int page: app.navigation.currentPage

    radius: 8
    color: Theme.cardSurface
    border.width: 0

    NavItem {
        objectName: "navOverview"
        x: 6
        y: 12
        width: 140
        height: 40
        text: "Overview"
        active: sidebar.page === Pages.Overview
        onClicked: sidebar.shell.openPageUnlessDialogOpen(Pages.Overview)
    }

    NavItem {
        objectName: "navAssets"
        x: 6
        y: 56
        width: 140
        height: 40
        text: "Assets"
        active: sidebar.shell.assetsEntryActive
        onClicked: sidebar.shell.activateAssetsEntry()
    }

    Loader {
        objectName: "assetSubNavigationSlot"
        x: 0
        y: 100
        width: 152
        height: 196
        active: sidebar.expanded
        sourceComponent: AssetSubNavigation {
            app: sidebar.app
            shell: sidebar.shell
        }
    }

    NavItem {
        objectName: "navAssetMap"
        x: 6
        y: sidebar.expanded ? 308 : 100
        width: 140
        height: 40
        text: "Asset map"
        active: sidebar.page === Pages.AssetMap
        onClicked: sidebar.shell.openPageUnlessDialogOpen(Pages.AssetMap)
    }

    NavItem {
        objectName: "navReminders"
        x: 6
        y: sidebar.expanded ? 352 : 144
        width: 140
        height: 40
        text: "Reminders"
        active: sidebar.page === Pages.Reminders
        onClicked: sidebar.shell.openPageUnlessDialogOpen(Pages.Reminders)
    }

    Loader {
        objectName: "updateButtonSlot"
        x: 6
        y: sidebar.windowHeight - 188
        width: 140
        height: 36
        active: sidebar.app.updates.availableUpdateVersion !== ""
        sourceComponent: UpdateButton {
            app: sidebar.app
        }
    }

    NavItem {
        objectName: "navSettings"
        x: 6
        y: sidebar.windowHeight - 142
        width: 140
        height: 42
        text: "Settings"
        active: sidebar.page === Pages.Settings
        onClicked: sidebar.shell.openPageUnlessDialogOpen(Pages.Settings)
    }
}
