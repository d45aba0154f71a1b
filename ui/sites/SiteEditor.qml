import QtQuick
import QtQuick.Layouts
import Pelvo

// The side panel in which one bookmark is added (`editingSiteId` 0) or edited.
// Every field is a window property, so closing and reopening loses nothing;
// saving hands the fields to `saveSite` and the panel stays open to show the
// outcome in its status text.
Rectangle {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property SitesController sites: app.sites
    readonly property bool addMode: sites.editingSiteId === 0
    readonly property real controlHeight: Math.max(40, Theme.baseFontSize + 24)
    readonly property real cellWidth: body.contentWidth - 36
    readonly property real captionSize: Theme.baseFontSize - 1

    function save() {
        sites.saveSite(sites.editingSiteId, sites.siteName, sites.siteUrl, sites.siteEnvironment,
                       sites.siteStatus, sites.sitePurpose, sites.siteTags)
    }

    implicitWidth: 328
    implicitHeight: 638
    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    ScrollArea {
        id: body
        objectName: "editorBody"
        x: 1
        y: 1
        width: 326
        height: Math.max(0, root.height - root.controlHeight - 28)
        // Every row fits 290 px (inputs need 160), so the form never widens
        // the panel.
        contentWidth: 326
        contentHeight: Math.max(height, form.implicitHeight + 36)

        ColumnLayout {
            id: form
            objectName: "editorForm"
            x: 18
            y: 18
            width: root.cellWidth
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
                    text: root.addMode ? "Add site" : "Edit site"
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
                    onClicked: root.sites.siteEditorOpen = false
                }
            }

            FieldLabel { text: "Name *"; fontSize: root.captionSize; Layout.fillWidth: true }
            LineEdit {
                objectName: "nameField"
                text: root.sites.siteName
                placeholderText: "Customer portal"
                accessibleLabel: "Site name"
                onEdited: value => root.sites.siteName = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: root.controlHeight
            }

            FieldLabel { text: "URL *"; fontSize: root.captionSize; Layout.fillWidth: true }
            LineEdit {
                objectName: "urlField"
                text: root.sites.siteUrl
                placeholderText: "https://example.com"
                accessibleLabel: "Site URL"
                onEdited: value => root.sites.siteUrl = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: root.controlHeight
            }

            FieldLabel { text: "Environment"; fontSize: root.captionSize; Layout.fillWidth: true }
            KitComboBox {
                id: environmentBox
                objectName: "environmentBox"
                model: root.app.preferences.environmentChoices
                valueBound: true
                currentValue: root.sites.siteEnvironment
                // Whatever the box holds (a choice, or a kept unknown value) is the field.
                onCurrentValueChanged: if (root.sites.siteEnvironment !== currentValue) root.sites.siteEnvironment = currentValue
                Layout.fillWidth: true
                Layout.preferredHeight: root.controlHeight
            }

            FieldLabel { text: "Status"; fontSize: root.captionSize; Layout.fillWidth: true }
            KitComboBox {
                id: statusBox
                objectName: "statusBox"
                model: root.app.preferences.statusChoices
                valueBound: true
                currentValue: root.sites.siteStatus
                // Whatever the box holds (a choice, or a kept unknown value) is the field.
                onCurrentValueChanged: if (root.sites.siteStatus !== currentValue) root.sites.siteStatus = currentValue
                Layout.fillWidth: true
                Layout.preferredHeight: root.controlHeight
            }

            FieldLabel { text: "Purpose"; fontSize: root.captionSize; Layout.fillWidth: true }
            LineEdit {
                objectName: "purposeField"
                text: root.sites.sitePurpose
                placeholderText: "What this site is for"
                accessibleLabel: "Site purpose"
                onEdited: value => root.sites.sitePurpose = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: root.controlHeight
            }

            FieldLabel { text: "Tags"; fontSize: root.captionSize; Layout.fillWidth: true }
            LineEdit {
                objectName: "tagsField"
                text: root.sites.siteTags
                placeholderText: "customer-facing, billing"
                accessibleLabel: "Site tags"
                onEdited: value => root.sites.siteTags = value
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.preferredHeight: root.controlHeight
            }

            Loader {
                objectName: "statusLineSlot"
                active: root.app.status.statusMessage !== ""
                visible: active
                Layout.fillWidth: true
                Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
                sourceComponent: ServerEditorStatusLine {
                    objectName: "statusLine"
                    width: root.cellWidth
                    message: root.app.status.statusMessage
                    isError: root.app.status.statusIsError
                    font.weight: Font.Normal
                }
            }
        }
    }

    ThemedButton {
        objectName: "saveButton"
        x: 150
        y: root.height - root.controlHeight - 14
        width: 160
        height: root.controlHeight
        primary: true
        text: root.addMode ? "Add site" : "Save changes"
        onClicked: root.save()
    }
}
