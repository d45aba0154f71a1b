import QtQuick
import QtQuick.Controls
import Pelvo

// The main window: header, sidebar, the page area with its conditional pages,
// side panels and whole-window dialogs, and the popup dialogs. Everything it
// shows follows the interface object; its own rules live in WindowShell.
ApplicationWindow {
    id: root

    // The C++ side of the window: every property and callback of its surface.
    required property AppWindowInterface app
    readonly property WindowShell shell: windowShell

    title: "PELVO - IT Resource Workspace"
    width: 1240
    height: 800
    minimumWidth: 1000
    minimumHeight: 640
    color: Theme.windowBackground
    font.pixelSize: Theme.baseFontSize + 1

    WindowShell {
        id: windowShell
        app: root.app
        keyWindow: root
        focusTrap: editCellSlot.item ? editCellSlot
                 : importSlot.item ? importSlot
                 : handoverSlot.item ? handoverSlot
                 : hideSiteSlot.item ? hideSiteSlot
                 : hideServerSlot.item ? hideServerSlot
                 : checklistSlot.item ? checklistSlot
                 : null
        onSearchButtonFocusRequested: header.focusSearchButton()
    }

    // Where the keyboard goes when the ports dialog closes: the
    // first text field of the window (the servers page's search field), or
    // the window itself when the page shown has none.
    function focusFirstTextField() {
        // The chain is a ring that need not pass through rootArea: one round.
        const first = rootArea.nextItemInFocusChain(true)
        let item = first
        for (let visited = 0; item && item !== rootArea && visited < 1000; ++visited) {
            if (item instanceof TextInput && item.visible && item.enabled) {
                item.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
            item = item.nextItemInFocusChain(true)
            if (item === first)
                break
        }
        rootArea.forceActiveFocus(Qt.OtherFocusReason)
    }

    // The window's theme, text size and table density drive the shared globals.
    Binding { target: Theme; property: "themeIndex"; value: root.app.preferences.themeIndex }
    Binding { target: Theme; property: "fontSizeStep"; value: root.app.preferences.fontSizeStep }
    Binding { target: Theme; property: "tableDensity"; value: root.app.preferences.tableDensity }
    Binding { target: WidgetPalette; property: "darkScheme"; value: root.app.preferences.themeIndex === 4 }
    // A change found by the poll waits while the user types in a text field.
    Binding {
        target: root.app.directory; property: "userEditing"
        value: root.activeFocusItem instanceof TextInput || root.activeFocusItem instanceof TextEdit
    }

    // Receives every key the focused element declines (Escape).
    FocusScope {
        id: rootArea
        objectName: "rootArea"
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => { event.accepted = windowShell.handleWindowKey(event.key, event.modifiers) }

        WindowHeader {
            id: header
            objectName: "header"
            x: 0
            y: 0
            width: root.width
            app: root.app
            shell: windowShell
        }

        Sidebar {
            objectName: "sidebar"
            x: 12
            y: 72
            width: 152
            height: root.height - 88
            app: root.app
            shell: windowShell
            windowHeight: root.height
        }

        // Pages (one at most) in the page area, then their side panels.
        Item {
            id: pageArea
            objectName: "pageArea"
            x: Theme.pageLeft
            y: Theme.pageTop
            width: root.width - Theme.pageLeft - Theme.pageRightMargin
            // The window's own message line takes the bottom of the area.
            height: root.height - Theme.pageTop - Theme.pageBottomMargin
                    - (windowMessage.visible ? windowMessage.height + 8 : 0)
        }
        WindowMessageLine {
            id: windowMessage
            objectName: "windowMessage"
            visible: windowShell.windowMessageShown
            app: root.app
            x: pageArea.x; width: pageArea.width
            height: implicitHeight
            y: root.height - Theme.pageBottomMargin - height
        }
        // A page says it is loading rather than show empty until its lists
        // are read (the restored page's right after the window first shows)
        // and while it is being made.
        Text {
            objectName: "pageLoadingText"
            x: pageArea.x; y: pageArea.y
            // Only the slot of the page asked for can be awaited.
            visible: root.app.navigation.pageLoading || (pageSlots.shown?.awaited ?? false)
            width: pageArea.width
            wrapMode: Text.Wrap
            text: root.app.navigation.pageLoadingText
            textFormat: Text.PlainText
            color: Theme.secondaryText
            // A screen reader hears that the page waits, and why.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // A slot per page component of the page table, each shown while the
        // page asked for is one of its pages.
        Repeater {
            id: pageSlots
            // The slot of the page asked for.
            readonly property PageSlot shown: count === 0 ? null
                : itemAt(root.app.navigation.pageComponentIndex) as PageSlot
            model: root.app.navigation.pageComponents
            PageSlot {
                required property string modelData
                // "ServerListPageSlot" for servers/ServerListPage.qml.
                objectName: modelData.replace(/^.*\//, "").replace(/\.qml$/, "") + "Slot"
                feature: root.app.navigation.pageFeature(modelData, root.app.navigation.currentPage)
                anchors.fill: pageArea
                app: root.app; shell: windowShell
                path: modelData
            }
        }
        HostSlot {
            objectName: "serverEditorSlot"
            feature: "The server editor"
            onCloseRequested: root.app.servers.serverEditorOpen = false
            x: root.width - 452; y: pageArea.y; width: 424; height: pageArea.height
            app: root.app; shell: windowShell
            path: "servers/ServerEditor.qml"
            condition: root.app.navigation.currentPage === Pages.Servers && root.app.servers.serverEditorOpen
        }
        HostSlot {
            objectName: "siteEditorSlot"
            feature: "The bookmark editor"
            onCloseRequested: root.app.sites.siteEditorOpen = false
            x: root.width - 356; y: 138; width: 328; height: root.height - 162
            app: root.app; shell: windowShell
            path: "sites/SiteEditor.qml"
            condition: root.app.navigation.currentPage === Pages.Sites && root.app.sites.siteEditorOpen
        }
        HostSlot {
            objectName: "assetDetailSlot"
            feature: "The asset details"
            onCloseRequested: root.app.directory.assetDetailsOpen = false
            x: Math.max(root.width - 530, Theme.pageLeft); y: 64
            width: Math.min(root.width - Theme.pageLeft, 530); height: root.height - 72
            app: root.app; shell: windowShell
            path: "workspace/AssetDetailsPanel.qml"
            condition: root.app.directory.assetDetailsOpen
        }

        // Whole-window dialogs, later ones on top.
        ModalSlot {
            id: checklistSlot
            objectName: "checklistDialogSlot"
            feature: "The work checklist"
            onCloseRequested: root.app.checklist.checklistDialogOpen = false
            app: root.app; shell: windowShell
            path: "work/WorkChecklistDialog.qml"
            condition: root.app.checklist.checklistDialogOpen
        }
        ModalSlot {
            id: hideServerSlot
            objectName: "hideServerDialogSlot"
            feature: "Hiding a server"
            onCloseRequested: root.app.servers.hideServerId = 0
            app: root.app; shell: windowShell
            path: "dialogs/HideServerDialog.qml"
            condition: root.app.servers.hideServerId !== 0
        }
        ModalSlot {
            id: hideSiteSlot
            objectName: "hideSiteDialogSlot"
            feature: "Hiding a bookmark"
            onCloseRequested: root.app.sites.hideSiteId = 0
            app: root.app; shell: windowShell
            path: "dialogs/HideSiteDialog.qml"
            condition: root.app.sites.hideSiteId !== 0
        }
        ModalSlot {
            id: handoverSlot
            objectName: "handoverDialogSlot"
            feature: "The handover review"
            onCloseRequested: root.app.handover.handoverDialogOpen = false
            app: root.app; shell: windowShell
            path: "workspace/HandoverReviewDialog.qml"
            condition: root.app.handover.handoverDialogOpen
        }
        Loader {
            objectName: "copyFeedbackSlot"
            x: (root.width - 112) / 2; y: root.height - 54; width: 112; height: 34
            active: root.app.status.copyFeedback !== ""
            sourceComponent: CopyFeedbackToast { app: root.app }
        }
        ModalSlot {
            id: importSlot
            objectName: "importDialogSlot"
            feature: "Importing a table"
            onCloseRequested: root.app.tableImport.importDialogOpen = false
            app: root.app; shell: windowShell
            path: "import/ImportDialog.qml"
            condition: root.app.tableImport.importDialogOpen
        }
        ModalSlot {
            id: editCellSlot
            objectName: "editCellDialogSlot"
            feature: "Editing a cell"
            onCloseRequested: root.app.cellEdit.editCellColumn = -1
            app: root.app; shell: windowShell
            path: "import/EditCellDialog.qml"
            condition: root.app.cellEdit.editCellColumn >= 0
        }
    }

    // Popup dialogs: one layer each, opened and closed by their window flag.
    // A part above or a dialog here that is not part of the program says so
    // on the status line and drops its flag (HostSlot, PopupLayer).
    PopupLayer {
        objectName: "guidePopup"
        feature: "The guide"
        app: root.app; shell: windowShell
        path: "workspace/OnboardingGuide.qml"; title: "Guide"
        shown: root.app.navigation.guideOpen
        onCloseRequested: root.app.navigation.guideOpen = false
        onClosed: header.focusGuideButton()
    }
    PopupLayer {
        objectName: "portsDialogPopup"
        feature: "The ports dialog"
        app: root.app; shell: windowShell
        path: "servers/PortsDialog.qml"; title: "Ports"
        shown: root.app.ports.portsDialogOpen
        onCloseRequested: root.app.ports.portsDialogOpen = false
        onClosed: root.focusFirstTextField()
    }
    PopupLayer {
        objectName: "portCheckPopup"
        feature: "Checking ports"
        app: root.app; shell: windowShell
        path: "servers/PortCheckDialog.qml"; title: "Port check"
        shown: root.app.portCheck.portCheckOpen
        onCloseRequested: root.app.portCheck.portCheckOpen = false
    }
    PopupLayer {
        objectName: "collectionReviewPopup"
        feature: "Importing a host collection"
        app: root.app; shell: windowShell
        path: "servers/CollectionReviewDialog.qml"; title: "Review collected hosts"
        shown: root.app.collection.collectionReviewOpen
        onCloseRequested: root.app.collection.collectionReviewOpen = false
    }
    PopupLayer {
        objectName: "hostingServerPopup"
        feature: "Choosing a hosting server"
        app: root.app; shell: windowShell
        path: "servers/HostingServerDialog.qml"; title: "Hosting servers"
        shown: root.app.records.hostingServerDialogOpen
        onCloseRequested: root.app.records.hostingServerDialogOpen = false
    }
    PopupLayer {
        objectName: "restoreConfirmPopup"
        feature: "Restoring a backup"
        app: root.app; shell: windowShell
        path: "dialogs/RestoreConfirmDialog.qml"; title: "Restore backup"
        shown: root.app.restore.restoreConfirmOpen
        onCloseRequested: root.app.restore.restoreConfirmOpen = false
    }
    PopupLayer {
        objectName: "updateDialogPopup"
        feature: "Updating PELVO"
        app: root.app; shell: windowShell
        path: "dialogs/UpdateDialog.qml"; title: "Update"
        shown: root.app.updates.updateDialogOpen
        onCloseRequested: root.app.updates.updateDialogOpen = false
    }
    PopupLayer {
        objectName: "expiryReviewPopup"
        feature: "Reviewing an expiry"
        app: root.app; shell: windowShell
        path: "dialogs/ExpiryReviewDialog.qml"; title: "Review expiry"
        shown: root.app.expiry.expiryReviewKey !== ""
        reopenKey: root.app.expiry.expiryReviewKey
        onCloseRequested: root.app.expiry.expiryReviewKey = ""
    }
    PopupLayer {
        objectName: "searchPopup"
        feature: "Searching all assets"
        app: root.app; shell: windowShell
        path: "dialogs/SearchPopup.qml"; title: "Search all assets"
        shown: root.app.search.searchOpen
        onCloseRequested: root.app.search.searchOpen = false
        onClosed: header.focusSearchButton()
    }
    PopupLayer {
        objectName: "appearancePopup"
        feature: "The appearance dialog"
        app: root.app; shell: windowShell
        path: "settings/AppearanceDialog.qml"; title: "Appearance"
        shown: root.app.preferences.appearanceOpen
        onCloseRequested: root.app.preferences.revertAppearance()
        onClosed: header.focusAppearanceButton()
    }
    // The file dialog the controllers ask for; above every dialog.
    FileChooserHost {
        objectName: "fileChooserHost"
        chooser: root.app.fileChooser
    }
}
