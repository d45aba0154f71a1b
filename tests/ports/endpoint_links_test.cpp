/*
 * Drives the window's two ways of handing an address to the browser, with a fake browser recording
 * what arrives. Endpoints go through the ports controller, which builds the address from a
 * protocol and a host and reports in the dialog's message. Documentation links go through the
 * window itself, which reports in the status line. Both are tried with accepted input, refused
 * input and a browser that fails.
 */
#include <gtest/gtest.h>

#include "main/ports/endpoint_links.h"
#include "main/window/app_window.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace pelvo;
using test::status_text;

namespace {

class LinkHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        w().attachPlatform(fakes.services());
        // No workspace is attached, because opening an endpoint works from the two texts passed in
        // and the services.
        w().ports()->attach(nullptr, fakes.services());
    }
    AppWindowInterface& w() { return *window; }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    test::FakeServices fakes;
};

}  // namespace

TEST_F(LinkHandlers, EndpointsOpenOnlyOverHttp)
{
    struct Case {
        const char* protocol;
        const char* address;
        std::optional<std::string> opened;
        std::string message;
    };
    const Case cases[] = {
        {" HTTPS ", "10.0.0.5:8443", "https://10.0.0.5:8443", kEndpointOpened},
        {"Http", "intranet", "http://intranet", kEndpointOpened},
        {"SSH", "10.0.0.5:22", std::nullopt, kEndpointNotWeb},
        {"", "10.0.0.5", std::nullopt, kEndpointNotWeb},
        {"https2", "10.0.0.5", std::nullopt, kEndpointNotWeb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        fakes.browser->opened.clear();
        w().ports()->openEndpoint(c.address, c.protocol);
        // Turns the fake's list into an optional, so "nothing opened" and "opened this" are
        // compared in one check.
        EXPECT_EQ(fakes.browser->opened.empty() ? std::nullopt : std::optional(fakes.browser->opened.back()),
                  c.opened);
        EXPECT_EQ(w().ports()->portsDialogMessage().toStdString(), c.message);
    }
    fakes.browser->failure = "no browser";
    w().ports()->openEndpoint("host", "https");
    EXPECT_EQ(w().ports()->portsDialogMessage(), "Could not open https://host: no browser");
    // An endpoint failure stays in the dialog and leaves the window's status line alone.
    EXPECT_EQ(status_text(w()), "");
    EXPECT_FALSE(w().status()->statusIsError());
}

TEST_F(LinkHandlers, DocumentationIsCheckedBeforeItOpens)
{
    // A marker text: finding it unchanged below shows that a successful open writes no status.
    w().status()->setStatusMessage("kept");
    w().openDocumentation("https://docs.example.org/runbook");
    EXPECT_EQ(fakes.browser->opened, std::vector<std::string>{"https://docs.example.org/runbook"});
    EXPECT_EQ(status_text(w()), "kept");

    w().openDocumentation("https://user:pw@docs.example.org/");
    // The list isn't cleared in this test, so a size of 1 means the refused link added nothing to
    // the first.
    EXPECT_EQ(fakes.browser->opened.size(), 1u);
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "Use a documentation URL without embedded credentials or spaces");

    fakes.browser->failure = "xdg-open is missing";
    w().openDocumentation("https://docs.example.org/");
    EXPECT_EQ(status_text(w()), "Could not open documentation: xdg-open is missing");
}
