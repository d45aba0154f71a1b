import QtQuick
import QtQuick.Layouts
import Pelvo

// Search text, asset type and the way to the web bookmarks. The values live
// in the directory; each change asks for one debounced rebuild.
RowLayout {
    id: bar

    required property DirectoryController directory

    spacing: 12

    LineEdit {
        objectName: "assetSearch"
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.preferredHeight: 36
        placeholderText: "Name, IP, domain, purpose or contact"
        accessibleLabel: "Filter all assets"
        text: bar.directory.directorySearchText
        onEdited: value => {
            bar.directory.directorySearchText = value
            bar.directory.requestDirectoryRefresh()
        }
    }
    PositionComboBox {
        objectName: "assetKindFilter"
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        accessibleLabel: "Asset type filter"
        model: ["All types", "Servers", "Services", "Domains", "Businesses"]
        position: bar.directory.directoryKindFilter
        onPicked: index => {
            if (index === bar.directory.directoryKindFilter)
                return
            bar.directory.directoryKindFilter = index
            bar.directory.requestDirectoryRefresh()
        }
    }
    ThemedButton {
        objectName: "webBookmarks"
        text: "Web bookmarks"
        fitToText: true
        Layout.preferredHeight: 36
        onClicked: bar.directory.startQuickAction(4)
    }
}
