import QtQuick
import QtQuick.Layouts
import Pelvo

// An open finding: its evidence, what a confirmation would do, the existing
// assets of the same identity and the decisions that fit its state. The
// decisions go to the controller, which rebuilds the page.
Item {
    id: root

    required property DiscoveryController discovery
    required property string observationId
    required property string title
    required property string status
    required property string note
    required property string details
    required property bool confirmable
    required property var candidateKeys
    required property var candidateLabels
    required property var candidateDetails

    readonly property bool hasCandidates: candidateLabels !== undefined && candidateLabels !== null
                                          && candidateLabels.length > 0
    readonly property bool needsReview: status === "needs-review"

    // The key chosen in the notice; empty when the choice lies outside the list.
    function chosenKey() {
        const i = discovery.discoveryLinkIndex
        return candidateKeys && i >= 0 && i < candidateKeys.length ? String(candidateKeys[i]) : ""
    }

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        PlainText {
            objectName: "evidenceSummary"
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
            text: root.details
        }
        PlainText {
            objectName: "reviewNote"
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.note
        }
        PartLoader {
            objectName: "existingAssetSlot"
            wanted: root.hasCandidates
            width: parent.width
            sourceComponent: DiscoveryExistingAssetNotice {
                discovery: root.discovery
                title: root.title
                labels: root.candidateLabels
                details: root.candidateDetails
            }
        }
        RowLayout {
            objectName: "reviewActions"
            width: parent.width
            height: 36
            spacing: 8
            ThemedButton {
                objectName: "confirmAction"
                visible: root.needsReview && !root.hasCandidates
                Layout.fillHeight: true
                primary: true
                fitToText: true
                text: root.confirmable ? "Confirm and add" : "Confirm evidence"
                onClicked: root.discovery.reviewDiscoveryObservation(root.observationId, "confirm")
            }
            ThemedButton {
                objectName: "linkAction"
                visible: root.needsReview && root.hasCandidates
                Layout.fillHeight: true
                primary: true
                fitToText: true
                text: "Confirm and link"
                onClicked: root.discovery.linkDiscoveryEvidence(root.observationId, root.chosenKey())
            }
            ThemedButton {
                objectName: "ignoreAction"
                visible: root.needsReview
                Layout.fillHeight: true
                fitToText: true
                text: "Ignore"
                onClicked: root.discovery.reviewDiscoveryObservation(root.observationId, "ignore")
            }
            ThemedButton {
                objectName: "staleAction"
                visible: root.status !== "stale"
                Layout.fillHeight: true
                fitToText: true
                text: "Mark stale"
                onClicked: root.discovery.reviewDiscoveryObservation(root.observationId, "stale")
            }
            ThemedButton {
                objectName: "reopenAction"
                visible: !root.needsReview
                Layout.fillHeight: true
                fitToText: true
                text: "Review again"
                onClicked: root.discovery.reviewDiscoveryObservation(root.observationId, "reopen")
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
