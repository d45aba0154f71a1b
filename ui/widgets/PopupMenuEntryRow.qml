import QtQuick
import Pelvo

// One entry of a PopupMenu: a separator line, or a leading column (check mark
// and icon), the title, the shortcut text and a chevron for a submenu.
Item {
    id: row

    property var menu: null
    property int entryIndex: -1
    property var entry: ({ title: "", icon: "", id: "", enabled: false, checkable: false, checked: false,
                           hasSubmenu: false, isSeparator: false, shortcut: "" })
    readonly property string shortcutText: shortcutFormat.item ? (shortcutFormat.item as Shortcut).nativeText : ""

    // Monotonic enough for the release guard: only differences count.
    property real openedAt: Date.now()
    property bool pressedHere: false

    readonly property bool separator: entry.isSeparator
    readonly property bool highlighted: menu !== null && menu.highlightedIndex === entryIndex
    // 0 normal, 1 highlighted, 2 disabled.
    readonly property int state_: highlighted ? 1 : entry.enabled ? 0 : 2

    readonly property bool dark: WidgetPalette.darkScheme
    readonly property color highlightColour: dark ? Qt.rgba(1, 1, 1, 15 / 255) : Qt.rgba(0, 0, 0, 10 / 255)
    readonly property color titleColour: dark ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0, 0, 0, 230 / 255)
    readonly property color shortcutColour: dark ? Qt.rgba(1, 1, 1, 201 / 255) : Qt.rgba(0, 0, 0, 153 / 255)
    readonly property color separatorColour: dark ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)

    readonly property real horizontalPadding: 11
    readonly property real iconSize: 12
    readonly property real spacing: 8
    readonly property real titleWidth: title.implicitWidth
    readonly property real shortcutWidth: shortcut.implicitWidth
    readonly property real contentPreferredWidth: iconSize + titleWidth + shortcutWidth
                                                  + (entry.hasSubmenu ? spacing + iconSize : 0)
                                                  + 2 * spacing + 2 * horizontalPadding
    readonly property real contentHeight: Math.max(title.implicitHeight, shortcut.implicitHeight)
    readonly property real preferredWidth: contentPreferredWidth + (separator ? 0 : 2)

    readonly property real innerWidth: separator ? width : width - 2
    readonly property real innerHeight: separator ? 1 : height - 2
    // Spare width goes in equal shares to the title and the shortcut cells.
    readonly property real spare: Math.max(innerWidth - contentPreferredWidth, 0) / 2
    readonly property real titleX: horizontalPadding + iconSize + spacing
    readonly property real shortcutX: titleX + titleWidth + spare + spacing

    // A release that ends the gesture which opened the menu (no press on this
    // row, within 300 ms of opening) does not choose the entry under it.
    function releaseActivates(px, py, now) {
        if (!pressedHere && now - openedAt <= 300)
            return false
        if (!(px > 0 && px < innerWidth && py > 0 && py < innerHeight))
            return false
        return entry.enabled
    }

    function activate() {
        if (menu !== null)
            menu.activateEntry(entry, entryIndex, y + inner.y)
    }

    x: 5
    width: menu !== null ? menu.width - 10 : -10
    height: separator ? 9 : Math.max(32, contentHeight + 2)
    enabled: separator || !!entry.enabled

    // A menu item whose default action chooses it, as a click does.
    Accessible.role: separator ? Accessible.Separator : Accessible.MenuItem
    Accessible.name: separator ? "" : (entry.title ?? "")
    Accessible.checkable: !!entry.checkable
    Accessible.checked: !!entry.checked
    Accessible.onPressAction: {
        if (!row.separator && row.entry.enabled)
            row.activate()
    }

    onHighlightedChanged: {
        if (highlighted && menu !== null)
            menu.highlightedEntryY = row.y
    }

    Item {
        id: inner
        objectName: "inner"
        x: row.separator ? 0 : 1
        y: row.separator ? 4 : 1
        width: row.innerWidth
        height: row.innerHeight

        Rectangle {
            objectName: "highlight"
            anchors.fill: parent
            radius: 4
            color: row.state_ === 1 ? row.highlightColour : "transparent"
        }

        Item {
            // Hidden on separator rows: only the line shows there.
            anchors.fill: parent
            visible: !row.separator

            MouseArea {
                id: touch
                anchors.fill: parent
                enabled: row.entry.enabled && !row.separator
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                onPressed: {
                    if (row.entry.hasSubmenu && row.entry.enabled)
                        row.activate()
                    else
                        row.pressedHere = true
                }
                onReleased: mouse => {
                    if (row.releaseActivates(mouse.x, mouse.y, Date.now()))
                        row.activate()
                }
                onEntered: requestHighlight()
                onPositionChanged: requestHighlight()
                onContainsMouseChanged: {
                    if (!containsMouse && row.highlighted && row.menu !== null)
                        row.menu.highlightedIndex = -1
                }
                function requestHighlight() {
                    if (row.highlighted || row.menu === null)
                        return
                    row.menu.keyFocusItem.forceActiveFocus(Qt.MouseFocusReason)
                    row.menu.highlightedIndex = row.entryIndex
                    row.menu.submenuPending = true
                }
            }

            Item {
                objectName: "leading"
                x: row.horizontalPadding
                width: row.iconSize
                height: parent.height

                PlainText {
                    objectName: "checkMark"
                    visible: row.entry.checked
                    x: (row.iconSize - width) / 2
                    y: (parent.height - height) / 2
                    text: "✓"
                    font.pixelSize: Theme.baseFontSize
                    color: WidgetPalette.foreground
                }

                Image {
                    visible: source != ""
                    source: row.entry.icon
                    width: row.iconSize
                    height: Math.max(fontMetrics.ascent - fontMetrics.descent, 0)
                    y: (parent.height - height) / 2
                    fillMode: Image.PreserveAspectFit
                    Accessible.ignored: true
                }
            }

            Item {
                objectName: "titleGroup"
                x: row.titleX
                width: row.titleWidth + row.spare
                height: parent.height
                opacity: row.state_ === 2 ? 0.5 : 1

                PlainText {
                    id: title
                    objectName: "title"
                    anchors.fill: parent
                    text: row.entry.title
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.baseFontSize
                    color: row.titleColour
                }
            }

            PlainText {
                id: shortcut
                objectName: "shortcut"
                x: row.shortcutX
                width: row.shortcutWidth + row.spare
                height: parent.height
                text: row.shortcutText
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.baseFontSize
                color: row.shortcutColour
            }

            PathGlyph {
                objectName: "chevron"
                visible: row.entry.hasSubmenu
                x: row.innerWidth - row.horizontalPadding - row.iconSize
                y: (parent.height - 12) / 2
                width: row.iconSize
                height: 12
                Accessible.ignored: true
                shape: PathGlyph.Chevron
                colour: title.color
            }
        }

        Rectangle {
            objectName: "separatorLine"
            visible: row.separator
            x: 0
            y: (parent.height - 1) / 2
            width: parent.width
            height: 1
            color: row.separatorColour
        }
    }

    // Only formats the key combination; the menu's shortcut element handles it.
    PartLoader {
        id: shortcutFormat
        wanted: row.entry.shortcut !== ""
        sourceComponent: Shortcut {
            enabled: false
            sequence: row.entry.shortcut
        }
    }

    FontMetrics {
        id: fontMetrics
        font: title.font
    }
}
