import QtQml
import Pelvo

// What the records page keeps of its own: the "More columns" choice and the
// record form's switches. All start off each time the page is created.
QtObject {
    property bool recordMoreColumns: false
    readonly property RecordFormSwitches formSwitches: RecordFormSwitches {}
}
