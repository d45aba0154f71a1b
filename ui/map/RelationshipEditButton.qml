import QtQuick
import Pelvo

// One link of the relationship list: "<source> -> <relation> -> <target>".
// Activating it loads the link into the editor and opens the editor, also
// when the link could not be loaded (the map's message says why).
Item {
    id: row

    required property MapController map
    required property int rowId
    required property string description
    required property string sourceKey
    required property string targetKey

    readonly property string selectedKey: map.pageState.selectedMapKey
    readonly property bool shown: selectedKey === "" || selectedKey === sourceKey || selectedKey === targetKey

    height: 34

    ThemedButton {
        objectName: "relationshipEditButton"
        visible: row.shown
        width: Math.max(28, row.width)
        height: 34
        text: row.description
        accessibleLabel: "Edit relationship " + row.description
        flat: true
        onClicked: {
            const map = row.map
            map.selectResourceLink(row.rowId)
            map.pageState.linkEditorOpen = true
        }
    }
}
