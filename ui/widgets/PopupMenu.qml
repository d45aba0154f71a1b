import QtQuick
import QtQuick.Controls
import Pelvo

// The context menu of the text inputs: a framed list of entries driven by the
// pointer and the arrow keys. Entries with a submenu open another PopupMenu to
// the right, after a 500 ms hover delay or on request; a chosen entry reaches
// the top-level owner once through `activated`, and every level closes.
//
// An entry is an object { title, icon, id, enabled, checkable, checked,
// hasSubmenu, isSeparator, shortcut }; missing fields read as empty/false.
Popup {
    id: popupMenu

    property var entries: []
    property int highlightedIndex: -1
    property int openSubmenuIndex: -1
    property real highlightedEntryY: 0
    property var submenuEntries: []
    property bool submenuPending: false
    // function (entry) -> entries of its submenu; set by the owner.
    property var requestSubmenu: null

    // The submenu this menu has shown (null when none).
    property var submenu: null
    readonly property int count: entries && entries.length !== undefined ? entries.length : 0
    readonly property alias keyFocusItem: keyFocus

    signal activated(var entry)
    signal closeRequested()

    function entryAt(i) {
        const e = (i >= 0 && i < count) ? entries[i] : null
        return {
            title: e && e.title !== undefined ? String(e.title) : "",
            icon: e && e.icon ? e.icon : "",
            id: e && e.id !== undefined ? e.id : "",
            enabled: !!(e && e.enabled),
            checkable: !!(e && e.checkable),
            checked: !!(e && e.checked),
            hasSubmenu: !!(e && e.hasSubmenu),
            isSeparator: !!(e && e.isSeparator),
            shortcut: e && e.shortcut ? String(e.shortcut) : ""
        }
    }

    function rowAt(i) {
        return rowRepeater.itemAt(i)
    }

    function submenuShown() {
        return submenu !== null && submenu.visible
    }

    function activateEntry(entry, index, y) {
        submenuPending = false
        if (entry.hasSubmenu) {
            if (openSubmenuIndex === index && submenuShown())
                return
            openSubmenuIndex = index
            submenuEntries = anchorRequestSubmenu(entry)
            showSubmenu(width, y)
        } else {
            openSubmenuIndex = -1
            activated(entry)
            closeRequested()
        }
    }

    // Submenus pass their requests and choices up through these two.
    function anchorRequestSubmenu(entry) {
        const ask = requestSubmenu
        const answer = typeof ask === "function" ? ask(entry) : null
        return answer ? answer : []
    }

    function anchorActivated(entry) {
        openSubmenuIndex = -1
        activated(entry)
        closeRequested()
    }

    function closeSubmenu() {
        const old = submenu
        submenu = null
        if (old !== null) {
            old.close()
            old.destroy()
        }
    }

    function showSubmenu(px, py) {
        const component = Qt.createComponent("PopupMenu.qml")
        const sub = component.createObject(popupMenu.contentItem, {
            entries: popupMenu.submenuEntries,
            requestSubmenu: entry => popupMenu.anchorRequestSubmenu(entry),
            x: px,
            y: py
        })
        sub.activated.connect(entry => popupMenu.anchorActivated(entry))
        sub.closeRequested.connect(() => {
            if (popupMenu.submenu === sub)
                popupMenu.closeSubmenu()
        })
        closeSubmenu()
        submenu = sub
        sub.open()
    }

    function handleKey(key) {
        submenuPending = false
        const h = highlightedIndex
        switch (key) {
        case Qt.Key_Up:
            if (h <= 0)
                highlightedIndex = count - 1
            else
                highlightedIndex = entryAt(h - 1).isSeparator ? h - 2 : h - 1
            return true
        case Qt.Key_Down:
            if (h >= count - 1)
                highlightedIndex = 0
            else
                highlightedIndex = entryAt(h + 1).isSeparator ? h + 2 : h + 1
            return true
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (h >= 0 && h < count && entryAt(h).enabled)
                activateEntry(entryAt(h), h, highlightedEntryY)
            return true
        case Qt.Key_Right:
            if (h >= 0 && h < count && entryAt(h).hasSubmenu && entryAt(h).enabled)
                activateEntry(entryAt(h), h, highlightedEntryY)
            return true
        case Qt.Key_Left:
            closeRequested()
            return false
        }
        return false
    }

    function hoverDelayEnded() {
        submenuPending = false
        const h = highlightedIndex
        if (h < 0)
            return
        const entry = entryAt(h)
        if (entry.hasSubmenu) {
            activateEntry(entry, h, highlightedEntryY)
        } else {
            openSubmenuIndex = -1
            closeSubmenu()
        }
    }

    readonly property real widestRow: {
        let widest = 0
        for (let i = 0; i < rowRepeater.count; ++i) {
            const row = rowRepeater.itemAt(i)
            if (row)
                widest = Math.max(widest, row.preferredWidth)
        }
        return widest
    }

    padding: 0
    width: Math.max(280, widestRow + 10)
    height: column.implicitHeight
    focus: true
    closePolicy: submenuShown() ? Popup.CloseOnEscape : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: keyFocus.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: closeSubmenu()
    Component.onDestruction: closeSubmenu()

    background: Item {
        // Stand-in for a blurred drop shadow: offset 8 px down, fading out.
        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: -index * 2
                y: 8 - index * 2
                width: popupMenu.width + index * 4
                height: popupMenu.height + index * 4
                radius: 7 + index * 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(0, 0, 0, (WidgetPalette.darkScheme ? 66 : 36) / 255 / (index + 1))
            }
        }
        Rectangle {
            objectName: "frame"
            anchors.fill: parent
            radius: 7
            color: WidgetPalette.darkScheme ? Qt.rgba(28 / 255, 28 / 255, 28 / 255, 1) : Qt.rgba(250 / 255, 250 / 255, 250 / 255, 1)
            border.width: 1
            border.color: WidgetPalette.darkScheme ? Qt.rgba(1, 1, 1, 20 / 255) : Qt.rgba(0, 0, 0, 115 / 255)
        }
    }

    contentItem: Item {
        id: keyFocus
        objectName: "menuKeyFocus"
        focus: true
        implicitHeight: column.implicitHeight
        Keys.onPressed: event => { event.accepted = popupMenu.handleKey(event.key) }

        Column {
            id: column
            width: popupMenu.width
            topPadding: 5
            bottomPadding: 5
            clip: true

            Repeater {
                id: rowRepeater
                model: popupMenu.entries
                PopupMenuEntryRow {
                    required property int index
                    menu: popupMenu
                    entryIndex: index
                    entry: popupMenu.entryAt(index)
                }
            }
        }

        Repeater {
            model: popupMenu.entries
            PopupMenuShortcut {
                required property int index
                menu: popupMenu
                entry: popupMenu.entryAt(index)
            }
        }

        Timer {
            objectName: "hoverDelay"
            interval: 500
            running: popupMenu.submenuPending
            onTriggered: popupMenu.hoverDelayEnded()
        }
    }
}
