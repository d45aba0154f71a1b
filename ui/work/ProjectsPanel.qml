import QtQuick
import Pelvo

// The projects page: the active projects with their plans in a read-only
// table, and at the card's foot the priority values.
PlanPanel {
    id: panel

    title: "Projects"
    fieldsLine: "START@  \u00b7  DESC  \u00b7  PRIORITY  \u00b7  LAUNCH@"
    // The start column holds "Started 266 days ago" whole at every text size.
    columns: [["PROJECT", 12, 170], ["DESC", 182, 230], ["START@", 412, 170], ["PRIORITY", 582, 100],
              ["LAUNCH@", 682, 140]]
    // The description gives way as the rows' does.
    squeeze: Math.min(142, Math.max(0, 830 - listWidth))
    listName: "projectList"
    model: panel.prefs.projectRows
    delegate: ProjectListRow { width: panel.listWidth }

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
