#pragma once

namespace pelvo {

// The program: workspace, window, handlers, event loop. Returns the exit
// status; a start-up failure has already written its "Error: " line.
int run_app(int argc, char** argv);

}  // namespace pelvo
