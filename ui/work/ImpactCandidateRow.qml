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
    // The strip's width: a narrower strip puts the reach under the kind
    // rather than push "Add" out of sight.
    property real roomWidth: 1e6

    signal ignoreClicked(var assetId)
    signal addClicked(var assetId)

    readonly property string filterKind: ["", "Domain", "Certificate", "Website", "Service", "Server"][filter] ?? "Server"
    readonly property bool shown: filter === 0 || filterKind === kind

    readonly property color ink: Theme.dark ? "#f4cf8e" : "#76501d"
    readonly property real textSize: Theme.baseFontSize - 1
    // The kind and the reach are short and never cut: their boxes hold the
    // longest of them at the current text size, so every card has the width
    // of the others. The label gives up what is left.
    readonly property real kindWidth: Math.max(72, Math.ceil(longestKind.advanceWidth), Math.ceil(kindText.implicitWidth))
    readonly property real reachWidth: Math.max(Math.ceil(longestReach.advanceWidth), Math.ceil(reachText.implicitWidth))
    // "Ignore" and "Add" are as wide as their captions need (54 px cut
    // "Ignore" at every text size).
    readonly property real ignoreWidth: Math.max(54, Math.ceil(ignoreButton.captionWidth) + 16)
    readonly property real addWidth: Math.max(54, Math.ceil(addButton.captionWidth) + 16)
    readonly property real buttonsWidth: 8 + ignoreWidth + 6 + addWidth + 8
    // Side by side: the kind, then the label over the reach; 390 px unless
    // the largest text needs more.
    readonly property real wideWidth: Math.max(390, 8 + kindWidth + 2 + reachWidth + buttonsWidth)
    // Stacked: the kind and the label over the reach.
    readonly property real narrowWidth: 8 + Math.max(reachWidth, kindWidth + 2 + 60) + buttonsWidth
    readonly property bool stacked: roomWidth < wideWidth
    readonly property real addX: width - 8 - addWidth
    readonly property real ignoreX: addX - 6 - ignoreWidth
    readonly property real labelX: 8 + kindWidth + 2
    // What the buttons act on, told with each of them: the card itself is
    // no element of its own to a screen reader.
    readonly property string candidate: kind + ": " + label + ", " + reach

    width: stacked ? Math.max(narrowWidth, roomWidth) : wideWidth
    height: 40
    opacity: shown ? 1 : 0
    enabled: shown
    color: Theme.dark ? "#493c29" : "#fff6e7"
    border.width: 1
    border.color: color

    TextMetrics {
        id: longestKind
        font.pixelSize: card.textSize
        font.weight: 700
        text: "Certificate"
    }
    TextMetrics {
        id: longestReach
        font.pixelSize: card.textSize
        text: "within 2 relationship hops"
    }

    PlainText {
        id: kindText
        objectName: "kindText"
        x: 8
        y: 2
        width: card.kindWidth
        height: 18
        text: card.kind
        Accessible.ignored: !card.shown
        font.pixelSize: card.textSize
        font.weight: 700
        color: card.ink
        elide: Text.ElideRight
    }
    PlainText {
        objectName: "label"
        x: card.labelX
        y: 2
        width: card.ignoreX - 8 - x
        height: 18
        text: card.label
        Accessible.ignored: !card.shown
        font.pixelSize: card.textSize
        color: card.ink
        elide: Text.ElideRight
    }
    PlainText {
        id: reachText
        objectName: "reachText"
        x: card.stacked ? 8 : card.labelX
        y: 20
        width: card.ignoreX - 8 - x
        height: 16
        text: card.reach
        Accessible.ignored: !card.shown
        font.pixelSize: card.textSize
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
        id: addButton
        objectName: "addButton"
        x: card.addX
        y: 6
        width: card.addWidth
        height: 28
        text: "Add"
        accessibleDescription: card.candidate
        visible: card.shown
        Accessible.ignored: !card.shown
        onClicked: card.addClicked(card.rowId)
    }
}
