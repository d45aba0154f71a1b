import QtQuick
import Pelvo

// The card of the projects and operations pages: the page title, the line
// naming the plan's fields, the column header over the read-only list, and
// at the card's foot the strip of managed values the page puts in it.
Rectangle {
    id: panel

    required property AppWindowInterface app
    property WindowShell shell: null
    readonly property PreferencesController prefs: app.preferences
    readonly property int step: Theme.fontSizeStep

    property string title: ""
    property string fieldsLine: ""
    // One [caption, x, width] per column, as the rows place their cells.
    property var columns: []
    // How far the second column gives way in a narrow card; the columns
    // after it move left by as much, as the rows' cells do.
    property real squeeze: 0
    property string listName: ""
    property var model: null
    property Component delegate: null
    // The list's own width, which the rows take.
    readonly property real listWidth: width - 48

    Component.onCompleted: prefs.refreshProjectsAndOptions()

    color: Theme.cardSurface
    radius: 6
    border.width: 1
    border.color: Theme.strongBorder

    PageTitle {
        objectName: "pageTitle"
        x: 24
        y: 22
        text: panel.title
        fontSize: Theme.pageTitleFontSize(panel.step)
    }
    SectionLabel {
        x: 24
        y: 58
        fontSize: Theme.baseFontSize - 1
        text: panel.fieldsLine
    }
    Rectangle {
        objectName: "columnHeader"
        x: 24
        y: 88
        width: panel.listWidth
        height: 34
        color: Theme.tintedSurface
        clip: true
        Repeater {
            model: panel.columns
            FieldLabel {
                required property var modelData
                required property int index
                x: modelData[1] - (index > 1 ? panel.squeeze : 0)
                width: modelData[2] - (index === 1 ? panel.squeeze : 0)
                height: 34
                verticalAlignment: Text.AlignVCenter
                fontSize: Theme.baseFontSize - 1
                text: modelData[0]
            }
        }
    }
    PlanListArea {
        objectName: panel.listName
        x: 24
        y: 122
        width: panel.listWidth
        height: Math.max(0, panel.height - 122 - 96)
        accessibleName: panel.title
        model: panel.model
        delegate: panel.delegate
    }
}
