import QtQuick
import QtTest
import Pelvo
import PelvoTest

Item {
    id: root
    width: 1240
    height: 800

    TestCase {
        id: testCase
        name: "Discovery"
        when: windowShown

        Component {
            id: interfaceComponent
            DiscoveryTestWindow {}
        }
        Component {
            id: shellComponent
            WindowShell {}
        }

        property var api: null
        property var shell: null
        property var page: null

        function init() {
            failOnWarning(/.*/)
            api = interfaceComponent.createObject(root)
            shell = shellComponent.createObject(root, { app: api })
            api.navigation.currentPage = 8
            api.navigation.discoveryOpen = true
            const component = Qt.createComponent("qrc:/qt/qml/Pelvo/workspace/AssetsPage.qml")
            compare(component.status, Component.Ready, component.errorString())
            page = component.createObject(root, { app: api, shell: shell, width: 1032, height: 696 })
            verify(page !== null)
        }

        function cleanup() {
            Theme.fontSizeStep = 2
            for (const o of [page, shell, api])
                if (o)
                    o.destroy()
            page = shell = api = null
        }

        function part(name) {
            return findChild(page, name)
        }
        function named(item, name) {
            let out = item.objectName === name ? [item] : []
            const children = item.children ?? []
            for (let i = 0; i < children.length; ++i)
                out = out.concat(named(children[i], name))
            return out
        }
        function shown(name) {
            const item = part(name)
            return item !== null && item.visible
        }
        function lastCall() {
            return api.calls.length ? api.calls[api.calls.length - 1] : ""
        }
        function observation(kind, value, source, evidence) {
            return { kind: kind, value: value, source: source, evidence: evidence ?? "" }
        }
        // One stored run with these findings, shown as a finished run shows it.
        function saveRun(observations, warnings) {
            const id = api.saveRunForTest("https://shop.example.test/", observations, warnings ?? [])
            verify(id > 0)
            tryVerify(() => part("discoveryInbox") !== null)
            return id
        }
        function rows() {
            return named(part("discoveryInbox"), "discoveryResultRow")
        }
        // The row whose title is `title`.
        function row(title) {
            const all = rows()
            for (const r of all)
                if (r.title === title)
                    return r
            return null
        }
        function within(item, name) {
            return findChild(item, name)
        }

        function test_start_form_states_and_the_start_call() {
            const form = part("discoveryStartForm")
            verify(form !== null)
            const button = part("discoveryStartButton")
            const field = part("discoveryUrlField")
            const check = part("discoveryCtCheck")
            compare(button.accessibleLabel, "Start discovery")
            compare(check.Accessible.name, "Query certificate transparency")
            verify(check.text.startsWith("Also query certificate transparency ("))

            const cases = [
                // url, sample, running: button enabled, caption, inputs enabled, progress shown
                { url: "", sample: false, running: false, button: false, caption: "Discover", inputs: true, progress: false },
                { url: " ", sample: false, running: false, button: true, caption: "Discover", inputs: true, progress: false },
                { url: "https://shop.example.test/", sample: false, running: false, button: true, caption: "Discover", inputs: true, progress: false },
                { url: "https://shop.example.test/", sample: true, running: false, button: false, caption: "Discover", inputs: true, progress: false },
                { url: "https://shop.example.test/", sample: false, running: true, button: false, caption: "Scanning...", inputs: false, progress: true },
            ]
            for (const c of cases) {
                const what = JSON.stringify(c)
                api.discovery.discoveryUrl = c.url
                api.navigation.sampleMode = c.sample
                api.setRunningForTest(c.running, 0, c.running ? "Starting discovery..." : "")
                compare(button.enabled, c.button, what)
                compare(button.text, c.caption, what)
                compare(field.enabled, c.inputs, what)
                compare(check.enabled, c.inputs, what)
                compare(shown("discoveryProgress"), c.progress, what)
                compare(field.text, c.url, what)
            }
            api.setRunningForTest(false, 0, "")
            api.navigation.sampleMode = false

            // Typing goes into the controller at once; Return starts nothing;
            // the click passes the text exactly as typed.
            api.discovery.discoveryUrl = ""
            field.takeFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_A)
            compare(api.discovery.discoveryUrl, " a")
            verify(button.enabled)
            keyClick(Qt.Key_Return)
            compare(api.calls.length, 0)
            mouseClick(button)
            compare(api.calls, ["start-discovery \" a\""])
        }

        function test_form_height_options_proxy_and_status_line() {
            const form = part("discoveryStartForm")
            compare(form.height, 172)
            mouseClick(part("discoveryCtCheck"))
            verify(api.discovery.discoveryQueryCt)
            tryCompare(form, "height", 244)
            const proxy = part("ctProxyField")
            verify(proxy !== null)
            compare(proxy.accessibleLabel, "Certificate transparency proxy")
            proxy.replaceText(0, -1, "socks5h://127.0.0.1:5670")
            compare(api.discovery.discoveryCtProxy, "socks5h://127.0.0.1:5670")
            api.setRunningForTest(true, 50, "Checked 5 of 5 public pages")
            tryCompare(form, "height", 290)
            verify(!proxy.enabled)
            verify(shown("ctOptions"))
            // No status line while a run is active; the step is in the progress part.
            verify(part("discoveryStatusLine") === null)
            compare(part("discoveryStepText").text, "Checked 5 of 5 public pages")

            api.setRunningForTest(false, 100, "Found 3 observations. Results saved as pending candidates; none changed your assets.")
            tryVerify(() => part("discoveryStatusLine") !== null)
            compare(part("discoveryStatusLine").text,
                    "Found 3 observations. Results saved as pending candidates; none changed your assets.")
            // The status line sits right below the card.
            tryCompare(form, "height", 244)
            const line = part("discoveryStatusLine")
            verify(line.mapToItem(page, 0, 0).y >= form.mapToItem(page, 0, form.height).y)

            mouseClick(part("discoveryCtCheck"))
            tryCompare(form, "height", 172)
            tryVerify(() => part("ctProxyField") === null)
            mouseClick(part("discoveryCtCheck"))
            tryVerify(() => part("ctProxyField") !== null)
            compare(part("ctProxyField").text, "socks5h://127.0.0.1:5670")

            // Hiding the area and opening it again shows the same inputs and message.
            api.discovery.discoveryUrl = "https://shop.example.test/"
            api.navigation.discoveryOpen = false
            tryVerify(() => part("discoveryStartForm") === null)
            verify(part("discoveryStatusLine") === null)
            api.navigation.discoveryOpen = true
            tryVerify(() => part("discoveryStartForm") !== null)
            compare(part("discoveryUrlField").text, "https://shop.example.test/")
            verify(part("discoveryCtCheck").checked)
            tryVerify(() => part("discoveryStatusLine") !== null)
            api.setRunningForTest(false, 0, "")
            tryVerify(() => part("discoveryStatusLine") === null)
        }

        function test_form_grows_when_its_note_wraps_data() {
            // rule: max(13 x base, 172) + 72 with the options + 46 while running.
            return [{ tag: "base 13", step: 2, rule: 290 }, { tag: "base 15", step: 3, rule: 313 },
                    { tag: "base 21", step: 6, rule: 391 }]
        }
        function test_form_grows_when_its_note_wraps(data) {
            // A narrow column and large text: the note wraps, the card keeps
            // the height of its rule and the proxy field stays above the
            // progress part.
            page.width = 300
            Theme.fontSizeStep = data.step
            api.discovery.discoveryQueryCt = true
            api.setRunningForTest(true, 10, "Validating URL...")
            const form = part("discoveryStartForm")
            tryVerify(() => part("discoveryProgress") !== null && part("ctProxyField") !== null)
            const proxy = part("ctProxyField")
            const progress = part("discoveryProgress")
            const proxyBottom = () => proxy.mapToItem(form, 0, proxy.height).y
            tryVerify(() => proxyBottom() <= progress.mapToItem(form, 0, 0).y,
                      5000, proxyBottom() + " " + progress.mapToItem(form, 0, 0).y)
            tryVerify(() => progress.mapToItem(form, 0, progress.height).y <= form.height)
            tryCompare(form, "height", data.rule)
        }

        function test_progress_fill_is_centred_and_clamped() {
            api.setRunningForTest(true, 0, "Starting discovery...")
            tryVerify(() => part("discoveryProgressTrack") !== null)
            const track = part("discoveryProgressTrack")
            const fill = part("discoveryProgressFill")
            for (const c of [{ p: -5, share: 0 }, { p: 0, share: 0 }, { p: 50, share: 0.5 }, { p: 100, share: 1 },
                             { p: 120, share: 1 }]) {
                api.setRunningForTest(true, c.p, "step")
                compare(part("discoveryPercentText").text, c.p + "%")
                compare(track.KitAccessible.value, c.p + "%")
                fuzzyCompare(fill.width, track.width * c.share, 0.01)
                fuzzyCompare(fill.x, (track.width - fill.width) / 2, 0.01)
            }
        }

        function test_inbox_exists_only_with_a_run_and_follows_its_choices() {
            verify(part("discoveryInbox") === null)
            const many = []
            for (let i = 0; i < 25; ++i)
                many.push(observation("ip-candidate", "198.20.0." + i, "dns"))
            many.push(observation("certificate-pattern", "*.example.test", "tls"))
            saveRun(many, ["https://shop.example.test/llms.txt: HTTP 404; redirects were recorded, not followed"])
            compare(part("inboxTitle").text, "Discovery inbox")
            compare(part("pageLabel").text, "26 observations | Page 1 of 2")
            compare(rows().length, 20)
            verify(shown("runWarningsLine"))
            verify(!shown("runWarnings"))
            compare(part("runWarningsSummary").text,
                    "Run #1 warnings (1): https://shop.example.test/llms.txt: HTTP 404; redirects were recorded, not followed")
            verify(part("runWarnings").text.startsWith("Run #1 warnings:\n"))
            verify(!shown("inboxEmptyState"))
            compare(part("runChooser").currentIndex, 1)
            verify(part("retryUrlButton").enabled)
            verify(!part("previousPageButton").enabled)
            verify(part("nextPageButton").enabled)

            // Every change of page, run or filter closes the open evidence first.
            api.discovery.discoveryReviewId = "3"
            part("nextPageButton").activate()
            compare(lastCall(), "set-discovery-page 1 \"\"")
            compare(part("pageLabel").text, "26 observations | Page 2 of 2")
            compare(rows().length, 6)
            api.discovery.discoveryReviewId = "3"
            part("previousPageButton").activate()
            compare(lastCall(), "set-discovery-page -1 \"\"")

            api.discovery.discoveryReviewId = "3"
            part("typeFilter").choose(11)
            compare(api.discovery.discoveryReviewId, "")
            compare(api.discovery.discoveryKindFilter, 11)
            compare(part("pageLabel").text, "1 observation | Page 1 of 1")
            compare(rows()[0].title, "certificate-pattern: *.example.test")
            part("typeFilter").choose(0)
            part("stateFilter").choose(2)
            compare(api.discovery.discoveryStateFilter, 2)
            compare(part("pageLabel").text, "0 observations | Page 1 of 1")
            verify(shown("inboxEmptyState"))
            compare(rows().length, 0)
            verify(!part("nextPageButton").enabled)
            part("stateFilter").choose(0)

            api.discovery.discoveryReviewId = "3"
            part("runChooser").choose(0)
            compare(lastCall(), "select-discovery-run 0 \"\"")
            verify(!part("retryUrlButton").enabled)
            compare(part("runWarnings").text.split("\n")[0], "Latest run warnings:")

            // The search waits for a pause in typing, then reads the first page.
            api.discovery.discoveryReviewId = "3"
            part("discoverySearchField").replaceText(0, -1, "198.20.0.24")
            compare(api.discovery.discoveryReviewId, "")
            compare(api.discovery.discoverySearch, "198.20.0.24")
            tryCompare(part("pageLabel"), "text", "1 observation | Page 1 of 1")

            // During a run the chooser and Retry URL rest; filters still work.
            part("runChooser").choose(1)
            api.setRunningForTest(true, 10, "Validating URL...")
            verify(!part("runChooser").enabled)
            verify(!part("retryUrlButton").enabled)
            verify(part("stateFilter").enabled)
            part("discoverySearchField").replaceText(0, -1, "")
            tryCompare(part("pageLabel"), "text", "26 observations | Page 1 of 2")
            api.setRunningForTest(false, 0, "")
            api.navigation.sampleMode = true
            verify(!part("retryUrlButton").enabled)
            api.navigation.sampleMode = false

            api.clearCalls()
            part("retryUrlButton").activate()
            compare(api.calls, ["retry-discovery-run", "start-discovery \"https://shop.example.test/\""])
            compare(api.discovery.discoveryUrl, "https://shop.example.test/")
        }

        function test_rows_open_one_at_a_time_and_offer_the_actions_of_their_state() {
            const domainId = api.addDomainForTest("www.example.test")
            verify(domainId > 0)
            const otherId = api.addDomainForTest("WWW.example.test.")
            saveRun([observation("subdomain-candidate", "api.example.test", "page"),
                     observation("subdomain-candidate", "www.example.test", "llms.txt"),
                     observation("dns-record", "example.test MX 10 mail.example.test", "system-dns"),
                     observation("public-endpoint", "https://shop.example.test/", "page")])
            const a = row("subdomain-candidate: api.example.test")
            const b = row("dns-record: example.test MX 10 mail.example.test")
            verify(a !== null && b !== null)
            compare(a.height, 42)
            compare(within(a, "reviewButton").accessibleLabel, "Review subdomain-candidate: api.example.test")

            api.discovery.discoveryLinkIndex = 3
            within(a, "reviewButton").activate()
            compare(api.discovery.discoveryLinkIndex, 0)
            compare(within(a, "reviewButton").text, "Hide evidence")
            verify(within(a, "evidenceSummary") !== null)
            within(b, "reviewButton").activate()
            compare(within(a, "reviewButton").text, "Review")
            tryVerify(() => within(a, "evidenceSummary") === null)
            compare(within(b, "reviewButton").text, "Hide evidence")
            within(b, "reviewButton").activate()
            compare(api.discovery.discoveryReviewId, "")

            // The actions each state offers, in order, and the words they send.
            function actions(r) {
                return ["confirmAction", "linkAction", "ignoreAction", "staleAction", "reopenAction"]
                    .map(n => within(r, n)).filter(x => x !== null && x.visible).map(x => x.text)
            }
            const cases = [
                { title: "subdomain-candidate: api.example.test", expect: ["Confirm and add", "Ignore", "Mark stale"] },
                { title: "dns-record: example.test MX 10 mail.example.test", expect: ["Confirm evidence", "Ignore", "Mark stale"] },
                { title: "public-endpoint: https://shop.example.test/", expect: ["Confirm and add", "Ignore", "Mark stale"] },
                { title: "subdomain-candidate: www.example.test", expect: ["Confirm and link", "Ignore", "Mark stale"], notice: true },
            ]
            for (const c of cases) {
                const r = row(c.title)
                within(r, "reviewButton").activate()
                compare(actions(r), c.expect, c.title)
                compare(within(r, "existingAssetChooser") !== null, c.notice === true, c.title)
            }

            // The notice: two existing domains, the first chosen; the details follow the choice.
            const w = row("subdomain-candidate: www.example.test")
            const chooser = within(w, "existingAssetChooser")
            compare(chooser.accessibleLabel, "Existing asset for subdomain-candidate: www.example.test")
            compare(chooser.count, 2)
            verify(within(w, "existingAssetDetails").text.startsWith("Domain: www.example.test\n"))
            chooser.choose(1)
            compare(api.discovery.discoveryLinkIndex, 1)
            verify(within(w, "existingAssetDetails").text.startsWith("Domain: WWW.example.test.\n"))
            // Out of the list: nothing shown, and the link is refused with nothing stored.
            api.discovery.discoveryLinkIndex = 5
            compare(within(w, "existingAssetDetails").text, "")
            api.clearCalls()
            within(w, "linkAction").activate()
            compare(api.calls[0], "link-discovery-evidence \"" + w.rowId + "\" \"\"")
            compare(api.status.statusMessage, "Import data is invalid: Select an existing asset with the same domain or URL identity. No asset was changed.")
            compare(api.storedWithStatus("confirmed"), 0)

            api.discovery.discoveryLinkIndex = 1
            api.clearCalls()
            within(w, "linkAction").activate()
            compare(api.calls[0], "link-discovery-evidence \"" + w.rowId + "\" \"domain:" + otherId + "\"")
            // The page is read again; the panel stays open with the confirmed state's actions.
            tryVerify(() => row("subdomain-candidate: www.example.test").status === "confirmed")
            const linked = row("subdomain-candidate: www.example.test")
            compare(actions(linked), ["Mark stale", "Review again"])
            compare(within(linked, "reviewNote").text, "Linked to domain:" + otherId + ". Existing fields and visibility are preserved.")
            compare(api.discovery.discoveryStatusMessage, "Evidence linked. Existing names, notes, visibility and host links were preserved.")

            within(linked, "staleAction").activate()
            tryCompare(row("subdomain-candidate: www.example.test"), "status", "stale")
            compare(actions(row("subdomain-candidate: www.example.test")), ["Review again"])
            within(row("subdomain-candidate: www.example.test"), "reopenAction").activate()
            tryCompare(row("subdomain-candidate: www.example.test"), "status", "needs-review")

            api.clearCalls()
            const d = row("dns-record: example.test MX 10 mail.example.test")
            within(d, "reviewButton").activate()
            within(d, "ignoreAction").activate()
            compare(api.calls[api.calls.length - 1], "review-discovery-observation \"" + d.rowId + "\" \"ignore\"")
            tryCompare(row("dns-record: example.test MX 10 mail.example.test"), "status", "ignored")
            compare(api.discovery.discoveryStatusMessage, "Review saved. Confirmed domains appear in Domains; confirmed web pages appear in Bookmarks. Existing assets are preserved.")
            compare(api.storedWithStatus("ignored"), 1)
        }

        // At the window's smallest size the card's fixed height leaves little
        // room: the warnings take one line until opened, another page or
        // search starts at the top, and an opened review is brought into sight.
        function test_results_keep_their_room_at_the_smallest_window() {
            page.width = 1000 - Theme.pageLeft - Theme.pageRightMargin
            page.height = 640 - Theme.pageTop - Theme.pageBottomMargin
            const many = []
            for (let i = 0; i < 45; ++i)
                many.push(observation("ip-candidate", "198.20.0." + i, "dns"))
            const warnings = []
            for (let i = 0; i < 6; ++i)
                warnings.push("https://shop.example.test/page-" + i + ".txt: HTTP 404; redirects were recorded, not followed")
            saveRun(many, warnings)
            const area = part("resultArea")
            const line = part("runWarningsLine")
            verify(line.visible)
            verify(!shown("runWarnings"))
            verify(line.height <= 40, "folded into one line: " + line.height)
            compare(part("runWarningsSummary").text.split(": ")[0], "Run #1 warnings (6)")
            // Below the one line, at least the first result is in sight.
            const first = rows()[0]
            verify(first.mapToItem(area, 0, 0).y + 36 <= area.height, "first row at " + first.mapToItem(area, 0, 0).y)

            part("runWarningsToggle").activate()
            verify(shown("runWarnings"))
            compare(part("runWarningsToggle").text, "Hide warnings")
            part("runWarningsToggle").activate()
            verify(!shown("runWarnings"))

            // The review of the last row of the page comes into sight whole.
            const all = rows()
            const last = all[all.length - 1]
            within(last, "reviewButton").activate()
            tryVerify(() => area.contentY > 0, 2000, "the results scroll to the opened review")
            const y = last.mapToItem(area, 0, 0).y
            verify(y >= 0 && y + Math.min(last.height, area.height) <= area.height + 0.5,
                   "the review at " + y + ", " + last.height + " high, in " + area.height)
            verify(last.height > 42, "the review is open")

            // Another page and another search start at the top.
            part("nextPageButton").activate()
            compare(area.contentY, 0)
            area.contentY = area.contentHeight - area.height
            verify(area.contentY > 0)
            part("previousPageButton").activate()
            compare(area.contentY, 0)
            area.contentY = area.contentHeight - area.height
            part("discoverySearchField").replaceText(0, -1, "198.20.0.1")
            compare(area.contentY, 0)
        }

        function test_texts_from_a_run_are_shown_as_plain_characters() {
            const markup = "<img src=\"http://127.0.0.1:9/beacon.png\"><b>bold</b>"
            saveRun([observation("http-evidence", "https://shop.example.test/" + markup, "http", "server: " + markup)],
                    [markup])
            const r = rows()[0]
            within(r, "reviewButton").activate()
            part("runWarningsToggle").activate()
            verify(shown("runWarnings"))
            verify(within(r, "evidenceSummary").text.indexOf(markup) >= 0)
            verify(part("runWarnings").text.indexOf(markup) >= 0)
            verify(within(r, "resultTitle").text.indexOf(markup) >= 0)
            api.setRunningForTest(false, 0, markup)
            tryVerify(() => part("discoveryStatusLine") !== null)
            // Every text that shows the run's markup shows it as characters.
            let texts = 0
            const check = item => {
                if (item.hoveredLink !== undefined && String(item.text).indexOf(markup) >= 0) {
                    ++texts
                    compare(item.textFormat, Text.PlainText, item.objectName)
                    verify(item.contentWidth > 0)
                }
                const children = item.children ?? []
                for (let i = 0; i < children.length; ++i)
                    check(children[i])
            }
            for (const name of ["discoveryStartForm", "discoveryStatusLine", "discoveryInbox"])
                check(part(name))
            compare(texts, 5)
            compare(part("discoveryStatusLine").text, markup)
        }
    }
}
