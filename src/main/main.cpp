#include <csignal>

#include <malloc.h>

#include "main/app.h"

int main(int argc, char** argv)
{
    // A write to a pipe whose reader is gone must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // One heap for every thread: the type loader and the start-up readers
    // would each keep an arena of their own, partly used, for the whole run.
    mallopt(M_ARENA_MAX, 1);
    return pelvo::run_app(argc, argv);
}
