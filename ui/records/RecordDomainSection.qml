import QtQuick
import QtQuick.Layouts
import Pelvo

// The domain's own rows, each present while its value is.
ColumnLayout {
    id: section

    required property RecordFormValues form

    spacing: 12

    Repeater {
        model: [
            { caption: "Parent domain", key: "parent" },
            { caption: "Registrar", key: "registrar" },
            { caption: "Registered", key: "registered" },
            { caption: "Expires", key: "expires" },
            { caption: "CDN / proxy", key: "cdn" }
        ]
        delegate: RecordDetailField {
            required property var modelData
            readonly property string shown: String(section.form[modelData.key])
            objectName: modelData.key + "Field"
            visible: shown !== ""
            caption: modelData.caption
            value: shown
            Layout.fillWidth: true
        }
    }
}
