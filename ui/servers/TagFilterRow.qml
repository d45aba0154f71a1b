import QtQuick
import QtQuick.Layouts
import Pelvo

// One tag of the tag filter popup: choosing it filters the server list by
// the tag exactly as shown. The active filter is not marked.
ThemedButton {
    id: root

    required property int index
    required property string modelData

    signal chosen(string tag)

    objectName: "tagRow" + index
    text: modelData
    Layout.fillWidth: true
    Layout.fillHeight: true
    onClicked: chosen(root.modelData)
}
