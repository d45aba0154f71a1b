import QtQuick
import Pelvo

// The table import: a path or a chosen file, "Load file", the defaults for
// blank or missing cells, one mapping row per source column, and "Import".
// Every value lives in the window's import area, so the dialog can be
// dropped and rebuilt at any time; the controller writes the outcome back
// (the error line, or the status line when the import closes the dialog).
FocusScope {
    id: root

    required property AppWindowInterface app
    property WindowShell shell: null

    readonly property TableImportController im: app ? app.tableImport : null
    readonly property bool sites: im ? im.importSites : false
    readonly property bool loaded: im ? im.importFileLoaded : false
    // A file is being read or an import applied: the counter says how far.
    readonly property bool busy: im ? im.importBusy : false
    readonly property string progressText: im ? im.importProgressText : ""
    readonly property string errorText: im ? im.importMessage : ""
    readonly property string templateText: im ? im.importTemplateMessage : ""
    readonly property real base: Theme.baseFontSize
    // A help text that wraps to more lines than its place holds (the largest
    // text) pushes the rows under it down by what it overruns; the mapping
    // area gives up that height, so the card keeps its size and the buttons
    // their place.
    readonly property real pathShift: Math.max(0, Math.ceil(hint.y + hint.contentHeight + 2 - 78))
    readonly property real counterY: Math.max(252 + pathShift,
                                              Math.ceil(fieldList.y + fieldList.contentHeight + 2))
    readonly property real mappingY: counterY + 24

    // The default-value fields of each kind, in their order on the card.
    // A site import keeps its environment, status and tags in the same
    // properties as a server import, preset for sites on every opening.
    readonly property var siteFields: [
        { name: "siteEnvironment", placeholder: "Default environment", prop: "importDefaultEnvironment", x: 24, y: 142, w: 210 },
        { name: "siteStatus", placeholder: "Default status", prop: "importDefaultStatus", x: 244, y: 142, w: 210 },
        { name: "siteTags", placeholder: "Default tags", prop: "importDefaultTags", x: 464, y: 142, w: 140 }
    ]
    readonly property var serverFields: [
        { name: "serverName", placeholder: "Default name (or uses IP)", prop: "importDefaultName", x: 24, y: 142, w: 210 },
        { name: "serverAddress", placeholder: "Default IP address", prop: "importDefaultIpAddress", x: 244, y: 142, w: 210 },
        { name: "serverPorts", placeholder: "Default ports", prop: "importDefaultPort", x: 464, y: 142, w: 140 },
        { name: "serverEnvironment", placeholder: "Default environment", prop: "importDefaultEnvironment", x: 24, y: 182, w: 210 },
        { name: "serverStatus", placeholder: "Default status", prop: "importDefaultStatus", x: 244, y: 182, w: 210 },
        { name: "serverTags", placeholder: "Default tags", prop: "importDefaultTags", x: 464, y: 182, w: 140 }
    ]

    // The keyboard starts in the path field when the dialog takes it;
    // Escape is left to the window.
    ModalCard {
        id: card
        width: 760
        height: 590
        radius: 6
        initialFocus: pathField
        closesOnEscape: false

        PlainText {
            objectName: "title"
            x: 24
            y: 20
            text: root.sites ? "Import sites" : "Import servers"
            font.pixelSize: root.base + 6
            font.weight: 700
            color: Theme.mainText
        }

        HintText {
            id: hint
            objectName: "hint"
            x: 24
            y: 49
            width: 540
            height: 28
            text: root.sites ? "Name and URL are required. Map source columns automatically or choose each destination."
                             : "IP Address is required. Ports are optional; imported ports become linked services for review."
        }

        ThemedButton {
            objectName: "saveTemplateButton"
            // Grows to the left as its caption needs at the largest text.
            x: 736 - width
            y: 18
            width: Math.max(158, implicitWidth)
            height: 32
            text: "Save CSV template"
            onClicked: root.im.saveCsvTemplate()
        }

        LineEdit {
            id: pathField
            objectName: "pathField"
            x: 24
            y: 78 + root.pathShift
            width: 474
            height: 36
            placeholderText: "Choose a table or enter its full path"
            accessibleLabel: "Table file"
            text: root.im ? root.im.importFilePath : ""
            onEdited: value => root.im.importFilePath = value
        }

        ThemedButton {
            objectName: "browseButton"
            x: 510
            y: 78 + root.pathShift
            width: 102
            height: 36
            text: "Browse"
            onClicked: root.im.chooseImportFile()
        }

        ThemedButton {
            objectName: "loadButton"
            x: 624
            y: 78 + root.pathShift
            width: 112
            height: 36
            text: "Load file"
            onClicked: root.im.loadImportFile(root.im.importFilePath)
        }

        FieldLabel {
            objectName: "defaultsCaption"
            x: 24
            y: 124 + root.pathShift
            text: "Defaults for empty or missing columns"
            fontSize: root.base - 1
        }

        // A new kind builds its fields anew; each shows its property.
        Repeater {
            objectName: "defaultFields"
            model: root.sites ? root.siteFields : root.serverFields
            LineEdit {
                required property var modelData
                objectName: modelData.name
                x: modelData.x
                y: modelData.y + root.pathShift
                width: modelData.w
                height: 32
                placeholderText: modelData.placeholder
                accessibleLabel: modelData.placeholder
                text: root.im ? root.im[modelData.prop] : ""
                onEdited: value => root.im[modelData.prop] = value
            }
        }

        ThemedButton {
            objectName: "autoMatchButton"
            x: 614
            y: 142 + root.pathShift
            width: 122
            height: 32
            text: "Auto match"
            enabled: root.loaded && !root.busy
            onClicked: root.im.suggestImportMapping()
        }

        PlainText {
            id: fieldList
            objectName: "fieldList"
            x: 24
            y: 224 + root.pathShift
            width: 712
            wrapMode: Text.WordWrap
            text: root.sites
                  ? "Site fields: Name, URL, Environment, Status, Purpose, and Tags. Empty environment/status values use the defaults above."
                  : "Server fields: Name, IP Address, Ports, Environment, Status, Purpose, and Tags. Missing names use the IP address."
            font.pixelSize: root.base - 1
            color: Theme.secondaryText
        }

        PlainText {
            objectName: "counterLine"
            x: 24
            y: root.counterY
            text: root.progressText !== "" ? root.progressText
                  : root.loaded && root.im ? root.im.importRowCount + " rows ready \u00b7 auto-matched where possible"
                  : "Load a file to configure column mapping"
            font.pixelSize: root.base
            font.weight: 600
            color: Theme.secondaryText
        }

        PartLoader {
            objectName: "mappingSlot"
            x: 24
            y: root.mappingY
            width: 712
            height: 484 - root.mappingY
            wanted: root.loaded
            sourceComponent: ImportMappingArea { app: root.app }
        }

        // Why the last load or import failed; it may run under the buttons.
        PartLoader {
            objectName: "errorSlot"
            x: 24
            y: 498
            width: 530
            wanted: root.errorText !== ""
            sourceComponent: PlainText {
                objectName: "errorLine"
                width: 530
                text: root.errorText
                wrapMode: Text.WordWrap
                font.pixelSize: root.base - 3
                color: Theme.errorColour
            }
        }

        // The saved template's confirmation, in the same place.
        PartLoader {
            objectName: "templateSlot"
            x: 24
            y: 498
            width: 500
            wanted: root.errorText === "" && root.templateText !== ""
            sourceComponent: PlainText {
                objectName: "templateLine"
                width: 500
                text: root.templateText
                wrapMode: Text.WordWrap
                font.pixelSize: root.base - 3
                font.weight: 600
                color: Theme.successColour
            }
        }

        ThemedButton {
            objectName: "cancelButton"
            x: 532
            y: 532
            width: 94
            height: 36
            text: "Cancel"
            onClicked: root.im.importDialogOpen = false
        }

        ThemedButton {
            objectName: "importButton"
            x: 638
            y: 532
            width: 98
            height: 36
            text: "Import"
            enabled: root.loaded && !root.busy
            onClicked: root.im.applyImport()
        }
    }
}
