import QtQml
import Pelvo

// What the records page keeps of its own: the editor's mode, the "More
// columns" choice and the record form's switches. All start off each time
// the page is created.
QtObject {
    // View mode (false) shows the record's details, edit mode its form.
    property bool recordEditing: false
    property bool recordMoreColumns: false
    readonly property RecordFormSwitches formSwitches: RecordFormSwitches {}
}
