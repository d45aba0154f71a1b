import QtQuick
import Pelvo

// One bookmark of the bookmark table: six cells (the URL copies on a click;
// the table never opens it), then the row actions. No filler: the space after
// the actions stays the row's background.
TableRecordRow {
    // The row's bookmark (roles of the site list model).
    required rowId
    required property string name
    required property string url
    required property string environment
    required property string status
    required property string purpose
    required property string tags

    cells: [
        { slot: 0, label: "Name", value: name },
        { slot: 1, label: "URL", value: url, copyOnClick: true },
        { slot: 2, label: "Environment", value: environment },
        { slot: 3, label: "Status", value: status },
        { slot: 4, label: "Purpose", value: purpose },
        { slot: 5, label: "Tags", value: tags }
    ]
}
