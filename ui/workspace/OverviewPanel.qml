import QtQuick
import Pelvo

// The overview's and the reminders' scrollable stack of parts. Which parts
// exist follows the window's state; where each sits comes from StackMath,
// so this file only places what the solver computed.
ScrollArea {
    id: panel

    required property AppWindowInterface app
    required property WindowShell shell

    // The workspace page's own flag: the handover examples are open. The
    // page keeps it, so it outlives this panel.
    property bool showHandoverExamples: false
    // The page's flag too: the getting-started checklist stays once assets exist.
    property bool showGettingStarted: false

    readonly property DirectoryController directory: app.directory
    readonly property DiscoveryController discovery: app.discovery
    // The page's content height (the window's less 104 px); the inbox's height follows it.
    property real availableHeight: height
    // The overview rather than the reminders: the page's view where the page
    // gives it.
    property bool overview: app.navigation.currentPage === Pages.Overview
    readonly property bool sampleMode: app.navigation.sampleMode
    readonly property bool discoveryOpen: app.navigation.discoveryOpen
    readonly property bool hasAssets: directory.workspaceHasAssets
    readonly property real base: Theme.baseFontSize

    readonly property int reminderCount: directory.reminderRows.count
    readonly property int businessCount: directory.directoryBusinessRows.count
    readonly property int recentCount: directory.recentlyCheckedItems.count

    readonly property bool discoveryFormShown: overview && discoveryOpen
    readonly property bool discoveryStatusShown: discoveryFormShown && !discovery.discoveryRunning
                                                 && discovery.discoveryStatusMessage !== ""
    readonly property bool discoveryInboxShown: discoveryFormShown && discovery.discoveryRunChoices.length > 1
    // The start form's height by rule; its card raises it when its content needs more.
    readonly property real discoveryFormRule: Math.max(13 * base, 172) + (discovery.discoveryQueryCt ? 72 : 0)
                                              + (discovery.discoveryRunning ? 46 : 0)

    // The cells in stack order: { kind, row, minimum, preferred, maximum, stretch };
    // a negative maximum is unbounded.
    readonly property var cells: {
        const c = []
        const text = (kind, h) => c.push({ kind: kind, row: -1, minimum: h, preferred: h, maximum: -1, stretch: 1 })
        const fixed = (kind, h, row) => c.push({ kind: kind, row: row, minimum: h, preferred: h, maximum: h, stretch: 0 })
        const buttons = kind => c.push({ kind: kind, row: -1, minimum: 28, preferred: 36, maximum: -1, stretch: 0 })
        if (overview)
            fixed("dateLine", 84, -1)
        if (overview && !sampleMode && discoveryOpen)
            buttons("portCheckActions")
        if (overview && sampleMode)
            text("sampleBanner", bannerMeasure.height)
        if (overview)
            fixed("quickActions", 40, -1)
        if (overview)
            buttons("startActions")
        if (discoveryFormShown)
            fixed("discoveryForm", Math.max(discoveryFormRule, cardHeights.discoveryForm ?? 0), -1)
        if (discoveryStatusShown)
            c.push({ kind: "discoveryStatus", row: -1, minimum: statusMeasure.height, preferred: statusMeasure.height,
                     maximum: -1, stretch: 0 })
        if (discoveryInboxShown)
            fixed("discoveryInbox", Math.max(300, 0.45 * availableHeight), -1)
        if (overview && (!hasAssets || showGettingStarted))
            fixed("gettingStarted", Math.max(StackMath.checklistHeight(base), cardHeights.checklist ?? 0), -1)
        if (reminderCount === 0)
            fixed("noReminders", Math.max(130, cardHeights.noReminders ?? 0), -1)
        if (reminderCount > 0)
            fixed("reminders", reminderCount * reminderRowHeight + (reminderCount - 1) * 12, -1)
        if (overview && hasAssets)
            c.push({ kind: "handover", row: -1, minimum: handoverHeight, preferred: handoverHeight, maximum: -1, stretch: 0 })
        if (overview && businessCount > 0)
            text("businessHeading", headingMeasure.height)
        for (let i = 0; i < businessCount; ++i)
            fixed("business", 68, i)
        if (overview && recentCount > 0)
            text("recentHeading", headingMeasure.height)
        for (let i = 0; i < recentCount; ++i)
            fixed("recent", 68, i)
        c.push({ kind: "filler", row: -1, minimum: 0, preferred: 0, maximum: -1, stretch: 1 })
        return c
    }
    readonly property var placement: StackMath.solve(cells, panel.height, 12)
    // The handover panel's own height at the width it is given; it writes
    // it here itself, as its cell's height must not feed back into it.
    property real handoverHeight: 0
    // The same for the cards whose text may need more than their fixed
    // height at large text sizes: "checklist", "noReminders".
    // Applied after the change that made the card, as the cells made it.
    property var cardHeights: ({})
    property var pendingCardHeights: ({})
    Timer {
        id: cardHeightTimer
        interval: 0
        onTriggered: panel.applyCardHeights()
    }

    function setCardHeight(name, height) {
        pendingCardHeights[name] = height
        cardHeightTimer.restart()
    }
    function applyCardHeights() {
        const next = Object.assign({}, cardHeights)
        let changed = false
        for (const name in pendingCardHeights) {
            changed = changed || next[name] !== pendingCardHeights[name]
            next[name] = pendingCardHeights[name]
        }
        pendingCardHeights = ({})
        if (changed)
            cardHeights = next
    }

    // The start form's URL row never wraps: a narrow panel scrolls sideways instead.
    contentWidth: Math.max(width, 404, discoveryFormShown ? 28 + 160 + 14 + Math.max(13 * base, 180) : 0)
    contentHeight: Math.max(height, placement.minimum)

    PlainText {
        id: bannerMeasure
        visible: false
        width: panel.contentWidth
        wrapMode: Text.WordWrap
        text: "You are exploring sample data. Use Search all assets to find PostgreSQL, then open its details or View on map."
    }
    PlainText {
        id: statusMeasure
        visible: false
        width: panel.contentWidth
        wrapMode: Text.WordWrap
        text: panel.discovery.discoveryStatusMessage
    }
    // Every reminder row's height: a row whose title and detail take two
    // lines each.
    readonly property real reminderRowHeight: reminderMeasure.implicitHeight
    DateReminderRow {
        id: reminderMeasure
        visible: false
        width: panel.contentWidth
        index: -1
        key: ""
        title: "X\nX"
        detail: "X\nX"
    }
    PlainText {
        id: headingMeasure
        visible: false
        font.pixelSize: panel.base + 3
        font.weight: 700
        text: "Business context"
    }

    Repeater {
        model: panel.cells.length
        delegate: PartLoader {
            id: cell
            required property int index
            // The cells can shrink before the Repeater drops this delegate.
            readonly property var entry: panel.cells[index] ?? ({ kind: "" })
            x: 0
            y: panel.placement.ys[index] ?? 0
            width: panel.contentWidth
            height: panel.placement.heights[index] ?? 0
            wanted: part !== null
            part: entry.kind === "dateLine" ? dateLine
                  : entry.kind === "portCheckActions" ? portCheckActions
                  : entry.kind === "sampleBanner" ? sampleBanner
                  : entry.kind === "quickActions" ? quickActions
                  : entry.kind === "startActions" ? startActions
                  : entry.kind === "gettingStarted" ? gettingStarted
                  : entry.kind === "noReminders" ? noReminders
                  : entry.kind === "businessHeading" ? businessHeading
                  : entry.kind === "recentHeading" ? recentHeading
                  : null
        }
    }

    Component {
        id: dateLine
        DateRemindersLine {
            objectName: "dateRemindersLine"
            summary: panel.directory.directorySummary
            openCount: panel.directory.openReminderCount
        }
    }
    Component {
        id: portCheckActions
        Row {
            objectName: "portCheckActions"
            spacing: 12
            ThemedButton {
                objectName: "checkServerPorts"
                height: parent.height
                text: "Check server ports"
                fitToText: true
                onClicked: panel.app.portCheck.openPortCheck()
            }
            ThemedButton {
                objectName: "importServerCollection"
                height: parent.height
                text: "Import server collection"
                fitToText: true
                onClicked: panel.app.collection.importHostCollection()
            }
        }
    }
    Component {
        id: sampleBanner
        PlainText {
            objectName: "sampleBanner"
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
            text: bannerMeasure.text
        }
    }
    Component {
        id: quickActions
        Item {
            objectName: "quickActions"
            ThemedButton {
                objectName: "sampleButton"
                width: 184; height: 40
                text: panel.sampleMode ? "Exit sample" : "Try sample data"
                primary: !panel.sampleMode
                flat: panel.sampleMode
                onClicked: panel.sampleMode ? panel.app.navigation.returnToWorkspace()
                                            : panel.app.navigation.openDemoWorkspace()
            }
            ThemedButton {
                objectName: "discoverButton"
                x: 196
                width: 196; height: 40
                primary: true
                text: panel.discoveryOpen && !panel.sampleMode ? "Hide discovery" : "Discover from URL"
                // In the sample workspace it leads back to the user's own.
                onClicked: {
                    if (panel.sampleMode)
                        panel.shell.discoverFromUrl()
                    else
                        panel.app.navigation.discoveryOpen = !panel.discoveryOpen
                }
            }
        }
    }
    Component {
        id: startActions
        Row {
            objectName: "startActions"
            spacing: 12
            ThemedButton {
                objectName: "importServers"
                height: parent.height
                text: "Import servers"
                fitToText: true
                onClicked: panel.directory.startQuickAction(8)
            }
            ThemedButton {
                objectName: "findAsset"
                height: parent.height
                text: "Find an asset"
                fitToText: true
                onClicked: panel.shell.openSearch()
            }
            ThemedButton {
                objectName: "exportHandover"
                visible: panel.directory.workspaceHasAssets
                height: parent.height
                text: "Export handover"
                fitToText: true
                onClicked: panel.app.handover.openHandoverReview()
            }
            ThemedButton {
                objectName: "guideToggle"
                visible: panel.directory.workspaceHasAssets
                height: parent.height
                text: panel.showGettingStarted ? "Hide guide" : "Getting started"
                fitToText: true
                onClicked: panel.showGettingStarted = !panel.showGettingStarted
            }
        }
    }
    Component {
        id: gettingStarted
        GettingStartedChecklist {
            objectName: "gettingStartedChecklist"
            sampleMode: panel.sampleMode
            onGoToPage: page => panel.shell.goToPage(page)
            onImplicitHeightChanged: panel.setCardHeight("checklist", implicitHeight)
            Component.onCompleted: panel.setCardHeight("checklist", implicitHeight)
        }
    }
    Component {
        id: noReminders
        DateRemindersPanel {
            objectName: "noReminders"
            onImplicitHeightChanged: panel.setCardHeight("noReminders", implicitHeight)
            Component.onCompleted: panel.setCardHeight("noReminders", implicitHeight)
        }
    }
    Component {
        id: businessHeading
        PlainText {
            objectName: "businessHeading"
            font.pixelSize: panel.base + 3
            font.weight: 700
            text: "Business context"
        }
    }
    Component {
        id: recentHeading
        PlainText {
            objectName: "recentHeading"
            font.pixelSize: panel.base + 3
            font.weight: 700
            text: "Recently checked"
        }
    }
    // The discovery parts keep their own slots, so a part appearing next to
    // them never rebuilds the form or the inbox (focus, scroll position).
    PartLoader {
        objectName: "discoveryFormSlot"
        wanted: panel.discoveryFormShown
        x: 0
        y: panel.placement.ys[panel.firstCell("discoveryForm")] ?? 0
        width: panel.contentWidth
        height: panel.placement.heights[panel.firstCell("discoveryForm")] ?? 0
        sourceComponent: DiscoveryStartForm {
            objectName: "discoveryStartForm"
            discovery: panel.discovery
            sampleMode: panel.sampleMode
            onImplicitHeightChanged: panel.setCardHeight("discoveryForm", implicitHeight)
            Component.onCompleted: panel.setCardHeight("discoveryForm", implicitHeight)
        }
    }
    PartLoader {
        objectName: "discoveryStatusSlot"
        wanted: panel.discoveryStatusShown
        x: 0
        y: panel.placement.ys[panel.firstCell("discoveryStatus")] ?? 0
        width: panel.contentWidth
        height: panel.placement.heights[panel.firstCell("discoveryStatus")] ?? 0
        sourceComponent: DiscoveryStatusLine {
            text: panel.discovery.discoveryStatusMessage
        }
    }
    PartLoader {
        objectName: "discoveryInboxSlot"
        wanted: panel.discoveryInboxShown
        x: 0
        y: panel.placement.ys[panel.firstCell("discoveryInbox")] ?? 0
        width: panel.contentWidth
        height: panel.placement.heights[panel.firstCell("discoveryInbox")] ?? 0
        sourceComponent: DiscoveryInbox {
            objectName: "discoveryInbox"
            discovery: panel.discovery
            sampleMode: panel.sampleMode
            availableHeight: panel.availableHeight
        }
    }
    PartLoader {
        id: handoverSlot
        objectName: "handoverSlot"
        wanted: panel.overview && panel.hasAssets
        x: 0
        y: panel.placement.ys[panel.firstCell("handover")] ?? 0
        width: panel.contentWidth
        height: panel.placement.heights[panel.firstCell("handover")] ?? 0
        sourceComponent: HandoverGapPanel {
            objectName: "handoverPanel"
            app: panel.app
            gapCount: panel.directory.handoverGapCount
            examples: panel.directory.handoverGapRows
            showExamples: panel.showHandoverExamples
            onShowExamplesChanged: panel.showHandoverExamples = showExamples
            onReviewAllGaps: panel.shell.reviewHandoverGaps()
            onViewAsset: key => panel.directory.selectAsset(key)
            onImplicitHeightChanged: panel.handoverHeight = implicitHeight
            Component.onCompleted: panel.handoverHeight = implicitHeight
        }
    }
    // The reminders: a list that makes only the rows within a screen of the
    // view and hands a row scrolled away the next one (a thousand due rows
    // at the limits). The list spans the part of its cell within a screen of
    // the view and follows the page's scroll, so the page scrolls as one and
    // the rows a Tab or Shift+Tab reaches next are made with the scroll.
    Item {
        id: reminderBand
        objectName: "reminderBand"
        readonly property int cell: panel.firstCell("reminders")
        readonly property real spanTop: Math.max(0, Math.min(panel.contentY - y - panel.height, height))
        readonly property real spanBottom: Math.max(0, Math.min(panel.contentY - y + 2 * panel.height, height))
        x: 0
        y: panel.placement.ys[cell] ?? 0
        width: panel.contentWidth
        height: panel.placement.heights[cell] ?? 0
        visible: panel.reminderCount > 0

        function follow() {
            reminderList.contentY = reminderList.originY + spanTop
        }
        onSpanTopChanged: follow()
        onSpanBottomChanged: reminderList.forceLayout()

        ListView {
            id: reminderList
            objectName: "reminderList"
            x: 0
            y: reminderBand.spanTop
            width: reminderBand.width
            height: reminderBand.spanBottom - reminderBand.spanTop
            interactive: false
            spacing: 12
            cacheBuffer: 0
            reuseItems: true
            model: panel.directory.reminderRows
            Accessible.role: Accessible.List
            Accessible.name: "Date reminders"
            onCountChanged: reminderBand.follow()
            onOriginYChanged: reminderBand.follow()
            onHeightChanged: reminderBand.follow()
            delegate: DateReminderRow {
                id: row
                objectName: "reminderRow"
                width: reminderList.width
                height: panel.reminderRowHeight
                onReview: k => panel.app.expiry.openSearchResult(k)
                // A row kept for reuse is out of sight but would still be
                // read out: hidden until the list shows it again.
                ListView.onPooled: visible = false
                ListView.onReused: {
                    visible = true
                    takeListOrder()
                }
                Component.onCompleted: takeListOrder()
                // The window's focus chain follows the items' order, which
                // is the order the list made them in: each row stands
                // before the next one made, so the chain enters and leaves
                // the list at its rows in date order.
                function takeListOrder() {
                    const rows = reminderList.contentItem.children
                    let next = null
                    for (let i = 0; i < rows.length; ++i) {
                        const r = rows[i]
                        if (r !== row && r.visible && r.index > row.index && (next === null || r.index < next.index))
                            next = r
                    }
                    if (next !== null)
                        row.stackBefore(next)
                    else if (rows.length > 1 && rows[rows.length - 1] !== row)
                        row.stackAfter(rows[rows.length - 1])
                }
            }
        }
    }
    // The keyboard reaches rows below the view: the focused part scrolls into
    // sight, which makes the rows after it.
    Connections {
        target: panel.Window.window
        function onActiveFocusItemChanged() {
            const item = panel.Window.activeFocusItem
            const content = panel.flickable.contentItem
            let inside = false
            for (let p = item; p !== null && !inside; p = p.parent)
                inside = p === content
            if (!inside)
                return
            const top = item.mapToItem(content, 0, 0).y
            if (top < panel.contentY)
                panel.contentY = Math.max(0, top - 12)
            else if (top + item.height > panel.contentY + panel.height)
                panel.contentY = Math.min(top + item.height + 12 - panel.height,
                                          Math.max(0, panel.contentHeight - panel.height))
        }
    }
    Repeater {
        model: panel.directory.directoryBusinessRows
        delegate: RowActions {
            required property int index
            required property var model
            objectName: "businessRow"
            x: 0
            y: panel.placement.ys[panel.firstCell("business") + index] ?? 0
            width: panel.contentWidth
            height: panel.placement.heights[panel.firstCell("business") + index] ?? 0
            item: ({ key: model.key, title: model.title, detail: model.subtitle })
            onViewClicked: k => panel.directory.selectAsset(k)
        }
    }
    Repeater {
        model: panel.directory.recentlyCheckedItems
        delegate: RowActions {
            required property int index
            required property var model
            objectName: "recentRow"
            x: 0
            y: panel.placement.ys[panel.firstCell("recent") + index] ?? 0
            width: panel.contentWidth
            height: panel.placement.heights[panel.firstCell("recent") + index] ?? 0
            item: ({ key: model.key, title: model.title, detail: model.subtitle })
            onViewClicked: k => panel.directory.selectAsset(k)
        }
    }

    // The index of the first cell of a kind.
    function firstCell(kind) {
        for (let i = 0; i < cells.length; ++i)
            if (cells[i].kind === kind)
                return i
        return cells.length
    }
}
