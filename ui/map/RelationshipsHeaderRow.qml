import QtQuick
import QtQuick.Layouts
import Pelvo

// The relationships row: what is selected on the diagram (or how to use it),
// "View details", the two selection actions while something is selected,
// and the "Relationships" toggle that opens the list of the map's links.
RowLayout {
    id: row

    required property AppWindowInterface app
    readonly property MapPageState pageState: app.map.pageState
    readonly property bool hasSelection: pageState.selectedMapKey !== ""

    objectName: "relationshipsRow"
    spacing: 8

    PlainText {
        objectName: "relationshipsText"
        text: row.hasSelection
              ? row.pageState.selectedMapKind + ": " + row.pageState.selectedMapLabel + "  /  " + row.pageState.selectedMapDetail
              : "Drag empty space to pan. Select a resource to trace its connections."
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        verticalAlignment: Text.AlignTop
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: 40
        Layout.alignment: Qt.AlignTop
    }
    ThemedButton {
        objectName: "viewDetailsButton"
        text: "View details"
        primary: true
        fitToText: true
        enabled: row.hasSelection
        Layout.preferredHeight: 40
        onClicked: {
            const state = row.pageState
            row.app.directory.selectAsset(state.selectedMapKind + ":" + state.selectedMapId)
        }
    }
    PartLoader {
        objectName: "focusConnectionsSlot"
        wanted: row.hasSelection
        Layout.preferredWidth: implicitWidth
        Layout.preferredHeight: 40
        sourceComponent: ThemedButton {
            objectName: "focusConnectionsButton"
            text: "Focus connections"
            fitToText: true
            onClicked: row.app.map.focusMapResource(MapController.Focus, row.pageState.selectedMapKey)
        }
    }
    PartLoader {
        objectName: "clearSelectionSlot"
        wanted: row.hasSelection
        Layout.preferredWidth: implicitWidth
        Layout.preferredHeight: 40
        sourceComponent: ThemedButton {
            objectName: "clearSelectionButton"
            text: "Clear selection"
            fitToText: true
            flat: true
            enabled: row.hasSelection
            // This button leaves with the selection; the write is the last
            // thing its click does.
            onClicked: row.pageState.selectedMapKey = ""
        }
    }
    ThemedButton {
        id: relationshipsToggle
        objectName: "relationshipsToggle"
        text: "Relationships"
        checkable: true
        fitToText: true
        Layout.preferredHeight: 40
        onClicked: row.pageState.relationshipsOpen = relationshipsToggle.checked
    }
    Binding {
        target: relationshipsToggle
        property: "checked"
        value: row.pageState.relationshipsOpen
    }
}
