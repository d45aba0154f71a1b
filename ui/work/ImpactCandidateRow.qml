import QtQuick
import Pelvo

// One resource the work may affect: its kind and reach, its label, and the
// two decisions. Hidden while the type filter shows another kind, it keeps
// its place in the strip.
Rectangle {
    id: card

    required property var rowId
    required property string kind
    required property string label
    required property string reach
    property int filter: 0

    signal ignoreClicked(var assetId)
    signal addClicked(var assetId)

    readonly property string filterKind: ["", "Domain", "Certificate", "Website", "Service", "Server"][filter] ?? "Server"
    readonly property bool shown: filter === 0 || filterKind === kind

    width: 390
    height: 40
    opacity: shown ? 1 : 0
    enabled: shown
    radius: 4
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder

    Accessible.role: Accessible.Grouping
    Accessible.name: kind + ": " + label + ", " + reach
    Accessible.ignored: !shown

    PlainText {
        objectName: "kindAndReach"
        x: 8
        y: 4
        width: 248
        text: card.kind + " · " + card.reach
        font.pixelSize: Theme.baseFontSize - 2
        font.weight: 700
        color: Theme.dark ? "#f4cf8e" : "#76501d"
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    PlainText {
        objectName: "label"
        x: 8
        y: 20
        width: 248
        text: card.label
        font.pixelSize: Theme.baseFontSize - 1
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    ThemedButton {
        objectName: "ignoreButton"
        x: 262
        y: 7
        width: 62
        height: 26
        text: "Ignore"
        accessibleLabel: "Ignore " + card.label
        flat: true
        visible: card.shown
        onClicked: card.ignoreClicked(card.rowId)
    }
    ThemedButton {
        objectName: "addButton"
        x: 330
        y: 7
        width: 52
        height: 26
        text: "Add"
        accessibleLabel: "Add " + card.label
        visible: card.shown
        onClicked: card.addClicked(card.rowId)
    }
}
