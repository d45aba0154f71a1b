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

// How long unlocked credentials stay in the record form.
inline constexpr std::chrono::milliseconds kRelockDelay{30000};

}  // namespace pelvo
