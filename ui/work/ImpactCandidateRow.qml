import QtQuick
import Pelvo

// One resource the work may affect: its kind and reach, its label, and the
// two decisions. Hidden while the type filter shows another kind, it keeps
// its place in the strip and leaves a screen reader's sight: each element is
// left out on its own, since the card is no element and cannot hide them.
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

    readonly property color ink: Theme.dark ? "#f4cf8e" : "#76501d"
    // "Ignore" is as wide as its caption needs (54 px cut it at every text
    // size) and grows to the left, keeping its gap to "Add"; the label and
    // the reach give up what it takes.
    readonly property real ignoreWidth: Math.max(54, Math.ceil(ignoreButton.captionWidth) + 16)
    readonly property real ignoreX: 322 - ignoreWidth
    // What the buttons act on, told with each of them: the card itself is
    // no element of its own to a screen reader.
    readonly property string candidate: kind + ": " + label + ", " + reach

    width: 390
    height: 40
    opacity: shown ? 1 : 0
    enabled: shown
    color: Theme.dark ? "#493c29" : "#fff6e7"
    border.width: 1
    border.color: color

    PlainText {
        objectName: "kindText"
        x: 8
        y: 2
        width: 72
        height: 18
        text: card.kind
        Accessible.ignored: !card.shown
        font.pixelSize: Theme.baseFontSize - 1
        font.weight: 700
        color: card.ink
        elide: Text.ElideRight
    }
    PlainText {
        objectName: "label"
        x: 82
        y: 2
        width: card.ignoreX - 90
        height: 18
        text: card.label
        Accessible.ignored: !card.shown
        font.pixelSize: Theme.baseFontSize - 1
        color: card.ink
        elide: Text.ElideRight
    }
    PlainText {
        objectName: "reachText"
        x: 82
        y: 20
        width: card.ignoreX - 90
        height: 16
        text: card.reach
        Accessible.ignored: !card.shown
        font.pixelSize: Theme.baseFontSize - 1
        color: card.ink
        elide: Text.ElideRight
    }
    ThemedButton {
        id: ignoreButton
        objectName: "ignoreButton"
        x: card.ignoreX
        y: 6
        width: card.ignoreWidth
        height: 28
        text: "Ignore"
        accessibleDescription: card.candidate
        visible: card.shown
        Accessible.ignored: !card.shown
        onClicked: card.ignoreClicked(card.rowId)
    }
    ThemedButton {
        objectName: "addButton"
        x: 328
        y: 6
        width: 54
        height: 28
        text: "Add"
        accessibleDescription: card.candidate
        visible: card.shown
        Accessible.ignored: !card.shown
        onClicked: card.addClicked(card.rowId)
    }
}
