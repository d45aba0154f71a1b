import QtQuick
import QtTest
import Pelvo

// The access account of a service in the record form: its toggle, the
// section's fields and buttons, the platform note, masking and the removal
// mark.
TestCase {
    id: testCase
    name: "RecordFormAccount"
    width: 600
    height: 1400
    when: windowShown
    visible: true

    Component { id: fakeComponent; RecordFormFakeApp {} }
    Component { id: switchesComponent; RecordFormSwitches {} }

    property var fake: null
    property var switches: null
    property var form: null

    function init() {
        failOnWarning(/.*/)
        fake = fakeComponent.createObject(testCase)
        switches = switchesComponent.createObject(testCase)
    }

    function cleanup() {
        if (form)
            form.destroy()
        form = null
        switches.destroy()
        fake.destroy()
    }

    function createForm() {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/records/RecordForm.qml")
        compare(component.status, Component.Ready, component.errorString())
        form = component.createObject(testCase, { app: fake, switches: switches, x: 14, width: 410 })
        verify(form !== null)
        return form
    }

    function find(name, from) {
        const item = findChild(from === undefined ? form : from, name)
        verify(item !== null, "no " + name)
        return item
    }

    function section() {
        const slot = find("accountSectionSlot")
        return slot.active ? slot.item : null
    }

    function typeInto(field, text) {
        field.takeFocus()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // Closing the section drops the removal mark in the controller (tested
    // there); here the toggle only has to write the switch it shows.
    function test_toggle_opens_and_closes_the_section() {
        fake.loadRecord({ kind: 0, id: 7, hasCredentials: true })
        createForm()
        const toggle = find("recordFormAccountToggle")
        compare(toggle.text, "Edit access account (optional)")
        verify(section() === null)

        mouseClick(toggle)
        verify(fake.records.editAccessAccount)
        verify(section() !== null)
        mouseClick(find("recordFormRemoveAccountToggle"))
        verify(fake.records.removeSavedAccount)

        mouseClick(toggle)
        verify(!fake.records.editAccessAccount)
        verify(section() === null)

        // The controller closes it (the user left the page): the toggle follows.
        mouseClick(toggle)
        verify(toggle.checked)
        fake.records.editAccessAccount = false
        verify(!toggle.checked)
        verify(section() === null)
    }

    function test_rows_with_and_without_a_saved_account_data() {
        return [
            { tag: "no saved account", saved: false,
              order: ["accountCaption", "platformNote", "usernameRow", "passwordRow", "showAccountFieldsBox",
                      "accountHint"] },
            { tag: "saved account", saved: true,
              order: ["accountCaption", "platformNote", "recordFormUnlockAccountButton", "usernameRow",
                      "passwordRow", "showAccountFieldsBox", "recordFormRemoveAccountToggle", "accountHint"] },
        ]
    }
    function test_rows_with_and_without_a_saved_account(data) {
        fake.loadRecord({ kind: 0, id: 7, hasCredentials: data.saved })
        fake.records.editAccessAccount = true
        createForm()
        const s = section()
        compare(find("accountCaption", s).text, "ACCESS ACCOUNT (OPTIONAL)")
        compare(find("accountHint", s).text,
                "Blank fields keep the saved account. Enter both fields to replace it. Clipboard history may retain copied secrets.")
        compare(findChild(s, "recordFormUnlockAccountButton") !== null, data.saved)
        compare(findChild(s, "recordFormRemoveAccountToggle") !== null, data.saved)
        // Top to bottom, 8 px apart (the slots hold the conditional rows).
        let y = -1
        for (const name of data.order) {
            const item = find(name, s)
            const top = item.mapToItem(s, 0, 0).y
            verify(top > y, name + " below the previous row")
            y = top
        }
        // A save that removed the account reloads the record without one.
        fake.records.recordForm.hasCredentials = !data.saved
        compare(find("unlockSlot", s).item !== null, !data.saved)
        compare(find("removeToggleSlot", s).item !== null, !data.saved)
    }

    function test_storage_decides_the_note_and_the_buttons_data() {
        return [
            { tag: "not available", storage: false,
              note: "Credential storage is not available on this platform: an account typed here is not stored. Keep secrets in your password manager." },
            { tag: "available", storage: true,
              note: "Protected for this user. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted." },
        ]
    }
    function test_storage_decides_the_note_and_the_buttons(data) {
        fake.loadRecord({ kind: 0, id: 7, hasCredentials: true })
        fake.records.credentialStorageAvailable = data.storage
        fake.records.editAccessAccount = true
        createForm()
        const s = section()
        compare(find("platformNote", s).text, data.note)
        const gated = ["recordFormUnlockAccountButton", "copyUserButton", "copyPasswordButton", "showAccountFieldsBox"]
        for (const name of gated) {
            const item = find(name, s)
            compare(item.enabled, data.storage, name)
            mouseClick(item)
            item.takeFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            item.Accessible.pressAction()
        }
        if (data.storage) {
            compare(fake.calls.length, 12)
            compare(fake.calls[0], ["unlockCredentials"])
            compare(fake.calls[4], ["copyCredential", false])
            compare(fake.calls[8], ["copyCredential", true])
            verify(fake.records.showAccountFields === false)   // toggled four times
        } else {
            compare(fake.calls, [])
            verify(!fake.records.showAccountFields)
        }
        // The fields and the removal mark are open either way: a save can be
        // tried, and the controller answers it.
        verify(find("usernameField", s).enabled && find("passwordField", s).enabled)
        typeInto(find("usernameField", s), "ops")
        typeInto(find("passwordField", s), "s3cret")
        compare(fake.records.accountUsername, "ops")
        compare(fake.records.accountPassword, "s3cret")
        const remove = find("recordFormRemoveAccountToggle", s)
        verify(remove.enabled)
        mouseClick(remove)
        verify(fake.records.removeSavedAccount)
    }

    function test_fields_are_masked_until_shown() {
        fake.loadRecord({ kind: 0, id: 7 })
        fake.records.credentialStorageAvailable = true
        fake.records.editAccessAccount = true
        fake.records.accountUsername = "admin"
        fake.records.accountPassword = "hunter2"
        createForm()
        const s = section()
        const user = find("usernameField", s)
        const password = find("passwordField", s)
        for (const [field, label, secret] of [[user, "Service username", "admin"],
                                              [password, "Service password", "hunter2"]]) {
            compare(field.inputType, "password")
            compare(field.field.echoMode, TextInput.Password)
            compare(field.Accessible.name, label)
            verify(field.field.Accessible.ignored)
            verify(field.Accessible.name.indexOf(secret) < 0 && field.Accessible.description.indexOf(secret) < 0)
            compare(field.KitAccessible.value, "\u2022".repeat(secret.length))
        }
        // The field's own reveal button is a button with a name.
        password.takeFocus()
        const reveal = find("revealButton", password)
        verify(reveal.visible)
        compare(reveal.Accessible.role, Accessible.Button)
        compare(reveal.Accessible.name, "Show password")

        mouseClick(find("showAccountFieldsBox", s))
        verify(fake.records.showAccountFields)
        compare(user.field.echoMode, TextInput.Normal)
        compare(password.field.echoMode, TextInput.Normal)
        // The controller hides them again.
        fake.records.showAccountFields = false
        compare(user.field.echoMode, TextInput.Password)
        compare(password.field.echoMode, TextInput.Password)
        verify(!find("showAccountFieldsBox", s).checked)
    }

    function test_controller_changes_show_at_once() {
        fake.loadRecord({ kind: 0, id: 7, hasCredentials: true })
        fake.records.credentialStorageAvailable = true
        fake.records.editAccessAccount = true
        createForm()
        const s = section()
        mouseClick(find("recordFormRemoveAccountToggle", s))
        mouseClick(find("showAccountFieldsBox", s))
        fake.records.accountUsername = "unlocked-user"
        fake.records.accountPassword = "unlocked-pass"
        compare(find("usernameField", s).text, "unlocked-user")
        compare(find("passwordField", s).text, "unlocked-pass")
        // A relock or a refused save clears the values.
        fake.records.accountUsername = ""
        fake.records.accountPassword = ""
        fake.records.showAccountFields = false
        fake.records.removeSavedAccount = false
        compare(find("usernameField", s).text, "")
        compare(find("passwordField", s).text, "")
        verify(!find("showAccountFieldsBox", s).checked)
        verify(!find("recordFormRemoveAccountToggle", s).checked)
    }

    function test_closing_and_reopening_keeps_the_values() {
        fake.loadRecord({ kind: 0, id: 7 })
        fake.records.credentialStorageAvailable = true
        fake.records.editAccessAccount = true
        createForm()
        typeInto(find("usernameField", section()), "ops")
        mouseClick(find("showAccountFieldsBox", section()))
        mouseClick(find("recordFormAccountToggle"))
        verify(section() === null)
        mouseClick(find("recordFormAccountToggle"))
        compare(find("usernameField", section()).text, "ops")
        verify(find("showAccountFieldsBox", section()).checked)
    }
}
