import QtQuick
import QtQuick.Layouts
import Pelvo

// The connection columns: the kind headings, the link legend and the
// scrolling canvas with the links (one painted layer), the cards and the
// empty state. x values of the rows are units of a grid 1220 wide, scaled
// by the canvas width; y values are pixels.
ColumnLayout {
    id: view

    required property MapController map
    required property MapPageState pageState

    readonly property bool compact: map.mapOverviewMode
    readonly property real minimumCanvasWidth: Theme.baseFontSize >= 15 ? 1080 : 820
    readonly property real canvasWidth: Math.max(scroll.visibleWidth, minimumCanvasWidth)
    readonly property real gridScale: canvasWidth / 1220
    readonly property real scrollX: pageState.viewportX
    readonly property real scrollY: pageState.viewportY
    readonly property bool darkTheme: Theme.themeIndex === 4

    readonly property var kindTitles: ["Business", "Domain / Subdomain", "Server", "Service"]
    readonly property var linkGroupTitles: ["Ownership", "DNS / origin", "Hosting", "Dependencies", "Selected path"]

    function headingColour(index) {
        const light = ["#315fb2", "#137b68", "#a95b08", "#7950a0"]
        const dark = ["#9ebaff", "#78d5c0", "#ffd082", "#d1a8f1"]
        const i = index >= 0 && index <= 2 ? index : 3
        return darkTheme ? dark[i] : light[i]
    }

    function legendColour(index) {
        const light = ["#315fb2", "#137b68", "#7950a0", "#b6531d", "#b45309"]
        const dark = ["#9ebaff", "#78d5c0", "#d1a8f1", "#ffb27f", "#ffd166"]
        const i = index >= 0 && index <= 3 ? index : 4
        return darkTheme ? dark[i] : light[i]
    }

    spacing: 8

    Rectangle {
        objectName: "kindHeadingBand"
        color: Theme.tintedSurface
        clip: true
        Layout.fillWidth: true
        Layout.minimumHeight: 28
        Layout.maximumHeight: 28

        Repeater {
            model: view.kindTitles
            delegate: PlainText {
                required property int index
                required property string modelData
                objectName: "columnHeading" + index
                x: view.gridScale * (300 * index + 20) + view.scrollX
                y: 4
                width: view.gridScale * 220
                text: modelData
                font.weight: 700
                color: view.headingColour(index)
                Accessible.name: "Connection column " + modelData
            }
        }
    }

    // A positioner, not a layout: the entries come and go with the compact
    // overview, and a layout that loses items it measures mid-pass fails.
    Item {
        objectName: "legendBand"
        Layout.fillWidth: true
        Layout.minimumHeight: 22
        Layout.maximumHeight: 22

        Row {
            spacing: 12
            height: 22

            PlainText {
                objectName: "legendHeading"
                height: 22
                text: view.compact ? "Choose a group to explore" : "Links"
                color: Theme.secondaryText
                font.pixelSize: Theme.baseFontSize - 1
                verticalAlignment: Text.AlignVCenter
            }

            Repeater {
                model: view.compact ? [] : view.linkGroupTitles
                delegate: Item {
                    id: entry
                    required property int index
                    required property string modelData
                    objectName: "legendEntry" + index
                    width: 112
                    height: 22

                    Rectangle {
                        objectName: "legendBar"
                        y: 9
                        width: 12
                        height: 3
                        color: view.legendColour(entry.index)
                    }

                    PlainText {
                        x: 17
                        width: 95
                        height: 22
                        text: entry.modelData
                        color: Theme.secondaryText
                        font.pixelSize: Theme.baseFontSize - 1
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    ScrollArea {
        id: scroll
        objectName: "connectionScrollArea"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumWidth: 50
        Layout.minimumHeight: 50
        contentWidth: view.canvasWidth
        contentHeight: Math.max(visibleHeight, view.pageState.contentHeight)

        // The visible height is reported from the first layout on: culling,
        // the canvas height and paging all depend on it.
        onHeightChanged: view.pageState.visibleHeight = height
        Component.onCompleted: view.pageState.visibleHeight = height

        Rectangle {
            id: canvas
            objectName: "linkCanvas"
            width: view.canvasWidth
            height: view.pageState.contentHeight
            y: (scroll.contentHeight - height) / 2
            color: Theme.cardSurface

            DiagramLinkLayer {
                id: links
                objectName: "linkLayer"
                x: 0
                y: -view.scrollY
                width: canvas.width
                height: scroll.visibleHeight
                model: view.map.mapDiagramLinks
                gridScale: view.gridScale
                selectedKey: view.pageState.selectedMapKey
                selectedLinkId: view.map.selectedLinkId
                showAllLinks: view.pageState.showAllLinks
                scrollY: view.scrollY
                dark: view.darkTheme
                Accessible.ignored: true
            }

            Repeater {
                id: cardRepeater
                objectName: "cardRepeater"
                model: view.map.mapDiagramNodes
                delegate: DiagramCard {
                    cards: cardRepeater
                    map: view.map
                    pageState: view.pageState
                    canvasWidth: view.canvasWidth
                    scrollY: view.scrollY
                    visibleHeight: scroll.visibleHeight
                    visibleWidth: scroll.visibleWidth
                }
            }

            PlainText {
                objectName: "emptyState"
                visible: view.map.mapDiagramNodes.count === 0
                x: 20
                y: 20
                text: "No connected resources. Add a business, domain, server or service to begin."
                color: Theme.secondaryText
            }
        }
    }

    // Offsets are kept by the page (0 at the start, negative further on),
    // so a view created again shows the canvas where the user left it.
    Binding {
        target: scroll.flickable
        property: "contentY"
        value: -view.pageState.viewportY
    }
    Binding {
        target: scroll.flickable
        property: "contentX"
        value: -view.pageState.viewportX
    }
    Connections {
        target: scroll.flickable
        function onContentYChanged() {
            if (-scroll.flickable.contentY !== view.pageState.viewportY)
                view.pageState.viewportY = -scroll.flickable.contentY
        }
        function onContentXChanged() {
            if (-scroll.flickable.contentX !== view.pageState.viewportX)
                view.pageState.viewportX = -scroll.flickable.contentX
        }
    }
}
