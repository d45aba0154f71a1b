import QtQuick
import Pelvo

// One offered server in the record form's server list: a framed card with a
// check box. The box always shows the list entry's `selected`; ticking it
// writes the flipped value into the entry (the controller's list), and saving
// the record stores the ticked servers.
Rectangle {
    id: root

    required property var model
    required property int index
    required property string label
    required property bool selected

    implicitHeight: 56
    radius: 5
    border.width: 1
    border.color: selected ? Theme.teal : Theme.strongBorder
    color: selected ? Theme.strongTintedSurface : Theme.cardSurface

    readonly property alias box: box

    BoundCheckBox {
        id: box
        objectName: "choiceBox"
        x: 10
        y: 4
        width: Math.max(0, root.width - 20)
        height: 48
        text: root.label
        source: root.selected
        onChangeRequested: on => root.model.selected = on
    }
}
