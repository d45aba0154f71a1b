import QtQuick
import Pelvo

// One card of the connection diagram: a resource, or a group of one kind in
// the overview. Selecting a resource card selects it on the page; a group
// opens; the branch button collapses or expands. A card outside the visible
// band draws nothing and takes no input, but its keyboard stop stays in the
// Tab chain: reaching it scrolls the card into view, which builds it.
Item {
    id: card

    required property var model
    required property int index
    property MapController map: null
    property MapPageState pageState: null
    property real canvasWidth: 1220
    property real scrollY: 0
    property real visibleHeight: 0
    property real visibleWidth: 0
    // All cards, in model order, for the keyboard's way to the next one.
    property Repeater cards: null
    readonly property Item content: contentLoader.item as Item
    readonly property Item stop: keyHandler
    // Focused by a click rather than the keyboard.
    property bool clickFocused: false

    readonly property string kind: model.kind
    readonly property string label: model.label
    readonly property string detail: model.detail
    readonly property int resourceId: model.resourceId
    readonly property int childCount: model.childCount
    readonly property bool collapsed: model.collapsed
    readonly property bool isGroup: model.group
    readonly property string resourceKey: kind + ":" + resourceId
    readonly property real cardWidth: canvasWidth / 1220 * 220
    readonly property real cardHeight: childCount > 0 ? 90 : 66
    readonly property bool selected: pageState !== null && pageState.selectedMapKey === resourceKey
    readonly property bool inView: model.y + scrollY + 90 >= 0 && model.y + scrollY <= visibleHeight
    readonly property color kindColour: {
        const dark = Theme.themeIndex === 4
        switch (kind) {
        case "business": return dark ? "#9ebaff" : "#315fb2"
        case "domain": return dark ? "#78d5c0" : "#137b68"
        case "server": return dark ? "#ffd082" : "#a95b08"
        default: return dark ? "#d1a8f1" : "#7950a0"
        }
    }

    function activateCard() {
        if (isGroup) {
            if (map)
                map.focusMapResource(MapController.BrowseKind, kind)
            return
        }
        if (!pageState)
            return
        // The key last: whoever follows it finds the rest already set.
        pageState.selectedMapLabel = label
        pageState.selectedMapDetail = detail
        pageState.selectedMapKind = kind
        pageState.selectedMapId = resourceId
        pageState.selectedMapKey = resourceKey
    }

    function scrollIntoView() {
        if (!pageState)
            return
        pageState.scrollToShow(y, cardHeight)
        pageState.scrollAcrossToShow(x, cardWidth, visibleWidth, canvasWidth)
    }

    // Focuses the card after this one in the model at its first stop;
    // false for the last card, whose Tab leaves the diagram as usual.
    function enterNext() {
        const next = cards ? cards.itemAt(index + 1) : null
        if (!next)
            return false
        next.scrollIntoView()
        const content = next.content
        if (content && content.branchButton)
            content.branchButton.takeFocus()
        else
            next.stop.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    function branchAction() {
        if (!map)
            return
        if (isGroup)
            map.focusMapResource(MapController.BrowseKind, kind)
        else if (collapsed)
            map.focusMapResource(MapController.Expand, resourceKey)
        else
            map.focusMapResource(MapController.Collapse, resourceKey)
    }

    objectName: "card_" + (isGroup ? "group:" + kind : resourceKey)
    x: model.x * canvasWidth / 1220
    y: model.y
    width: cardWidth
    height: cardHeight

    // Only a card in the visible band is built: a page holds up to 160
    // cards, of which a few rows show at a time.
    PartLoader {
        id: contentLoader
        objectName: "cardContent"
        wanted: card.inView
        sourceComponent: Component {
            Rectangle {
                id: frame
                objectName: "cardFrame"
                readonly property Item branchButton: branchSlot.item as Item
                width: card.cardWidth
                height: card.cardHeight
                radius: 5
                border.width: card.selected ? 2 : 1
                border.color: card.selected ? Theme.accent : card.kindColour
                color: card.selected ? Theme.strongTintedSurface : Theme.cardSurface
                Accessible.role: Accessible.Button
                Accessible.name: "Select " + card.kind + ": " + card.label
                Accessible.focusable: true
                Accessible.focused: keyHandler.activeFocus
                Accessible.onPressAction: card.activateCard()

                Rectangle {
                    width: 5
                    height: card.cardHeight
                    radius: 3
                    color: card.kindColour
                }

                Column {
                    x: 14
                    y: 9
                    width: card.cardWidth - 22
                    spacing: 3

                    PlainText {
                        objectName: "cardTitle"
                        width: parent.width
                        text: card.label
                        font.weight: 700
                        elide: Text.ElideRight
                    }

                    PlainText {
                        objectName: "cardDetail"
                        width: parent.width
                        text: card.detail
                        color: Theme.secondaryText
                        font.pixelSize: Theme.baseFontSize - 1
                        elide: Text.ElideRight
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    // A clicked card is where the keyboard goes on from; its
                    // ring shows once a key is used.
                    onClicked: {
                        card.clickFocused = true
                        keyHandler.forceActiveFocus(Qt.MouseFocusReason)
                        card.activateCard()
                    }
                }

                PartLoader {
                    id: branchSlot
                    objectName: "branchButtonSlot"
                    wanted: card.childCount > 0
                    x: 12
                    y: 60
                    width: card.cardWidth - 24
                    height: 26
                    sourceComponent: ThemedButton {
                        objectName: "branchButton"
                        width: card.cardWidth - 24
                        height: 26
                        flat: true
                        fitToText: true
                        text: card.isGroup ? "Open group"
                              : card.collapsed ? "+ Expand " + card.childCount
                              : "- Collapse " + card.childCount
                        accessibleLabel: card.isGroup ? "Open " + card.kind + " group"
                                         : card.collapsed ? "Expand branch " + card.label
                                         : "Collapse branch " + card.label
                        onClicked: card.branchAction()
                    }
                }

                Rectangle {
                    objectName: "cardFocusRing"
                    visible: keyHandler.activeFocus && !card.clickFocused
                    width: card.cardWidth
                    height: card.cardHeight
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.themeIndex === 4 ? "#8bdcc7" : "#0f7665"
                }
            }
        }
    }

    // The card's own stop, after its branch button in the Tab chain. It
    // lives outside the built content so that a card out of view is still
    // reached; once reached, the card scrolls into view.
    Item {
        id: keyHandler
        objectName: "cardKeys"
        x: card.cardWidth / 2
        width: 0
        height: card.cardHeight
        activeFocusOnTab: true
        onActiveFocusChanged: {
            if (activeFocus)
                card.scrollIntoView()
            else
                card.clickFocused = false
        }
        // Forwards the next card's branch button comes before its stop, but
        // a card out of view has no button until it is built: so Tab brings
        // the next card into view first and then picks its first stop.
        Keys.onTabPressed: event => {
            event.accepted = (event.modifiers & Qt.ShiftModifier) === 0 && card.enterNext()
        }
        Keys.onPressed: event => {
            card.clickFocused = false
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    card.activateCard()
            } else {
                event.accepted = false
            }
        }
    }
}
