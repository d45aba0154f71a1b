import QtQuick
import Pelvo

// The work page: its title, the switch between the table and the inbox view,
// "+  New work", the search and the type, status and sort lists. What it
// shows and filters lives in the work area, so it outlives the page; every
// change of the filters goes to the work area with all four values.
Item {
    id: page

    required property AppWindowInterface app
    property WindowShell shell: null
    readonly property WorkController work: app.work

    // A filter's choices: "all" first, then the labels the work area gives.
    function withAll(all, labels) {
        const out = [all]
        for (let i = 0; i < labels.length; ++i)
            out.push(labels[i])
        return out
    }

    // Page width and height.
    readonly property real pw: width
    readonly property real ph: height
    readonly property int step: Theme.fontSizeStep

    function filter() {
        work.filterWork()
    }

    PageTitle {
        objectName: "pageTitle"
        x: 0
        y: 0
        text: "Work inbox"
        fontSize: Theme.pageTitleFontSize(page.step)
    }

    BoundCheckBox {
        id: tableViewBox
        objectName: "tableViewCheckBox"
        source: page.work.workTableView
        x: 0
        y: 34
        width: implicitWidth
        height: implicitHeight
        text: "Table view"
        onChangeRequested: on => page.work.workTableView = on
    }

    // The window has no status line of its own: what the work handlers say
    // (a refusal above all) shows here, beside the view switch.
    PlainText {
        objectName: "statusLine"
        x: Math.max(tableViewBox.width + 24, 140)
        y: 34
        width: Math.max(0, page.pw - x - 16)
        height: Math.max(18, implicitHeight)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.baseFontSize - 1
        font.weight: 700
        color: page.app.status.statusIsError ? Theme.errorColour : Theme.successColour
        text: page.app.status.statusMessage
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // Reachable over a dialog, whose outcomes it reports.
        KitAccessible.statusLine: true
    }

    ThemedButton {
        objectName: "newWorkButton"
        x: page.pw - 132
        y: -4
        width: 132
        height: 32
        text: "+  New work"
        onClicked: {
            page.work.workTableView = false
            page.work.refreshWork()
        }
    }

    LineEdit {
        objectName: "searchField"
        x: 10
        y: 68
        width: Math.max(kindList.x - 20 - x, 110)
        height: 32
        placeholderText: "Search work"
        accessibleLabel: "Search work"
        text: page.work.workSearchText
        onEdited: value => {
            page.work.workSearchText = value
            page.filter()
        }
    }

    // The three lists are as wide as their longest choices, so none is cut;
    // the search takes what is left.
    PositionComboBox {
        id: kindList
        objectName: "kindFilter"
        position: page.work.workKindFilter
        x: statusList.x - 6 - width
        y: 68
        width: Math.max(90, fitWidth())
        height: 32
        accessibleLabel: "Type filter"
        model: page.withAll("All types", page.work.workKindLabels)
        onPicked: index => {
            page.work.workKindFilter = index
            page.filter()
        }
    }

    PositionComboBox {
        id: statusList
        objectName: "statusFilter"
        position: page.work.workStatusFilter
        x: sortList.x - 6 - width
        y: 68
        width: Math.max(90, fitWidth())
        height: 32
        accessibleLabel: "Status filter"
        model: page.withAll("All status", page.work.workStatusLabels)
        onPicked: index => {
            page.work.workStatusFilter = index
            page.filter()
        }
    }

    PositionComboBox {
        id: sortList
        objectName: "sortList"
        position: page.work.workSort
        x: page.pw - 16 - width
        y: 68
        width: Math.max(92, fitWidth())
        height: 32
        accessibleLabel: "Sort work"
        model: ["Default", "Priority", "Due date", "Status", "Title"]
        onPicked: index => {
            page.work.workSort = index
            page.filter()
        }
    }

    // One view at a time, made afresh on every switch.
    PartLoader {
        objectName: "tableViewSlot"
        x: 0
        y: 108
        width: page.pw
        height: page.ph - 108
        wanted: page.work.workTableView
        sourceComponent: WorkTableView { app: page.app }
    }
    PartLoader {
        objectName: "inboxViewSlot"
        x: 0
        y: 108
        width: page.pw
        height: page.ph - 108
        wanted: !page.work.workTableView
        sourceComponent: WorkInboxView { app: page.app }
    }
}
