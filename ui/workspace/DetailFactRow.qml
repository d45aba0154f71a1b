import QtQuick
import Pelvo

// One label/value row of the asset details, with "Copy" for copyable values.
Item {
    id: row

    property string label: ""
    property string value: ""
    property bool copyable: false

    signal copyRequested(string value, string label)

    implicitHeight: Math.max(caption.implicitHeight + 4 + valueText.implicitHeight, copy.visible ? 36 : 0)

    PlainText {
        id: caption
        objectName: "caption"
        width: row.width - (copy.visible ? copy.width + 10 : 0)
        text: row.label
        color: Theme.secondaryText
        font.pixelSize: Theme.baseFontSize - 1
        wrapMode: Text.WordWrap
    }
    PlainText {
        id: valueText
        objectName: "value"
        y: caption.height + 4
        width: caption.width
        text: row.value
        wrapMode: Text.Wrap
    }
    ThemedButton {
        id: copy
        objectName: "copyButton"
        visible: row.copyable
        x: row.width - width
        width: Math.min(implicitWidth, captionWidth + 28)
        height: 36
        text: "Copy"
        flat: true
        fitToText: true
        accessibleLabel: "Copy " + row.label
        onClicked: row.copyRequested(row.value, row.label)
    }
}
