#include <malloc.h>

#include <csignal>

#include "main/app.h"

int main(int argc, char** argv)
{
    // A write to a pipe whose reader is gone must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The threads beside the UI thread (opening the workspace, checking its
    // values, loading QML, workers) share one allocator arena: an arena of
    // its own for each would keep memory that a finished thread freed.
    mallopt(M_ARENA_MAX, 2);
    return pelvo::run_app(argc, argv);
}
