#pragma once

namespace pelvo {

// Start-up milestones for measuring where the time and memory go: with
// PELVO_STARTUP_TRACE set, each mark writes one line to standard error
// (milliseconds since the process started, the resident and peak memory,
// the name); without it a mark does nothing.
void startup_mark(const char* what);

}  // namespace pelvo
