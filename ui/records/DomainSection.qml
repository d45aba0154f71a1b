import QtQuick
import QtQuick.Layouts
import Pelvo

// Parent domain, registrar, dates, CDN and DNS target of a domain. Every
// field writes the record form as typed; the dates are checked on save only.
ColumnLayout {
    id: root

    required property var app
    readonly property var form: app.records.recordForm

    spacing: 8

    FormFieldCaption {
        objectName: "parentCaption"
        text: "PARENT DOMAIN / REGISTRAR"
        Layout.fillWidth: true
    }
    RowLayout {
        objectName: "parentRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32

        LineEdit {
            objectName: "parentField"
            text: root.form.parent
            placeholderText: "example.com (optional)"
            accessibleLabel: "Parent domain"
            onEdited: value => root.form.parent = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.preferredWidth: 160
        }
        LineEdit {
            objectName: "registrarField"
            text: root.form.registrar
            placeholderText: "Registrar"
            accessibleLabel: "Domain registrar"
            onEdited: value => root.form.registrar = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.preferredWidth: 160
        }
    }

    FormFieldCaption {
        objectName: "datesCaption"
        text: "REGISTERED / EXPIRES (YYYY-MM-DD)"
        Layout.fillWidth: true
    }
    RowLayout {
        objectName: "datesRow"
        spacing: 8
        Layout.fillWidth: true
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32

        LineEdit {
            objectName: "registeredField"
            text: root.form.registered
            placeholderText: "2026-01-01"
            accessibleLabel: "Registration date YYYY-MM-DD"
            onEdited: value => root.form.registered = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.preferredWidth: 160
        }
        LineEdit {
            objectName: "expiresField"
            text: root.form.expires
            placeholderText: "2027-01-01"
            accessibleLabel: "Expiry date YYYY-MM-DD"
            onEdited: value => root.form.expires = value
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 160
            Layout.preferredWidth: 160
        }
    }

    FormFieldCaption {
        objectName: "cdnCaption"
        text: "CDN / PROXY"
        Layout.fillWidth: true
    }
    LineEdit {
        objectName: "cdnField"
        text: root.form.cdn
        placeholderText: "Cloudflare proxied; zone/account reference"
        accessibleLabel: "CDN or proxy"
        onEdited: value => root.form.cdn = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }

    FormFieldCaption {
        objectName: "dnsTargetCaption"
        text: "DNS TARGET / ACCESS ADDRESS"
        Layout.fillWidth: true
    }
    LineEdit {
        objectName: "dnsTargetField"
        text: root.form.address
        placeholderText: "CNAME or public address (not the origin)"
        accessibleLabel: "Access address or DNS target"
        onEdited: value => root.form.address = value
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: 32
        Layout.preferredHeight: 32
    }
}
