import QtQuick
import Pelvo

// A short note about the record's state, in the note colour.
PlainText {
    wrapMode: Text.WordWrap
    color: Theme.themeIndex === 4 ? "#f4cf8e" : "#76501d"
}
