/*
 * Replaces the clipboard, the URL opener and the clock with objects whose effects land in plain
 * fields. `FakeServices` owns them through shared pointers and `services` hands on those same
 * objects, so a test sees what the program did through them and can set a failure beforehand. Time
 * stands still until the test calls `advance`, which runs the delayed calls on the test's own
 * thread.
 */
#pragma once

// Doubles of the platform services and a window with a workspace, for the
// handler tests.

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "main/platform/platform_services.h"
#include "main/window/app_window.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pelvo::test {

class FakeClipboard final : public platform::Clipboard {
public:
    std::expected<void, std::string> set_text(const std::string& text, bool secret) override
    {
        // A refused copy leaves the earlier content and secret flag as they were.
        if (!available)
            return std::unexpected(std::string("clipboard offline"));
        content = text;
        last_secret = secret;
        return {};
    }
    std::optional<std::string> text() override { return content; }
    void clear() override
    {
        content.reset();
        ++clears;
    }

    bool available = true;
    std::optional<std::string> content;
    bool last_secret = false;
    int clears = 0;
};

class FakeBrowser final : public platform::UrlOpener {
public:
    std::expected<void, std::string> open(const std::string& url) override
    {
        // Recorded before the failure is considered, so a failed attempt shows up in `opened` too.
        opened.push_back(url);
        if (failure)
            return std::unexpected(*failure);
        return {};
    }
    std::vector<std::string> opened;
    std::optional<std::string> failure;
};

// Delayed calls run only when the test moves time on.
class ManualClock final : public platform::Clock {
public:
    void call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override
    {
        m_pending.push_back({m_now + delay, QPointer<QObject>(context), std::move(fn)});
    }
    // Calls due in the same step run in the order they were added, not by due time. Time jumps to
    // the end first: after `advance(500ms)` from zero, a call that schedules another 100 ms ahead
    // makes it due at 600, so it waits for a later step.
    void advance(std::chrono::milliseconds by)
    {
        m_now += by;
        for (std::size_t i = 0; i < m_pending.size();) {
            if (m_pending[i].due <= m_now) {
                // Taken out of the list before it runs, because `fn` may call `call_after` and
                // reallocate the vector. `i` stays put, as the next entry has moved into its
                // place.
                auto call = std::move(m_pending[i]);
                m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
                // The pointer turns null when its object is destroyed, and the call is then
                // dropped; one scheduled with a null context never runs.
                if (call.context)
                    call.fn();
            } else {
                ++i;
            }
        }
    }
    [[nodiscard]] std::size_t pending() const { return m_pending.size(); }
    [[nodiscard]] std::chrono::steady_clock::time_point steady_now() const override
    {
        return std::chrono::steady_clock::time_point(m_now);
    }
    [[nodiscard]] std::int64_t wall_seconds() const override { return m_wall; }
    void set_wall_seconds(std::int64_t seconds) { m_wall = seconds; }

private:
    struct Call {
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::chrono::milliseconds m_now{0};
    // Separate from `m_now`: `advance` does not move it, only `set_wall_seconds` does.
    std::int64_t m_wall = 1'800'000'000;
    std::vector<Call> m_pending;
};

struct FakeServices {
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    [[nodiscard]] PlatformServices services() const { return {clipboard, browser, clock}; }
};

inline std::string status_text(AppWindowInterface& w) { return w.status()->statusMessage().toStdString(); }

}  // namespace pelvo::test
