#pragma once

// Delayed calls on the UI thread (the copy confirmation and the clipboard
// clear of a copied credential) and the time now (the update checks' pauses
// and stored times).

#include <chrono>
#include <cstdint>
#include <functional>

class QObject;

namespace pelvo::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Runs `fn` once after `delay` on the thread of `context`; never when
    // `context` is gone by then.
    virtual void call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) = 0;
    [[nodiscard]] virtual std::chrono::steady_clock::time_point steady_now() const = 0;
    // Whole seconds since the epoch, never negative.
    [[nodiscard]] virtual std::int64_t wall_seconds() const = 0;
};

// Single-shot toolkit timers and the system's clocks.
class EventLoopClock final : public Clock {
public:
    void call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
    [[nodiscard]] std::chrono::steady_clock::time_point steady_now() const override;
    [[nodiscard]] std::int64_t wall_seconds() const override;
};

}  // namespace pelvo::platform
