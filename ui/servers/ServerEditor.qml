import QtQuick
import QtQuick.Layouts
import Pelvo

// The side panel in which one server is added (`editingServerId` 0) or edited.
// Every field is a window property, so closing and reopening loses nothing;
// `saveServer` saves what they hold and the panel stays open to show the
// outcome in its status line.
EditorPanel {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property ServersController servers: app.servers
    readonly property bool addMode: servers.editingServerId === 0

    // "New" in the services row: an empty add form, the panel stays open.
    function newServer() {
        servers.newServer()
    }

    function save() {
        servers.saveServer()
        // The same answer twice does not change the message; show it again anyway.
        revealLater.restart()
    }

    // The status line is the form's last cell, below the fold of a short
    // window; scroll just far enough that the whole line is in sight.
    function revealStatusLine() {
        if (!statusLineSlot.wanted)
            return
        form.ensurePolished()
        const top = form.y + statusLineSlot.y
        const bottom = top + statusLineSlot.height + LayoutRules.columnPadding
        let offset = body.contentY
        if (bottom > offset + body.height)
            offset = bottom - body.height
        if (top < offset)
            offset = top
        body.contentY = Math.max(0, Math.min(offset, body.contentHeight - body.height))
    }

    // The window keeps the scroll position while the editor is closed: it
    // comes back once the editor has its size and the form its height (the
    // body clamps any position set before), and is followed from then on.
    property bool scrollRestored: false
    function restoreScroll() {
        form.ensurePolished()
        const saved = servers.serverEditorScroll
        body.contentY = Math.max(0, Math.min(saved, body.contentHeight - body.height))
        scrollRestored = true
    }
    Component.onCompleted: restoreLater.start()
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: root.restoreScroll()
    }
    Connections {
        target: root.body
        function onContentYChanged() {
            if (root.scrollRestored)
                root.servers.serverEditorScroll = root.body.contentY
        }
    }

    // Once the handlers that set the message have finished.
    Timer {
        id: revealLater
        interval: 0
        onTriggered: root.revealStatusLine()
    }

    Connections {
        target: root.app.status
        function onStatusMessageChanged() {
            revealLater.restart()
        }
    }

    implicitWidth: 424
    implicitHeight: 696
    title: addMode ? "Add server" : "Edit server"
    saveText: addMode ? "Add server" : "Save changes"
    onCloseRequested: root.servers.serverEditorOpen = false
    onSaveRequested: root.save()

    PartLoader {
        objectName: "servicesSlot"
        wanted: !root.addMode
        Layout.fillWidth: true
        Layout.preferredHeight: active ? 36 : 0
        Layout.minimumHeight: active ? 28 : 0
        sourceComponent: ServerEditorServices {
            onShowServices: root.app.records.showRecords(root.servers.editingServerId)
            onShowPorts: root.app.ports.openPortsDialog(root.servers.editingServerId)
            onNewServer: root.newServer()
        }
    }

    FieldLabel { text: "NAME *"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    LineEdit {
        objectName: "nameField"
        text: root.servers.serverName
        placeholderText: "api-gateway-01"
        accessibleLabel: "Server name"
        onEdited: value => root.servers.serverName = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: root.controlHeight
    }

    FieldLabel { text: "IP ADDRESS *"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    LineEdit {
        objectName: "ipAddressField"
        text: root.servers.serverIpAddress
        placeholderText: "203.0.113.10"
        accessibleLabel: "Server IP address"
        onEdited: value => root.servers.serverIpAddress = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: root.controlHeight
    }

    FieldLabel { text: "ENVIRONMENT *"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    KitComboBox {
        id: environmentBox
        objectName: "environmentBox"
        // The stored value shows as it is; only the user's choice changes it.
        currentValue: root.servers.serverEnvironment
        model: root.app.preferences.environmentChoices
        valueBound: true
        accessibleLabel: "Server environment"
        onSelected: value => root.servers.serverEnvironment = value
        Layout.fillWidth: true
        Layout.preferredHeight: root.controlHeight
    }

    FieldLabel { text: "STATUS *"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    KitComboBox {
        id: statusBox
        objectName: "statusBox"
        // The stored value shows as it is; only the user's choice changes it.
        currentValue: root.servers.serverStatus
        model: root.app.preferences.statusChoices
        valueBound: true
        accessibleLabel: "Server status"
        onSelected: value => root.servers.serverStatus = value
        Layout.fillWidth: true
        Layout.preferredHeight: root.controlHeight
    }

    FieldLabel { text: "PURPOSE"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    LineEdit {
        objectName: "purposeField"
        text: root.servers.serverPurpose
        placeholderText: "Public API gateway"
        accessibleLabel: "Server purpose"
        onEdited: value => root.servers.serverPurpose = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: root.controlHeight
    }

    FieldLabel { text: "TAGS"; fontSize: Theme.baseFontSize - 1; Layout.fillWidth: true }
    LineEdit {
        objectName: "tagsField"
        text: root.servers.serverTags
        placeholderText: "api, customer-facing"
        accessibleLabel: "Server tags"
        onEdited: value => root.servers.serverTags = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: root.controlHeight
    }

    ResponsibilitySection {
        objectName: "responsibilitySection"
        info: root.servers.serverContext
        showEnvironment: false
        onOpenDocumentation: url => root.app.openDocumentation(url)
        Layout.fillWidth: true
    }

    HintText {
        objectName: "hint"
        text: root.addMode
              ? "A pending SSH service on port 22 will be created in Services. Review it there before confirming."
              : "Manage ports, versions and access accounts in Services."
        fontSize: Theme.baseFontSize
        Layout.fillWidth: true
    }

    EditorStatusLine {
        id: statusLineSlot
        message: root.app.status.statusMessage
        isError: root.app.status.statusIsError
        lineWidth: root.cellWidth
    }
}
