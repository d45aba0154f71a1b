#include "main/window/app_window.h"

#include "main/window/window_rules.h"

namespace pelvo {

std::unique_ptr<AppWindowInterface> new_app_window()
{
    auto window = std::make_unique<AppWindowInterface>();
    install_window_rules(*window);
    return window;
}

std::vector<CallbackEntry> window_callbacks(AppWindowInterface& window)
{
    std::vector<CallbackEntry> out;
    out.reserve(140);
    window.collectCallbacks(out);
    return out;
}

CallbackBase* find_callback(AppWindowInterface& window, std::string_view name)
{
    for (const auto& entry : window_callbacks(window)) {
        if (name == entry.name)
            return entry.slot;
    }
    return nullptr;
}

}  // namespace pelvo
