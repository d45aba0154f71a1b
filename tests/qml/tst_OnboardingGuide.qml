import QtQuick
import QtTest
import Pelvo
import PelvoTest

// The onboarding guide in the window: opening, its card, each starting
// point and the ways out. Page switches and the sample workspace are logged.
TestCase {
    id: testCase
    name: "OnboardingGuide"
    when: windowShown

    Component {
        id: interfaceComponent
        OverviewTestWindow {}
    }

    property var api: null
    property var win: null

    function init() {
        failOnWarning(/.*/)
        api = interfaceComponent.createObject(testCase)
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/shell/AppWindow.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null, { app: api, width: 1000, height: 640 })
        win.show()
        win.requestActivate()
        tryVerify(() => win.active)
        api.navigation.currentPage = 8
        api.clearCalls()
    }

    function cleanup() {
        win.close()
        win.destroy()
        api.destroy()
        win = api = null
    }

    function popupLayer() {
        for (let i = 0; i < win.contentData.length; ++i)
            if (win.contentData[i].objectName === "guidePopup")
                return win.contentData[i]
        return null
    }
    function part(name) {
        return findChild(popupLayer().dialog, name)
    }
    function openGuide() {
        mouseClick(findChild(win.contentItem, "guideButton"))
        tryVerify(() => popupLayer().opened)
        tryVerify(() => part("closeGuide").focused, 1000, "Close has the focus")
    }
    function guideButtonFocused() {
        return findChild(win.contentItem, "guideButton").focused
    }

    function test_card_is_centred_with_both_starting_points() {
        openGuide()
        const card = part("card")
        compare(Qt.rect(card.x, card.y, card.width, card.height), Qt.rect(100, 100, 800, 440))
        compare(part("header").height, 38)
        compare(part("closeGuide").width, 90)
        compare(part("closeGuide").Accessible.name, "Close guide")
        compare(part("footer").height, 40)
        const sample = part("sampleCard")
        const website = part("websiteCard")
        compare(sample.height, website.height)
        verify(sample.height >= 164)
        compare(sample.width, website.width)
        // Each card's button keeps 16 px above its bottom edge.
        for (const c of [sample, website]) {
            const button = findChild(c, "cardButton")
            compare(button.mapToItem(c, 0, 0).y + button.height, c.height - 16)
            compare(button.height, 40)
        }
        mouseClick(win.contentItem, 20, 20)
        mouseClick(card, 400, 20)
        verify(popupLayer().opened)
        verify(api.navigation.guideOpen)
    }

    function test_escape_and_close_return_the_focus_to_the_guide_button() {
        openGuide()
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_A)
        verify(api.navigation.guideOpen)
        keyClick(Qt.Key_Escape)
        verify(!api.navigation.guideOpen)
        tryVerify(() => !popupLayer().popupVisible)
        tryVerify(guideButtonFocused, 1000, "Escape")
        keyClick(Qt.Key_Space)
        tryVerify(() => popupLayer().opened)
        tryVerify(() => part("closeGuide").focused)
        keyClick(Qt.Key_Return)
        verify(!api.navigation.guideOpen)
        tryVerify(guideButtonFocused, 1000, "Close")
    }

    function test_starting_points_close_the_guide_first_data() {
        return [
            { tag: "sample", button: "sampleCard", calls: ["open-demo-workspace"], page: 8 },
            { tag: "website", button: "websiteCard", calls: ["open-page 8"], page: 8, discovery: true },
            { tag: "first server", button: "addFirstServer", calls: ["open-page 0"], page: 0, editor: true },
            { tag: "table import", button: "importTable", calls: ["open-page 0"], page: 0, importing: true },
        ]
    }

    function test_starting_points_close_the_guide_first(data) {
        openGuide()
        const item = part(data.button)
        mouseClick(findChild(item, "cardButton") ?? item)
        verify(!api.navigation.guideOpen)
        compare(api.calls, data.calls)
        compare(api.navigation.currentPage, data.page)
        compare(api.navigation.discoveryOpen, data.discovery ?? false)
        compare(api.servers.serverEditorOpen, data.editor ?? false)
        compare(api.tableImport.importDialogOpen, data.importing ?? false)
        tryVerify(() => !popupLayer().popupVisible)
    }

    function test_discover_leaves_the_sample_first_and_opens_the_form_even_when_blocked() {
        api.navigation.sampleMode = true
        openGuide()
        // Another dialog refuses the page switch; its popup lies over the guide.
        api.ports.portsDialogOpen = true
        part("websiteCard").activated()
        compare(api.calls, ["return-to-workspace"])
        verify(api.navigation.discoveryOpen)
        verify(!api.navigation.guideOpen)
        api.ports.portsDialogOpen = false
    }

    function test_a_reopened_guide_starts_at_the_top_of_its_body() {
        win.height = 640
        openGuide()
        const body = part("body")
        body.contentY = Math.max(0, body.contentHeight - body.height)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popupLayer().popupVisible)
        openGuide()
        compare(part("body").contentY, 0)
    }
}
