#include <csignal>

#include "main/app.h"

int main(int argc, char** argv)
{
    // A write to a pipe whose reader is gone must fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    return pelvo::run_app(argc, argv);
}
