import QtQuick
import QtTest
import Pelvo

// The service relations editor of the record form and its rows.
TestCase {
    id: testCase
    name: "ServiceRelations"
    width: 600
    height: 1600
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
        switches.editServiceRelations = true
        fake.loadRecord({ kind: 0, id: 7, name: "orders" })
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

    function editor() {
        const slot = find("relationsEditorSlot")
        return slot.active ? slot.item : null
    }

    function addRow(summary, notes, id) {
        fake.records.serviceRelationRows.append({ summary: summary, notes: notes, rowId: id })
    }

    function test_texts_and_labels() {
        createForm()
        const e = editor()
        compare(find("relationsCaption", e).text, "SERVICE RELATIONS · SOURCE → TARGET")
        compare(find("relationsHint", e).text,
                "The current service is the source. Reverse links appear on the target service too.")
        compare(find("relationKindBox", e).model, ["Depends on", "Replicates to", "Fails over to", "Balances to"])
        compare(find("relationKindBox", e).accessibleLabel, "Relation kind")
        compare(find("relationTargetBox", e).accessibleLabel, "Target service")
        compare(find("relationNotesField", e).placeholderText, "Relation notes")
        compare(find("relationNotesField", e).accessibleLabel, "Service relation notes")
        compare(find("addRelationButton", e).text, "Add / update relation")
        compare(find("serviceRelationsToggle").text, "Edit service relationships")
    }

    function test_add_needs_a_target() {
        createForm()
        const add = find("addRelationButton", editor())
        verify(!add.enabled)
        mouseClick(add)
        add.takeFocus()
        keyClick(Qt.Key_Space)
        add.Accessible.pressAction()
        compare(fake.calls, [])

        fake.setTargets([[11, "payments"], [9, "billing"]], 0)
        verify(add.enabled)
        mouseClick(add)
        compare(fake.calls, [["addServiceRelation"]])
    }

    function test_choices_write_the_controller_values() {
        fake.setTargets([[11, "payments"], [9, "billing"]], 0)
        createForm()
        const e = editor()
        const kind = find("relationKindBox", e)
        const target = find("relationTargetBox", e)
        kind.choose(2)
        compare(fake.records.relationKindIndex, 2)
        target.choose(1)
        compare(fake.records.relationTargetIndex, 1)
        const notes = find("relationNotesField", e)
        notes.takeFocus()
        for (const c of "via VPN ")
            keyClick(c)
        compare(fake.records.relationNotes, "via VPN ")
        // Keyboard picks work too.
        kind.box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(fake.records.relationKindIndex, 3)

        // The controller answers: notes emptied after an add, kind kept.
        fake.records.relationNotes = ""
        compare(notes.text, "")
        fake.records.relationKindIndex = 0
        compare(kind.currentValue, "Depends on")

        // Closing and reopening the editor shows the same values.
        mouseClick(find("serviceRelationsToggle"))
        verify(editor() === null)
        mouseClick(find("serviceRelationsToggle"))
        compare(find("relationTargetBox", editor()).currentValue, "billing")
        compare(find("relationKindBox", editor()).currentValue, "Depends on")
    }

    // The controller keeps the chosen target by id and says where it is
    // after a rebuild; the box shows that, whatever order the two changes
    // arrive in, and writes nothing back on its own.
    function test_target_follows_the_controller_across_rebuilds_data() {
        return [
            { tag: "labels first", indexFirst: false },
            { tag: "index first", indexFirst: true },
        ]
    }
    function test_target_follows_the_controller_across_rebuilds(data) {
        fake.setTargets([[11, "payments"], [9, "billing"]], 1)
        createForm()
        const target = find("relationTargetBox", editor())
        compare(target.currentValue, "billing")
        let writes = 0
        const counter = () => ++writes
        fake.records.relationTargetIndexChanged.connect(counter)

        const labels = ["search", "mail", "payments", "billing"]
        if (data.indexFirst) {
            fake.records.relationTargetIndex = 3
            fake.records.relationTargetLabels = labels
        } else {
            fake.records.relationTargetLabels = labels
            fake.records.relationTargetIndex = 3
        }
        tryCompare(target, "currentValue", "billing")
        compare(target.currentIndex, 3)
        compare(fake.records.relationTargetIndex, 3)
        compare(writes, 1)

        // The chosen service went away: the controller falls back to the first.
        fake.records.relationTargetLabels = ["search", "mail"]
        fake.records.relationTargetIndex = 0
        tryCompare(target, "currentValue", "search")
        compare(fake.records.relationTargetIndex, 0)

        // No target left: nothing chosen, nothing written.
        fake.records.relationTargetLabels = []
        wait(0)
        compare(fake.records.relationTargetIndex, 0)
        verify(!find("addRelationButton", editor()).enabled)

        // A rebuild that passes through an empty list keeps the controller's choice.
        fake.records.relationTargetLabels = labels
        fake.records.relationTargetIndex = 2
        tryCompare(target, "currentValue", "payments")
        fake.records.relationTargetLabels = []
        fake.records.relationTargetLabels = labels
        tryCompare(target, "currentValue", "payments")
        compare(target.currentIndex, 2)
        fake.records.relationTargetIndexChanged.disconnect(counter)
    }

    function test_rows_show_and_remove_relations() {
        addRow("orders → depends on → <i>payments</i> [hidden]", "", 31)
        addRow("billing → replicates to → orders", "nightly <b>copy</b>", 32)
        createForm()
        const rows = find("relationRows", editor())
        compare(rows.count, 2)
        const first = rows.itemAt(0)
        const second = rows.itemAt(1)
        compare(find("summaryText", first).text, "orders → depends on → <i>payments</i> [hidden]")
        compare(find("summaryText", first).textFormat, Text.PlainText)
        compare(find("notesText", first).text, "")
        compare(find("notesText", second).text, "nightly <b>copy</b>")
        compare(find("notesText", second).textFormat, Text.PlainText)
        compare(String(find("notesText", second).color), String(Theme.secondaryText))
        const remove = find("removeRelationButton", second)
        compare(remove.text, "Remove relation")
        // Notes 3 px under the summary, the button 3 px under the notes.
        compare(find("notesText", second).y, find("summaryText", second).height + 3)
        compare(remove.y, find("notesText", second).y + find("notesText", second).height + 3)

        mouseClick(remove)
        compare(fake.calls, [["deleteServiceRelation", 32]])
        // An entry changed in place: the row's button removes the new relation.
        fake.records.serviceRelationRows.setProperty(1, "rowId", 40)
        remove.Accessible.pressAction()
        compare(fake.calls[1], ["deleteServiceRelation", 40])

        fake.records.serviceRelationRows.remove(0)
        compare(rows.count, 1)
        fake.records.serviceRelationRows.clear()
        compare(rows.count, 0)
    }

    function test_tab_reaches_each_row_in_order() {
        fake.setTargets([[11, "payments"]], 0)
        addRow("a", "", 1)
        addRow("b", "", 2)
        addRow("c", "", 3)
        createForm()
        find("addRelationButton", editor()).takeFocus()
        for (let i = 0; i < 3; ++i) {
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
        }
        compare(fake.calls, [["deleteServiceRelation", 1], ["deleteServiceRelation", 2],
                             ["deleteServiceRelation", 3]])
    }

    // A removal by keyboard keeps the focus in the editor: on the row that
    // took the removed one's place, else the last row, else the adding.
    function test_focus_after_keyboard_removal_data() {
        return [
            { tag: "middle row", rows: 3, targets: 1, remove: 1, focus: ["row", 1, 3] },
            { tag: "last row", rows: 3, targets: 1, remove: 2, focus: ["row", 1, 2] },
            { tag: "only row", rows: 1, targets: 1, remove: 0, focus: ["addRelationButton"] },
            { tag: "only row, no targets", rows: 1, targets: 0, remove: 0, focus: ["relationNotesField"] },
        ]
    }

    function test_focus_after_keyboard_removal(data) {
        fake.records.dropDeletedRelations = true
        fake.setTargets(data.targets ? [[11, "payments"]] : [], data.targets ? 0 : -1)
        for (let i = 0; i < data.rows; ++i)
            addRow("relation " + (i + 1), "", i + 1)
        createForm()
        const rows = find("relationRows", editor())
        find("removeRelationButton", rows.itemAt(data.remove)).takeFocus()
        keyClick(Qt.Key_Return)
        compare(fake.calls, [["deleteServiceRelation", data.remove + 1]])
        compare(rows.count, data.rows - 1)
        if (data.focus[0] === "row") {
            const row = rows.itemAt(data.focus[1])
            verify(find("removeRelationButton", row).focused)
            compare(row.rowId, data.focus[2])
        } else {
            const target = find(data.focus[0], editor())
            verify(target.focused, data.focus[0])
        }
    }

    function test_toggle_keeps_its_state_across_records() {
        createForm()
        verify(editor() !== null)
        fake.loadRecord({ kind: 0, id: 0 })
        verify(!find("serviceRelationsToggle").visible)
        verify(editor() === null)
        verify(switches.editServiceRelations)
        fake.loadRecord({ kind: 0, id: 8 })
        verify(find("serviceRelationsToggle").checked)
        verify(editor() !== null)
    }
}
