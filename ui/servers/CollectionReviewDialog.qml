import QtQuick
import QtQuick.Layouts
import Pelvo

// The review of a host collection before anything is written: one item at a
// time (the host, then each listener), its text from the controller and the
// two replacement choices, which go to the controller at every toggle. The
// dialog keeps nothing of its own, so it can be rebuilt at every opening.
FocusScope {
    id: root

    required property AppWindowInterface app
    // The window's own behaviour; absent in isolated use.
    property QtObject shell: null

    readonly property CollectionController review: app ? app.collection : null
    readonly property real panelWidth: Math.min(width - 40, 820)
    readonly property real innerWidth: panelWidth - 48
    readonly property int itemIndex: review ? review.collectionItemIndex : 0

    function close() {
        if (review)
            review.collectionReviewOpen = false
    }

    ModalCard {
        id: panel
        x: Math.max((root.width - width) / 2, 20)
        y: 24
        width: root.panelWidth
        height: root.height - 48
        borderWidth: 1
        initialFocus: itemBox
        onCloseRequested: root.close()

        ColumnLayout {
            objectName: "column"
            x: 24
            y: 24
            width: root.innerWidth
            height: panel.height - 48
            spacing: 14

            PanelTitle {
                objectName: "title"
                text: "Review server collection"
                fontSize: Theme.baseFontSize + 5
                font.weight: 650
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            PositionComboBox {
                id: itemBox
                objectName: "itemBox"
                position: root.itemIndex
                model: root.review ? root.review.collectionItems : []
                accessibleLabel: "Collected host or listener"
                onPicked: index => {
                    root.review.collectionItemIndex = index
                    root.review.showCollectionItem()
                }
                Layout.fillWidth: true
                Layout.minimumWidth: Math.max(implicitWidth, 160)
            }
            CentredTextArea {
                objectName: "reviewArea"
                textName: "reviewText"
                text: root.review ? root.review.collectionReviewText : ""
            }
            BoundCheckBox {
                id: nameBox
                objectName: "replaceNameBox"
                source: root.review ? root.review.collectionReplaceFirst : false
                text: "Replace this existing name with the observed name"
                onChangeRequested: on => {
                    root.review.collectionReplaceFirst = on
                    root.review.storeCollectionChoices()
                }
                Layout.fillWidth: true
            }
            BoundCheckBox {
                id: versionBox
                objectName: "replaceVersionBox"
                source: root.review ? root.review.collectionReplaceSecond : false
                text: "Replace this existing version when a version was observed"
                enabled: root.itemIndex > 0
                onChangeRequested: on => {
                    root.review.collectionReplaceSecond = on
                    root.review.storeCollectionChoices()
                }
                Layout.fillWidth: true
            }
            HintText {
                objectName: "hint"
                text: "Import adds all new listeners as proposals. Existing values change only for selected fields. Cancel changes nothing. Repeated imports retain existing services."
                fontSize: Theme.baseFontSize
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            RowLayout {
                objectName: "buttonRow"
                spacing: 12
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36

                ThemedButton {
                    objectName: "confirmButton"
                    text: "Confirm import"
                    primary: true
                    fitToText: true
                    Layout.alignment: Qt.AlignTop
                    onClicked: root.review.applyCollectionImport()
                }
                Rectangle {
                    color: "transparent"
                    Layout.fillWidth: true
                }
                ThemedButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    fitToText: true
                    Layout.alignment: Qt.AlignTop
                    onClicked: root.close()
                }
            }
        }
    }
}
