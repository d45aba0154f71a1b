import QtQuick
import QtQuick.Dialogs
import Pelvo

// The window's file dialog: a fresh one for each request of the
// controllers' file chooser, which gets the chosen file or the cancel.
// Existing files are not confirmed: the handover is never written over one,
// and a full backup replaces the chosen file only once the copy is good.
Loader {
    id: host

    required property FileChooserBridge chooser

    active: chooser.chooserOpen
    sourceComponent: FileDialog {
        title: host.chooser.chooserTitle
        fileMode: host.chooser.saveMode ? FileDialog.SaveFile : FileDialog.OpenFile
        nameFilters: host.chooser.nameFilters
        defaultSuffix: host.chooser.defaultSuffix
        acceptLabel: host.chooser.saveMode ? "Save" : "Open"
        currentFolder: host.chooser.startFolder
        // Qt 6.4's type description lacks the options.
        options: FileDialog.DontConfirmOverwrite // qmllint disable
        onAccepted: host.chooser.accept(selectedFile)
        onRejected: host.chooser.cancel()
        Component.onCompleted: {
            if (String(host.chooser.suggestedFile) !== "")
                selectedFile = host.chooser.suggestedFile
            open()
        }
    }
}
