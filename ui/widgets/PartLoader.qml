import QtQuick

// A Loader for a part that comes and goes while `wanted` holds, or changes
// with `part`. A part still being made (over several frames, or as part of
// a page made so) is finished before it goes or is replaced: a Loader
// switched off or given another component mid-making tears the half-made
// objects down, and Qt 6.4 then works on freed memory (a layout not yet
// complete). Nothing of the part shows until it is whole;
// wanted again meanwhile, its making simply goes on. Every Loader whose part
// can change is one of these.
Loader {
    id: loader

    property bool wanted: true
    // The part to show when it can change (as `sourceComponent` where it
    // cannot): taken once nothing is being made.
    property Component part: null
    // Made over several frames and not whole yet.
    readonly property bool making: status === Loader.Loading
    // On until whole: set by the status, not bound to it, as switching off
    // changes the status in turn.
    property bool held: false

    // Made over several frames while this holds (the owner's choice). An
    // `ending` window finishes a part it is making at once, so nothing
    // half-made goes with it; a component still being read has made
    // nothing yet and is let be (forced then, it reloads without its
    // properties).
    property bool madeInSteps: false
    property bool ending: false
    // Set, not bound: finishing changes the progress in turn.
    property bool finishing: false
    function finishIfEnding() {
        if (ending && progress === 1)
            finishing = true
    }
    asynchronous: madeInSteps && !finishing
    onProgressChanged: finishIfEnding()
    onEndingChanged: finishIfEnding()

    function takePart() {
        if (part !== null && !making && sourceComponent !== part)
            sourceComponent = part
    }

    active: wanted || held
    visible: wanted && !making
    // Also for the first value, as the part is made.
    onPartChanged: takePart()
    onStatusChanged: {
        held = status === Loader.Loading
        // Not from within the status change: the Loader is still finishing
        // the part just made.
        if (!held && part !== null && sourceComponent !== part)
            Qt.callLater(loader.takePart) // qmllint disable
    }
}
