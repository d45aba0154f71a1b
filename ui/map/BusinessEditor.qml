import QtQuick
import QtQuick.Layouts
import Pelvo

// The side editor of one business: name, tags, notes and who is responsible.
// Every field is the map area's, so closing and reopening loses nothing;
// "Save business" stores them, and for a stored business a second button
// hides it, or restores it while hidden businesses are listed.
Rectangle {
    id: editor

    required property AppWindowInterface app
    readonly property MapController map: app.map

    objectName: "businessEditor"
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 0
    implicitWidth: 340

    ScrollArea {
        id: body
        objectName: "businessEditorBody"
        x: 12
        y: 12
        width: 316
        height: Math.max(50, editor.height - 24 - 10 - footer.height)
        contentWidth: Math.max(316, form.Layout.minimumWidth)
        contentHeight: Math.max(height, form.implicitHeight)

        ColumnLayout {
            id: form
            width: body.contentWidth - (body.contentHeight > body.height ? 14 : 0)
            spacing: 10

            RowLayout {
                spacing: 0
                Layout.fillWidth: true
                PlainText {
                    objectName: "businessEditorTitle"
                    text: "Business details"
                    font.weight: 700
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ThemedButton {
                    objectName: "closeBusinessEditorButton"
                    text: "Close"
                    flat: true
                    fitToText: true
                    onClicked: editor.map.businessDetailsOpen = false
                }
            }
            PlainText { text: "Name" }
            LineEdit {
                objectName: "businessNameField"
                text: editor.map.businessName
                accessibleLabel: "Business name"
                onEdited: value => editor.map.businessName = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36
            }
            PlainText { text: "Tags" }
            LineEdit {
                objectName: "businessTagsField"
                text: editor.map.businessTags
                accessibleLabel: "Business tags"
                onEdited: value => editor.map.businessTags = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36
            }
            PlainText { text: "Notes" }
            LineEdit {
                objectName: "businessNotesField"
                text: editor.map.businessNotes
                accessibleLabel: "Business notes"
                onEdited: value => editor.map.businessNotes = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: 36
            }
            ResponsibilitySection {
                objectName: "businessResponsibility"
                info: editor.map.businessContext
                onOpenDocumentation: url => editor.app.openDocumentation(url)
                Layout.fillWidth: true
            }
        }
    }

    RowLayout {
        id: footer
        objectName: "businessEditorFooter"
        x: 12
        y: editor.height - 12 - height
        width: 316
        height: 36
        spacing: 8

        ThemedButton {
            objectName: "saveBusinessButton"
            text: "Save business"
            primary: true
            fitToText: true
            enabled: !editor.map.showHiddenBusinesses
            Layout.fillHeight: true
            onClicked: editor.map.saveBusiness()
        }
        PartLoader {
            objectName: "businessVisibilitySlot"
            wanted: editor.map.selectedBusinessId !== 0
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: item ? (item as ThemedButton).captionWidth + 28 : 0
            Layout.minimumWidth: 28
            sourceComponent: ThemedButton {
                objectName: "businessVisibilityButton"
                text: editor.map.showHiddenBusinesses ? "Restore business" : "Hide business"
                fitToText: true
                // The handler clears the selection, which drops this button:
                // the editor closes through the map area, never through it.
                onClicked: {
                    const map = editor.map
                    map.toggleBusinessHidden()
                    map.businessDetailsOpen = false
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
}
