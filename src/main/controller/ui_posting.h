#pragma once

#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "main/platform/clock.h"
#include "main/window/app_window.h"

namespace pelvo {

// Hands a closure from any thread to the UI event loop. It runs there later,
// in posting order, and only if the window still exists; otherwise it is
// dropped. The closure must carry plain data only.
void post_to_window(const WeakWindow& window, std::function<void(AppWindowInterface&)> closure);

// Worker progress, posted from the worker's thread.
void post_check_progress(const WeakWindow& window, std::string text, std::uint64_t total, std::uint64_t done);
void post_discovery_progress(const WeakWindow& window, std::string text, std::uint8_t percent);

// The bodies that the posted closures and the short timers run on the UI thread.
void apply_check_progress(AppWindowInterface& window, const std::string& text, std::uint64_t total, std::uint64_t done);
void apply_discovery_progress(AppWindowInterface& window, const std::string& text, std::uint8_t percent);
void relock_revealed_credentials(AppWindowInterface& window);

inline constexpr std::chrono::milliseconds kRelockDelay{30000};

// The one relock countdown of a window: each unlock restarts it, so the
// revealed account is hidden again a fixed time after the latest unlock.
class RelockTimer {
public:
    RelockTimer(AppWindowInterface& window, std::shared_ptr<platform::Clock> clock,
                std::chrono::milliseconds delay = kRelockDelay);
    RelockTimer(const RelockTimer&) = delete;
    RelockTimer& operator=(const RelockTimer&) = delete;

    void restart();
    [[nodiscard]] bool pending() const { return m_state->pending && m_window; }

private:
    // Each restart supersedes the countdowns before it; only the latest one
    // relocks. The clock drops a countdown whose window is gone.
    struct State {
        std::uint64_t generation = 0;
        bool pending = false;
    };
    QPointer<AppWindowInterface> m_window;
    std::shared_ptr<platform::Clock> m_clock;
    std::chrono::milliseconds m_delay;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace pelvo
