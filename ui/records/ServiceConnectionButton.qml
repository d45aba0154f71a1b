import QtQuick
import Pelvo

// The one connection action of a saved service. The caption follows the
// edited protocol the way the controller reads the stored one (surrounding
// blanks ignored, letters in any case), so it names what a click does; the
// click itself works on the stored record.
ThemedButton {
    id: root

    required property var app
    readonly property var records: app.records

    function captionFor(protocol) {
        const p = String(protocol).trim().replace(/[a-z]/g, c => c.toUpperCase())
        if (p === "SSH")
            return "Copy SSH command"
        if (p === "HTTP" || p === "HTTPS")
            return "Open in browser"
        return "Copy connection address"
    }

    text: captionFor(records.recordForm.protocol)
    fitToText: true
    enabled: !records.recordForm.pendingConfirmation && !records.showHiddenRecords
    onClicked: records.openServiceConnection()
}
