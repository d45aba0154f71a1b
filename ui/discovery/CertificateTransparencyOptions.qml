import QtQuick
import Pelvo

// What the certificate-transparency lookup sends where, and its optional
// proxy. The proxy lives in the controller, so unchecking and checking the
// option again shows it unchanged.
Item {
    id: root

    required property DiscoveryController discovery

    implicitHeight: note.implicitHeight + 6 + 34

    PlainText {
        id: note
        objectName: "ctNote"
        width: root.width
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.baseFontSize - 1
        color: Theme.secondaryText
        text: "Sends the domain to " + root.discovery.discoveryCtServiceName
              + ". Historical names may be inactive. Optional proxy applies only to this lookup."
    }
    LineEdit {
        objectName: "ctProxyField"
        y: note.height + 6
        width: Math.max(root.width, 160)
        height: 34
        enabled: !root.discovery.discoveryRunning
        accessibleLabel: "Certificate transparency proxy"
        placeholderText: "Optional proxy, e.g. http://127.0.0.1:5670"
        text: root.discovery.discoveryCtProxy
        onEdited: t => root.discovery.discoveryCtProxy = t
    }
}
