import QtQuick
import QtQuick.Layouts
import Pelvo

// The records table and the record editor side by side in one row. On a
// narrow page the open editor takes the table's place. The page owns the
// "More columns" choice; everything else, the editor's mode included, is
// the window's records area.
Item {
    id: page

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property RecordsController records: app.records
    readonly property RecordFormValues form: records.recordForm
    readonly property RecordsPageState pageState: RecordsPageState {}
    readonly property bool wide: width > 1100
    readonly property bool tableShown: !records.recordEditorOpen || wide

    // Another kind of record closes the editor.
    Connections {
        target: page.form
        function onKindChanged() {
            page.records.recordEditorOpen = false
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 16

        PartLoader {
            objectName: "recordsTableSlot"
            wanted: page.tableShown
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 280
            sourceComponent: RecordsTable {
                app: page.app
                shell: page.shell
                pageState: page.pageState
            }
        }

        PartLoader {
            objectName: "recordEditorSlot"
            wanted: page.records.recordEditorOpen
            Layout.fillHeight: true
            Layout.fillWidth: !page.wide
            Layout.preferredWidth: page.wide ? 440 : page.width
            Layout.minimumWidth: page.wide ? 440 : 0
            Layout.maximumWidth: page.wide ? 440 : page.width
            // By its address, so the editor's types load only when it
            // first opens, not with the page.
            Component.onCompleted: setSource(Qt.resolvedUrl("RecordEditorDialog.qml"),
                                             { app: page.app, pageState: page.pageState })
        }
    }
}
