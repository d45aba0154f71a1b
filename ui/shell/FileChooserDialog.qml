import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Pelvo

// The file dialog of one request of the controllers' file chooser, which
// gets the chosen file or the cancel. The chooser itself asks before an
// existing file is replaced (every platform's dialog the same way), so the
// dialog's own question stays off.
FileDialog {
    id: dialog

    required property FileChooserBridge chooser

    // The toolkit's dialog accepts only on a click or Space on its accept
    // button; Return and Enter in its file name field or on that button
    // accept as well. Its controls, found once it shows.
    property T.TextField nameField: null
    property T.DialogButtonBox buttonBox: null
    property T.AbstractButton acceptButton: null

    function findNameField(item: Item): T.TextField {
        if (!item || item.objectName === "fileNameTextField")
            return item as T.TextField
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNameField(item.children[i])
            if (found)
                return found
        }
        return null
    }

    // The button box sits beside the field, in the dialog's footer.
    function findControls() {
        // From the window's root: the dialog lives in its overlay.
        const window = parentWindow as Window
        let root = window ? window.contentItem : null
        while (root && root.parent)
            root = root.parent
        nameField = findNameField(root)
        const footer = nameField ? nameField.parent : null
        buttonBox = null
        for (let i = 0; footer && i < footer.children.length; ++i)
            if (footer.children[i] instanceof T.DialogButtonBox)
                buttonBox = footer.children[i] as T.DialogButtonBox
        acceptButton = null
        const buttons = buttonBox ? buttonBox.contentChildren : []
        for (let i = 0; i < buttons.length; ++i)
            if ((buttons[i] as T.AbstractButton)?.text === acceptLabel)
                acceptButton = buttons[i] as T.AbstractButton
    }

    // As a click on the accept button: the dialog takes the typed name
    // first, and a folder chosen opens instead.
    function acceptAsClicked() {
        if (buttonBox && acceptButton && acceptButton.enabled)
            buttonBox.clicked(acceptButton)
    }

    // A request without a title gets the name every platform's dialog gives
    // itself, so a screen reader has one to say.
    title: chooser.chooserTitle !== "" ? chooser.chooserTitle : (chooser.saveMode ? "Save File" : "Open File")
    fileMode: chooser.saveMode ? FileDialog.SaveFile : FileDialog.OpenFile
    nameFilters: chooser.nameFilters
    defaultSuffix: chooser.defaultSuffix
    acceptLabel: chooser.saveMode ? "Save" : "Open"
    currentFolder: chooser.startFolder
    // Qt 6.4's type description lacks the options.
    options: FileDialog.DontConfirmOverwrite // qmllint disable
    onAccepted: chooser.accept(selectedFile, currentFolder)
    onRejected: chooser.cancel()
    onVisibleChanged: if (visible) findControls()
    Component.onCompleted: {
        if (String(chooser.suggestedFile) !== "")
            selectedFile = chooser.suggestedFile
        open()
    }

    // The field sets the typed name as selected on Return, then accepts.
    property Connections nameFieldReturn: Connections {
        target: dialog.nameField
        ignoreUnknownSignals: true
        function onAccepted() { dialog.acceptAsClicked() }
    }

    // The dialog is no item, so the shortcut finds no window of its own:
    // it asks for the whole program, and the window's focus narrows it.
    property Shortcut acceptButtonReturn: Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.ApplicationShortcut
        enabled: dialog.visible && dialog.acceptButton !== null && (dialog.parentWindow as Window)?.active
                 && (dialog.parentWindow as Window)?.activeFocusItem === dialog.acceptButton
        onActivated: dialog.acceptAsClicked()
    }
}
