import QtQuick
import Pelvo

// Page 2: every preference and workspace-wide setting on one scrolling
// column of five panels, with the save bar below. The page keeps nothing of
// its own: each input reads and writes a window property, so a value typed
// here survives leaving the page.
Item {
    id: page

    required property AppWindowInterface app
    required property WindowShell shell

    // Extra height that a larger text size gives the appearance panel.
    readonly property real growth: 10 * (Theme.baseFontSize - 11)
    readonly property real halfWidth: (width - 16) / 2

    // Whether a part of the column from `top`, `height` high, shows in the view.
    function inView(top: real, height: real): bool {
        return top < scroller.contentY + scroller.height && top + height > scroller.contentY
    }

    PageTitle {
        objectName: "pageTitle"
        x: 0
        y: 0
        text: "Settings"
        fontSize: Theme.pageTitleFontSize(Theme.fontSizeStep)
    }

    SectionLabel {
        objectName: "sectionLabel"
        x: 0
        y: 40
        text: "DISPLAY / CUSTOM FIELDS / BACKUPS"
        fontSize: Theme.baseFontSize - 1
    }

    ScrollArea {
        id: scroller
        objectName: "scrollArea"
        x: 0
        y: 74
        width: page.width
        height: page.height - 144
        contentWidth: page.width
        contentHeight: column.height

        // The page reopens where the user left it.
        Component.onCompleted: contentY = Math.max(0, -page.app.preferences.settingsViewportY)
        onContentYChanged: page.app.preferences.settingsViewportY = -contentY

        Item {
            id: column
            objectName: "contentColumn"
            width: page.width
            height: 1440 + page.growth

            AppearancePanel {
                objectName: "appearancePanel"
                x: 0
                y: 0
                width: page.width
                height: 396 + page.growth
                app: page.app
            }
            ManagedChoicesPanel {
                objectName: "managedChoicesPanel"
                x: 0
                y: 412 + page.growth
                width: page.halfWidth
                height: 224
                preferences: page.app.preferences
            }
            ServerFieldsPanel {
                objectName: "serverFieldsPanel"
                x: page.halfWidth + 16
                y: 412 + page.growth
                width: page.halfWidth
                height: 224
                preferences: page.app.preferences
            }
            // Below the view of a page opened at the top: made at once when
            // in view, else, at start-up, right after the first frame. Each
            // panel keeps its place in the column (a loader at its corner).
            PartLoader {
                wanted: !page.app.navigation.startupFramePending || page.inView(652 + page.growth, 360)
                sourceComponent: BackupPanel {
                    objectName: "backupPanel"
                    x: 0
                    y: 652 + page.growth
                    width: page.width
                    height: 360
                    app: page.app
                }
            }
            PartLoader {
                wanted: !page.app.navigation.startupFramePending || page.inView(1030 + page.growth, 340)
                sourceComponent: UpdatesPanel {
                    objectName: "updatesPanel"
                    x: 0
                    y: 1030 + page.growth
                    width: page.width
                    height: 340
                    app: page.app
                }
            }
        }
    }

    SettingsSaveBar {
        objectName: "saveBar"
        x: 0
        y: page.height - 64
        width: page.width
        height: 64
        app: page.app
    }
}
