#pragma once

// Delayed calls on the UI thread: the copy confirmation and the clipboard
// clear of a copied credential.

#include <chrono>
#include <functional>

class QObject;

namespace pelvo::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Runs `fn` once after `delay` on the thread of `context`; never when
    // `context` is gone by then.
    virtual void call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) = 0;
};

// Single-shot toolkit timers.
class EventLoopClock final : public Clock {
public:
    void call_after(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
};

}  // namespace pelvo::platform
