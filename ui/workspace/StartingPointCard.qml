import QtQuick
import QtQuick.Layouts
import Pelvo

// One way to get started: a bold title, a sentence and a full-width primary
// button. The host decides the texts and what `activated` does. Extra height
// goes below the texts, so the button keeps 16 px above the bottom edge.
Rectangle {
    id: card

    property string title: ""
    property string description: ""
    property string buttonText: ""

    signal activated()

    readonly property real base: Theme.baseFontSize

    // Texts, 12 px between them and above the 40 px button, 16 px padding.
    implicitHeight: texts.implicitHeight + 12 + 40 + 32
    implicitWidth: Math.max(titleText.implicitWidth, descriptionText.implicitWidth, button.implicitWidth) + 32
    Layout.minimumWidth: 60
    color: Theme.tintedSurface
    border.width: 1
    border.color: Theme.strongBorder
    radius: 6

    Column {
        id: texts
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        PlainText {
            id: titleText
            objectName: "cardTitle"
            width: texts.width
            text: card.title
            wrapMode: Text.WordWrap
            font.pixelSize: card.base + 3
            font.weight: 650
        }
        PlainText {
            id: descriptionText
            objectName: "cardDescription"
            width: texts.width
            text: card.description
            wrapMode: Text.WordWrap
            color: Theme.secondaryText
        }
    }
    ThemedButton {
        id: button
        objectName: "cardButton"
        x: 16
        y: card.height - 16 - height
        width: Math.max(card.width - 32, 28)
        height: 40
        text: card.buttonText
        primary: true
        onClicked: card.activated()
    }
}
