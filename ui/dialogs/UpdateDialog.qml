import QtQuick
import QtQuick.Layouts
import Pelvo

// "Update PELVO": the running and the offered version, the update's latest
// message, the download progress and the actions. It does no work of its
// own: the buttons call the controller, whose properties it follows. Escape
// and "Later" close it, except while a download or the check before an
// installation runs.
FocusScope {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property UpdatesController updates: app.updates
    readonly property bool busy: updates.updateBusy
    readonly property bool ready: updates.updatePackageReady
    readonly property bool sampleMode: app.navigation.sampleMode
    readonly property real baseFontSize: Theme.baseFontSize
    readonly property real cardWidth: Math.min(width - 40, 720)
    readonly property real cardHeight: Math.min(height - 48, 440)
    readonly property real cardX: Math.max((width - cardWidth) / 2, 20)
    readonly property real cardY: Math.max((height - cardHeight) / 2, 24)
    readonly property real contentWidth: cardWidth - 48
    readonly property real progressFillWidth: contentWidth * updates.updateProgress
    // Halves away from zero; progress is never negative.
    readonly property string progressPercentText: Math.floor(updates.updateProgress * 100 + 0.5) + "%"

    function close() {
        root.updates.updateDialogOpen = false
    }

    ModalCard {
        id: card
        x: root.cardX
        y: root.cardY
        width: root.cardWidth
        height: root.cardHeight
        borderWidth: 1
        busy: root.busy
        onCloseRequested: root.close()

        ColumnLayout {
            x: 24
            y: 24
            width: Math.max(root.contentWidth, 0)
            height: card.height - 48
            spacing: 16

            PlainText {
                objectName: "title"
                Layout.preferredWidth: root.contentWidth
                text: "Update PELVO"
                font.pixelSize: root.baseFontSize + 5
                font.weight: 650
            }
            PlainText {
                objectName: "versionLine"
                Layout.preferredWidth: root.contentWidth
                text: root.updates.updateCurrentVersion + "  to  " + root.updates.availableUpdateVersion
                font.pixelSize: root.baseFontSize
            }
            ScrollArea {
                id: messageArea
                objectName: "messageArea"
                Layout.preferredWidth: Math.max(root.contentWidth, 50)
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                // The viewport is the visible size: the message never scrolls.
                contentWidth: width
                contentHeight: height

                PlainText {
                    objectName: "message"
                    width: messageArea.width
                    y: (messageArea.height - height) / 2
                    text: root.updates.updateStatusText
                    font.pixelSize: root.baseFontSize
                    wrapMode: Text.WordWrap
                }
            }
            Rectangle {
                objectName: "progressTrack"
                Layout.preferredWidth: root.contentWidth
                Layout.minimumHeight: 8
                Layout.maximumHeight: 8
                Layout.preferredHeight: 8
                radius: 4
                color: Theme.tintedSurface
                // Read by the accessibility layer as the bar's value; a
                // screen reader says the percent text, not the bare number.
                readonly property real value: Math.floor(root.updates.updateProgress * 100 + 0.5)
                readonly property real minimumValue: 0
                readonly property real maximumValue: 100
                Accessible.role: Accessible.ProgressBar
                Accessible.name: "Update download progress"
                KitAccessible.value: root.progressPercentText

                Rectangle {
                    objectName: "progressFill"
                    width: root.progressFillWidth
                    height: 8
                    radius: 4
                    color: Theme.accent
                }
            }
            PlainText {
                objectName: "note"
                Layout.preferredWidth: root.contentWidth
                text: "Your workspace is kept. A backup is created before installation. PELVO closes to start the new AppImage; a deb or rpm installer may ask for confirmation."
                color: Theme.secondaryText
                font.pixelSize: root.baseFontSize
                wrapMode: Text.WordWrap
            }
            RowLayout {
                objectName: "actions"
                Layout.preferredWidth: root.contentWidth
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36
                Layout.fillHeight: false
                spacing: 12

                // Present only while its condition holds; a fresh button each time.
                Loader {
                    objectName: "downloadSlot"
                    active: !root.ready
                    visible: active
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    Layout.preferredWidth: item ? (item as ThemedButton).implicitWidth : 0
                    Layout.maximumWidth: item ? (item as ThemedButton).captionWidth + 28 : 0
                    sourceComponent: ThemedButton {
                        objectName: "downloadButton"
                        text: root.busy ? "Downloading..." : "Download update"
                        primary: true
                        fitToText: true
                        enabled: !root.busy && !root.sampleMode
                        onClicked: root.updates.downloadUpdate()
                    }
                }
                Loader {
                    objectName: "installSlot"
                    active: root.ready
                    visible: active
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    Layout.preferredWidth: item ? (item as ThemedButton).implicitWidth : 0
                    Layout.maximumWidth: item ? (item as ThemedButton).captionWidth + 28 : 0
                    sourceComponent: ThemedButton {
                        objectName: "installButton"
                        text: root.updates.updatePackageIsAppimage ? "Install and restart" : "Open installer"
                        primary: true
                        fitToText: true
                        enabled: !root.busy && !root.sampleMode
                        onClicked: root.updates.installUpdate()
                    }
                }
                Loader {
                    objectName: "cancelSlot"
                    active: root.busy
                    visible: active
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    Layout.preferredWidth: item ? (item as ThemedButton).implicitWidth : 0
                    Layout.maximumWidth: item ? (item as ThemedButton).captionWidth + 28 : 0
                    sourceComponent: ThemedButton {
                        objectName: "cancelButton"
                        text: "Cancel"
                        fitToText: true
                        onClicked: root.updates.cancelUpdateDownload()
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                ThemedButton {
                    objectName: "laterButton"
                    Layout.fillHeight: true
                    text: "Later"
                    fitToText: true
                    enabled: !root.busy
                    onClicked: root.close()
                }
            }
        }
    }
}
