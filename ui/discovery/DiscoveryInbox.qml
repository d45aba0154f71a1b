import QtQuick
import QtQuick.Layouts
import Pelvo

// The stored findings of one run or of all recent runs, twenty a page,
// narrowed by review state, kind and a search text. The card keeps nothing:
// each choice goes into the controller, which reads the page again; every
// change of run, filter, search or page first closes the open evidence.
Rectangle {
    id: root

    required property DiscoveryController discovery
    required property bool sampleMode
    // The height the page gives its content (the window's less 104 px).
    property real availableHeight: 0

    readonly property real base: Theme.baseFontSize
    readonly property var stateChoices: ["All states", "Needs review", "Confirmed", "Ignored", "Stale"]
    readonly property var kindChoices: ["All types", "Domain", "Subdomain", "Web page", "DNS address", "DNS record",
        "TLS certificate", "HTTP evidence", "Link", "External reference", "Scope", "Wildcard certificate"]

    function closeEvidence() {
        discovery.discoveryReviewId = ""
    }
    // Scrolls the results so that `item` (a row of the stack) is in sight.
    function reveal(item) {
        if (!item || !item.open)
            return
        // The rows' places are laid out later by themselves.
        stack.forceLayout()
        const top = item.y
        const bottom = top + item.height
        if (bottom > area.contentY + area.height)
            area.contentY = Math.max(0, Math.min(top, bottom - area.height))
        else if (top < area.contentY)
            area.contentY = top
    }

    // The warnings block's first line names the run; each further line is one warning.
    readonly property var warningLines: discovery.discoveryWarnings === "" ? [] : discovery.discoveryWarnings.split("\n")
    readonly property string warningSummary: warningLines.length > 1
        ? warningLines[0].replace(/:$/, "") + " (" + (warningLines.length - 1) + "): " + warningLines[1] : ""
    readonly property color warningColour: Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d"

    // Another page, run, filter or search starts at the top of the results.
    Connections {
        target: root.discovery
        function onDiscoveryPageChanged() { area.contentY = 0 }
        function onDiscoveryPageLabelChanged() { area.contentY = 0 }
        function onDiscoveryRunLabelChanged() { area.contentY = 0 }
        function onDiscoveryStateFilterChanged() { area.contentY = 0 }
        function onDiscoveryKindFilterChanged() { area.contentY = 0 }
        function onDiscoverySearchChanged() { area.contentY = 0 }
    }

    implicitHeight: Math.max(300, 0.45 * availableHeight)

    color: Theme.cardSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    ColumnLayout {
        x: 12
        y: 12
        width: root.width - 24
        height: root.height - 24
        spacing: 10

        PlainText {
            objectName: "inboxTitle"
            text: "Discovery inbox"
            font.pixelSize: root.base + 1
            font.weight: 650
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            PositionComboBox {
                objectName: "runChooser"
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.fillHeight: true
                accessibleLabel: "Discovery run"
                enabled: !root.discovery.discoveryRunning
                model: root.discovery.discoveryRunChoices
                position: root.discovery.discoveryRunIndex
                onPicked: index => {
                    root.closeEvidence()
                    root.discovery.selectDiscoveryRun(index)
                }
            }
            ThemedButton {
                objectName: "retryUrlButton"
                Layout.fillHeight: true
                fitToText: true
                text: "Retry URL"
                enabled: root.discovery.discoveryRunIndex > 0 && !root.discovery.discoveryRunning && !root.sampleMode
                onClicked: root.discovery.retryDiscoveryRun()
            }
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: 32
            // A filter's new value reaches the controller, which reads the first page again.
            PositionComboBox {
                objectName: "stateFilter"
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.fillHeight: true
                accessibleLabel: "Discovery status filter"
                model: root.stateChoices
                position: root.discovery.discoveryStateFilter
                onPicked: index => {
                    root.closeEvidence()
                    root.discovery.discoveryStateFilter = index
                }
            }
            PositionComboBox {
                objectName: "typeFilter"
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.fillHeight: true
                accessibleLabel: "Discovery type filter"
                model: root.kindChoices
                position: root.discovery.discoveryKindFilter
                onPicked: index => {
                    root.closeEvidence()
                    root.discovery.discoveryKindFilter = index
                }
            }
            LineEdit {
                objectName: "discoverySearchField"
                Layout.fillWidth: true
                Layout.minimumWidth: 160
                Layout.fillHeight: true
                accessibleLabel: "Search discovery results"
                placeholderText: "Domain, address or evidence"
                text: root.discovery.discoverySearch
                onEdited: t => {
                    root.closeEvidence()
                    root.discovery.discoverySearch = t
                }
            }
        }
        ScrollArea {
            id: area
            objectName: "resultArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50
            contentWidth: width
            contentHeight: Math.max(height, stack.implicitHeight)

            Column {
                id: stack
                objectName: "resultStack"
                width: area.width
                spacing: 10

                // The run's warnings take one line until opened, so they
                // never push the results out of the card's fixed height.
                Item {
                    objectName: "runWarningsLine"
                    visible: root.warningLines.length > 1
                    width: parent.width
                    height: visible ? warningsToggle.height : 0
                    PlainText {
                        objectName: "runWarningsSummary"
                        width: Math.max(0, parent.width - warningsToggle.width - 8)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.warningColour
                        text: root.warningSummary
                    }
                    ThemedButton {
                        id: warningsToggle
                        objectName: "runWarningsToggle"
                        x: parent.width - width
                        height: 32
                        flat: true
                        fitToText: true
                        text: root.discovery.discoveryWarningsOpen ? "Hide warnings" : "Show warnings"
                        onClicked: root.discovery.discoveryWarningsOpen = !root.discovery.discoveryWarningsOpen
                    }
                }
                PlainText {
                    objectName: "runWarnings"
                    visible: root.discovery.discoveryWarningsOpen && root.discovery.discoveryWarnings !== ""
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: root.warningColour
                    text: root.discovery.discoveryWarnings
                }
                PlainText {
                    objectName: "inboxEmptyState"
                    visible: rows.count === 0
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: Theme.secondaryText
                    text: "No matching observations. Change the filters or select another run."
                }
                Repeater {
                    id: rows
                    model: root.discovery.discoveryRows
                    delegate: DiscoveryResultRow {
                        id: resultRow
                        objectName: "discoveryResultRow"
                        discovery: root.discovery
                        width: stack.width
                        height: implicitHeight
                        // An opened review shows whole, or from its top.
                        onHeightChanged: {
                            if (resultRow.open)
                                Qt.callLater(root.reveal, resultRow)
                        }
                    }
                }
            }
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: 36
            PlainText {
                objectName: "pageLabel"
                Layout.fillWidth: true
                verticalAlignment: Text.AlignVCenter
                color: Theme.secondaryText
                elide: Text.ElideRight
                text: root.discovery.discoveryPageLabel
            }
            ThemedButton {
                objectName: "previousPageButton"
                Layout.fillHeight: true
                fitToText: true
                text: "Previous"
                accessibleLabel: "Previous discovery page"
                enabled: root.discovery.discoveryHasPreviousPage
                onClicked: {
                    root.closeEvidence()
                    root.discovery.setDiscoveryPage(-1)
                }
            }
            ThemedButton {
                objectName: "nextPageButton"
                Layout.fillHeight: true
                fitToText: true
                text: "Next"
                accessibleLabel: "Next discovery page"
                enabled: root.discovery.discoveryHasNextPage
                onClicked: {
                    root.closeEvidence()
                    root.discovery.setDiscoveryPage(1)
                }
            }
        }
    }
}
