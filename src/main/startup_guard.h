#pragma once

#include <string>

namespace pelvo {

// While start-up runs, the toolkit's fatal message (no display, no platform
// plugin) must end the process with our own error line instead of an abort.
// Warnings seen meanwhile are kept to explain the failure.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

    // Writes "Error: " and the structured form, newline, to standard error.
    static void report(const std::string& structured);
};

}  // namespace pelvo
