import QtQuick
import QtQuick.Layouts
import Pelvo

// The side panel in which one bookmark is added (`editingSiteId` 0) or edited.
// Every field is a window property, so closing and reopening loses nothing;
// `saveSite` saves what they hold and the panel stays open to show the
// outcome in its status text.
EditorPanel {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property SitesController sites: app.sites
    readonly property bool addMode: sites.editingSiteId === 0
    readonly property real captionSize: Theme.baseFontSize - 1

    function save() {
        sites.saveSite()
    }

    implicitWidth: 328
    implicitHeight: 638
    title: addMode ? "Add site" : "Edit site"
    saveText: addMode ? "Add site" : "Save changes"
    onCloseRequested: root.sites.siteEditorOpen = false
    onSaveRequested: root.save()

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
        accessibleLabel: "Site environment"
        onSelected: value => root.sites.siteEnvironment = value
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
        accessibleLabel: "Site status"
        onSelected: value => root.sites.siteStatus = value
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

    EditorStatusLine {
        message: root.app.status.statusMessage
        isError: root.app.status.statusIsError
        lineWidth: root.cellWidth
        weight: Font.Normal
    }
}
