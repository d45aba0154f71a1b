#include "main/startup/startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelvo {

namespace {

bool tracing()
{
    static const bool on = std::getenv("PELVO_STARTUP_TRACE") != nullptr;
    return on;
}

// When the process started, in milliseconds of the boot-time clock (to the
// kernel's clock tick).
double process_start_ms()
{
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return 0;
    char buf[1024] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // Field 22 (start time) counts from the one after the command's ')'.
    const char* p = std::strrchr(buf, ')');
    for (int field = 2; p && field < 22; ++field)
        p = std::strchr(p + 1, ' ');
    return p ? std::strtod(p + 1, nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) : 0;
}

long status_kib(const char* key)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t len = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, len) == 0) {
            value = std::strtol(line + len, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

}  // namespace

void startup_mark(const char* what)
{
    if (!tracing())
        return;
    static const double start = process_start_ms();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ms = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - start;
    // The calling thread's own processor time: unlike the clock, it does not
    // count waits, for the processor or for another thread.
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const double cpu_ms = static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6;
    std::fprintf(stderr, "startup %8.1f ms cpu %7.1f ms rss %6ld KiB (anon %6ld file %6ld) peak %6ld KiB  %s\n", ms,
                 cpu_ms, status_kib("VmRSS:"), status_kib("RssAnon:"), status_kib("RssFile:"), status_kib("VmHWM:"),
                 what);
}

namespace {

// The descriptor the measurement opened, or -1.
int frame_fd()
{
    const char* fd_text = std::getenv("PELVO_FIRST_FRAME_FD");
    if (!fd_text)
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(fd_text, &end, 10);
    // Never the standard streams: only a descriptor the measurement opened.
    if (end == fd_text || *end != '\0' || fd < 3 || fd > 1024)
        return -1;
    return static_cast<int>(fd);
}

}  // namespace

void tell_first_frame()
{
    if (const int fd = frame_fd(); fd >= 0) {
        const char byte = 'F';
        (void)!::write(fd, &byte, 1);
    }
}

void tell_page_shown()
{
    if (const int fd = frame_fd(); fd >= 0) {
        const char byte = 'P';
        (void)!::write(fd, &byte, 1);
        ::close(fd);
    }
}

}  // namespace pelvo
