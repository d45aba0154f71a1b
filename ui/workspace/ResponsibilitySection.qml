import QtQuick
import QtQuick.Layouts
import Pelvo

// The collapsible "Responsibility & references" block of the server, record
// and business editors. It keeps nothing of its own: the form edits the
// window's context object field by field, so collapsing loses nothing.
Item {
    id: root

    // The context object of the window this section edits
    // (`app.servers.serverContext`, `app.records.recordContext` or
    // `app.map.businessContext`).
    required property ResponsibilityForm info
    property bool showEnvironment: true
    readonly property bool expanded: toggle.checked

    signal openDocumentation(string url)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    Layout.minimumHeight: column.Layout.minimumHeight
    Layout.preferredHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.width
        spacing: 8

        ThemedButton {
            id: toggle
            objectName: "responsibilityToggle"
            text: checked ? "Hide responsibility & references" : "Responsibility & references (optional)"
            checkable: true
            flat: true
            fitToText: true
            // A narrow editor (the business panel at a large text) shows the
            // caption on two lines rather than cut.
            readonly property bool cut: root.width > 0 && captionWidth + 12 > root.width
            wrapCaption: cut
            Layout.alignment: Qt.AlignLeft
            Layout.preferredWidth: Math.max(28, Math.min(captionWidth + 28, root.width))
            Layout.maximumWidth: Math.max(28, Math.min(captionWidth + 28, root.width))
            Layout.minimumHeight: 28
            Layout.preferredHeight: cut ? Math.max(36, 2 * Math.ceil(fontSize * 1.25) + 12) : 36
        }

        PartLoader {
            objectName: "responsibilityFormSlot"
            wanted: toggle.checked
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            sourceComponent: ResponsibilityFields {
                info: root.info
                showEnvironment: root.showEnvironment
                onOpenDocumentation: url => root.openDocumentation(url)
            }
        }
    }
}
