import QtQuick
import Pelvo

// The band across the top: brand, search, page caption, guide, appearance.
Rectangle {
    id: header

    required property AppWindowInterface app
    required property WindowShell shell

    function focusSearchButton() {
        searchButton.takeFocus()
    }
    function focusAppearanceButton() {
        appearanceButton.takeFocus()
    }
    function focusGuideButton() {
        guideButton.takeFocus()
    }

    height: 56
    color: Theme.deepSurface

    Rectangle {
        objectName: "headerRule"
        y: 55
        width: header.width
        height: 1
        color: Theme.teal
    }

    Text {
        objectName: "brand"
        x: 28
        y: 12
        text: "PELVO"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.baseFontSize + 7
        font.weight: 800
        color: "#d7ee9d"
        Accessible.role: Accessible.StaticText
        Accessible.name: "PELVO"
    }

    ThemedButton {
        id: searchButton
        objectName: "searchButton"
        x: 140
        y: 10
        width: Math.max(header.width - 540, 180)
        height: 36
        text: "Search all assets"
        onClicked: header.shell.openSearch()
    }

    Loader {
        objectName: "sampleBadgeSlot"
        x: 24
        y: 42
        width: 110
        active: header.app.navigation.sampleMode
        sourceComponent: SampleBadge {}
    }

    // Ends 10 px before "Guide" and grows to the left as its text needs, up
    // to the search button; what still does not fit is cut at its end, so a
    // count never loses its first digits.
    TextMetrics {
        id: captionMetrics
        font: pageCaption.font
        text: pageCaption.text
    }
    Text {
        id: pageCaption
        objectName: "pageCaption"
        x: header.width - 256 - width
        y: 22
        width: Math.min(Math.max(114, Math.ceil(captionMetrics.advanceWidth) + 2),
                        header.width - 256 - (searchButton.x + searchButton.width + 8))
        text: header.shell.pageCaption
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: Theme.baseFontSize - 1
        font.weight: 700
        color: "#dceee8"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ThemedButton {
        id: guideButton
        objectName: "guideButton"
        x: header.width - 246
        y: 10
        width: 76
        height: 36
        text: "Guide"
        onClicked: header.app.navigation.guideOpen = true
    }

    ThemedButton {
        id: appearanceButton
        objectName: "appearanceButton"
        x: header.width - 150
        y: 10
        width: 122
        height: 36
        text: "Appearance"
        onClicked: header.app.preferences.showAppearance()
    }
}
