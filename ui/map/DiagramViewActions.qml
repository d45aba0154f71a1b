import QtQuick
import QtQuick.Layouts
import Pelvo

// The row of view actions over the diagram: the chooser for the selected
// resource, the restore chooser, "Show all resources" and how many
// resources the view leaves out.
RowLayout {
    id: row

    required property MapController map
    required property MapPageState pageState

    spacing: 8
    height: 36

    PartLoader {
        objectName: "viewActionMenuSlot"
        wanted: row.pageState.selectedMapKey !== ""
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.minimumWidth: 160
        Layout.preferredHeight: 36
        sourceComponent: KitComboBox {
            objectName: "viewActionMenu"
            model: ["Choose view action", "Only this and related", "Collapse branch",
                    "Expand branch / neighbors", "Hide from this diagram"]
            currentIndex: 0
            accessibleLabel: "Selected resource view actions"
            implicitHeight: Math.max(36, 32)
            onSelected: {
                const action = [-1, MapController.Focus, MapController.Collapse, MapController.Expand,
                                MapController.Hide][currentIndex]
                const key = row.pageState.selectedMapKey
                // Back at rest first: the request rebuilds the map, which
                // drops the selection and with it this chooser.
                setIndex(0)
                if (action !== undefined && action >= 0)
                    row.map.focusMapResource(action, key)
            }
        }
    }

    PartLoader {
        objectName: "restoreBranchSlot"
        wanted: row.map.mapRestoreLabels.length > 0
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.minimumWidth: 260
        Layout.preferredHeight: 36
        sourceComponent: RowLayout {
            spacing: 8

            PlainText {
                text: "Restore branch"
                color: Theme.secondaryText
                verticalAlignment: Text.AlignVCenter
                Layout.preferredHeight: 36
            }

            KitComboBox {
                id: restoreChooser
                objectName: "restoreBranchChooser"
                model: row.map.mapRestoreLabels
                currentIndex: -1
                accessibleLabel: "Restore hidden resource or expand branch"
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36

                function clear() {
                    setIndex(-1)
                    setValue("")
                }

                // A new list shows no entry either.
                onModelChanged: clear()
                onSelected: {
                    const keys = row.map.mapRestoreKeys
                    const i = currentIndex
                    const key = i >= 0 && i < keys.length ? keys[i] : ""
                    clear()
                    row.map.focusMapResource(MapController.ShowAgain, key)
                }
            }
        }
    }

    ThemedButton {
        objectName: "showAllResources"
        text: "Show all resources"
        fitToText: true
        Layout.preferredHeight: 36
        enabled: row.map.mapHiddenCount > 0 || row.map.mapFocusKey !== "" || row.map.mapRestoreLabels.length > 0
        onClicked: row.map.focusMapResource(MapController.ShowAll, "")
    }

    PlainText {
        objectName: "hiddenCount"
        text: String(row.map.mapHiddenCount) + " hidden in this view"
        color: Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
        Layout.preferredHeight: 36
    }

    Item {
        // Takes the free width when neither chooser is there.
        Layout.fillWidth: true
        visible: !row.map.mapRestoreLabels.length && row.pageState.selectedMapKey === ""
    }
}
