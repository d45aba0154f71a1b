import QtQuick
import Pelvo

// One caption over one value of a record. An empty value reads "Not
// recorded"; a value of blanks is shown as it is. `secret` keeps the value
// out of what assistive technology reads aloud.
Column {
    id: field

    property string caption: ""
    property string value: ""
    property bool secret: false

    spacing: 3

    PlainText {
        objectName: "caption"
        width: field.width
        text: field.caption
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }
    PlainText {
        objectName: "value"
        width: field.width
        text: field.value === "" ? "Not recorded" : field.value
        color: Theme.mainText
        wrapMode: Text.WordWrap
        Accessible.name: field.secret ? field.caption + " (shown on screen)" : text
    }
}
