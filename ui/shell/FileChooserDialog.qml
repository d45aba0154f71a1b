import QtQuick
import QtQuick.Dialogs
import Pelvo

// The file dialog of one request of the controllers' file chooser, which
// gets the chosen file or the cancel. The chooser itself asks before an
// existing file is replaced (every platform's dialog the same way), so the
// dialog's own question stays off.
FileDialog {
    id: dialog

    required property FileChooserBridge chooser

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
    Component.onCompleted: {
        if (String(chooser.suggestedFile) !== "")
            selectedFile = chooser.suggestedFile
        open()
    }
}
