import QtQuick
import QtQuick.Layouts
import Pelvo

// The side panel in which one record is added or edited: a card whose form
// scrolls above the save button, with the title and "Close" as the form's
// first row. The editor's fields are the panel's children and fill the form
// from there on, each cell `cellWidth` wide; the panel keeps its
// `implicitWidth` whatever the form holds.
Rectangle {
    id: panel

    property string title: ""
    property string saveText: ""
    readonly property real controlHeight: Math.max(40, Theme.baseFontSize + 24)
    readonly property real cellWidth: LayoutRules.plainRowWidth(body.contentWidth)
    readonly property alias body: body
    readonly property alias form: form
    default property alias fields: form.data

    signal closeRequested()
    signal saveRequested()

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    ScrollArea {
        id: body
        objectName: "editorBody"
        x: 1
        y: 1
        width: panel.implicitWidth - 2
        height: Math.max(0, panel.height - panel.controlHeight - 28)
        // Every cell fits the form (inputs need 160 px), so the form never
        // widens the panel.
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 36)

        ColumnLayout {
            id: form
            objectName: "editorForm"
            x: LayoutRules.columnPadding
            y: LayoutRules.columnPadding
            width: panel.cellWidth
            spacing: 10

            RowLayout {
                objectName: "titleRow"
                spacing: 0
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.minimumHeight: Math.max(heading.implicitHeight, 28)
                Layout.preferredHeight: Math.max(heading.implicitHeight, 36)
                Layout.maximumHeight: Math.max(heading.implicitHeight, 36)

                PanelTitle {
                    id: heading
                    objectName: "heading"
                    text: panel.title
                    fontSize: Theme.baseFontSize + 5
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ThemedButton {
                    objectName: "closeButton"
                    text: "Close"
                    flat: true
                    fitToText: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    onClicked: panel.closeRequested()
                }
            }
        }
    }

    ThemedButton {
        objectName: "saveButton"
        x: body.width - 176
        y: panel.height - panel.controlHeight - 14
        width: 160
        height: panel.controlHeight
        primary: true
        text: panel.saveText
        onClicked: panel.saveRequested()
    }
}
