#pragma once

#include <functional>
#include <string>

namespace pelvo {

// While start-up runs, the toolkit's fatal message (no display, no platform
// plugin) must end the process with our own error line instead of an abort.
// Warnings seen meanwhile are kept to explain the failure.
class StartupGuard {
public:
    // `settle` runs before a toolkit failure ends the process (on the thread
    // that met it): work still running on another thread finishes first.
    explicit StartupGuard(std::function<void()> settle = {});
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

    // Writes "Error: " and the structured form, newline, to standard error.
    static void report(const std::string& structured);
};

}  // namespace pelvo
