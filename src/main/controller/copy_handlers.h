#pragma once

// Copies to the clipboard: a row or column of a table, a single text, and a
// saved credential that leaves the clipboard again after 30 seconds.

#include <chrono>

#include "main/controller/platform_services.h"

namespace pelvo {

class AppWindowInterface;

inline constexpr std::chrono::milliseconds kCopyFeedbackDelay{1600};
inline constexpr std::chrono::milliseconds kCredentialClearDelay{30000};

// copy-table-cells and copy-text.
void install_copy_handlers(AppWindowInterface& window, const PlatformServices& services);

}  // namespace pelvo
