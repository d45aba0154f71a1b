import QtQuick
import Pelvo

// The projects page: the active projects with their plans in a read-only
// table, and at the card's foot the priority values.
Rectangle {
    id: panel

    required property AppWindowInterface app
    property WindowShell shell: null
    readonly property PreferencesController prefs: app.preferences
    readonly property int step: Theme.fontSizeStep

    Component.onCompleted: prefs.refreshProjectsAndOptions()

    color: Theme.cardSurface
    radius: 6
    border.width: 1
    border.color: Theme.strongBorder

    PageTitle {
        objectName: "pageTitle"
        x: 24
        y: 22
        text: "Projects"
        fontSize: Theme.pageTitleFontSize(panel.step)
    }
    SectionLabel {
        x: 24
        y: 58
        fontSize: Theme.baseFontSize - 1
        text: "START@  \u00b7  DESC  \u00b7  PRIORITY  \u00b7  LAUNCH@"
    }
    Rectangle {
        id: columnHeaderRow
        objectName: "columnHeader"
        x: 24
        y: 88
        width: panel.width - 48
        height: 34
        color: Theme.tintedSurface
        clip: true
        // The rows' columns, the description giving way as they do.
        readonly property real squeeze: Math.min(142, Math.max(0, 830 - width))
        Repeater {
            // The start column holds "Started 266 days ago" whole at every text size.
            model: [["PROJECT", 12, 170], ["DESC", 182, 230], ["START@", 412, 170], ["PRIORITY", 582, 100],
                    ["LAUNCH@", 682, 140]]
            FieldLabel {
                required property var modelData
                required property int index
                x: modelData[1] - (index > 1 ? columnHeaderRow.squeeze : 0)
                width: modelData[2] - (index === 1 ? columnHeaderRow.squeeze : 0)
                height: 34
                verticalAlignment: Text.AlignVCenter
                fontSize: Theme.baseFontSize - 1
                text: modelData[0]
            }
        }
    }
    PlanListArea {
        objectName: "projectList"
        x: 24
        y: 122
        width: panel.width - 48
        height: Math.max(0, panel.height - 122 - 96)
        accessibleName: "Projects"
        model: panel.prefs.projectRows
        delegate: ProjectListRow { width: panel.width - 48 }
    }
    OptionValuesStrip {
        objectName: "priorityStrip"
        x: 0
        y: panel.height - 84
        width: panel.width
        label: "Priority values"
        placeholder: "Add custom priority"
        hint: "P0\u2013P3 are the defaults. Custom priorities use the same color system."
        options: panel.prefs.priorityOptions
        selectedIndex: panel.prefs.selectedPriorityIndex
        newText: panel.prefs.newPriorityOption
        onSelectedIndexEdited: index => panel.prefs.selectedPriorityIndex = index
        onNewTextEdited: text => panel.prefs.newPriorityOption = text
        onAddRequested: text => panel.prefs.addPriorityOption(text)
        onRemoveRequested: index => panel.prefs.removePriorityOption(index)
    }
}
