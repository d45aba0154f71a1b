import QtQuick
import Pelvo

// The inbox view: the work list on the left, the editor of one item on the
// right with its scope and the review of its potential impact. Everything
// sits on a 744 px band at places that follow the page width (42 px more
// while the priority takes a line of its own); a view lower
// than the band scrolls, and the keyboard focus scrolls into sight.
Item {
    id: view

    required property AppWindowInterface app
    readonly property WorkController work: app.work
    readonly property ImpactController impact: app.impact

    // P: the view's width, L: the editor's left edge, M: a scope list's width.
    readonly property real pw: width
    readonly property real ll: 0.46 * pw + 42
    readonly property real mm: (0.54 * pw - 100) * 0.5
    readonly property real fullWidth: 0.54 * pw - 84
    // Owner, due and start share the editor's width in a narrow window
    // rather than run past its edge.
    readonly property real dateWidth: Math.min(150, (fullWidth - 24) / 3)
    // The type and status lists hold their longest choice at every text
    // size; the priority, free text, gives up room to them first.
    readonly property real kindWidth: Math.max(118, kindBox.fitWidth())
    readonly property real statusWidth: Math.max(statusBox.fitWidth(), Math.min(136, fullWidth - kindWidth - 108))
    // Without 48 px left for it beside them (a narrow window at a large
    // text), the priority goes to a line of its own below the type, and
    // everything under it moves down by that line.
    readonly property bool priorityBelow: fullWidth - kindWidth - statusWidth - 16 < 48
    readonly property real priorityWidth: priorityBelow ? Math.min(92, fullWidth)
                                                        : Math.min(92, fullWidth - kindWidth - statusWidth - 16)
    // A heading that would run into the Checklist and Archive buttons (a
    // narrow window at a large text) puts them on a line of their own below
    // it, and the form under them moves down by that line.
    readonly property bool headingCrowded: ll + heading.implicitWidth + 12 > pw - 244
    readonly property real headerDrop: headingCrowded ? 42 : 0
    // Owner, due and start in one row while the due text fits its share;
    // otherwise the due field takes a line of its own below them.
    readonly property bool dueBelow: Math.ceil(dueMetrics.advanceWidth) + 24 > dateWidth
    readonly property real dueWidth: dueBelow ? fullWidth : dateWidth
    readonly property real datesLowered: (priorityBelow ? 42 : 0) + headerDrop
    readonly property real lowered: datesLowered + (dueBelow ? 46 : 0)
    // The row's fields without the due field.
    readonly property real rowDateWidth: dueBelow ? (fullWidth - 12) / 2 : dateWidth
    // Resource chips taller than 32 px (two lines at the largest text) move
    // the scope review down by the difference; a scope review or an impact
    // summary that takes more lines moves what is below it down by them.
    readonly property real stripDrop: resourceScope.chipHeight - 32
    readonly property real reviewLowered: lowered + stripDrop
    readonly property real impactLowered: reviewLowered + linesBeyondFirst(scopeReview)
    readonly property real impactRowLowered: impactLowered + linesBeyondFirst(impactSummary)
    // An impact caption without room before the type button takes a line of
    // its own above the impact buttons, which move down by it.
    readonly property bool captionAbove: impactCaption.implicitWidth > typeX - 8 - ll
    readonly property real captionDrop: captionAbove && impactCaption.visible ? impactCaption.height + 6 : 0
    readonly property real impactListLowered: impactRowLowered + captionDrop
    readonly property real bandHeight: 744 + impactListLowered
    // The impact row's buttons end 38 px before the editor's edge, as wide
    // as their captions need and with their usual gaps; in a narrow window
    // the gaps close so the row starts no further left than the editor.
    readonly property real depthWidth: Math.max(112, Math.ceil(depthButton.captionWidth) + 16)
    readonly property real addAllWidth: Math.max(112, Math.ceil(addImpacts.captionWidth) + 16)
    readonly property real typeWidth: Math.max(112, Math.ceil(typeButton.captionWidth) + 16)
    readonly property real impactButtonsWidth: typeWidth + addAllWidth + depthWidth
    readonly property real impactGap: Math.max(2, Math.min(12, (pw - 38 - ll - impactButtonsWidth) / 3))
    readonly property real depthX: pw - 38 - depthWidth
    readonly property real addAllX: depthX - impactGap - addAllWidth
    readonly property real typeX: addAllX - 2 * impactGap - typeWidth
    readonly property real base: Theme.baseFontSize
    readonly property color warningRed: Theme.dark ? "#ffb4ac" : "#a33a32"
    readonly property color readyGreen: Theme.dark ? "#8bdcc7" : "#16715e"
    readonly property color impactAmber: Theme.dark ? "#f4cf8e" : "#76501d"
    readonly property bool hasCandidates: impact.impactRows.count > 0
    // The selected item's id is 64-bit and reads as a number; this Qt's
    // linter knows no 64-bit property type.
    readonly property real selectedId: work.selectedWorkId // qmllint disable type

    function linesBeyondFirst(text) {
        return text.lineCount > 1 ? text.implicitHeight * (text.lineCount - 1) / text.lineCount : 0
    }

    function save() {
        work.saveWork()
    }

    // Scrolls the band so that the focused control is in sight.
    function revealFocus() {
        const item = view.Window.activeFocusItem
        if (!item)
            return
        let p = item
        while (p && p !== band)
            p = p.parent
        if (!p)
            return
        // A card's button brings the whole card into the strip's sight.
        let card = item
        while (card && card.parent !== impactCards)
            card = card.parent
        if (card) {
            const strip = impactScroll.flickable
            if (card.x < strip.contentX)
                strip.contentX = card.x
            else if (card.x + card.width > strip.contentX + impactScroll.width)
                strip.contentX = Math.min(strip.contentWidth - impactScroll.width, card.x + card.width - impactScroll.width)
        }
        const top = item.mapToItem(band, 0, 0).y + band.y
        const flick = outer.flickable
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 8)
        else if (top + item.height > flick.contentY + outer.height)
            flick.contentY = Math.min(flick.contentHeight - outer.height, top + item.height - outer.height + 8)
    }

    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { view.revealFocus() }
    }

    // The window's request to start from the top again, carried out once.
    Timer {
        objectName: "inboxResetTimer"
        interval: 50
        repeat: true
        running: view.work.workScrollResetPending
        onTriggered: {
            outer.flickable.contentY = 0
            view.work.workInboxScrollY = 0
            view.work.workScrollResetPending = false
        }
    }

    ScrollArea {
        id: outer
        objectName: "inboxScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, view.bandHeight)

        Item {
            id: band
            objectName: "contentBand"
            x: 0
            y: Math.max(0, (outer.height - view.bandHeight) * 0.5)
            width: view.pw
            height: view.bandHeight

            // The work list.
            Rectangle {
                objectName: "listCard"
                x: 0
                y: 0
                width: 0.46 * view.pw
                height: view.bandHeight
                color: Theme.cardSurface
                border.width: 1
                border.color: Theme.strongBorder
            }
            Item {
                x: 1
                y: 52
                width: 0.46 * view.pw - 2
                height: view.bandHeight - 53

                ListView {
                    id: workList
                    objectName: "workList"
                    anchors.fill: parent
                    clip: true
                    model: view.work.workRows
                    // Rows beyond sight are made as they scroll in: opening the page makes only those it shows.
                    cacheBuffer: 0
                    // A row scrolled or filtered out is kept and handed the next
                    // item instead of made again: a search keystroke then stays
                    // within a frame.
                    reuseItems: true
                    boundsBehavior: Flickable.StopAtBounds
                    Accessible.role: Accessible.List
                    Accessible.name: "Work items"
                    delegate: WorkListRow {
                        required property int index
                        width: workList.width
                        onActivated: workId => view.work.selectWork(workId)
                        onStatusRequested: (workId, status) => view.work.setWorkStatus(workId, status)
                        onActiveFocusChanged: {
                            if (activeFocus)
                                workList.positionViewAtIndex(index, ListView.Contain)
                        }
                    }
                }
                GridScrollBar {
                    vertical: true
                    flickable: workList
                }
            }
            PlainText {
                objectName: "emptyState"
                x: 28
                y: 86
                width: 0.38 * view.pw
                visible: view.work.workRows.count === 0
                wrapMode: Text.WordWrap
                color: Theme.secondaryText
                text: view.work.workSearchText !== "" || view.work.workKindFilter !== 0 || view.work.workStatusFilter !== 0
                      ? "No work matches the current filters."
                      : "No work yet. Create a change, task, or renewal to keep the next action visible."
            }

            // The editor.
            Rectangle {
                objectName: "detailsCard"
                x: 0.46 * view.pw + 18
                y: 0
                width: 0.54 * view.pw - 18
                height: view.bandHeight
                radius: 6
                color: Theme.cardSurface
                border.width: 1
                border.color: Theme.strongBorder
            }
            PanelTitle {
                id: heading
                objectName: "heading"
                x: view.ll
                y: 22
                fontSize: view.base + 5
                text: view.selectedId !== 0 ? "Work details" : "New work"
            }
            ThemedButton {
                objectName: "checklistButton"
                x: view.pw - 244
                y: 14 + view.headerDrop
                width: 104
                height: 30
                text: "Checklist"
                enabled: view.selectedId !== 0
                onClicked: view.app.checklist.openChecklist()
            }
            ThemedButton {
                objectName: "archiveButton"
                x: view.pw - 132
                y: 14 + view.headerDrop
                width: 100
                height: 30
                text: "Archive"
                enabled: view.selectedId !== 0
                onClicked: view.work.archiveWork(view.selectedId)
            }
            FieldLabel {
                x: view.ll
                y: view.headerDrop + 62
                fontSize: view.base - 1
                text: "TITLE"
            }
            LineEdit {
                objectName: "titleField"
                x: view.ll
                y: view.headerDrop + 80
                width: view.fullWidth
                height: 36
                placeholderText: "Renew production API certificate"
                accessibleLabel: "Title"
                text: view.work.workTitle
                onEdited: value => view.work.workTitle = value
            }
            FieldLabel {
                x: view.ll
                y: view.headerDrop + 130
                fontSize: view.base - 1
                text: "TYPE / STATUS / PRIORITY"
            }
            PositionComboBox {
                id: kindBox
                objectName: "kindField"
                position: view.work.workKindIndex
                x: view.ll
                y: view.headerDrop + 148
                width: view.kindWidth
                height: 34
                accessibleLabel: "Type"
                model: view.work.workKindLabels
                onPicked: index => {
                    view.work.workKindIndex = index
                    view.work.workKind = view.work.workKindWords[index] ?? "maintenance"
                }
            }
            PositionComboBox {
                id: statusBox
                objectName: "statusField"
                position: view.work.workStatusIndex
                x: view.ll + view.kindWidth + 8
                y: view.headerDrop + 148
                width: view.statusWidth
                height: 34
                accessibleLabel: "Status"
                model: view.work.workStatusLabels
                onPicked: index => {
                    view.work.workStatusIndex = index
                    view.work.workStatus = view.work.workStatusWords[index] ?? "cancelled"
                }
            }
            // Free text: a priority of its own can be typed where the work is planned.
            LineEdit {
                objectName: "priorityField"
                x: view.priorityBelow ? view.ll : statusBox.x + statusBox.width + 8
                y: view.headerDrop + (view.priorityBelow ? 190 : 148)
                width: view.priorityWidth
                height: 34
                placeholderText: "P2"
                accessibleLabel: "Priority"
                text: view.work.workPriority
                onEdited: value => view.work.workPriority = value
            }
            FieldLabel {
                x: view.ll
                y: 196 + view.datesLowered
                fontSize: view.base - 1
                text: "OWNER / DATES"
            }
            LineEdit {
                id: ownerField
                objectName: "ownerField"
                x: view.ll
                y: 214 + view.datesLowered
                width: view.rowDateWidth
                height: 34
                placeholderText: "Owner"
                accessibleLabel: "Owner"
                text: view.work.workOwner
                onEdited: value => view.work.workOwner = value
            }
            LineEdit {
                id: dueField
                objectName: "dueField"
                x: view.dueBelow ? view.ll : view.ll + view.dateWidth + 12
                y: 214 + view.datesLowered + (view.dueBelow ? 46 : 0)
                width: view.dueWidth
                height: 34
                placeholderText: "Due date or window"
                accessibleLabel: "Due date"
                text: view.work.workDue
                onEdited: value => view.work.workDue = value
            }
            TextMetrics {
                id: dueMetrics
                font.pixelSize: view.base
                text: view.work.workDue
            }
            LineEdit {
                objectName: "startField"
                x: view.dueBelow ? view.ll + view.rowDateWidth + 12 : view.ll + 2 * (view.dateWidth + 12)
                y: 214 + view.datesLowered
                width: view.rowDateWidth
                height: 34
                placeholderText: "Start date"
                accessibleLabel: "Start date"
                text: view.work.workStart
                onEdited: value => view.work.workStart = value
            }
            FieldLabel {
                x: view.ll
                y: 262 + view.lowered
                fontSize: view.base - 1
                text: "NOTES"
            }
            LineEdit {
                objectName: "notesField"
                x: view.ll
                y: 280 + view.lowered
                width: view.fullWidth
                height: 70
                placeholderText: "What must be true when this work is done?"
                accessibleLabel: "Notes"
                text: view.work.workNotes
                onEdited: value => view.work.workNotes = value
            }
            ThemedButton {
                objectName: "saveButton"
                x: view.ll
                y: 368 + view.lowered
                width: 160
                height: 36
                primary: true
                text: view.selectedId !== 0 ? "Save work" : "Create work"
                onClicked: view.save()
            }
            PlainText {
                objectName: "scopeSummary"
                x: view.ll + 178
                y: 378 + view.lowered
                width: Math.max(0, 0.54 * view.pw - 262)
                wrapMode: Text.WordWrap
                font.pixelSize: view.base - 1
                color: view.readyGreen
                text: "Scope: " + view.work.workProjectSelectedCount + " projects \u00b7 "
                      + view.work.workServerSelectedCount + " servers \u00b7 "
                      + view.work.workAssetSelectedCount + " resources"
            }

            // Scope.
            FieldLabel {
                x: view.ll
                y: 422 + view.lowered
                fontSize: view.base - 1
                text: "PROJECTS"
            }
            ScopeList {
                objectName: "projectScopeList"
                x: view.ll
                y: 440 + view.lowered
                width: Math.max(0, view.mm)
                height: 112
                model: view.work.workProjectChoices
                onToggled: (id, checked) => view.work.toggleWorkProject(id, checked)
            }
            FieldLabel {
                x: view.ll + view.mm + 12
                y: 422 + view.lowered
                fontSize: view.base - 1
                text: "SERVERS"
            }
            ScopeList {
                objectName: "serverScopeList"
                x: view.ll + view.mm + 12
                y: 440 + view.lowered
                width: Math.max(0, view.mm)
                height: 112
                model: view.work.workServerChoices
                onToggled: (id, checked) => view.work.toggleWorkServer(id, checked)
            }
            FieldLabel {
                x: view.ll
                y: 562 + view.lowered
                fontSize: view.base - 1
                text: "RESOURCES"
            }
            ScopeList {
                id: resourceScope
                objectName: "resourceScopeList"
                x: view.ll
                y: 580 + view.lowered
                width: Math.max(0, view.fullWidth)
                // Its bar stays below the impact summary.
                height: 74 + view.impactRowLowered - view.lowered
                horizontal: true
                model: view.work.workAssetChoices
                onToggled: (id, checked) => view.work.toggleWorkAsset(id, checked)
            }

            // Readiness and potential impact.
            PlainText {
                id: scopeReview
                objectName: "scopeReview"
                x: view.ll
                y: 612 + view.reviewLowered
                // Wrapped before the next step rather than run under it.
                width: Math.max(0, Math.min(0.54 * view.pw - 210, nextStep.visible ? nextStep.x - 8 - view.ll : 1e6))
                wrapMode: Text.Wrap
                font.pixelSize: view.base - 1
                font.weight: 700
                color: view.work.scopeHintVisible ? view.warningRed : view.readyGreen
                text: view.work.scopeHintText
            }
            // As wide as its caption needs, ending where the fields end.
            ThemedButton {
                id: nextStep
                objectName: "nextActionButton"
                x: view.pw - 42 - width
                y: 604 + view.reviewLowered
                width: Math.max(126, Math.ceil(captionWidth) + 16)
                height: 26
                visible: view.work.scopeHintLevel > 0
                text: view.work.scopeHintAction
                onClicked: {
                    if (view.work.scopeHintLevel === 3)
                        ownerField.takeFocus()
                    else if (view.work.scopeHintLevel === 4)
                        dueField.takeFocus()
                    else
                        view.impact.showAllImpactSuggestions(view.work.scopeHintLevel)
                }
            }
            PlainText {
                id: impactSummary
                objectName: "impactSummary"
                x: view.ll
                y: 636 + view.impactLowered
                // Wrapped before "Reset ignored" rather than run under it.
                width: Math.max(0, view.impact.impactIgnoredCount > 0 ? Math.min(view.pw - 560, resetIgnored.x - 8 - view.ll)
                                                                    : view.pw - 560)
                wrapMode: Text.Wrap
                font.pixelSize: view.base - 1
                font.weight: 700
                color: view.impact.impactTotalCount === 0 ? Theme.secondaryText : view.impactAmber
                // The kind words stay plural after a count of 1: the line is
                // a fixed row of columns, not a sentence.
                readonly property string counts: " \u00b7 " + view.impact.impactDomainCount + " domains"
                                                 + " \u00b7 " + view.impact.impactCertificateCount + " certificates"
                                                 + " \u00b7 " + view.impact.impactWebsiteCount + " websites"
                                                 + " \u00b7 " + view.impact.impactServiceCount + " services"
                                                 + " \u00b7 " + view.impact.impactServerCount + " servers"
                text: view.impact.impactTotalCount === 0 ? "No inferred neighbors"
                      : view.impact.impactTruncated
                        ? "Showing " + view.impact.impactShownCount + " of " + view.impact.impactTotalCount
                          + " potential impacts" + counts
                        : "Potential impact: " + view.impact.impactTotalCount + counts
            }
            // As wide as its caption needs, so the count always shows.
            ThemedButton {
                id: resetIgnored
                objectName: "resetIgnoredButton"
                x: view.pw - 42 - width
                y: 632 + view.impactLowered
                width: Math.max(112, Math.ceil(captionWidth) + 16)
                height: 24
                visible: view.impact.impactIgnoredCount > 0
                text: "Reset ignored " + view.impact.impactIgnoredCount
                onClicked: view.impact.restoreIgnoredImpacts()
            }
            SectionLabel {
                id: impactCaption
                objectName: "impactCaption"
                x: view.ll
                y: 666 + view.impactRowLowered
                width: Math.max(0, view.captionAbove ? view.fullWidth : implicitWidth)
                // With nothing inferred the summary above says so already.
                visible: view.hasCandidates || view.impact.impactTotalCount > 0
                wrapMode: Text.Wrap
                fontSize: view.base - 1
                color: view.hasCandidates ? view.impactAmber : Theme.secondaryText
                text: !view.hasCandidates ? "No inferred neighbors"
                      : view.impact.impactTruncated ? "POTENTIAL IMPACT \u00b7 SHOWING UP TO 50 \u00b7 REVIEW BEFORE READY"
                      : "POTENTIAL IMPACT \u00b7 REVIEW BEFORE READY"
                Accessible.name: text
            }
            ThemedButton {
                id: typeButton
                objectName: "impactFilterButton"
                x: view.typeX
                y: 660 + view.impactListLowered
                width: view.typeWidth
                height: 26
                text: ["All types", "Domains", "Certificates", "Websites", "Services"][view.impact.impactFilter] ?? "Servers"
                onClicked: view.impact.setImpactFilter(view.impact.impactFilter === 5 ? 0 : view.impact.impactFilter + 1)
            }
            // In the free space between the type and the depth button, so
            // neither covers the other.
            ThemedButton {
                id: addImpacts
                objectName: "addImpactsButton"
                x: view.addAllX
                y: 660 + view.impactListLowered
                width: view.addAllWidth
                height: 26
                visible: view.hasCandidates
                text: view.impact.impactTruncated ? "Add shown" : "Add all"
                onClicked: view.impact.addImpactsToScope()
            }
            ThemedButton {
                id: depthButton
                objectName: "impactDepthButton"
                x: view.depthX
                y: 660 + view.impactListLowered
                width: view.depthWidth
                height: 26
                text: view.impact.impactDepth === 1 ? "Depth 1" : "Depth 2"
                onClicked: view.impact.setImpactDepth(view.impact.impactDepth === 1 ? 2 : 1)
            }
            // At most 50 cards: all of them exist, so Tab reaches each.
            ScrollArea {
                id: impactScroll
                objectName: "impactList"
                x: view.ll
                y: 684 + view.impactListLowered
                width: Math.max(0, view.fullWidth)
                height: 48
                contentWidth: Math.max(width, impactCards.implicitWidth)
                contentHeight: height

                Row {
                    id: impactCards
                    objectName: "impactCards"
                    spacing: 2

                    Repeater {
                        id: impactRepeater
                        objectName: "impactRepeater"
                        model: view.impact.impactRows
                        delegate: ImpactCandidateRow {
                            filter: view.impact.impactFilter
                            roomWidth: impactScroll.width
                            onIgnoreClicked: assetId => view.impact.ignoreImpact(assetId)
                            onAddClicked: assetId => view.impact.addImpactToScope(assetId)
                        }
                    }
                }
            }
        }
    }
    // The view's own offset outlives it in the work area.
    Component.onCompleted: outer.flickable.contentY = Math.min(view.work.workInboxScrollY,
                                                               Math.max(0, outer.contentHeight - outer.height))
    Connections {
        target: outer.flickable
        function onContentYChanged() { view.work.workInboxScrollY = outer.flickable.contentY }
    }
}
