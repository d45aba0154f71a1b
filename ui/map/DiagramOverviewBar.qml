import QtQuick
import QtQuick.Layouts
import Pelvo

// The bar over the connection columns: back to the overview, "Browse all"
// while the compact summary shows, the summary line and the pager.
RowLayout {
    id: bar

    required property MapController map
    readonly property bool paged: map.mapPageCount > 1

    spacing: 8
    height: 36

    ThemedButton {
        objectName: "overviewButton"
        text: bar.map.mapFocusKey !== "" ? "Back to overview" : "Overview"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.map.focusMapResource(MapController.ShowAll, "")
    }

    ThemedButton {
        objectName: "browseAllButton"
        visible: bar.map.mapOverviewMode
        text: "Browse all"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.map.focusMapResource(MapController.BrowseAll, "")
    }

    PlainText {
        objectName: "connectionsSummary"
        text: bar.map.mapSummary
        color: Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.letterSpacing: 1
        Layout.fillWidth: true
        Layout.preferredHeight: 36
    }

    ThemedButton {
        objectName: "previousPageButton"
        visible: bar.paged
        text: "Previous"
        fitToText: true
        enabled: bar.map.mapPageIndex > 0
        Layout.preferredHeight: 36
        onClicked: bar.map.focusMapResource(MapController.PreviousPage, "")
    }

    PlainText {
        objectName: "pageIndicator"
        visible: bar.paged
        text: (bar.map.mapPageIndex + 1) + " / " + bar.map.mapPageCount
        verticalAlignment: Text.AlignVCenter
        Layout.preferredHeight: 36
    }

    ThemedButton {
        objectName: "nextPageButton"
        visible: bar.paged
        text: "Next"
        fitToText: true
        enabled: bar.map.mapPageIndex + 1 < bar.map.mapPageCount
        Layout.preferredHeight: 36
        onClicked: bar.map.focusMapResource(MapController.NextPage, "")
    }
}
