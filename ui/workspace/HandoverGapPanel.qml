import QtQuick
import QtQuick.Layouts
import Pelvo

// "Prepare for a handover": how many assets still lack handover basics, up
// to five of them as examples with "View", and the way to the asset
// directory filtered to exactly those assets. The panel checks nothing
// itself; its host hands it the controller's count and example rows and
// keeps `showExamples`, so the choice survives the panel being rebuilt.
ColumnLayout {
    id: root

    required property AppWindowInterface app
    property int gapCount: 0
    // Rows with `key` (kind:id), `title` (the asset's name) and `detail`
    // (its gap phrases); the directory's rows name the detail `subtitle`.
    property var examples: null
    property bool showExamples: false

    signal reviewAllGaps()
    signal viewAsset(string key)

    readonly property real baseFontSize: Theme.baseFontSize
    readonly property int shownCount: exampleRows.count

    spacing: 8

    PlainText {
        objectName: "heading"
        Layout.fillWidth: true
        text: "Prepare for a handover"
        font.pixelSize: root.baseFontSize + 3
        font.weight: 650
        color: Theme.mainText
    }
    PlainText {
        objectName: "allClearNote"
        Layout.fillWidth: true
        visible: root.gapCount === 0
        text: root.app.handover.allClearText
        font.pixelSize: root.baseFontSize
        color: Theme.themeIndex === 4 ? "#8bdcc7" : "#16715e"
        wrapMode: Text.WordWrap
    }
    PlainText {
        objectName: "gapSummary"
        Layout.fillWidth: true
        visible: root.gapCount > 0
        text: root.app.handover.gapSummaryText(root.gapCount)
        font.pixelSize: root.baseFontSize
        color: Theme.secondaryText
        wrapMode: Text.WordWrap
    }
    ColumnLayout {
        objectName: "examplesList"
        Layout.fillWidth: true
        visible: root.showExamples
        spacing: 8

        Repeater {
            id: exampleRows
            model: root.showExamples ? root.examples : null

            RowActions {
                required property string key
                required property string title
                required property var model
                objectName: "gapRow"
                Layout.fillWidth: true
                Layout.minimumHeight: 68
                item: ({
                    key: key,
                    title: title,
                    detail: model.detail !== undefined ? model.detail : model.subtitle
                })
                onViewClicked: key => root.viewAsset(key)
            }
        }
    }
    PlainText {
        objectName: "countLine"
        Layout.fillWidth: true
        visible: root.showExamples && root.gapCount > root.shownCount
        text: root.app.handover.gapCountLine(root.shownCount, root.gapCount)
        font.pixelSize: root.baseFontSize - 1
        color: Theme.secondaryText
    }
    RowLayout {
        objectName: "actionBar"
        Layout.fillWidth: true
        Layout.minimumWidth: 76
        Layout.minimumHeight: 28
        Layout.preferredHeight: 36
        Layout.fillHeight: false
        visible: root.gapCount > 0
        spacing: 10

        ThemedButton {
            objectName: "examplesButton"
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            flat: true
            fitToText: true
            text: root.showExamples ? "Hide examples" : "Show examples"
            onClicked: root.showExamples = !root.showExamples
        }
        ThemedButton {
            objectName: "reviewAllButton"
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            fitToText: true
            text: "Review all handover gaps"
            onClicked: root.reviewAllGaps()
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
