#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "main/window/app_window.h"

namespace pelvo {

// Hands a closure from any thread to the UI event loop. It runs there later,
// in posting order, and only if the window still exists; otherwise it is
// dropped. The closure must carry plain data only.
void post_to_window(const WeakWindow& window, std::function<void(AppWindowInterface&)> closure);

// Worker progress, posted from the worker's thread.
void post_discovery_progress(const WeakWindow& window, std::string text, std::uint8_t percent);

// The bodies that the posted closures and the short timers run on the UI thread.
void apply_discovery_progress(AppWindowInterface& window, const std::string& text, std::uint8_t percent);
void relock_revealed_credentials(AppWindowInterface& window);

inline constexpr std::chrono::milliseconds kRelockDelay{30000};

// The one relock countdown of a window: each unlock restarts it, so the
// revealed account is hidden again a fixed time after the latest unlock.
class RelockTimer {
public:
    explicit RelockTimer(AppWindowInterface& window, std::chrono::milliseconds delay = kRelockDelay);
    RelockTimer(const RelockTimer&) = delete;
    RelockTimer& operator=(const RelockTimer&) = delete;
    ~RelockTimer();

    void restart();
    [[nodiscard]] bool pending() const { return m_timer && m_timer->isActive(); }

private:
    // Owned by the window, so it can never fire for a window that is gone.
    QPointer<QTimer> m_timer;
};

}  // namespace pelvo
