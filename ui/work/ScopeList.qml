import QtQuick
import Pelvo

// A scope list of the work editor: its choices as chips, stacked (projects,
// servers) or side by side (resources), with the thin bars of the kit. A
// chip asks for its choice to flip; the work area keeps the ticks. A chosen
// resource says how it came into the scope.
Item {
    id: scope

    property var model: null
    property bool horizontal: false

    signal toggled(var choiceId, bool checked)

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        clip: true
        orientation: scope.horizontal ? ListView.Horizontal : ListView.Vertical
        spacing: scope.horizontal ? 4 : 2
        boundsBehavior: Flickable.StopAtBounds
        // Only the chips in sight exist; thousands of servers cost nothing until scrolled to.
        cacheBuffer: 0
        model: scope.model
        delegate: scope.horizontal ? resourceChip : plainChip
    }
    Component {
        id: plainChip
        LinkedResourceChip {
            required property int index
            required property var rowId
            required property string label
            required selected

            width: list.width
            height: 30
            text: label
            onClicked: scope.toggled(rowId, !selected)
            onActiveFocusChanged: {
                if (activeFocus)
                    list.positionViewAtIndex(index, ListView.Contain)
            }
        }
    }
    Component {
        id: resourceChip
        LinkedResourceChip {
            required property int index
            required property var rowId
            required property string label
            required property string origin
            required selected

            width: 250
            height: 32
            text: !selected ? label : (origin === "manual" ? "[Manual] " : "[Direct] ") + label
            onClicked: scope.toggled(rowId, !selected)
            onActiveFocusChanged: {
                if (activeFocus)
                    list.positionViewAtIndex(index, ListView.Contain)
            }
        }
    }
    GridScrollBar {
        vertical: true
        flickable: list
        visible: !scope.horizontal && shown
    }
    GridScrollBar {
        vertical: false
        flickable: list
        visible: scope.horizontal && shown
    }
}
