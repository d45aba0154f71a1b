import QtQuick
import QtQuick.Layouts
import Pelvo

// The colour theme, text size and row spacing choices with a live preview.
// The three values are the window's own: an option writes the window's
// preference at once (the whole window restyles) and then reports
// `optionChosen`, so the host can mark the choice as not yet saved.
Item {
    id: root

    required property PreferencesController preferences
    readonly property bool wide: width > 750
    // The height the choices and the narrow preview need with no room to spare.
    readonly property real naturalHeight: optionsColumn.implicitHeight
    readonly property real optionsWidth: wide ? width * 0.55 : width
    readonly property real previewRowHeight: preferences.tableDensity === 0 ? 34
                                           : preferences.tableDensity === 1 ? 42 : 50
    readonly property string textSizeHeading: {
        const step = preferences.fontSizeStep
        const names = ["Small", "Medium", "Large"]
        const number = Math.min(Math.max(step, 1), 3)
        return "Text size: " + names[number - 1] + " / " + number + " of 3"
    }

    signal optionChosen()

    ColumnLayout {
        id: optionsColumn
        objectName: "optionsColumn"
        x: 0
        y: 0
        width: root.optionsWidth
        height: root.height
        spacing: 8

        PlainText {
            text: "Color theme"
            font.weight: 650
            Accessible.name: "Color theme"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Layout.maximumHeight: 52
            Repeater {
                model: ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
                ThemedButton {
                    required property int index
                    required property string modelData
                    objectName: "themeOption" + index
                    text: index === 0 ? "Atlas" : modelData
                    accessibleLabel: "Color: " + modelData
                    checked: root.preferences.themeIndex === index
                    swatchColour: ["#183c32", "#285a98", "#b99357", "#000000", "#34485c"][index]
                    horizontalStretch: 1
                    // The row shares its width evenly, but never below what
                    // a caption needs ("Contrast" at a large text).
                    Layout.minimumWidth: Math.ceil(captionWidth) + 16
                    Layout.preferredHeight: 52
                    Layout.fillWidth: true
                    onClicked: {
                        root.preferences.themeIndex = index
                        root.optionChosen()
                    }
                }
            }
        }
        PlainText {
            objectName: "textSizeHeading"
            text: root.textSizeHeading
            font.weight: 650
            Accessible.name: "Text size"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignTop
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.preferredHeight: 42
            Layout.maximumHeight: 42
            Repeater {
                model: ["1 - Small", "2 - Medium", "3 - Large"]
                ThemedButton {
                    required property int index
                    required property string modelData
                    objectName: "textSizeOption" + index
                    text: modelData
                    accessibleLabel: "Text size " + (index + 1)
                    checked: root.preferences.fontSizeStep === index + 1
                    fontSize: [12, 13, 15][index]
                    fitToText: true
                    Layout.preferredHeight: 42
                    Layout.fillWidth: true
                    onClicked: {
                        root.preferences.fontSizeStep = index + 1
                        root.optionChosen()
                    }
                }
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            Layout.maximumHeight: 36
            PlainText {
                text: "Row spacing"
                verticalAlignment: Text.AlignVCenter
                Layout.fillHeight: true
            }
            Repeater {
                model: ["Compact", "Comfy", "Roomy"]
                ThemedButton {
                    required property int index
                    required property string modelData
                    objectName: "rowSpacingOption" + index
                    text: modelData
                    accessibleLabel: "Row spacing: " + modelData
                    checked: root.preferences.tableDensity === index
                    Layout.preferredHeight: 36
                    Layout.fillWidth: true
                    onClicked: {
                        root.preferences.tableDensity = index
                        root.optionChosen()
                    }
                }
            }
        }
        // Narrow: the preview heading and the sample table under the options.
        PartLoader {
            objectName: "narrowPreviewHeadingSlot"
            wanted: !root.wide
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: PreviewHeading {
                objectName: "previewHeading"
                verticalAlignment: Text.AlignTop
            }
        }
        PartLoader {
            objectName: "narrowPreviewTableSlot"
            wanted: !root.wide
            Layout.fillWidth: true
            Layout.minimumHeight: 36 + 2 * root.previewRowHeight
            Layout.maximumHeight: 36 + 2 * root.previewRowHeight
            sourceComponent: SamplePreviewBody { rowHeight: root.previewRowHeight }
        }
    }

    PartLoader {
        objectName: "widePreviewSlot"
        wanted: root.wide
        x: root.optionsWidth + 28
        y: 0
        width: root.width * 0.42
        height: root.height
        sourceComponent: AppearancePreview { rowHeight: root.previewRowHeight }
    }
}
