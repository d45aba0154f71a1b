import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The collection review dialog against the window's collection area, with
// the handlers logged instead of run.
TestCase {
    id: testCase
    name: "CollectionReviewDialog"
    width: 1000
    height: 700
    when: windowShown
    visible: true

    Component {
        id: fakeAppComponent
        CollectionTestWindow {}
    }

    property var app: null
    property var review: null
    property var dialog: null

    function init() {
        failOnWarning(/.*/)
        app = fakeAppComponent.createObject(testCase)
        review = app.collection
        dialog = createDialog(1000, 700)
    }

    function cleanup() {
        if (dialog)
            dialog.destroy()
        app.destroy()
        dialog = null
        review = null
        app = null
    }

    function createDialog(w, h) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/CollectionReviewDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(testCase, { app: app, width: w, height: h })
        verify(item !== null)
        item.forceActiveFocus()
        return item
    }

    function find(name) {
        const item = findChild(dialog, name)
        verify(item !== null, "no " + name)
        return item
    }

    function click(name) {
        const item = find(name)
        mouseClick(item, 9, item.height / 2)
    }

    function pick(index) {
        const box = find("itemBox")
        box.box.forceActiveFocus()
        while (box.currentIndex < index)
            keyClick(Qt.Key_Down)
        while (box.currentIndex > index)
            keyClick(Qt.Key_Up)
    }

    function test_the_card_follows_the_window_data() {
        return [
            { tag: "wide", w: 1000, h: 700, x: 90, width: 820, height: 652 },
            { tag: "narrow", w: 600, h: 500, x: 20, width: 560, height: 452 },
        ]
    }

    function test_the_card_follows_the_window(data) {
        dialog.destroy()
        dialog = createDialog(data.w, data.h)
        const panel = find("card")
        compare(panel.x, data.x)
        compare(panel.y, 24)
        compare(panel.width, data.width)
        compare(panel.height, data.height)
        compare(find("column").width, data.width - 48)
    }

    function test_the_keyboard_starts_on_the_item_box() {
        verify(find("itemBox").box.activeFocus)
        keyClick(Qt.Key_Down)
        compare(review.collectionItemIndex, 1)
    }

    function test_it_shows_the_items_and_text_as_plain_text() {
        compare(find("itemBox").currentValue, "Server")
        compare(find("itemBox").accessibleLabel, "Collected host or listener")
        compare(find("reviewText").text, "web-1 (linux)\nServer name: New server")
        compare(find("reviewText").textFormat, Text.PlainText)
        review.collectionReviewText = "<b>nginx</b>"
        compare(find("reviewText").text, "<b>nginx</b>")
        compare(find("reviewText").textFormat, Text.PlainText)
    }

    function test_the_version_box_is_for_listeners_only() {
        compare(find("replaceNameBox").enabled, true)
        compare(find("replaceVersionBox").enabled, false)
        pick(2)
        compare(review.collectionItemIndex, 2)
        compare(find("replaceVersionBox").enabled, true)
        // The controller's choice for the item shows at once.
        review.collectionReplaceSecond = true
        compare(find("replaceVersionBox").checked, true)
    }

    function test_picks_and_toggles_reach_the_window_before_the_handler() {
        pick(2)
        click("replaceNameBox")
        compare(review.collectionReplaceFirst, true)
        click("replaceVersionBox")
        pick(0)
        compare(app.calls, ["show 1", "show 2", "store 2 1 0", "store 2 1 1", "show 1", "show 0"])
    }

    function test_confirm_applies_and_leaves_the_dialog_to_the_controller() {
        click("confirmButton")
        compare(app.calls, ["apply"])
        compare(review.collectionReviewOpen, true)
    }

    function test_cancel_escape_and_the_backdrop_data() {
        return [
            { tag: "cancel", act: () => click("cancelButton"), closes: true },
            { tag: "escape", act: () => keyClick(Qt.Key_Escape), closes: true },
            { tag: "backdrop", act: () => mouseClick(find("scrim"), 5, 5), closes: false },
        ]
    }

    function test_cancel_escape_and_the_backdrop(data) {
        data.act()
        compare(review.collectionReviewOpen, !data.closes)
        compare(app.calls, [])
    }
}
