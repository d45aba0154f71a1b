import QtQuick
import Pelvo

// One finding of the inbox page: what was found, its review state, and the
// button that opens its evidence. Which row is open is the controller's, so
// a rebuilt page keeps it open.
Item {
    id: root

    required property DiscoveryController discovery
    required property int index
    required property string rowId
    required property string title
    required property string status
    required property string note
    required property string details
    required property bool candidate
    required property var assetKeys
    required property var assetLabels
    required property var assetDetails

    readonly property bool open: discovery.discoveryReviewId === rowId

    implicitHeight: 36 + 5 + (open ? panelSlot.height + 5 : 0) + 1

    PlainText {
        objectName: "resultTitle"
        width: Math.max(0, root.width - statusText.width - reviewButton.width - 16)
        height: 36
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        text: root.title
    }
    PlainText {
        id: statusText
        objectName: "resultStatus"
        x: reviewButton.x - 8 - width
        height: 36
        verticalAlignment: Text.AlignVCenter
        color: Theme.secondaryText
        text: root.status
    }
    ThemedButton {
        id: reviewButton
        objectName: "reviewButton"
        x: root.width - width
        width: implicitWidth
        height: 36
        flat: true
        fitToText: true
        text: root.open ? "Hide evidence" : "Review"
        accessibleLabel: "Review " + root.title
        onClicked: {
            root.discovery.discoveryLinkIndex = 0
            root.discovery.discoveryReviewId = root.open ? "" : root.rowId
        }
    }
    PartLoader {
        id: panelSlot
        objectName: "reviewPanelSlot"
        wanted: root.open
        y: 41
        width: root.width
        sourceComponent: DiscoveryReviewPanel {
            discovery: root.discovery
            observationId: root.rowId
            title: root.title
            status: root.status
            note: root.note
            details: root.details
            confirmable: root.candidate
            candidateKeys: root.assetKeys
            candidateLabels: root.assetLabels
            candidateDetails: root.assetDetails
        }
    }
    Rectangle {
        objectName: "resultSeparator"
        y: root.height - 1
        width: root.width
        height: 1
        color: Theme.strongBorder
    }
}
