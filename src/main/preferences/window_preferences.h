#pragma once

// The stored preferences as the window shows them.

#include "main/preferences/preferences.h"

namespace pelvo {

class AppWindowInterface;

// The eight preferences the window shows, written into its properties.
void apply_preferences_to_window(AppWindowInterface& window, const Preferences& prefs);

}  // namespace pelvo
