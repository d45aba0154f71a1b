import QtQuick
import QtQuick.Layouts
import Pelvo

// The options row under the resource search: "All links", three buttons that
// scroll the diagram, and "Add link", which opens the link editor for a new
// link with the previous source, relationship and target still chosen.
RowLayout {
    id: row

    required property MapController map
    // The page's content width: the page buttons need room to make sense.
    property real contentWidth: width
    readonly property MapPageState pageState: map.pageState
    readonly property bool pageButtonsShown: contentWidth > 1040

    objectName: "resourceLinksRow"
    spacing: 8

    BoundCheckBox {
        id: allLinks
        objectName: "allLinksCheck"
        text: "All links"
        source: row.pageState.showAllLinks
        Layout.preferredHeight: Math.max(36, implicitHeight)
        onChangeRequested: on => row.pageState.showAllLinks = on
    }
    ThemedButton {
        objectName: "topButton"
        text: "Top"
        Layout.preferredWidth: 56
        Layout.minimumWidth: 56
        Layout.maximumWidth: 56
        Layout.preferredHeight: 36
        onClicked: row.pageState.scrollToTop()
    }
    // Hidden on a narrow page, their cells stay reserved.
    ThemedButton {
        objectName: "pageUpButton"
        text: "Page up"
        opacity: row.pageButtonsShown ? 1 : 0
        enabled: row.pageButtonsShown
        Layout.preferredHeight: 36
        onClicked: row.pageState.scrollPage(-1)
    }
    ThemedButton {
        objectName: "pageDownButton"
        text: "Page down"
        opacity: row.pageButtonsShown ? 1 : 0
        enabled: row.pageButtonsShown
        Layout.preferredHeight: 36
        onClicked: row.pageState.scrollPage(1)
    }
    ThemedButton {
        objectName: "addLinkButton"
        text: "Add link"
        Layout.preferredWidth: 96
        Layout.minimumWidth: 96
        Layout.maximumWidth: 96
        Layout.preferredHeight: 36
        onClicked: {
            row.map.selectedLinkId = 0
            row.map.linkNotes = ""
            row.pageState.linkEditorOpen = true
        }
    }
    Item { Layout.fillWidth: true }
}
