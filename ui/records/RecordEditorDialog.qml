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
    readonly property bool editing: pageState.recordEditing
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
        contentWidth: Math.max(width, column.implicitWidth + 28)
        contentHeight: column.implicitHeight + 28

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: body.width - 28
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

            Loader {
                objectName: "detailsSlot"
                active: !dialog.editing
                visible: active
                Layout.fillWidth: true
                sourceComponent: RecordDetailsView {
                    app: dialog.app
                }
            }

            Loader {
                objectName: "formSlot"
                active: dialog.editing
                visible: active
                Layout.fillWidth: true
                sourceComponent: RecordFormSlot {
                    app: dialog.app
                }
            }

            Loader {
                objectName: "messageStripSlot"
                active: dialog.app.status.statusMessage !== ""
                visible: active
                Layout.fillWidth: true
                sourceComponent: RecordMessageStrip {
                    app: dialog.app
                }
            }
        }
    }

    RecordEditorFooter {
        objectName: "footer"
        anchors.fill: parent
        app: dialog.app
        pageState: dialog.pageState
        buttonHeight: dialog.footerHeight
    }
}
