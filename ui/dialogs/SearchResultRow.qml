import QtQuick
import QtQuick.Layouts
import Pelvo

// One result of the global search: the asset's name over its kind and
// address. The highlighted row is the one Return opens; a click opens this
// one. Rows take no focus: the query field keeps it.
Rectangle {
    id: row

    required property int index
    required property string key
    required property string title
    required property string subtitle
    property int selectedIndex: 0

    signal activated(string key)

    readonly property real base: Theme.baseFontSize

    implicitHeight: Math.max(58, 4 * base)
    radius: 4
    color: index === selectedIndex ? Theme.strongTintedSurface : Theme.cardSurface

    Accessible.role: Accessible.Button
    Accessible.name: title + " " + subtitle
    Accessible.onPressAction: row.activated(row.key)

    ColumnLayout {
        x: 10
        y: 10
        width: row.width - 20
        height: row.height - 20
        spacing: 4

        PlainText {
            objectName: "resultTitle"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
            text: row.title
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: row.base
            font.weight: 650
            color: Theme.mainText
        }
        PlainText {
            objectName: "resultSubtitle"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
            text: row.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: row.base - 1
            color: Theme.secondaryText
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.activated(row.key)
    }
}
