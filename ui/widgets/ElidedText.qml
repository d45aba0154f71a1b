import QtQuick
import Pelvo

// One line of plain text that ends in "…" where its width cuts it; a cut
// text shows whole in a hover tooltip, and a screen reader reads it whole.
PlainText {
    id: root

    elide: Text.ElideRight
    maximumLineCount: 1

    HoverToolTip {
        enabled: root.truncated
        text: root.text
    }
}
