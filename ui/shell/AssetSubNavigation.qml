import QtQuick
import Pelvo

// The five asset list pages under the sidebar's "Assets" entry.
Item {
    id: block

    required property AppWindowInterface app
    required property WindowShell shell

    Repeater {
        model: [
            { label: "Servers", page: 0 },
            { label: "Services", page: 4 },
            { label: "Domains", page: 5 },
            { label: "Businesses", page: 6 },
            { label: "Bookmarks", page: 1 }
        ]
        delegate: NavItem {
            required property var modelData
            required property int index
            objectName: "subNav" + modelData.label
            x: 16
            y: 38 * index
            width: 130
            height: 34
            text: modelData.label
            active: block.app.navigation.currentPage === modelData.page
            onClicked: block.shell.openPageUnlessDialogOpen(modelData.page)
        }
    }
}
