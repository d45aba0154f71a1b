import QtQuick
import Pelvo

// The window's status message repeated under the record, in the editor.
PlainText {
    required property AppWindowInterface app

    readonly property bool dark: Theme.themeIndex === 4

    text: app.status.statusMessage
    wrapMode: Text.WordWrap
    color: app.status.statusIsError ? (dark ? "#ffb4ac" : "#a33a32") : (dark ? "#8bdcc7" : "#16715e")
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    // Reachable over a dialog, whose outcomes it reports.
    KitAccessible.statusLine: true
}
