import QtQuick
import QtQuick.Layouts
import Pelvo

// The overview (8), the asset directory (9) and the reminders (13): a header
// with the title of the view, the new asset type and "Add asset", then one
// column of parts that exist only while their view shows them.
Item {
    id: page

    required property AppWindowInterface app
    required property WindowShell shell

    readonly property DirectoryController directory: app.directory
    // The view shown: the window's page while it is one of the three. Kept
    // when the window moves to another page, so that this page, dropped in
    // the same change, does not first remake itself as another view (the
    // overview turning into the reminders, the assets into the overview).
    readonly property int askedPage: app.navigation.currentPage
    readonly property bool asksThisPage: askedPage === Pages.Overview || askedPage === Pages.Assets
                                         || askedPage === Pages.Reminders
    property int keptPage: -1
    readonly property int currentPage: asksThisPage ? askedPage : keptPage
    onCurrentPageChanged: keptPage = currentPage
    Component.onCompleted: keptPage = currentPage
    // Kept while the page exists; back to their defaults when it is made anew.
    property int newAssetKind: 0
    property bool moreColumns: false
    property bool showHandoverExamples: false
    property bool showGettingStarted: false
    // Moving between the three views, the view's large part is made over
    // several frames, as a page is, not in the turn that drops the other's.
    readonly property bool partsInSteps: !app.navigation.startupFramePending

    readonly property string title: currentPage === Pages.Overview ? "Your IT, at a glance"
                                  : currentPage === Pages.Assets ? "Assets" : "Reminders"
    readonly property string subtitle: currentPage === Pages.Overview
        ? "Know what runs where, who can help and what needs attention."
        : currentPage === Pages.Assets ? "Find a resource and understand its context."
        : "Recorded dates and manual checks. Reminders update while PELVO is open; no alerts when closed."

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 16

            ColumnLayout {
                spacing: 6
                Layout.alignment: Qt.AlignTop
                PageTitle {
                    objectName: "pageTitle"
                    text: page.title
                }
                PlainText {
                    objectName: "pageSubtitle"
                    text: page.subtitle
                    color: Theme.secondaryText
                }
            }
            PositionComboBox {
                objectName: "newAssetType"
                visible: page.currentPage !== Pages.Reminders
                Layout.preferredWidth: 144
                Layout.preferredHeight: 36
                Layout.alignment: Qt.AlignTop
                accessibleLabel: "New asset type"
                model: ["Server", "Service", "Domain", "Business"]
                position: page.newAssetKind
                onPicked: index => page.newAssetKind = index
            }
            ThemedButton {
                objectName: "addAsset"
                visible: page.currentPage !== Pages.Reminders
                text: "Add asset"
                fitToText: true
                Layout.preferredHeight: 36
                Layout.alignment: Qt.AlignTop
                onClicked: page.directory.startQuickAction(page.newAssetKind)
            }
            Item { Layout.fillWidth: true }
        }

        PlainText {
            objectName: "workspaceMessage"
            visible: page.directory.directoryError !== ""
            Layout.fillWidth: true
            text: page.directory.directoryError
            wrapMode: Text.WordWrap
            color: Theme.errorColour
        }
        PlainText {
            objectName: "statusLine"
            visible: page.app.status.statusMessage !== ""
            Layout.fillWidth: true
            text: page.app.status.statusMessage
            wrapMode: Text.WordWrap
            color: page.app.status.statusIsError ? Theme.errorColour : Theme.mainText
            // Reachable over a dialog, whose outcomes it reports.
            KitAccessible.statusLine: true
        }

        // The directory's own controls, made while it shows: the overview and
        // the reminders never pay for them.
        PartLoader {
            objectName: "assetsControlsSlot"
            wanted: page.currentPage === Pages.Assets
            Layout.fillWidth: true
            sourceComponent: ColumnLayout {
                spacing: 16
                AssetFilterBar {
                    objectName: "filterBar"
                    Layout.fillWidth: true
                    directory: page.directory
                }
                PlainText {
                    objectName: "explainer"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    color: Theme.secondaryText
                    text: "Servers run your services. Domains point to them. Businesses group related assets. Web bookmarks only save links."
                }
                PlainText {
                    objectName: "matchCount"
                    Layout.fillWidth: true
                    text: page.directory.directoryMatchSummary
                }
                BoundCheckBox {
                    objectName: "handoverGapsToggle"
                    text: "Only assets needing handover review"
                    source: page.directory.handoverGapsOnly
                    onChangeRequested: on => {
                        page.directory.handoverGapsOnly = !page.directory.handoverGapsOnly
                        page.directory.requestDirectoryRefresh()
                    }
                }
                BoundCheckBox {
                    objectName: "moreColumnsToggle"
                    text: "More columns"
                    source: page.moreColumns
                    onChangeRequested: on => page.moreColumns = on
                }
            }
        }
        AddressedSlot {
            id: assetsTableSlot
            objectName: "assetsTableSlot"
            stepsWhenShownAgain: page.partsInSteps
            ending: page.shell.windowEnding
            shows: page.currentPage === Pages.Assets
            Layout.fillWidth: true
            Layout.fillHeight: true
            file: "AssetsTable.qml"
            initial: ({
                directory: page.directory,
                app: page.app,
                moreColumns: Qt.binding(() => page.moreColumns)
            })
        }
        PartLoader {
            objectName: "reminderStatusBarSlot"
            wanted: page.currentPage === Pages.Reminders
            Layout.fillWidth: true
            sourceComponent: ReminderStatusBar {
                objectName: "reminderStatusBar"
                directory: page.directory
            }
        }
        AddressedSlot {
            id: overviewSlot
            objectName: "overviewSlot"
            stepsWhenShownAgain: page.partsInSteps
            ending: page.shell.windowEnding
            shows: page.currentPage !== Pages.Assets
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50
            file: "OverviewPanel.qml"
            initial: ({
                app: page.app,
                shell: page.shell,
                overview: Qt.binding(() => page.currentPage === Pages.Overview),
                availableHeight: Qt.binding(() => page.height),
                showHandoverExamples: Qt.binding(() => page.showHandoverExamples),
                showGettingStarted: Qt.binding(() => page.showGettingStarted)
            })
        }
        // What the overview's own switches set outlives it while the page exists.
        Connections {
            // Untyped: naming the panel's type would read it with the page.
            readonly property var panel: overviewSlot.item
            target: panel
            function onShowHandoverExamplesChanged() {
                page.showHandoverExamples = panel.showHandoverExamples
            }
            function onShowGettingStartedChanged() {
                page.showGettingStarted = panel.showGettingStarted
            }
        }
    }
}
