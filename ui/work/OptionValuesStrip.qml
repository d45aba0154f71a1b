import QtQuick
import Pelvo

// The foot of the projects and operations cards: a managed list of values in
// a drop-down, a field for a new value, "Add" and "Remove". The list, the
// chosen index and the typed text belong to the settings area; the strip
// only shows them and asks.
Item {
    id: strip

    property string label: ""
    property string placeholder: ""
    property string hint: ""
    property var options: []
    property int selectedIndex: 0
    property string newText: ""
    // The media drop-down is wider; the field and buttons follow it.
    property real comboWidth: 110

    signal selectedIndexEdited(int index)
    signal newTextEdited(string text)
    signal addRequested(string text)
    signal removeRequested(int index)

    // The drop-down starts after the label, however wide the text size makes it.
    readonly property real lead: Math.max(120, stripLabel.implicitWidth + 32)

    height: 84

    FieldLabel {
        id: stripLabel
        objectName: "stripLabel"
        x: 24
        y: 8
        fontSize: Theme.baseFontSize
        text: strip.label
    }
    PositionComboBox {
        id: values
        objectName: "valuesBox"
        position: strip.selectedIndex
        x: strip.lead
        y: 0
        width: strip.comboWidth
        height: 32
        accessibleLabel: strip.label
        model: strip.options
        onPicked: index => strip.selectedIndexEdited(index)
    }
    LineEdit {
        objectName: "newValueField"
        x: strip.lead + 12 + strip.comboWidth
        y: 0
        width: 180
        height: 32
        placeholderText: strip.placeholder
        accessibleLabel: strip.placeholder
        text: strip.newText
        onEdited: value => strip.newTextEdited(value)
    }
    ThemedButton {
        objectName: "addButton"
        x: strip.lead + 200 + strip.comboWidth
        y: 0
        width: 90
        height: 32
        text: "Add"
        accessibleDescription: "Add " + strip.label.toLowerCase()
        onClicked: strip.addRequested(strip.newText)
    }
    ThemedButton {
        objectName: "removeButton"
        x: strip.lead + 296 + strip.comboWidth
        y: 0
        width: 90
        height: 32
        text: "Remove"
        accessibleDescription: "Remove the chosen value of " + strip.label.toLowerCase()
        onClicked: strip.removeRequested(strip.selectedIndex)
    }
    HintText {
        objectName: "stripHint"
        x: 24
        y: 42
        fontSize: Theme.baseFontSize
        wrapMode: Text.NoWrap
        text: strip.hint
    }
}
