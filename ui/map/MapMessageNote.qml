import QtQuick
import Pelvo

// The map's last message (a save confirmed, a link refused), wrapped at the
// page width.
PlainText {
    objectName: "mapMessageNote"
    wrapMode: Text.WordWrap
    color: Theme.mainText
}
