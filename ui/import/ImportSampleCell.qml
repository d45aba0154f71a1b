import QtQuick
import Pelvo

// One source column of a loaded table: its header, its first values and
// the field it goes to. A pick is reported with the column's position; the
// chooser shows it until the rows are rebuilt from the controller's mapping.
Rectangle {
    id: root

    property string caption: ""
    property string samples: ""
    property int sourceColumn: 0
    property int chosenField: 0
    property var fieldChoices: []
    property real captionFontSize: Theme.baseFontSize - 2
    property real sampleFontSize: Theme.baseFontSize - 3

    signal mappingChanged(int column, int field)

    height: 62
    color: Theme.cardSurface

    Rectangle {
        objectName: "separator"
        y: 61
        width: root.width
        height: 1
        color: Theme.tintedSurface
    }

    PlainText {
        objectName: "caption"
        x: 8
        y: 8
        width: 210
        text: root.caption
        elide: Text.ElideRight
        font.pixelSize: root.captionFontSize
        font.weight: 700
        color: Theme.mainText
    }

    PlainText {
        objectName: "sampleLine"
        x: 8
        y: 31
        width: 300
        text: root.samples === "" ? "No sample value" : root.samples
        elide: Text.ElideRight
        font.pixelSize: root.sampleFontSize
        color: Theme.secondaryText
    }

    PositionComboBox {
        id: chooser
        objectName: "fieldChooser"
        x: root.width - 250
        y: 13
        width: 242
        height: 36
        model: root.fieldChoices
        position: root.chosenField
        accessibleLabel: "Destination of " + root.caption
        onPicked: index => root.mappingChanged(root.sourceColumn, index)
    }
}
