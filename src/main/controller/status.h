#pragma once

#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

class AppWindowInterface;

// The status line: the message first, then the flag.
void show_status(AppWindowInterface& window, std::string_view text);
void show_error_status(AppWindowInterface& window, const AppError& error);
void show_error_status(AppWindowInterface& window, const ValidationError& error);

}  // namespace pelvo
