import QtQuick
import Pelvo

// The card that starts a public discovery: one URL, the optional
// certificate-transparency lookup and, while a run is active, its progress.
// Everything it shows or edits lives in the controller; the controller's
// start handler judges the URL.
Rectangle {
    id: root

    required property DiscoveryController discovery
    required property bool sampleMode

    readonly property real base: Theme.baseFontSize
    readonly property bool running: discovery.discoveryRunning
    readonly property bool queryCt: discovery.discoveryQueryCt
    // The card's height by rule; it grows past it only when its content
    // needs more (a note that wraps in a narrow column), so nothing overlaps.
    readonly property real ruleHeight: Math.max(13 * base, 172) + (queryCt ? 72 : 0) + (running ? 46 : 0)
    readonly property real contentMinimum: 28 + column.implicitHeight
    readonly property real buttonWidth: Math.max(13 * base, 180)
    readonly property real innerWidth: width - 28

    implicitHeight: Math.max(ruleHeight, contentMinimum)
    implicitWidth: 28 + 160 + 14 + buttonWidth

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    Column {
        id: column
        x: 14
        y: 14
        width: root.innerWidth
        spacing: 10

        PlainText {
            objectName: "discoveryFormTitle"
            width: parent.width
            text: "Start with a public URL"
            font.pixelSize: root.base + 1
            font.weight: 650
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "discoveryFormDescription"
            width: parent.width
            text: "Find public pages, DNS records, certificate names and sitemap links. Review findings before adding assets."
            font.pixelSize: root.base - 1
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
        Item {
            width: parent.width
            height: 40
            LineEdit {
                objectName: "discoveryUrlField"
                width: Math.max(160, parent.width - 14 - root.buttonWidth)
                height: 40
                enabled: !root.running
                accessibleLabel: "Discovery URL"
                placeholderText: "https://www.example.com/"
                text: root.discovery.discoveryUrl
                // Return starts nothing: only the button does.
                onEdited: t => root.discovery.discoveryUrl = t
            }
            ThemedButton {
                objectName: "discoveryStartButton"
                x: Math.max(160, parent.width - 14 - root.buttonWidth) + 14
                width: root.buttonWidth
                height: 40
                primary: true
                text: root.running ? "Scanning..." : "Discover"
                accessibleLabel: "Start discovery"
                enabled: !root.running && !root.sampleMode && root.discovery.discoveryUrl !== ""
                onClicked: root.discovery.startDiscovery()
            }
        }
        BoundCheckBox {
            objectName: "discoveryCtCheck"
            width: parent.width
            enabled: !root.running
            text: "Also query certificate transparency (" + root.discovery.discoveryCtServiceName + ")"
            Accessible.name: "Query certificate transparency"
            source: root.queryCt
            onChangeRequested: on => root.discovery.discoveryQueryCt = on
        }
        PartLoader {
            objectName: "ctOptionsSlot"
            wanted: root.queryCt
            width: parent.width
            sourceComponent: CertificateTransparencyOptions {
                objectName: "ctOptions"
                discovery: root.discovery
            }
        }
        PartLoader {
            objectName: "progressSlot"
            wanted: root.running
            width: parent.width
            sourceComponent: DiscoveryProgress {
                objectName: "discoveryProgress"
                statusMessage: root.discovery.discoveryStatusMessage
                progress: root.discovery.discoveryProgress
            }
        }
    }
}
