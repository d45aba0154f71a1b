import QtQuick
import Pelvo

// A check box that always shows `source`, a value held elsewhere. A click,
// Space, Return or the accessibility action asks for the flipped value
// through `changeRequested`; the box shows it once the owner of `source` has
// taken it, so what is shown is always what is stored.
KitCheckBox {
    id: root

    property bool source: false

    signal changeRequested(bool on)

    checked: source
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => root.source)
        changeRequested(wanted)
    }
}
