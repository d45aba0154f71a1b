import QtQuick
import QtQuick.Controls as C
import Pelvo

// The multi-line plain-text editor (the record form's notes): long lines wrap,
// a vertical bar shows while the text is taller than the edit, and a context
// menu offers Cut, Copy, Paste and Select All. Assistive technology can set
// the text or replace part of it; that counts as a user edit.
Item {
    id: root

    property alias text: area.text
    property string accessibleLabel: ""
    // Tab and Shift+Tab move to the next and previous field instead of
    // typing a tab, so a form stays usable from the keyboard alone.
    property bool tabChangesFocus: false
    readonly property alias area: area
    readonly property alias contextMenu: menu

    signal edited(string text)

    function takeFocus() {
        area.forceActiveFocus(Qt.OtherFocusReason)
    }

    function openContextMenu(px, py) {
        if (!enabled)
            return
        const editable = enabled && !area.readOnly
        const hasText = area.length > 0
        menu.entries = [
            { id: "cut", title: qsTr("Cut"), enabled: editable },
            { id: "copy", title: qsTr("Copy"), enabled: hasText },
            { id: "paste", title: qsTr("Paste"), enabled: editable },
            { id: "selectAll", title: qsTr("Select All"), enabled: hasText },
        ]
        menu.x = px
        menu.y = py
        menu.open()
    }

    // Replaces [start, end) (end -1: to the end) as if the user had typed it.
    function replaceText(start, end, text) {
        if (!enabled || area.readOnly)
            return
        const before = area.text
        const last = end < 0 || end > area.length ? area.length : end
        const first = Math.min(Math.max(start, 0), last)
        area.remove(first, last)
        area.insert(first, text)
        if (area.text !== before)
            edited(area.text)
    }

    function runMenuEntry(entry) {
        const before = area.text
        switch (entry.id) {
        case "cut": area.cut(); break
        case "copy": area.copy(); break
        case "paste": area.paste(); break
        case "selectAll": area.selectAll(); break
        }
        area.forceActiveFocus(Qt.OtherFocusReason)
        if (area.text !== before)
            edited(area.text)
    }

    implicitWidth: 160
    implicitHeight: 78

    C.ScrollView {
        id: view
        anchors.fill: parent
        // Lines wrap at the view's width; taking the content width from the
        // view, not from the text, keeps a wrapping text out of a layout loop.
        contentWidth: availableWidth
        C.ScrollBar.horizontal.policy: C.ScrollBar.AlwaysOff
        C.ScrollBar.vertical.policy: area.implicitHeight > view.height ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff

        C.TextArea {
            id: area
            objectName: "area"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            persistentSelection: true
            selectByMouse: true
            color: WidgetPalette.text
            selectionColor: WidgetPalette.highlight
            selectedTextColor: WidgetPalette.highlightedText
            font.pixelSize: Theme.baseFontSize
            Accessible.name: root.accessibleLabel
            KitAccessible.editable: true
            KitAccessible.onReplaceTextAction: (start, end, text) => root.replaceText(start, end, text)
            background: Rectangle {
                radius: 4
                color: WidgetPalette.base
                border.width: 1
                border.color: area.activeFocus ? WidgetPalette.focusLine : WidgetPalette.inputBorder
            }
            onTextChanged: {
                if (activeFocus)
                    root.edited(text)
            }
            Keys.onPressed: event => {
                const tab = event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab
                if (!root.tabChangesFocus || !tab || (event.modifiers & Qt.ControlModifier)) {
                    event.accepted = false
                    return
                }
                event.accepted = true
                const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                const next = area.nextItemInFocusChain(forward)
                if (next)
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            }
            // Keep the cursor's line (20 px) in view.
            onCursorRectangleChanged: {
                const flick = view.contentItem
                if (!flick || flick.contentY === undefined)
                    return
                if (cursorRectangle.y < flick.contentY)
                    flick.contentY = cursorRectangle.y
                else if (cursorRectangle.y + 20 > flick.contentY + view.height)
                    flick.contentY = cursorRectangle.y + 20 - view.height
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        enabled: root.enabled
        onPressed: mouse => {
            area.forceActiveFocus(Qt.MouseFocusReason)
            root.openContextMenu(mouse.x, mouse.y)
        }
    }

    PopupMenu {
        id: menu
        onActivated: entry => root.runMenuEntry(entry)
        onCloseRequested: menu.close()
    }
}
