#pragma once

namespace pelvo {

// Start-up milestones for measuring where the time and memory go: with
// PELVO_STARTUP_TRACE set, each mark writes one line to standard error
// (milliseconds since the process started, the processor time of the
// thread that marks, the resident and peak memory, the name); without it a
// mark does nothing.
void startup_mark(const char* what);

// For a measurement from outside: with PELVO_FIRST_FRAME_FD naming an open
// file descriptor, the first frame writes one byte to it, and the frame that
// shows the restored page with its lists a second one and closes it (both in
// the same frame when the page needs nothing read); else nothing.
void tell_first_frame();
void tell_page_shown();

}  // namespace pelvo
