import QtQuick
import Pelvo

// The links of the map's scope, one button each; a button loads its link
// into the editor. While a resource is selected only the links that touch it
// are drawn, and the others keep their places.
ScrollArea {
    id: list

    required property MapController map

    objectName: "relationshipList"
    contentWidth: width
    contentHeight: Math.max(height, rows.implicitHeight)

    Column {
        id: rows
        width: list.width
        spacing: 2

        Repeater {
            objectName: "relationshipRows"
            model: list.map.mapDiagramLinks
            delegate: RelationshipEditButton {
                width: rows.width
                map: list.map
            }
        }
    }
}
