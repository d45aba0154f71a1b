import QtQuick
import Pelvo

// One server of the server table: six fixed cells (width slot 2, the ports,
// has no cell), one cell per custom value at slot 7 + k, the row actions and
// a filler up to the table width.
TableRecordRow {
    id: root

    // The row's server (roles of the server list model).
    required rowId
    required property string name
    required property string ipAddress
    required property string environment
    required property string status
    required property string purpose
    required property string tags
    required property var customValues

    property var customColumns: []

    // Built by hand rather than bound: a reused row gets its values one by
    // one, and a binding would build every cell again for each of them. A
    // row in the list's pool waits for the values it comes back with.
    property bool followsValues: false

    function makeCells() {
        cells = [
            { slot: 0, label: "Name", value: name },
            { slot: 1, label: "IP address", value: ipAddress, copyOnClick: true },
            { slot: 3, label: "Environment", value: environment },
            { slot: 4, label: "Status", value: status },
            { slot: 5, label: "Purpose", value: purpose },
            { slot: 6, label: "Tags", value: tags },
            ...customValues.map((value, k) => ({
                slot: 7 + k,
                label: customColumns[k] === undefined ? "" : customColumns[k],
                value: value
            }))
        ]
        followsValues = true
    }
    function followValues() {
        if (followsValues)
            makeCells()
    }

    Component.onCompleted: makeCells()
    ListView.onPooled: followsValues = false
    ListView.onReused: makeCells()
    onNameChanged: followValues()
    onIpAddressChanged: followValues()
    onEnvironmentChanged: followValues()
    onStatusChanged: followValues()
    onPurposeChanged: followValues()
    onTagsChanged: followValues()
    onCustomValuesChanged: followValues()
    onCustomColumnsChanged: followValues()
    showFiller: true
}
