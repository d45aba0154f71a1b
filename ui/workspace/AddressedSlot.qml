import QtQuick
import Pelvo

// A part of the page made from its file while `shows` holds. Naming the file
// by its address, not its type, keeps the part's types and every type they
// use unread until the part first shows; `initial` holds its initial
// properties (`Qt.binding` for those that follow the page).
PartLoader {
    id: slot

    required property url file
    property var initial: ({})
    property bool shows: false
    // Made over several frames when it shows again after its first making,
    // which is its page's own (at once, or in the page's steps).
    property bool stepsWhenShownAgain: false
    property bool placed: false
    madeInSteps: stepsWhenShownAgain && placed

    function place() {
        if (active)
            setSource(file, initial)
        else
            source = ""
        placed = true
    }

    wanted: shows
    onActiveChanged: place()
    Component.onCompleted: place()
}
