import QtQuick
import QtQuick.Layouts
import Pelvo

// The floating details of one asset: facts, connection actions, connected
// assets and history, with Back through the assets shown before. Errors of
// its actions go to the window's status line.
Rectangle {
    id: panel

    required property AppWindowInterface app
    required property WindowShell shell

    readonly property DirectoryController directory: app.directory
    // The facts already carry what the details text says; only the purpose
    // gets its own section (also a purpose of blanks: something was recorded).
    readonly property string purposeNotes: directory.assetDetailPurpose
    property bool showHistory: false
    // The connected rows made so far: a view's worth with the panel, the
    // rest a view's worth a frame after it (a business owning hundreds of
    // domains never holds the window long), until every row is there for
    // the keyboard and screen readers.
    readonly property int rowStep: Math.ceil(body.height / 68) + 1
    property int madeRows: rowStep
    readonly property Connections newAsset: Connections {
        target: panel.directory.assetDetailEntries
        function onModelReset() { panel.madeRows = panel.rowStep }
    }
    readonly property Connections nextRows: Connections {
        target: panel.Window.window
        enabled: panel.madeRows < panel.directory.assetDetailEntries.count
        function onAfterAnimating() { panel.madeRows += panel.rowStep }
    }

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 10
            ThemedButton {
                objectName: "backButton"
                visible: panel.directory.assetCanGoBack
                text: "Back"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: panel.directory.refreshAssetDetails()
            }
            PlainText {
                objectName: "title"
                Layout.fillWidth: true
                text: panel.directory.assetDetailTitle
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.baseFontSize + 5
                font.weight: 700
            }
            ThemedButton {
                objectName: "closeButton"
                text: "Close details"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: {
                    panel.directory.closeAssetDetails()
                    panel.shell.searchButtonFocusRequested()
                }
            }
        }

        ScrollArea {
            id: body
            objectName: "body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50
            contentWidth: width
            contentHeight: content.implicitHeight

            ColumnLayout {
                id: content
                width: body.width - 14
                spacing: 12

                PlainText {
                    objectName: "kind"
                    Layout.fillWidth: true
                    text: panel.directory.assetDetailKind
                    color: Theme.secondaryText
                }
                Repeater {
                    model: panel.directory.assetDetailLinks
                    delegate: ThemedButton {
                        required property int index
                        required property var model
                        objectName: "connectionAction"
                        text: model.label
                        fitToText: true
                        Layout.preferredHeight: 36
                        onClicked: panel.directory.runConnectionAction(index)
                    }
                }
                ThemedButton {
                    objectName: "runbookButton"
                    visible: panel.directory.assetDetailDocumentationUrl !== ""
                    text: "Open runbook"
                    fitToText: true
                    Layout.preferredHeight: 36
                    onClicked: panel.directory.openAssetDocumentation()
                }
                Repeater {
                    model: panel.directory.assetDetailFields
                    delegate: DetailFactRow {
                        required property var model
                        objectName: "factRow"
                        label: model.label
                        value: model.value
                        copyable: model.copyable
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        onCopyRequested: (v, l) => panel.app.copyText(v, l)
                    }
                }
                ColumnLayout {
                    objectName: "purposeNotes"
                    visible: panel.purposeNotes !== ""
                    Layout.fillWidth: true
                    spacing: 6
                    PlainText {
                        text: "Purpose & notes"
                        font.pixelSize: Theme.baseFontSize + 3
                        font.weight: 650
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: panel.purposeNotes
                        wrapMode: Text.WordWrap
                    }
                }
                PlainText {
                    objectName: "connectedCaption"
                    text: "Connected assets"
                    font.pixelSize: Theme.baseFontSize + 3
                    font.weight: 650
                }
                PlainText {
                    objectName: "noConnections"
                    visible: panel.directory.assetDetailEntries.count === 0
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    color: Theme.secondaryText
                    text: "No recorded connections. An independent asset is valid."
                }
                Repeater {
                    model: panel.directory.assetDetailEntries
                    delegate: PartLoader {
                        id: connection
                        required property int index
                        required property var model
                        objectName: "connectionSlot"
                        wanted: index < panel.madeRows
                        Layout.fillWidth: true
                        Layout.minimumHeight: 68
                        Layout.preferredHeight: item ? (item as RowActions).implicitHeight : 68
                        sourceComponent: RowActions {
                            objectName: "connectionRow"
                            item: ({ key: connection.model.key, title: connection.model.title,
                                     detail: connection.model.subtitle })
                            onViewClicked: k => panel.directory.selectAsset(k)
                        }
                    }
                }
                ThemedButton {
                    objectName: "historyToggle"
                    text: panel.showHistory ? "Hide history" : "Show history"
                    checkable: true
                    checked: panel.showHistory
                    flat: true
                    fitToText: true
                    Layout.preferredHeight: 36
                    onClicked: panel.showHistory = !panel.showHistory
                }
                PlainText {
                    objectName: "history"
                    visible: panel.showHistory
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: panel.directory.assetDetailActivity
                }
            }
        }

        RowLayout {
            objectName: "footer"
            spacing: 10
            ThemedButton {
                objectName: "editRecord"
                text: "Edit record"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: panel.directory.openLinkedResource()
            }
            ThemedButton {
                objectName: "viewOnMap"
                text: "View on map"
                fitToText: true
                Layout.preferredHeight: 36
                onClicked: panel.directory.showAssetOnMap()
            }
        }
    }
}
