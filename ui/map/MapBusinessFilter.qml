import QtQuick
import Pelvo

// Narrows the asset map to one business ("All businesses" first). The box
// shows the map area's choice; only a pick writes it back, so a rebuilt
// list never moves the choice by itself.
PositionComboBox {
    id: filter

    required property MapController map

    objectName: "businessFilter"
    model: map.mapGroupChoices
    position: map.mapGroupIndex
    accessibleLabel: "Business filter"
    implicitHeight: 40

    onPicked: index => {
        filter.map.mapGroupIndex = index
        filter.map.reloadMap()
    }
}
