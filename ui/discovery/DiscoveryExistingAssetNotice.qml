import QtQuick
import Pelvo

// The existing assets that share a finding's identity: choosing one picks
// what "Confirm and link" links to, and its description shows below.
Item {
    id: root

    required property DiscoveryController discovery
    required property string title
    required property var labels
    required property var details

    readonly property int chosen: discovery.discoveryLinkIndex
    readonly property string chosenDetails: chosen >= 0 && details && chosen < details.length ? String(details[chosen]) : ""

    implicitHeight: chooser.height + 8 + detailsText.implicitHeight

    PositionComboBox {
        id: chooser
        objectName: "existingAssetChooser"
        width: Math.max(root.width, 160)
        height: 32
        accessibleLabel: "Existing asset for " + root.title
        model: root.labels
        position: root.discovery.discoveryLinkIndex
        onPicked: index => root.discovery.discoveryLinkIndex = index
    }
    PlainText {
        id: detailsText
        objectName: "existingAssetDetails"
        y: chooser.height + 8
        width: root.width
        wrapMode: Text.WordWrap
        color: Theme.secondaryText
        text: root.chosenDetails
    }
}
