import QtQuick

// A Loader for a part that comes and goes while `wanted` holds. A part still
// being made (over several frames, or as part of a page made so) is
// finished before it goes: a Loader switched off mid-making tears the
// half-made objects down, and a combo box among them then works on its
// popup already freed (a crash in Qt 6.4). Nothing of the part shows until
// it is whole; wanted again meanwhile, its making simply goes on.
Loader {
    property bool wanted: false
    // Made over several frames and not whole yet.
    readonly property bool making: status === Loader.Loading
    // On until whole: set by the status, not bound to it, as switching off
    // changes the status in turn.
    property bool held: false

    active: wanted || held
    visible: wanted && !making
    onStatusChanged: held = status === Loader.Loading
}
