import QtQuick

// A stand-in for the window interface as far as the record form reaches it:
// the values the controller keeps and its handlers, which only note their
// calls (`calls`, newest last) so a test can check what the form asked for.
QtObject {
    id: fake

    property var calls: []

    function note(call) {
        calls.push(call)
    }

    function copyText(text, label) { note(["copyText", text, label]) }
    function openDocumentation(url) { note(["openDocumentation", url]) }

    property QtObject records: QtObject {
        property QtObject recordForm: QtObject {
            property string name: ""
            property string address: ""
            property string version: ""
            property string ports: ""
            property string parent: ""
            property string registrar: ""
            property string registered: ""
            property string expires: ""
            property string cdn: ""
            property string notes: ""
            property string tags: ""
            property string business: ""
            property string protocol: ""
            property string transport: ""
            property string verifiedAt: ""
            property int id: 0
            property int kind: 0
            property bool hasCredentials: false
            property bool pendingConfirmation: false
        }
        property ListModel recordHostChoices: ListModel {}
        property var recordContext: null
        property string accountUsername: ""
        property string accountPassword: ""
        property bool editAccessAccount: false
        property bool removeSavedAccount: false
        property bool showAccountFields: false
        property bool credentialStorageAvailable: false
        property bool showHiddenRecords: false
        property int relationKindIndex: 0
        property int relationTargetIndex: 0
        property var relationTargetLabels: []
        property ListModel relationTargetChoices: ListModel {}
        property string relationNotes: ""
        property ListModel serviceRelationRows: ListModel {}
        // Like the controller, a deletion takes the row out of the list.
        property bool dropDeletedRelations: false

        function copyCredential(password) { fake.note(["copyCredential", password]) }
        function unlockCredentials() { fake.note(["unlockCredentials"]) }
        function openServiceConnection() { fake.note(["openServiceConnection"]) }
        function addServiceRelation() { fake.note(["addServiceRelation"]) }
        function deleteServiceRelation(relationId) {
            fake.note(["deleteServiceRelation", relationId])
            if (!dropDeletedRelations)
                return
            for (let i = 0; i < serviceRelationRows.count; ++i) {
                if (serviceRelationRows.get(i).rowId === relationId) {
                    serviceRelationRows.remove(i)
                    return
                }
            }
        }
    }

    // Offers these servers as host choices: [[id, label, selected], ...].
    function setHostChoices(rows) {
        records.recordHostChoices.clear()
        for (const r of rows)
            records.recordHostChoices.append({ rowId: r[0], label: r[1], selected: r[2] })
    }

    // Rebuilds the relation targets as the controller does: [[id, label], ...].
    function setTargets(rows, chosenIndex) {
        records.relationTargetChoices.clear()
        for (const r of rows)
            records.relationTargetChoices.append({ rowId: r[0], label: r[1], selected: false })
        records.relationTargetLabels = rows.map(r => r[1])
        records.relationTargetIndex = chosenIndex
    }

    // Loads a record into the form: the fields given, everything else empty.
    function loadRecord(fields) {
        const form = records.recordForm
        for (const key of ["name", "address", "version", "ports", "parent", "registrar", "registered",
                           "expires", "cdn", "notes", "tags", "business", "protocol", "transport", "verifiedAt"])
            form[key] = fields[key] !== undefined ? fields[key] : ""
        form.id = fields.id !== undefined ? fields.id : 0
        form.kind = fields.kind !== undefined ? fields.kind : 0
        form.hasCredentials = fields.hasCredentials === true
        form.pendingConfirmation = fields.pendingConfirmation === true
    }
}
