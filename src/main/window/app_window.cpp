/*
 * Heap-allocates the window's C++ side with its default controllers and no QObject parent, leaving
 * the caller as owner.
 */
#include "main/window/app_window.h"

namespace pelvo {

std::unique_ptr<AppWindowInterface> new_app_window() { return std::make_unique<AppWindowInterface>(); }

}  // namespace pelvo
