// The exchange with the maker's servers: every failure text of one request
// against a fake curl, then the real curl against an HTTPS stand-in.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "process/program_path.h"
#include "release_stand_in.h"
#include "signing_key.h"
#include "support/temp_dir.h"
#include "updates/build_settings.h"
#include "updates/update_exchange.h"

using namespace pelvo;
namespace fs = std::filesystem;

namespace {

// A curl that records its arguments and standard input, then prints the
// prepared output and exits with the given status.
class FakeCurl {
public:
    // Each call overwrites the same files and returns the same path, so the latest output and
    // status apply. The recorded arguments stay until the next run replaces them.
    std::string program(const std::string& output, int status)
    {
        std::ofstream(dir.path() / "output", std::ios::binary | std::ios::trunc) << output;
        const fs::path script = dir.path() / "curl";
        // The script finds its files beside itself through $0 and writes one argument per line. It
        // reads standard input to the end before it answers, so the caller has to close that
        // input. The stream is a temporary that closes with this statement, since a file still
        // open for writing cannot be executed.
        std::ofstream(script, std::ios::trunc)
            << "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args\"\ncat > \"$d/stdin\"\ncat \"$d/output\"\nexit "
            << status << "\n";
        ::chmod(script.c_str(), 0700);
        return script.string();
    }
    std::string read(const char* name) const
    {
        std::ifstream in(dir.path() / name, std::ios::binary);
        // A file that was not written reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    test::TempDir dir;
};

// Both the download page and the package url are built from the site, so a feed made for another
// site breaks the rules even when it is signed properly.
std::string release_feed(const std::string& site, const std::string& version = "0.7.0")
{
    return R"({"schema":1,"version":")" + version + R"(","download_url":")" + site +
           R"(/downloads.html","summary":"Faster start-up.","packages":[{"platform":"linux","arch":"x86_64","format":"deb","url":")" +
           site + "/downloads/v" + version + "/pelvo-v" + version + R"(-linux-x86_64.deb","size":3,"sha256":")" +
           std::string(64, 'a') + R"("}]})";
}

// The number becomes the identifier, so event(1) is "id1" in the lists of sent events.
UpdateEvent event(int n)
{
    return UpdateEvent{"id" + std::to_string(n), "inst", "check", kRunningVersion, std::nullopt, std::nullopt};
}

}  // namespace

TEST(UpdateRequest, FailureTextsOfOneRequest)
{
    FakeCurl fake;
    const std::string body16k(kMaxUpdateResponse, 'b');
    struct Case {
        const char* name;
        std::string output;
        int status;
        bool post;
        std::optional<std::string> failure;  // nothing: accepted
        std::string body = {};
    };
    // The output is the body, a line feed and the status. The split is at the last line feed, so
    // "a\nb\n\n200" gives the body "a\nb\n". A GET needs 200 and a POST needs 202. One byte over
    // the limit is still read and then refused by the size of the body. The flood of 20000 bytes
    // is stopped earlier, while reading, which is why it gets a different text and not the one for
    // a missing status.
    const Case cases[] = {
        {"a plain answer", "{}\n200", 0, false, std::nullopt, "{}"},
        {"line feeds in the body", "a\nb\n\n200", 0, false, std::nullopt, "a\nb\n"},
        {"an event accepted", "\n202", 0, true, std::nullopt, ""},
        {"curl fails (no network, HTTP error)", "", 6, false, kCannotReachMaker},
        {"curl fails on a post", "", 22, true, kCannotReachMaker},
        {"no line feed", "200", 0, false, "Missing update HTTP status"},
        {"status of two characters", "{}\n20", 0, false, "Unexpected update HTTP status; retry later"},
        {"status of four characters", "{}\n2000", 0, false, "Unexpected update HTTP status; retry later"},
        {"a GET answered 202", "{}\n202", 0, false, "Unexpected update HTTP status; retry later"},
        {"a POST answered 200", "{}\n200", 0, true, "Unexpected update HTTP status; retry later"},
        {"status not UTF-8", "{}\n\xff\xfe", 0, false, "Invalid update HTTP status"},
        {"a body of exactly 16 KiB", body16k + "\n200", 0, false, std::nullopt, body16k},
        {"a body one byte over", body16k + "b\n200", 0, false, "Update response exceeds 16 KiB"},
        {"a flood", std::string(20000, 'f'), 0, false, "Update response failed or exceeds 16 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto curl = fake.program(c.output, c.status);
        // Having a body is what makes the request a POST; without one it is a GET.
        auto answer = send_update_request(curl, "https://updates.test/x",
                                          c.post ? std::optional<std::string_view>("{\"a\":1}") : std::nullopt);
        if (c.failure) {
            ASSERT_FALSE(answer.has_value());
            EXPECT_EQ(answer.error(), *c.failure);
        } else {
            ASSERT_TRUE(answer.has_value()) << answer.error();
            EXPECT_EQ(*answer, c.body);
        }
    }
    // An empty path means that no curl was found, and it has its own text.
    EXPECT_EQ(send_update_request("", "https://updates.test/x", std::nullopt).error(),
              "Update check needs the system curl program");
}

TEST(UpdateRequest, ExactArgumentsAndTheBodyOnStandardInput)
{
    FakeCurl fake;
    // Arguments are compared in order, one per line. curl honours --disable just as its first
    // argument; there it keeps a user's configuration file from changing the request. The value of
    // --write-out itself begins with a line feed, hence the empty line before %{http_code}. That
    // line feed separates the status from the body.
    const std::string common = std::string("--disable\n--globoff\n--silent\n--show-error\n--fail\n--proto\n=https\n") +
                               "--connect-timeout\n4\n--max-time\n10\n--max-filesize\n16384\n--write-out\n\n%{http_code}\n" +
                               "--user-agent\nPELVO/" + kRunningVersion + "\n";
    ASSERT_TRUE(send_update_request(fake.program("\n200", 0), "https://updates.test/release.json", std::nullopt));
    EXPECT_EQ(fake.read("args"), common + "https://updates.test/release.json\n");
    EXPECT_EQ(fake.read("stdin"), "");

    // "@-" makes curl read the body from standard input, so the event does not appear among the
    // arguments, and --data-binary sends it unchanged.
    ASSERT_TRUE(send_update_request(fake.program("\n202", 0), "https://updates.test/api/client-events", "{\"a\":1}"));
    EXPECT_EQ(fake.read("args"), common + "--header\nContent-Type: application/json\n--data-binary\n@-\n" +
                                     "https://updates.test/api/client-events\n");
    EXPECT_EQ(fake.read("stdin"), "{\"a\":1}");
}

TEST(UpdateExchange, WithoutReleaseCheckOrEventsNothingRuns)
{
    FakeCurl fake;
    const test::SigningKey key;
    // Reports are on, but the event list is empty and no release check is asked for, so there is
    // no reason to start curl.
    UpdateExchangeRequest request{UpdateSource{"https://updates.test", "updates.test", {key.public_key()}}, {},
                                  std::make_shared<std::atomic<bool>>(true), false, fake.program("\n200", 0)};
    const auto outcome = exchange_update_data(request);
    EXPECT_EQ(outcome.release.state, ReleaseCheck::State::NotRequested);
    EXPECT_TRUE(outcome.sent_event_ids.empty());
    // The script writes this file whenever it runs, so its absence shows that curl was not
    // started.
    EXPECT_FALSE(fs::exists(fake.dir.path() / "args"));
}

class ExchangeWithStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so a body can rely on the server,
        // the source and the signed feed being in place.
        if (auto why = server.start())
            GTEST_SKIP() << why->c_str();
        source = UpdateSource{server.site(), "127.0.0.1", {key.public_key()}};
        feed = release_feed(server.site());
        server.serve("/release.json", feed);
        server.serve("/release.json.sig", key.sign(feed));
    }
    // Runs a whole exchange with the system's curl. Each call gets its own flag for reports, fixed
    // for that call.
    UpdateExchangeOutcome exchange(std::vector<UpdateEvent> events, bool check_release, bool reports = true)
    {
        return exchange_update_data(UpdateExchangeRequest{source, std::move(events),
                                                          std::make_shared<std::atomic<bool>>(reports), check_release,
                                                          system_curl_path()});
    }

    test::ReleaseStandIn server;
    test::SigningKey key;
    UpdateSource source;
    std::string feed;
};

TEST_F(ExchangeWithStandIn, AcceptsASignedFeedThenPostsTheEvents)
{
    if (system_curl_path().empty())
        GTEST_SKIP() << "no curl";
    // Makes four requests in order: the feed, its signature, then one post for each of the two
    // events.
    const auto outcome = exchange({event(1), event(2)}, true);
    ASSERT_EQ(outcome.release.state, ReleaseCheck::State::Accepted) << outcome.release.failure;
    EXPECT_EQ(outcome.release.release.version, "0.7.0");
    EXPECT_EQ(outcome.release.feed, feed);
    EXPECT_EQ(outcome.release.signature, key.sign(feed));
    EXPECT_EQ(outcome.sent_event_ids, (std::vector<std::string>{"id1", "id2"}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["path"], "/release.json");
    EXPECT_EQ(requests[0]["user_agent"], std::string("PELVO/") + kRunningVersion);
    EXPECT_EQ(requests[1]["path"], "/release.json.sig");
    EXPECT_EQ(requests[2]["method"], "POST");
    EXPECT_EQ(requests[2]["path"], "/api/client-events");
    EXPECT_EQ(requests[2]["content_type"], "application/json");
    // The body is the single event as written by write_update_event(), not a list.
    EXPECT_EQ(requests[2]["body"], *write_update_event(event(1)));
}

TEST_F(ExchangeWithStandIn, RefusedFeeds)
{
    if (system_curl_path().empty())
        GTEST_SKIP() << "no curl";
    const test::SigningKey stranger;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* failure;
    };
    // A 404 for the signature counts as an unsigned release, while a 404 for the feed makes curl
    // fail, because of --fail. A 202 is no error to curl, so the status check refuses it. The
    // oversized feed trips curl's own limit and gives the text for a failed curl, not the one
    // about 16 KiB.
    const Case cases[] = {
        {"signed by an unknown key", [&] { server.serve("/release.json.sig", stranger.sign(feed)); }, kUnsafeRelease},
        {"a changed byte", [&] { server.serve("/release.json", feed + " "); }, kUnsafeRelease},
        {"no signature", [&] { server.control({{"status", {{"/release.json.sig", 404}}}}); }, kUnsafeRelease},
        {"feed not found", [&] { server.control({{"status", {{"/release.json", 404}}}}); }, kCannotReachMaker},
        {"feed answered 202", [&] { server.control({{"status", {{"/release.json", 202}}}}); },
         "Unexpected update HTTP status; retry later"},
        {"feed over 16 KiB", [&] { server.serve("/release.json", std::string(kMaxUpdateResponse + 1, ' ')); },
         kCannotReachMaker},
        {"a signed feed that breaks the rules",
         [&] {
             // Signed with the right key, but its addresses belong to another site than the source
             // names.
             const std::string other = release_feed("https://elsewhere.test");
             server.serve("/release.json", other);
             server.serve("/release.json.sig", key.sign(other));
         },
         kUnsafeRelease},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the good feed, its signature and an empty control script back, because each case
        // leaves its changes on the server. This has to come before arrange().
        server.serve("/release.json", feed);
        server.serve("/release.json.sig", key.sign(feed));
        server.control(nlohmann::json::object());
        c.arrange();
        const auto outcome = exchange({}, true);
        ASSERT_EQ(outcome.release.state, ReleaseCheck::State::Failed);
        EXPECT_EQ(outcome.release.failure, c.failure);
    }
    // Only HTTPS: a plain address is refused by curl before any request.
    server.forget_requests();
    // Replaces the five letters of "https", leaving the same address and port under http. The
    // source is changed directly, since update_source() would refuse such a site.
    source.site.replace(0, 5, "http");
    EXPECT_EQ(exchange({}, true).release.failure, kCannotReachMaker);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ExchangeWithStandIn, EventsAreSentEightAtATimeAndStopAtTheFirstRefusal)
{
    if (system_curl_path().empty())
        GTEST_SKIP() << "no curl";
    std::vector<UpdateEvent> nine;
    for (int i = 1; i <= 9; ++i)
        nine.push_back(event(i));
    // One exchange sends at most eight events. The ninth is neither posted nor listed as sent, so
    // it can go out with a later one.
    auto outcome = exchange(nine, false);
    EXPECT_EQ(outcome.release.state, ReleaseCheck::State::NotRequested);
    ASSERT_EQ(outcome.sent_event_ids.size(), 8u);
    EXPECT_EQ(outcome.sent_event_ids.back(), "id8");
    EXPECT_EQ(server.requests().size(), 8u);

    // The second post is answered 200, not 202: it and the rest stay queued.
    server.forget_requests();
    // The statuses answer the posts in turn: the first gets 202 and the second 200.
    server.control({{"event_status", {202, 200}}});
    outcome = exchange({event(1), event(2), event(3)}, false);
    // An event counts as sent after a 202. Two requests for three events show that the third was
    // not tried after the refusal.
    EXPECT_EQ(outcome.sent_event_ids, (std::vector<std::string>{"id1"}));
    EXPECT_EQ(server.requests().size(), 2u);

    // Reports switched off: nothing is posted.
    server.forget_requests();
    // Asks for the release check as well, which still runs with reports off.
    outcome = exchange({event(1)}, true, false);
    EXPECT_TRUE(outcome.sent_event_ids.empty());
    EXPECT_EQ(server.requests().size(), 2u);  // the feed and its signature only
}
