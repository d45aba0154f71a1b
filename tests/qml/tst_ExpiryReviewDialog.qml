import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The recorded-expiry review in the window, from a due reminder on the
// overview to the stored verdict, over a real directory on 2025-06-15.
TestCase {
    id: testCase
    name: "ExpiryReviewDialog"
    when: windowShown

    Component {
        id: interfaceComponent
        OverviewTestWindow {}
    }

    property var api: null
    property var win: null
    property int shop: 0

    function init() {
        failOnWarning(/.*/)
        api = interfaceComponent.createObject(testCase)
        shop = api.addDomainForTest("shop.example", "2025-06-25")
        verify(shop > 0)
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: api, width: 1000, height: 700 })
        win.show()
        win.requestActivate()
        tryVerify(() => win.active)
        api.navigation.currentPage = 8
        api.directory.refreshAssetDirectory()
    }

    function cleanup() {
        win.close()
        win.destroy()
        api.destroy()
        win = api = null
    }

    function popupLayer() {
        for (let i = 0; i < win.contentData.length; ++i)
            if (win.contentData[i].objectName === "expiryReviewPopup")
                return win.contentData[i]
        return null
    }
    function part(name) {
        return findChild(popupLayer().dialog, name)
    }
    // The domain's reminder card as the user sees it: the overview is made
    // over several frames and hidden until whole (its parts exist before),
    // and its rows are placed in the frame after it shows.
    function shownReminderCard() {
        const slot = findChild(win.contentItem, "AssetsPageHostSlot")
        let card = null
        tryVerify(() => slot.item !== null && (card = findChild(slot.item, "reminderRow")) !== null && card.visible,
                  5000, "no reminder shown")
        // A frame drawn from now on has placed it.
        win.update()
        verify(waitForRendering(win.contentItem), "no frame drawn")
        return card
    }

    // "Review" on the domain's reminder card of the overview.
    function reviewFromTheOverview() {
        const card = shownReminderCard()
        compare(findChild(card, "reminderTitle").text, "shop.example · expires in 10 days")
        compare(findChild(card, "reminderDetail").text, "Due 2025-06-25 · Contact: Not recorded · Open")
        mouseClick(findChild(card, "reviewReminder"))
        tryVerify(() => popupLayer().opened)
        compare(api.expiry.expiryReviewKey, "domain:" + shop + ":2025-06-25")
        compare(api.directory.selectedAssetKey, "domain:" + shop)
        verify(api.directory.assetDetailsOpen)
        tryVerify(() => part("cancelReview").focused, 1000, "Cancel review has the focus")
    }

    function test_reviewed_stores_the_verdict_and_closes() {
        reviewFromTheOverview()
        mouseClick(part("reviewed"))
        compare(api.expiry.expiryReviewKey, "")
        tryVerify(() => !popupLayer().popupVisible)
        compare(api.storedReviewCount(), 1)
        // The overview lists only open reminders now.
        tryVerify(() => findChild(win.contentItem, "reminderRow") === null)
        verify(findChild(win.contentItem, "noReminders") !== null)
    }

    function test_return_right_after_opening_cancels_and_escape_closes() {
        reviewFromTheOverview()
        keyClick(Qt.Key_Return)
        compare(api.expiry.expiryReviewKey, "")
        tryVerify(() => !popupLayer().popupVisible)
        compare(api.storedReviewCount(), 0)
        api.expiry.expiryReviewKey = "domain:" + shop + ":2025-06-25"
        tryVerify(() => popupLayer().opened)
        keyClick(Qt.Key_Escape, Qt.ShiftModifier)
        compare(api.expiry.expiryReviewKey, "")
        compare(api.storedReviewCount(), 0)
    }

    function test_a_refused_verdict_keeps_the_dialog_with_the_message() {
        api.expiry.expiryReviewKey = "domain:" + shop + ":2025-07-01"
        tryVerify(() => popupLayer().opened)
        verify(!part("message").visible)
        mouseClick(part("tomorrow"))
        verify(popupLayer().opened)
        compare(part("message").text, "This expiry changed or the domain is unavailable. Refresh reminders.")
        verify(part("message").visible)
        const y = name => part(name).mapToItem(part("card"), 0, 0).y
        tryVerify(() => y("message") > y("explanation") && y("buttons") > y("message"))
        compare(api.storedReviewCount(), 0)
        mouseClick(part("cancelReview"))
        tryVerify(() => !popupLayer().popupVisible)
    }

    function test_card_is_centred_and_ignores_outside_clicks() {
        api.expiry.expiryReviewKey = "domain:" + shop + ":2025-06-25"
        tryVerify(() => popupLayer().opened)
        const card = part("card")
        compare(card.width, 680)
        compare(card.height, 300)
        compare(card.x, 160)
        compare(card.y, 200)
        mouseClick(win.contentItem, 5, 5)
        verify(popupLayer().opened)
    }

    function test_a_narrow_window_with_large_text_keeps_the_buttons_inside_the_card() {
        api.preferences.fontSizeStep = 3
        // A refusal adds its message line.
        api.expiry.expiryReviewKey = "domain:" + shop + ":2025-07-01"
        api.expiry.reviewExpiry(0)
        verify(api.directory.directoryError !== "")
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/dialogs/ExpiryReviewDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        const dialog = createTemporaryObject(component, win.contentItem, { app: api, width: 300, height: 400 })
        const card = findChild(dialog, "card")
        const buttons = findChild(dialog, "buttons")
        compare(card.width, 252)
        tryVerify(() => card.height > 300, 1000, "card height " + card.height)
        tryVerify(() => buttons.mapToItem(card, 0, 0).y + buttons.height <= card.height - 24)
        compare(card.y, (400 - card.height) / 2)
    }
}
