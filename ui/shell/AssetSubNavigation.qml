import QtQuick
import Pelvo

// The five asset list pages under the sidebar's "Assets" entry.
Item {
    id: block

    required property AppWindowInterface app
    required property WindowShell shell

    Repeater {
        model: [
            { label: "Servers", page: Pages.Servers },
            { label: "Services", page: Pages.Services },
            { label: "Domains", page: Pages.Domains },
            { label: "Businesses", page: Pages.Businesses },
            { label: "Bookmarks", page: Pages.Sites }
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
