// A check run: order, progress, stop, refusals and the texts the dialog
// shows; then the session rules around it (permission, start, stop).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

#include "loopback_servers.h"
#include "port_checks/port_check_session.h"
#include "net/tcp_connect.h"
#include "process/program_path.h"

using namespace pelvo;
using namespace pelvo::probetest;
using namespace std::chrono_literals;

namespace {

const std::string kSummaryRest =
    ". TCP Open means a connection was accepted. HTTP status is not a health verdict; HTTPS requires a "
    "trusted certificate. No assets were changed.";
const std::string kSummaryTail = " results" + kSummaryRest;
// One result is counted in the singular.
const std::string kOneResultTail = " result" + kSummaryRest;

// Records what a run reports; waits (bounded) for its answer.
class Recorder final : public CheckRunListener {
public:
    void check_progress(CheckProgress progress) override
    {
        std::lock_guard guard(m_lock);
        m_progress.push_back(std::move(progress));
        m_changed.notify_all();
    }
    void check_finished(CheckAnswer answer) override
    {
        std::lock_guard guard(m_lock);
        m_answer = std::move(answer);
        m_changed.notify_all();
    }
    bool wait_for_answer(std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, limit, [&] { return m_answer.has_value(); });
    }
    bool wait_for_progress(std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, limit, [&] { return !m_progress.empty(); });
    }
    std::vector<CheckProgress> progress()
    {
        std::lock_guard guard(m_lock);
        return m_progress;
    }
    CheckAnswer answer()
    {
        std::lock_guard guard(m_lock);
        return *m_answer;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CheckProgress> m_progress;
    std::optional<CheckAnswer> m_answer;
};

CheckRequest request(std::string_view targets, std::vector<std::uint16_t> ports, CheckKind kind = CheckKind::TcpConnect)
{
    return CheckRequest{split_check_targets(targets), std::move(ports), kCheckTimeout, kind};
}

// Answers Open at once and counts its calls; optionally sets the stop flag
// while its n-th probe runs, and then either finishes that probe or, like a
// real probe, is cut short by it.
struct FakeProbe {
    int calls = 0;
    int stop_on_call = 0;
    PortCheckStopFlag* stop = nullptr;
    bool cut_short = false;

    CheckProbe probe()
    {
        return [this](CheckKind, const std::string&, std::uint16_t, std::chrono::milliseconds,
                      const PortCheckStopFlag&) -> std::optional<CheckOutcome> {
            ++calls;
            if (stop && calls == stop_on_call) {
                stop->store(true);
                if (cut_short)
                    return std::nullopt;
            }
            return CheckOutcome::open();
        };
    }
};

}  // namespace

TEST(CheckRun, ProbesTargetByTargetWithAlternatingProgress)
{
    PortCheckStopFlag stop{false};
    Recorder recorder;
    FakeProbe fake;
    const auto answer = run_authorized_checks(request("b.test,a.test", {443, 22}), stop, recorder, fake.probe());
    ASSERT_TRUE(answer);
    const auto texts = check_answer_texts(answer);
    EXPECT_FALSE(texts.refused);
    EXPECT_EQ(texts.message, "Completed: 4" + kSummaryTail);
    std::vector<std::string> where;
    for (const auto& r : answer->results)
        where.push_back(r.target + ":" + std::to_string(r.port));
    EXPECT_EQ(where, (std::vector<std::string>{"a.test:22", "a.test:443", "b.test:22", "b.test:443"}));
    EXPECT_EQ(std::count(texts.results.begin(), texts.results.end(), '\n'), 3);
    EXPECT_NE(texts.results.back(), '\n');

    const auto progress = recorder.progress();
    ASSERT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress[0].message, "0/4: Checking a.test:22");
    EXPECT_EQ(progress[1].message, "1/4: Checked a.test:22");
    EXPECT_EQ(progress[6].message, "3/4: Checking b.test:443");
    EXPECT_EQ(progress[7].message, "4/4: Checked b.test:443");
    EXPECT_EQ(progress[0].share(), 0.0);
    EXPECT_EQ(progress[7].share(), 1.0);
    EXPECT_EQ(CheckProgress{}.share(), 0.0);
}

TEST(CheckRun, StopTakesEffectBeforeTheNextProbe)
{
    struct Case {
        int stop_on_call;  // 0: stopped before the first probe
        bool cut_short;
        int calls;
        std::size_t results;
        bool stopped;
        std::string summary_head;
    };
    // A probe that finishes despite the stop keeps its result; one cut short
    // leaves none. A stop during the last probe that lets it finish finds no
    // next probe: the run completes.
    for (const auto& c : {Case{2, false, 2, 2, true, "Stopped: 2"}, Case{2, true, 2, 1, true, "Stopped: 1"},
                          Case{0, false, 0, 0, true, "Stopped: 0"}, Case{4, false, 4, 4, false, "Completed: 4"},
                          Case{4, true, 4, 3, true, "Stopped: 3"}}) {
        SCOPED_TRACE(testing::Message() << c.stop_on_call << (c.cut_short ? " cut short" : ""));
        PortCheckStopFlag stop{c.stop_on_call == 0};
        Recorder recorder;
        FakeProbe fake{0, c.stop_on_call, &stop, c.cut_short};
        const auto answer = run_authorized_checks(request("a.test b.test", {22, 443}), stop, recorder, fake.probe());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->stopped, c.stopped);
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_EQ(answer->results.size(), c.results);
        const auto texts = check_answer_texts(answer);
        EXPECT_EQ(texts.message, c.summary_head + (c.summary_head.ends_with(": 1") ? kOneResultTail : kSummaryTail));
        if (c.results == 0) {
            EXPECT_EQ(texts.results, "");
        }
    }
}

TEST(CheckRun, RefusedRequestProbesNothing)
{
    PortCheckStopFlag stop{false};
    Recorder recorder;
    FakeProbe fake;
    const auto answer = run_authorized_checks(request("10.0.0.0/26 10.0.1.0/26", {22}), stop, recorder, fake.probe());
    const auto texts = check_answer_texts(answer);
    EXPECT_TRUE(texts.refused);
    EXPECT_EQ(texts.message, "Target limit is 64 hosts");
    EXPECT_EQ(fake.calls, 0);
    EXPECT_TRUE(recorder.progress().empty());
}

TEST(CheckRun, ResultLine)
{
    const CheckResult result{"10.0.0.5", 443, CheckOutcome::http_status(200), 35, CheckKind::HttpsHead,
                             "Authorized HTTPS HEAD (certificate validation required) check"};
    EXPECT_EQ(format_check_result_line(result),
              "10.0.0.5:443 | HttpStatus(200) (35 ms) | Authorized HTTPS HEAD (certificate validation required) check");

    PortCheckStopFlag stop{false};
    Recorder recorder;
    FakeProbe fake;
    const auto answer = run_authorized_checks(request("db", {22}), stop, recorder, fake.probe());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->results.at(0).detail, "Authorized TCP check");
    EXPECT_EQ(check_answer_texts(answer).message, "Completed: 1" + kOneResultTail);
}

TEST(CheckRun, RealRunAgainstLoopback)
{
    BoundSocket open_v4(Loopback::V4, true);
    BoundSocket closed_v6(Loopback::V6, false);
    {
        PortCheckStopFlag stop{false};
        Recorder recorder;
        const auto answer = run_authorized_checks(request("127.0.0.1", {open_v4.port()}), stop, recorder,
                                                  system_check_probe(ProbeTools{}));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->results.at(0).outcome, CheckOutcome::open());
        const auto line = format_check_result_line(answer->results.at(0));
        EXPECT_EQ(line.rfind("127.0.0.1:" + std::to_string(open_v4.port()) + " | Open (", 0), 0u) << line;
        const auto closed = run_authorized_checks(request("::1", {closed_v6.port()}), stop, recorder,
                                                  system_check_probe(ProbeTools{}));
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed->results.at(0).outcome, CheckOutcome::closed());
    }
}

TEST(CheckRun, AStopCutsTheProbeInProgressShort)
{
    // Each probe below would wait its whole 3 s limit. The answer must come
    // well before that after the stop, without a result for the cut probe.
    const char* path = std::getenv("PATH");
    const auto curl = find_program("curl", path ? path : "");
    HttpServer silent(Loopback::V4, "");
    // A full accept queue drops further handshakes, so a connect hangs.
    BoundSocket full(Loopback::V4, true, 0);
    const auto loopback = *parse_ip_address("127.0.0.1");
    for (int i = 0; i < 4; ++i)
        tcp_connect_once(loopback, full.port(), 100ms);

    struct Case {
        const char* name;
        CheckKind kind;
        std::uint16_t port;
    };
    for (const auto& c : {Case{"tcp connect", CheckKind::TcpConnect, full.port()},
                          Case{"http head", CheckKind::HttpHead, silent.port()}}) {
        SCOPED_TRACE(c.name);
        if (c.kind == CheckKind::HttpHead && !curl) {
            GTEST_SKIP() << "curl is not installed";
        }
        ProbeTools tools;
        tools.curl = curl.value_or("");
        auto stop = std::make_shared<PortCheckStopFlag>(false);
        auto recorder = std::make_shared<Recorder>();
        std::thread worker(run_port_checks_thread, request("127.0.0.1", {c.port}, c.kind), stop, recorder,
                           system_check_probe(tools));
        const bool under_way = recorder->wait_for_progress();  // "0/1: Checking ..."
        stop->store(true);
        const bool answered = recorder->wait_for_answer(2s);
        worker.join();
        ASSERT_TRUE(under_way);
        ASSERT_TRUE(answered) << "the stop did not end the probe before its own limit";
        const auto answer = recorder->answer();
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->stopped);
        EXPECT_TRUE(answer->results.empty());
        EXPECT_EQ(check_answer_texts(answer).message, "Stopped: 0" + kSummaryTail);
        EXPECT_EQ(recorder->progress().size(), 1u);  // no "Checked" line for it
    }
}

TEST(PortCheckPermissionRules, ConfirmationHoldsOnlyForWhatWasShown)
{
    const PortCheckInput shown{"db.test", "22", 0};
    PortCheckPermission permission;
    EXPECT_FALSE(permission.covers(shown));
    permission.confirm(shown);
    EXPECT_TRUE(permission.covers(shown));
    EXPECT_FALSE(permission.edited(shown));  // a write of the same value is no edit

    struct Case {
        const char* name;
        PortCheckInput edited;
    };
    const Case cases[] = {
        {"targets", {"db.test,other.test", "22", 0}},
        {"ports", {"db.test", "22,443", 0}},
        {"kind", {"db.test", "22", 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        permission.confirm(shown);
        EXPECT_TRUE(permission.edited(c.edited));
        EXPECT_FALSE(permission.confirmed());
        EXPECT_FALSE(permission.covers(shown));  // editing back does not restore it
        EXPECT_FALSE(permission.edited(shown));
    }
}

TEST(PortCheckSessionRules, StartStopAndTheEndOfARun)
{
    FakeProbe fake;
    PortCheckSession session(fake.probe());
    const PortCheckInput input{"a.test b.test", "22, 443", 0};
    auto recorder = std::make_shared<Recorder>();

    auto start = session.start(input, false, recorder);
    EXPECT_EQ(start.action, PortCheckStart::Action::Refused);
    EXPECT_EQ(start.message, "Confirm permission for the exact targets shown below.");

    session.permission().confirm({"a.test", "22-25", 0});
    start = session.start({"a.test", "22-25", 0}, false, recorder);
    EXPECT_EQ(start.action, PortCheckStart::Action::Refused);
    EXPECT_EQ(start.message, "Enter comma-separated ports from 1 to 65535.");
    EXPECT_FALSE(session.running());

    session.permission().confirm(input);
    EXPECT_EQ(session.start(input, true, recorder).action, PortCheckStart::Action::Ignored);  // sample workspace

    session.stop();  // a stop before the run must not carry over
    start = session.start(input, false, recorder);
    ASSERT_EQ(start.action, PortCheckStart::Action::Started);
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.start(input, false, recorder).action, PortCheckStart::Action::Ignored);
    ASSERT_TRUE(recorder->wait_for_answer());
    const auto answer = recorder->answer();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->stopped);
    EXPECT_EQ(answer->results.size(), 4u);

    session.run_ended();
    EXPECT_FALSE(session.running());
    EXPECT_FALSE(session.permission().confirmed());  // each run needs a fresh confirmation
    EXPECT_EQ(session.start(input, false, recorder).action, PortCheckStart::Action::Refused);
}

TEST(PortCheckSessionRules, AWorkerThatCannotStartEndsTheRun)
{
    FakeProbe fake;
    PortCheckSession session(fake.probe(), [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    const PortCheckInput input{"a.test", "22", 0};
    session.permission().confirm(input);
    const auto start = session.start(input, false, std::make_shared<Recorder>());
    EXPECT_EQ(start.action, PortCheckStart::Action::Refused);
    EXPECT_FALSE(start.message.empty());
    EXPECT_FALSE(session.running());
    EXPECT_EQ(fake.calls, 0);
}
