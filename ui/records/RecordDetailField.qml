import QtQuick
import Pelvo

// One caption over one value of a record. An empty value reads "Not
// recorded"; a value of blanks is shown as it is. `secret` keeps the value
// out of what assistive technology reads aloud. Its height follows the width
// it is given; its own width asks for little, so wrapping never feeds back
// into the layout that sizes it.
Item {
    id: field

    property string caption: ""
    property string value: ""
    property bool secret: false

    implicitWidth: 120
    implicitHeight: captionText.implicitHeight + 3 + valueText.implicitHeight

    PlainText {
        id: captionText
        objectName: "caption"
        width: field.width
        text: field.caption
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }
    PlainText {
        id: valueText
        objectName: "value"
        y: captionText.implicitHeight + 3
        width: field.width
        text: field.value === "" ? "Not recorded" : field.value
        color: Theme.mainText
        wrapMode: Text.WordWrap
        Accessible.name: field.secret ? field.caption + " (shown on screen)" : text
    }
}
