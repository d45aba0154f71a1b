import QtQuick
import Pelvo

// The loaded table's columns, one 62 px row each, in a framed scroll area.
// Every row is built, also out of view: a table has at most 100 columns.
Rectangle {
    id: root

    required property AppWindowInterface app
    readonly property TableImportController im: app ? app.tableImport : null

    width: 712
    height: 208
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.tintedSurface

    ScrollArea {
        id: area
        objectName: "mappingArea"
        x: 1
        y: 1
        width: 710
        height: root.height - 2
        contentWidth: 710
        contentHeight: Math.max(height, 62 * rows.count)

        Column {
            width: area.width
            Repeater {
                id: rows
                objectName: "mappingRows"
                model: root.im ? root.im.importMappingRows : null
                ImportSampleCell {
                    required property string header
                    required property string sample
                    required property int column
                    required property int field
                    width: area.width
                    caption: header
                    samples: sample
                    sourceColumn: column
                    chosenField: field
                    fieldChoices: root.im ? root.im.importColumnChoices : []
                    captionFontSize: Theme.baseFontSize
                    sampleFontSize: Theme.baseFontSize - 1
                    onMappingChanged: (c, f) => root.im.setImportMapping(c, f)
                }
            }
        }
    }
}
