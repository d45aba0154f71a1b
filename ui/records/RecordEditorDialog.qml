import QtQuick
import QtQuick.Layouts
import Pelvo

// The side panel in which one service or domain is viewed, added or edited:
// a header with the title and "Close", a scrolling body with the read-only
// details (view mode) or the record form (edit mode) and the message strip,
// and the footer buttons below it.
Rectangle {
    id: dialog

    required property AppWindowInterface app
    required property RecordsPageState pageState

    readonly property RecordsController records: app.records
    readonly property RecordFormValues form: records.recordForm
    readonly property bool editing: records.recordEditing
    readonly property string kindWord: form.kind === 0 ? "service" : "domain"
    readonly property string title: (form.id === 0 ? "Add " : editing ? "Edit " : "View ") + kindWord
    readonly property real footerHeight: Math.max(Theme.baseFontSize + 24, 40)

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    ScrollArea {
        id: body
        objectName: "body"
        x: 1
        y: 1
        width: dialog.width - 2
        height: dialog.height - dialog.footerHeight - 28
        // Wider than its view only when a part cannot shrink further: the
        // hint texts wrap rather than widen the form.
        contentWidth: Math.max(width, column.Layout.minimumWidth + 28)
        contentHeight: column.implicitHeight + 28

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: body.contentWidth - 28
            spacing: 8

            RowLayout {
                objectName: "headerRow"
                spacing: 0
                Layout.fillWidth: true

                PlainText {
                    objectName: "title"
                    text: dialog.title
                    font.pixelSize: Theme.baseFontSize + 4
                    font.weight: 700
                    color: Theme.mainText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ThemedButton {
                    objectName: "closeButton"
                    text: "Close"
                    flat: true
                    fitToText: true
                    Layout.preferredWidth: Math.max(captionWidth + 24, 28)
                    Layout.preferredHeight: 28
                    onClicked: dialog.records.recordEditorOpen = false
                }
            }

            PartLoader {
                objectName: "detailsSlot"
                wanted: !dialog.editing
                Layout.fillWidth: true
                sourceComponent: RecordDetailsView {
                    app: dialog.app
                }
            }

            PartLoader {
                objectName: "formSlot"
                wanted: dialog.editing
                Layout.fillWidth: true
                Layout.minimumWidth: item ? item.Layout.minimumWidth : 0
                sourceComponent: RecordForm {
                    objectName: "recordForm"
                    app: dialog.app
                    switches: dialog.pageState.formSwitches
                }
                // The button that asked for the form is gone with the table
                // or the view: the keyboard starts again at the name.
                onLoaded: (item as RecordForm).focusName()
            }

            PartLoader {
                id: messageStrip
                objectName: "messageStripSlot"
                wanted: dialog.app.status.statusMessage !== ""
                Layout.fillWidth: true
                sourceComponent: RecordMessageStrip {
                    app: dialog.app
                }
            }
        }
    }

    // The keyboard may move to a field outside the body's view: bring it in,
    // after the other scroll areas have moved: a server row reveals itself
    // in the server list first.
    Connections {
        target: dialog.Window.window
        function onActiveFocusItemChanged() {
            revealLater.restart()
        }
    }
    Timer {
        id: revealLater
        interval: 0
        onTriggered: dialog.revealFocusedItem()
    }

    // Once the saved record's form has been laid out.
    Timer {
        id: revealStrip
        interval: 100
        onTriggered: {
            const strip = messageStrip.item
            if (strip)
                dialog.revealItem(strip)
        }
    }

    function revealFocusedItem() {
        const item = dialog.Window.activeFocusItem
        for (let p = item; p; p = p.parent) {
            if (p === column) {
                revealItem(item)
                return
            }
        }
    }

    function revealItem(item) {
        // Not laid out yet: the body opens at its top anyway.
        if (body.height <= 0)
            return
        const flick = body.flickable
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 14 < flick.contentY)
            flick.contentY = Math.max(0, top - 14)
        else if (bottom + 14 > flick.contentY + body.height)
            flick.contentY = Math.min(bottom + 14 - body.height, Math.max(0, flick.contentHeight - body.height))
    }

    RecordEditorFooter {
        objectName: "footer"
        // The answer is under a long form: show it.
        onSaveAnswered: revealStrip.restart()
        anchors.fill: parent
        app: dialog.app
        buttonHeight: dialog.footerHeight
    }
}
