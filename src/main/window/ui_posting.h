#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

#include "main/window/app_window.h"

namespace pelvo {

// Hands a closure from any thread to the UI event loop. It runs there later,
// in posting order, and only if the window still exists; otherwise it is
// dropped. The closure must carry plain data only.
void post_to_window(const WeakWindow& window, std::function<void(AppWindowInterface&)> closure);

}  // namespace pelvo
