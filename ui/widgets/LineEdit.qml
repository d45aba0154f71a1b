import QtQuick
import QtQuick.Controls
import Pelvo

// Single-line text input with a clear button, an optional password mode with
// a reveal button, and a context menu. Line breaks that are pasted or
// inserted become spaces. A password input offers no Cut or Copy and never
// exposes its text to assistive technology. Assistive technology can set the
// text or replace part of it; that counts as a user edit.
Item {
    id: root

    property alias text: field.text
    property alias placeholderText: field.placeholderText
    property alias readOnly: field.readOnly
    property alias cursorPosition: field.cursorPosition
    // "plain" or "password".
    property string inputType: "plain"
    property string accessibleLabel: ""
    property bool revealed: false

    readonly property bool password: inputType === "password"
    readonly property bool focused: field.activeFocus
    readonly property alias field: field
    // The context menu (a PopupMenu), made the first time it opens: most
    // inputs never show one, so its type is read only then. Null until then.
    readonly property var contextMenu: menu
    property var menu: null

    signal edited(string text)
    signal accepted(string text)
    // Every key press before the edit handles it; set event.accepted to consume.
    signal keyPressed(var event)

    function takeFocus() {
        field.forceActiveFocus(Qt.OtherFocusReason)
    }

    function openContextMenu(px, py) {
        if (!enabled)
            return
        if (menu === null) {
            menu = Qt.createComponent("PopupMenu.qml").createObject(root)
            menu.activated.connect(entry => root.runMenuEntry(entry))
            menu.closeRequested.connect(() => root.menu.close())
        }
        menu.entries = menuEntries()
        menu.x = px
        menu.y = py
        menu.open()
    }

    function menuEntries() {
        const editable = enabled && !readOnly
        const hasText = field.length > 0
        const undo = editable ? [{ id: "undo", title: qsTr("Undo"), enabled: field.canUndo },
                                 { id: "redo", title: qsTr("Redo"), enabled: field.canRedo },
                                 { id: "separator", isSeparator: true }] : []
        const clip = password ? [] : [{ id: "cut", title: qsTr("Cut"), enabled: editable },
                                      { id: "copy", title: qsTr("Copy"), enabled: hasText }]
        return undo.concat(clip, [{ id: "paste", title: qsTr("Paste"), enabled: editable },
                                  { id: "selectAll", title: qsTr("Select All"), enabled: hasText }])
    }

    function runMenuEntry(entry) {
        const before = field.text
        userEdit = true
        switch (entry.id) {
        case "undo": field.undo(); break
        case "redo": field.redo(); break
        case "cut": if (!password) field.cut(); break
        case "copy": if (!password) field.copy(); break
        case "paste": field.paste(); break
        case "selectAll": field.selectAll(); break
        }
        userEdit = false
        normaliseLineBreaks()
        field.forceActiveFocus(Qt.OtherFocusReason)
        if (field.text !== before)
            edited(field.text)
    }

    // Replaces [start, end) (end -1: to the end) as if the user had typed it.
    function replaceText(start, end, text) {
        if (!enabled || readOnly)
            return
        const before = field.text
        const last = end < 0 || end > field.length ? field.length : end
        const first = Math.min(Math.max(start, 0), last)
        userEdit = true
        field.remove(first, last)
        field.insert(first, text)
        userEdit = false
        normaliseLineBreaks()
        if (field.text !== before)
            edited(field.text)
    }

    function replaceSelectedText(text) {
        replaceText(field.selectionStart, field.selectionEnd, text)
    }

    // Replaces line breaks in place, so a binding on `text` survives.
    property bool userEdit: false
    function normaliseLineBreaks() {
        const t = field.text
        const m = /\r\n|\r|\n/.exec(t)
        if (!m)
            return false
        const pos = field.cursorPosition
        const guard = userEdit
        userEdit = true
        field.remove(m.index, m.index + m[0].length)
        field.insert(m.index, " ")
        field.cursorPosition = pos > m.index ? pos - m[0].length + 1 : pos
        userEdit = guard
        normaliseLineBreaks()
        return true
    }

    implicitWidth: 160
    implicitHeight: 32

    TextField {
        id: field
        objectName: "field"
        anchors.fill: parent
        leftPadding: 12
        rightPadding: 12 + (clearButton.visible || revealButton.visible ? 22 : 0)
        persistentSelection: true
        selectByMouse: true
        echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.password ? (Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                                        : Qt.ImhNone
        color: WidgetPalette.text
        placeholderTextColor: WidgetPalette.placeholderText
        selectionColor: WidgetPalette.highlight
        selectedTextColor: WidgetPalette.highlightedText
        font.pixelSize: Theme.baseFontSize

        // The password field itself is hidden from assistive technology; the
        // root answers with role, label and placeholder but no value.
        Accessible.ignored: root.password
        Accessible.role: Accessible.EditableText
        Accessible.name: root.accessibleLabel
        Accessible.description: root.placeholderText
        KitAccessible.editable: !root.password
        KitAccessible.onReplaceTextAction: (start, end, text) => root.replaceText(start, end, text)

        background: Rectangle {
            radius: 4
            color: WidgetPalette.base
            border.width: 1
            border.color: WidgetPalette.inputBorder
            Rectangle {
                visible: field.activeFocus
                x: 4
                width: parent.width - 8
                y: parent.height - 2
                height: 2
                color: WidgetPalette.focusLine
            }
        }

        onTextEdited: {
            if (root.userEdit)
                return
            root.normaliseLineBreaks()
            root.edited(field.text)
        }
        onAccepted: root.accepted(field.text)
        onActiveFocusChanged: {
            if (!activeFocus && !(root.menu !== null && root.menu.visible))
                root.revealed = false
        }

        Keys.priority: Keys.BeforeItem
        Keys.onPressed: event => {
            root.keyPressed(event)
            if (event.accepted)
                return
            if (event.key === Qt.Key_Menu) {
                event.accepted = true
                root.openContextMenu(0, 0)
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        enabled: root.enabled
        onPressed: mouse => {
            field.forceActiveFocus(Qt.MouseFocusReason)
            root.openContextMenu(mouse.x, mouse.y)
        }
    }

    Item {
        id: clearButton
        objectName: "clearButton"
        visible: field.activeFocus && field.length > 0 && root.enabled && !root.readOnly && !root.password
        x: root.width - 12 - 16
        y: (root.height - 16) / 2
        width: 16
        height: 16
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Clear")
        Accessible.onPressAction: clear()

        function clear() {
            field.clear()
            root.edited("")
            field.forceActiveFocus(Qt.OtherFocusReason)
        }

        Shape16 { cross: true; colour: WidgetPalette.placeholderText }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: clearButton.clear()
        }
    }

    Item {
        id: revealButton
        objectName: "revealButton"
        visible: root.password && field.activeFocus && field.length > 0
        x: root.width - 12 - 16
        y: (root.height - 16) / 2
        width: 16
        height: 16
        Accessible.role: Accessible.Button
        Accessible.name: root.revealed ? qsTr("Hide password") : qsTr("Show password")
        Accessible.onPressAction: root.revealed = !root.revealed

        Shape16 { eye: true; crossed: root.revealed; colour: WidgetPalette.placeholderText }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.revealed = !root.revealed
        }
    }

    Accessible.role: root.password ? Accessible.EditableText : Accessible.NoRole
    Accessible.name: root.password ? root.accessibleLabel : ""
    Accessible.description: root.password ? root.placeholderText : ""
    Accessible.ignored: !root.password
    KitAccessible.focused: root.password && field.activeFocus
    // Only as many bullets as characters, never the text itself.
    KitAccessible.value: "\u2022".repeat(field.length)
    KitAccessible.editable: root.password
    KitAccessible.onReplaceTextAction: (start, end, text) => root.replaceText(start, end, text)
}
