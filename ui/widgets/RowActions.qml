import QtQuick
import QtQuick.Layouts
import Pelvo

// A framed list row: title and detail on the left, a "View" button on the
// right that reports the entry's key. `item` is { key, title, detail }.
Rectangle {
    id: root

    property var item: ({ key: "", title: "", detail: "" })

    signal viewClicked(string key)

    readonly property string key: item && item.key !== undefined ? String(item.key) : ""
    readonly property string title: item && item.title !== undefined ? String(item.title) : ""
    readonly property string detail: item && item.detail !== undefined ? String(item.detail) : ""
    readonly property real columnHeight: titleText.implicitHeight + 5 + detailText.implicitHeight

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    implicitWidth: 12 + Math.max(titleText.implicitWidth, detailText.implicitWidth) + 12 + view.implicitWidth + 12
    implicitHeight: Math.max(Math.max(columnHeight, 36) + 24, 68)
    Layout.minimumHeight: 68
    Layout.fillWidth: true

    Item {
        id: textColumn
        x: 12
        y: 12
        width: Math.max(root.width - 36 - view.width, 0)
        height: root.height - 24

        PlainText {
            id: titleText
            objectName: "title"
            width: textColumn.width
            text: root.title
            wrapMode: Text.WordWrap
            font.weight: 650
            color: Theme.mainText
        }

        PlainText {
            id: detailText
            objectName: "detail"
            y: titleText.height + 5
            width: textColumn.width
            text: root.detail
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
        }
    }

    ThemedButton {
        id: view
        objectName: "viewButton"
        x: root.width - 12 - width
        y: 12
        width: Math.min(implicitWidth, captionWidth + 28)
        height: 36
        text: "View"
        fitToText: true
        accessibleLabel: "View " + root.title
        onClicked: root.viewClicked(root.key)
    }
}
