import QtQuick
import QtQuick.Layouts
import Pelvo

// Finds any resource of the workspace and focuses the map on it: the field,
// how many match, the matches to pick from, and "More options", which shows
// the links row and the view actions. The matching is the map area's; the
// bar only asks for it after each edit and focuses by key.
RowLayout {
    id: bar

    required property MapController map
    readonly property MapPageState pageState: map.pageState
    // The count only: the lists are read when a match is picked or shown.
    readonly property int matchCount: map.resourceSearchCount
    // The raw text decides "empty": a query of spaces still asks.
    readonly property bool queryEmpty: map.mapSearch === ""

    objectName: "resourceSearch"
    spacing: 8

    function focusKeyAt(index) {
        if (index < 0 || index >= matchCount)
            return
        const keys = map.resourceSearchKeys
        if (index < keys.length)
            map.focusMapResource(MapController.FocusFromElsewhere, keys[index])
    }

    LineEdit {
        id: field
        objectName: "resourceSearchField"
        text: bar.map.mapSearch
        placeholderText: "Name, IP or port; Enter opens the first match"
        accessibleLabel: "Find a resource across the workspace"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredWidth: 1
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        Layout.alignment: Qt.AlignTop
        onEdited: value => {
            bar.map.mapSearch = value
            bar.pageState.resourceSearchIndex = 0
            bar.map.refreshMapIfChanged()
        }
        // Enter opens the first match, whatever the picker shows.
        onAccepted: bar.focusKeyAt(0)
    }
    PlainText {
        objectName: "resourceSearchStatus"
        text: bar.queryEmpty ? "Search assets" : bar.matchCount === 0 ? "No matches" : "Results: " + bar.matchCount
        color: Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
        Layout.preferredHeight: 36
        Layout.alignment: Qt.AlignTop
    }
    PartLoader {
        objectName: "resourceMatchSlot"
        wanted: !bar.queryEmpty && bar.matchCount > 0
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredWidth: 1
        Layout.preferredHeight: 36
        Layout.alignment: Qt.AlignTop
        sourceComponent: PositionComboBox {
            id: picker
            objectName: "resourceMatchPicker"
            model: bar.map.resourceSearchLabels
            position: bar.pageState.resourceSearchIndex
            accessibleLabel: "Locate resource and focus its connections"
            // The focus rebuilds the list and may drop this picker: the
            // pick's index is what counts.
            onPicked: index => {
                bar.pageState.resourceSearchIndex = index
                bar.focusKeyAt(index)
            }
        }
    }
    ThemedButton {
        id: moreOptions
        objectName: "moreOptionsButton"
        text: "More options"
        checkable: true
        fitToText: true
        Layout.preferredHeight: 36
        Layout.alignment: Qt.AlignTop
        onClicked: bar.pageState.moreOptionsOpen = moreOptions.checked
    }
    Binding {
        target: moreOptions
        property: "checked"
        value: bar.pageState.moreOptionsOpen
    }
}
