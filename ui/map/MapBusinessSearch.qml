import QtQuick
import Pelvo

// Narrows the business list; every edit rebuilds it.
LineEdit {
    id: search

    required property MapController map

    objectName: "businessSearch"
    text: map.mapBusinessSearch
    placeholderText: "Search businesses, contacts and references"
    accessibleLabel: "Search businesses"

    onEdited: value => {
        search.map.mapBusinessSearch = value
        search.map.reloadMap()
    }
}
