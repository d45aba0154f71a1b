import QtQml

// What the records page keeps of its own: the editor's mode and the "More
// columns" choice. Both start false each time the page is created.
QtObject {
    // View mode (false) shows the record's details, edit mode its form.
    property bool recordEditing: false
    property bool recordMoreColumns: false
}
