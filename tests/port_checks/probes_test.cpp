// The read-only probes against servers this test starts on 127.0.0.1 and
// ::1, and a fake curl that records its exact arguments.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "loopback_servers.h"
#include "port_checks/probes.h"
#include "process/program_path.h"
#include "support/temp_dir.h"

using namespace pelvo;
using namespace pelvo::probetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

std::string real_curl()
{
    const char* path = std::getenv("PATH");
    return find_program("curl", path ? path : "").value_or("");
}

// Resolves every name to fixed addresses (comma-separated), at once.
ProbeTools tools_resolving_to(std::string curl, std::string addresses)
{
    ProbeTools tools;
    tools.curl = std::move(curl);
    tools.resolve = [addresses](const std::string&, std::chrono::milliseconds, const PortCheckStopFlag&) {
        std::vector<IpAddress> found;
        std::stringstream in(addresses);
        for (std::string text; std::getline(in, text, ',');)
            found.push_back(*parse_ip_address(text));
        return found;
    };
    return tools;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path) << text;
}

// A curl stand-in: writes its arguments one per line, prints `out` and
// exits with `code` ("kill" dies by SIGKILL, "hang" never ends).
class FakeCurl {
public:
    FakeCurl()
    {
        const auto bin = m_dir.path() / "bin";
        std::filesystem::create_directory(bin);
        m_path = bin / "curl";
        write_file(m_path, "#!/bin/sh\nd='" + m_dir.path().string() +
                               "'\nprintf '%s\\n' \"$@\" > \"$d/args\"\ncat \"$d/out\"\n"
                               "case \"$(cat \"$d/code\")\" in\n  kill) kill -9 $$ ;;\n  hang) exec sleep 30 ;;\n"
                               "  *) exit \"$(cat \"$d/code\")\" ;;\nesac\n");
        ::chmod(m_path.c_str(), 0700);
        answer("0", "200");
    }
    void answer(std::string_view code, std::string_view out)
    {
        write_file(m_dir.path() / "code", code);
        write_file(m_dir.path() / "out", out);
        std::filesystem::remove(m_dir.path() / "args");
    }
    [[nodiscard]] std::vector<std::string> arguments() const
    {
        std::vector<std::string> lines;
        std::stringstream in(read_file(m_dir.path() / "args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    [[nodiscard]] bool ran() const { return std::filesystem::exists(m_dir.path() / "args"); }
    [[nodiscard]] std::filesystem::path bin() const { return m_path.parent_path(); }
    [[nodiscard]] std::string path() const { return m_path.string(); }

private:
    test::TempDir m_dir;
    std::filesystem::path m_path;
};

std::vector<std::string> expected_arguments(const std::string& seconds, const std::string& pinning, const std::string& url)
{
    std::vector<std::string> a = {"--disable", "--globoff", "--silent",     "--head",   "--noproxy", "*",       "--proto",
                                  "=http,https", "--max-redirs", "0",       "--max-time", seconds, "--connect-timeout",
                                  seconds};
    if (!pinning.empty()) {
        a.push_back("--resolve");
        a.push_back(pinning);
    }
    for (const char* tail : {"--output", "/dev/null", "--write-out", "%{http_code}", "--url"})
        a.push_back(tail);
    a.push_back(url);
    return a;
}

}  // namespace

TEST(TcpProbe, OpenClosedAndUnansweredOnBothLoopbacks)
{
    for (const auto family : {Loopback::V4, Loopback::V6}) {
        const std::string host = loopback_text(family);
        SCOPED_TRACE(host);
        const ProbeTools tools;
        BoundSocket listening(family, true);
        BoundSocket not_listening(family, false);
        EXPECT_EQ(probe_tcp_connect(tools, host, listening.port(), 3s), CheckOutcome::open());
        EXPECT_EQ(probe_tcp_connect(tools, host, not_listening.port(), 3s), CheckOutcome::closed());

        // A full accept queue drops further handshakes, like a firewall.
        BoundSocket full(family, true, 0);
        for (int i = 0; i < 4; ++i)
            probe_tcp_connect(tools, host, full.port(), 100ms);
        const auto started = Clock::now();
        EXPECT_EQ(probe_tcp_connect(tools, host, full.port(), 300ms), CheckOutcome::timed_out());
        const auto took = Clock::now() - started;
        EXPECT_GE(took, 250ms);
        EXPECT_LT(took, 2s);
    }
}

TEST(TcpProbe, NamesThatDoNotResolveOrTakeTheWholeTime)
{
    BoundSocket listening(Loopback::V4, true);
    EXPECT_EQ(probe_tcp_connect(tools_resolving_to("", "127.0.0.1"), "db.test", listening.port(), 3s),
              CheckOutcome::open());
    EXPECT_EQ(probe_tcp_connect(tools_resolving_to("", ""), "db.test", listening.port(), 3s), CheckOutcome::failed());
    // A name that resolves to an address that is not one host is not
    // connected to; the next address that is one host is used.
    EXPECT_EQ(probe_tcp_connect(tools_resolving_to("", "0.0.0.0"), "db.test", listening.port(), 3s),
              CheckOutcome::failed());
    EXPECT_EQ(probe_tcp_connect(tools_resolving_to("", "0.0.0.0,127.0.0.1"), "db.test", listening.port(), 3s),
              CheckOutcome::open());

    // A lookup that answers only when the time is used up: nothing is left.
    ProbeTools slow;
    slow.resolve = [](const std::string&, std::chrono::milliseconds limit, const PortCheckStopFlag&) {
        std::this_thread::sleep_for(limit);
        return std::vector<IpAddress>{*parse_ip_address("127.0.0.1")};
    };
    EXPECT_EQ(probe_tcp_connect(slow, "db.test", listening.port(), 50ms), CheckOutcome::timed_out());
    // A lookup that hangs past its limit and gives nothing.
    ProbeTools hanging;
    hanging.resolve = [](const std::string&, std::chrono::milliseconds limit, const PortCheckStopFlag&) {
        std::this_thread::sleep_for(limit);
        return std::vector<IpAddress>{};
    };
    EXPECT_EQ(probe_tcp_connect(hanging, "db.test", listening.port(), 50ms), CheckOutcome::timed_out());
    EXPECT_EQ(probe_http_head(hanging, "db.test", listening.port(), 50ms, false), CheckOutcome::failed());
}

TEST(HttpProbe, RealCurlAgainstLoopbackServers)
{
    const std::string curl = real_curl();
    if (curl.empty())
        GTEST_SKIP() << "curl is not installed";
    for (const auto family : {Loopback::V4, Loopback::V6}) {
        const std::string host = loopback_text(family);
        SCOPED_TRACE(host);
        HttpServer redirecting(family, "HTTP/1.1 301 Moved Permanently");
        ProbeTools tools = tools_resolving_to(curl, host);
        EXPECT_EQ(probe_http_head(tools, host, redirecting.port(), 3s, false), CheckOutcome::http_status(301));
        EXPECT_EQ(redirecting.requests(), 1);  // the redirect was not followed
        EXPECT_EQ(redirecting.last_request().rfind("HEAD / HTTP/1.1\r\n", 0), 0u) << redirecting.last_request();

        // A host name is pinned to the looked-up address.
        EXPECT_EQ(probe_http_head(tools, "web.test", redirecting.port(), 3s, false), CheckOutcome::http_status(301));
        EXPECT_NE(redirecting.last_request().find("Host: web.test:" + std::to_string(redirecting.port())),
                  std::string::npos);

        BoundSocket closed(family, false);
        EXPECT_EQ(probe_http_head(tools, host, closed.port(), 3s, false), CheckOutcome::failed());

        HttpServer silent(family, "");
        const auto started = Clock::now();
        EXPECT_EQ(probe_http_head(tools, host, silent.port(), 400ms, false), CheckOutcome::timed_out());
        EXPECT_LT(Clock::now() - started, 2s);
    }
}

TEST(HttpProbe, SelfSignedCertificateIsRejected)
{
    const std::string curl = real_curl();
    if (curl.empty())
        GTEST_SKIP() << "curl is not installed";
    for (const auto family : {Loopback::V4, Loopback::V6}) {
        SCOPED_TRACE(loopback_text(family));
        test::TempDir folder;
        TlsServer server(folder.path(), family);
        if (!server.ready())
            GTEST_SKIP() << "openssl could not start a TLS server";
        const ProbeTools tools = tools_resolving_to(curl, loopback_text(family));
        EXPECT_EQ(probe_http_head(tools, loopback_text(family), server.port(), 3s, true),
                  CheckOutcome::certificate_rejected());
    }
}

TEST(HttpProbe, FakeCurlSeesTheExactArguments)
{
    FakeCurl fake;
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // First on PATH, found by absolute path.
    const auto found = find_program("curl", fake.bin().string() + ":" + old_path);
    ASSERT_EQ(found, fake.path());

    struct Case {
        const char* name;
        std::string target;
        std::string resolved;
        bool https;
        std::string pinning;
        std::string url;
    };
    const Case cases[] = {
        {"host name pinned to IPv4", "web.test", "127.0.0.1", false, "web.test:8080:127.0.0.1", "http://web.test:8080/"},
        {"host name pinned to IPv6", "web.test", "::1", true, "web.test:8080:[::1]", "https://web.test:8080/"},
        {"IPv4 literal pinned to itself", "127.0.0.1", "", false, "127.0.0.1:8080:127.0.0.1", "http://127.0.0.1:8080/"},
        {"IPv6 literal without pinning", "::1", "", false, "", "http://[::1]:8080/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.answer("0", "204");
        const auto outcome = probe_http_head(tools_resolving_to(*found, c.resolved), c.target, 8080, 3s, c.https);
        EXPECT_EQ(outcome, CheckOutcome::http_status(204));
        auto arguments = fake.arguments();
        ASSERT_GE(arguments.size(), 14u);
        // The limit is what remained of 3 s: a little under, three decimals.
        const std::string seconds = arguments[11];
        EXPECT_TRUE(seconds == "3.000" || (seconds.size() == 5 && seconds.rfind("2.9", 0) == 0)) << seconds;
        EXPECT_EQ(arguments, expected_arguments(seconds, c.pinning, c.url));
    }
}

TEST(HttpProbe, CurlEndingsBecomeOutcomes)
{
    FakeCurl fake;
    const ProbeTools tools = tools_resolving_to(fake.path(), "");
    struct Case {
        const char* code;
        const char* out;
        CheckOutcome outcome;
    };
    const Case cases[] = {
        {"0", "200", CheckOutcome::http_status(200)}, {"0", "100", CheckOutcome::http_status(100)},
        {"0", "599", CheckOutcome::http_status(599)}, {"0", "000", CheckOutcome::failed()},
        {"0", "600", CheckOutcome::failed()},         {"0", "99", CheckOutcome::failed()},
        {"0", "200\n", CheckOutcome::failed()},       {"0", " 200", CheckOutcome::failed()},
        {"0", "+200", CheckOutcome::failed()},        {"0", "abc", CheckOutcome::failed()},
        {"0", "", CheckOutcome::failed()},            {"0", "70000", CheckOutcome::failed()},
        {"60", "000", CheckOutcome::certificate_rejected()}, {"28", "000", CheckOutcome::timed_out()},
        {"7", "000", CheckOutcome::failed()},         {"49", "", CheckOutcome::failed()},
        {"kill", "200", CheckOutcome::failed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.out);
        fake.answer(c.code, c.out);
        EXPECT_EQ(probe_http_head(tools, "127.0.0.1", 80, 3s, false), c.outcome);
    }
}

TEST(HttpProbe, ACurlKilledAtTheDeadlineTimedOut)
{
    FakeCurl fake;
    const ProbeTools tools = tools_resolving_to(fake.path(), "");
    struct Case {
        const char* name;
        const char* code;
        const char* out;
        CheckOutcome outcome;
        bool at_deadline;
    };
    const Case cases[] = {
        {"finished with a status", "0", "301", CheckOutcome::http_status(301), false},
        {"failed", "7", "000", CheckOutcome::failed(), false},
        {"outlived its limit and was killed", "hang", "", CheckOutcome::timed_out(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.answer(c.code, c.out);
        const auto started = Clock::now();
        const auto outcome = probe_http_head(tools, "127.0.0.1", 80, 200ms, false);
        const auto took = Clock::now() - started;
        EXPECT_EQ(outcome, c.outcome);
        if (c.at_deadline) {
            EXPECT_GE(took, 200ms + kCurlKillGrace);
            EXPECT_LT(took, 200ms + kCurlKillGrace + 1s);
        }
    }
}

TEST(Probes, AStopEndsTheProbeWithoutAnOutcome)
{
    FakeCurl fake;
    BoundSocket listening(Loopback::V4, true);
    // A full accept queue drops further handshakes, so a connect hangs.
    BoundSocket full(Loopback::V4, true, 0);
    for (int i = 0; i < 4; ++i)
        probe_tcp_connect(ProbeTools{}, "127.0.0.1", full.port(), 100ms);

    const ProbeTools tools = tools_resolving_to(fake.path(), "127.0.0.1");
    const PortCheckStopFlag set{true};
    const PortCheckStopFlag unset{false};
    struct Case {
        const char* name;
        bool https;  // false with port 0: a TCP connect
        std::string target;
        std::uint16_t port;
        const PortCheckStopFlag* stop;
        std::optional<CheckOutcome> outcome;
    };
    const Case cases[] = {
        {"hanging connect", false, "127.0.0.1", full.port(), &set, std::nullopt},
        {"connect after a lookup", false, "db.test", listening.port(), &set, std::nullopt},
        {"connect, flag not set", false, "db.test", listening.port(), &unset, CheckOutcome::open()},
        {"hanging curl", false, "127.0.0.1", 0, &set, std::nullopt},
        {"curl after a lookup", true, "web.test", 0, &set, std::nullopt},
    };
    fake.answer("hang", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = Clock::now();
        const auto outcome = c.port != 0 ? probe_tcp_connect(tools, c.target, c.port, 3s, c.stop)
                                         : probe_http_head(tools, c.target, 443, 3s, c.https, c.stop);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_LT(Clock::now() - started, 3s);  // ended before its own limit
    }
    fake.answer("0", "204");
    EXPECT_EQ(probe_http_head(tools, "127.0.0.1", 80, 3s, false, &unset), CheckOutcome::http_status(204));
}

TEST(HttpProbe, NoTimeLeftNoCurlOrNoNameGiveNoRun)
{
    FakeCurl fake;
    ProbeTools slow = tools_resolving_to(fake.path(), "");
    slow.resolve = [](const std::string&, std::chrono::milliseconds limit, const PortCheckStopFlag&) {
        std::this_thread::sleep_for(limit);
        return std::vector<IpAddress>{*parse_ip_address("127.0.0.1")};
    };
    EXPECT_EQ(probe_http_head(slow, "web.test", 80, 50ms, false), CheckOutcome::timed_out());
    EXPECT_FALSE(fake.ran());

    EXPECT_EQ(probe_http_head(tools_resolving_to(fake.path(), ""), "web.test", 80, 3s, false), CheckOutcome::failed());
    EXPECT_EQ(probe_http_head(tools_resolving_to(fake.path(), "ff02::1"), "web.test", 80, 3s, false),
              CheckOutcome::failed());
    EXPECT_FALSE(fake.ran());

    EXPECT_EQ(probe_http_head(tools_resolving_to("", ""), "127.0.0.1", 80, 3s, true), CheckOutcome::failed());
}

TEST(HttpProbe, SecondsWithThreeDecimalsWhateverTheLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        EXPECT_EQ(format_curl_seconds(2998ms), "2.998");
        EXPECT_EQ(format_curl_seconds(1ms), "0.001");
        EXPECT_EQ(format_curl_seconds(std::chrono::microseconds(1999)), "0.001");
        EXPECT_EQ(format_curl_seconds(30s), "30.000");
        EXPECT_EQ(format_curl_seconds(1050ms), "1.050");
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(HttpProbe, OutcomeTexts)
{
    EXPECT_EQ(check_outcome_text(CheckOutcome::http_status(200)), "HttpStatus(200)");
    EXPECT_EQ(check_outcome_text(CheckOutcome::timed_out()), "TimedOut");
    EXPECT_EQ(check_outcome_text(CheckOutcome::certificate_rejected()), "CertificateRejected");
}
