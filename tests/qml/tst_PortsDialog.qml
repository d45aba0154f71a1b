import QtQuick
import QtTest
import Pelvo
import PelvoTest

TestCase {
    id: testCase
    name: "PortsDialog"
    width: 1240
    height: 800
    when: windowShown
    visible: true

    Component {
        id: windowComponent
        EditorTestWindow {}
    }

    property var api: null
    property var dialog: null

    function init() {
        failOnWarning(/.*/)
        api = windowComponent.createObject(testCase)
        api.ports.portsDialogOpen = true
        api.ports.portsDialogTitle = "Ports - web-1"
        dialog = createDialog(1240, 800)
    }

    function cleanup() {
        Theme.themeIndex = 0
        Theme.fontSizeStep = 2
        if (dialog)
            dialog.destroy()
        api.destroy()
        dialog = null
        api = null
    }

    function createDialog(w, h) {
        const component = Qt.createComponent("qrc:/qt/qml/Pelvo/servers/PortsDialog.qml")
        compare(component.status, Component.Ready, component.errorString())
        const item = component.createObject(testCase, { app: api, width: w, height: h })
        verify(item !== null)
        return item
    }

    function find(name, from) {
        const item = findChild(from === undefined ? dialog : from, name)
        verify(item !== null, "no " + name)
        return item
    }

    function rows() {
        api.setEndpointRowsForTest([
            { id: 11, port: "22", transport: "TCP", protocol: "SSH", purpose: "admin login",
              address: "10.0.0.5:22", command: "ssh -p 22 10.0.0.5" },
            { id: 12, port: "443", transport: "TCP", protocol: "HTTPS", purpose: "",
              address: "10.0.0.5:443", command: "10.0.0.5:443" },
            { id: 13, port: "53", transport: "UDP", protocol: "", purpose: "<b>dns</b>",
              address: "10.0.0.5:53", command: "10.0.0.5:53" },
            { id: 14, port: "2222", transport: "Unspecified", protocol: "SSH", purpose: "",
              address: "-oProxyCommand=x:2222", command: "" },
            { id: 15, port: "80", transport: "TCP", protocol: "HTTP", purpose: "",
              address: "10.0.0.5:80", command: "10.0.0.5:80" },
        ])
        const list = find("portRows")
        const out = []
        for (let i = 0; i < list.children.length; ++i)
            if (list.children[i].portText !== undefined)
                out.push(list.children[i])
        compare(out.length, 5)
        waitForItemPolished(list)
        out.sort((a, b) => a.index - b.index)
        return out
    }

    function test_panel_follows_the_window_size() {
        const panel = find("card")
        compare(panel.width, 1240 - 48 > 860 ? 860 : 1192)
        dialog.destroy()
        dialog = createDialog(800, 600)
        const small = find("card")
        compare([small.x, small.y, small.width, small.height], [24, 24, 752, 552])
        dialog.width = 1400
        dialog.height = 1000
        compare([small.x, small.y, small.width, small.height], [270, 175, 860, 650])
    }

    function test_header_description_and_plain_title() {
        api.ports.portsDialogTitle = "Ports - <i>web</i>"
        const title = find("title")
        compare(title.text, "Ports - <i>web</i>")
        compare(title.textFormat, Text.PlainText)
        const close = find("closeButton")
        compare(close.width, 90)
        compare(close.height, 38)
        compare(close.Accessible.name, "Close ports")
        compare(find("description").text,
                "One row per access point. Copy an address or describe its protocol and purpose.")
    }

    function test_rows_show_port_purpose_address_and_one_protocol_action() {
        const r = rows()
        compare(r[0].portText, "22 / TCP · SSH")
        compare(r[1].portText, "443 / TCP · HTTPS")
        compare(r[2].portText, "53 / UDP · protocol unspecified")
        compare(find("purposeText", r[1]).text, "Purpose not recorded")
        compare(find("purposeText", r[2]).text, "<b>dns</b>")
        compare(find("purposeText", r[2]).textFormat, Text.PlainText)
        compare(find("addressText", r[0]).text, "10.0.0.5:22")

        // SSH, HTTPS, none, SSH, HTTP
        const slots = ["browserSlot", "sshSlot", "secondCopySlot"]
        const expected = [[false, true, false], [true, false, false], [false, false, true], [false, true, false],
                          [true, false, false]]
        for (let i = 0; i < expected.length; ++i)
            for (let s = 0; s < 3; ++s)
                compare(find(slots[s], r[i]).active, expected[i][s], "row " + i + " " + slots[s])

        compare(find("copyAddressButton", r[1]).Accessible.name, "Copy address: 443 TCP")
        compare(find("editButton", r[2]).Accessible.name, "Edit port: 53 UDP")
        compare(find("removeButton", r[2]).Accessible.name, "Remove port: 53 UDP")
        compare(find("browserButton", r[1]).Accessible.name, "Open in browser: HTTPS 443")
        compare(find("copySshButton", r[0]).Accessible.name, "Copy SSH command: 22")
        compare(find("secondCopyButton", r[2]).Accessible.name, "Copy address: 53")
        compare(r[0].height, 106)
    }

    function test_row_height_follows_the_text_size() {
        Theme.fontSizeStep = 3
        compare(rows()[0].height, 112)
        Theme.fontSizeStep = 1
        compare(rows()[0].height, 103)
    }

    // Each port's line shows whole beside the row's buttons, "protocol
    // unspecified" too, at every text size in the window's sizes.
    function test_port_text_shows_whole_data() {
        return [
            { tag: "1240 x 800", width: 1240, height: 800 },
            { tag: "1000 x 640", width: 1000, height: 640 },
        ]
    }

    function test_port_text_shows_whole(data) {
        dialog.destroy()
        dialog = createDialog(data.width, data.height)
        api.setEndpointRowsForTest([
            { id: 21, port: "65535", transport: "Unspecified", protocol: "", purpose: "",
              address: "10.0.0.5:65535", command: "10.0.0.5:65535" },
            { id: 22, port: "8443", transport: "TCP", protocol: "HTTPS", purpose: "",
              address: "10.0.0.5:8443", command: "10.0.0.5:8443" },
        ])
        const list = find("portRows")
        for (const step of [1, 2, 3]) {
            Theme.fontSizeStep = step
            waitForItemPolished(list)
            let seen = 0
            for (let i = 0; i < list.children.length; ++i) {
                const row = list.children[i]
                if (row.portText === undefined)
                    continue
                ++seen
                const text = find("portText", row)
                verify(!text.truncated, "step " + step + ": \"" + row.portText + "\" cut in " + text.width)
            }
            compare(seen, 2)
        }
    }

    // 106 px wide, but never narrower than its caption at any text size.
    function test_second_copy_button_keeps_its_caption_on_one_line() {
        for (const step of [1, 2, 3]) {
            Theme.fontSizeStep = step
            const button = find("secondCopyButton", rows()[2])
            const caption = find("caption", button)
            compare(caption.lineCount, 1, "step " + step + ": the caption wraps")
            verify(caption.contentWidth <= caption.width, "step " + step + ": the caption is cut")
            verify(button.width >= 106, "step " + step + ": " + button.width + " px")
            if (button.captionWidth + 10 <= 106)
                compare(button.width, 106)
            // The row's other buttons keep their widths beside it.
            compare(find("editButton", rows()[2]).width, 68)
        }
    }

    function test_form_buttons_share_the_spare_width_equally_data() {
        return [
            { tag: "1240 x 800", width: 1240, height: 800, form: 812 },
            { tag: "1000 x 640", width: 1000, height: 640, form: 812 },
            { tag: "800 x 600", width: 800, height: 600, form: 704 },
        ]
    }

    function test_form_buttons_share_the_spare_width_equally(data) {
        dialog.destroy()
        dialog = createDialog(data.width, data.height)
        const save = find("saveButton")
        const clear = find("clearFormButton")
        for (const id of [0, 12]) {
            api.ports.editingEndpointId = id
            // Captions differ in width, the extra beyond each caption does not
            // (whole pixels: one may get 1 px more).
            tryVerify(() => Math.abs((save.width - save.implicitWidth) - (clear.width - clear.implicitWidth)) <= 1.5,
                      1000, save.text + ": " + save.width + " and " + clear.width)
            compare(save.width + 12 + clear.width, data.form, save.text)
            compare(clear.x - (save.x + save.width), 12)
            compare([save.height, clear.height], [40, 40])
        }
    }

    function test_row_actions_raise_their_callbacks() {
        const r = rows()
        mouseClick(find("copyAddressButton", r[0]))
        mouseClick(find("copySshButton", r[0]))
        mouseClick(find("browserButton", r[1]))
        find("browserButton", r[4]).Accessible.pressAction()  // below the visible rows
        mouseClick(find("secondCopyButton", r[2]))
        mouseClick(find("removeButton", r[2]))
        compare(api.calls, ['copy-text "10.0.0.5:22" "Address"',
                            'copy-text "ssh -p 22 10.0.0.5" "SSH command"',
                            'open-endpoint "10.0.0.5:443" "HTTPS"',
                            'open-endpoint "10.0.0.5:80" "HTTP"',
                            'copy-text "10.0.0.5:53" "Port address"',
                            'delete-endpoint 13'])
        compare(api.ports.portsDialogMessage, "")
    }

    function test_an_ssh_command_withheld_for_an_unsafe_address_is_refused() {
        const r = rows()
        api.setStatusErrorForTest(false)
        // The fourth row lies below the visible part of the list.
        find("copySshButton", r[3]).Accessible.pressAction()
        compare(api.calls, [])
        compare(api.ports.portsDialogMessage,
                "No SSH command: the server's address is not a plain IP address or host name. Copy the address instead.")
        compare(api.status.statusMessage, api.ports.portsDialogMessage)
        verify(api.status.statusIsError)
    }

    function test_edit_loads_the_row_into_the_form() {
        const r = rows()
        const heading = find("formHeading")
        const save = find("saveButton")
        compare(heading.text, "Add port")
        compare(save.text, "Add port")
        api.setPortsMessageForTest("kept")
        mouseClick(find("editButton", r[1]))
        compare(api.ports.editingEndpointId, 12)
        compare(api.ports.endpointPort, "443")
        compare(api.ports.endpointTransport, 1)
        compare(api.ports.endpointProtocol, "HTTPS")
        compare(api.ports.endpointPurpose, "")
        compare(heading.text, "Edit port")
        compare(save.text, "Save port")
        compare(find("portField").text, "443")
        compare(find("protocolField").text, "HTTPS")
        compare(find("transportBox").currentIndex, 1)
        compare(api.ports.portsDialogMessage, "kept")

        mouseClick(find("editButton", r[2]))
        compare(api.ports.endpointTransport, 2)
        compare(api.ports.endpointPurpose, "<b>dns</b>")
        find("editButton", r[3]).Accessible.pressAction()
        compare(api.ports.endpointTransport, 0)
    }

    function test_form_saves_and_clears() {
        const port = find("portField")
        port.takeFocus()
        keyClick("8")
        keyClick("0")
        compare(api.ports.endpointPort, "80")
        keyClick(Qt.Key_Return)
        compare(api.calls, [])
        mouseClick(find("saveButton"))
        compare(api.calls, ["save-endpoint"])

        api.ports.editingEndpointId = 5
        api.ports.endpointProtocol = "SSH"
        api.setPortsMessageForTest("Port must be a number from 1 to 65535.")
        mouseClick(find("clearFormButton"))
        compare(api.ports.editingEndpointId, 0)
        compare(api.ports.endpointPort, "")
        compare(api.ports.endpointProtocol, "")
        compare(api.ports.portsDialogMessage, "")
    }

    function test_message_line_shows_the_note_or_the_message() {
        const line = find("messageLine")
        compare(line.text, "Changes save immediately. Unknown legacy protocols are left unspecified.")
        compare(String(line.color), String(Theme.secondaryText))
        api.setPortsMessageForTest("This port and transport already exist. Edit that entry or choose another transport.")
        compare(line.text, api.ports.portsDialogMessage)
        compare(String(line.color), "#a33a32")
        Theme.themeIndex = 4
        compare(String(line.color), "#ffb4ac")
    }

    function test_close_escape_and_the_backdrop() {
        mouseClick(find("inputBlocker"), 5, 5)
        verify(api.ports.portsDialogOpen)
        dialog.forceActiveFocus()
        verify(find("closeButton").focused)
        keyClick(Qt.Key_A)
        verify(api.ports.portsDialogOpen)
        keyClick(Qt.Key_Escape)
        verify(!api.ports.portsDialogOpen)
        api.ports.portsDialogOpen = true
        find("closeButton").Accessible.pressAction()
        verify(!api.ports.portsDialogOpen)
    }
}
