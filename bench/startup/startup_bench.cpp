// Start-up to the first frame and peak memory, each as a whole process: the
// program on a workspace of 5000 servers with 8 custom columns that opens on
// the server list, against an empty Qt Quick Controls window measured the
// same way (both offscreen, both ended right after their first frame). The
// time runs from the fork until the process says its first frame was shown
// (one byte on a pipe); the time until it has ended is printed beside it.
// The two run in turn and each pair gives one ratio, so a drift of the
// machine's speed affects both sides alike; the medians are printed. For
// reference, the empty window with one line of text runs in the same rounds
// and its ratios are printed last (the empty window draws no text and so
// loads no fonts).
//
// Usage: pelvo_startup_bench PROGRAM EMPTY_WINDOW [ROUNDS]
// Aims: time at most 2x, peak memory at most 1.5x the empty window's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../seeded_servers.h"

namespace {

struct Run {
    double frame_seconds = 0;  // until the first frame; 0 when none was told
    double seconds = 0;        // until the process ended
    double peak_mib = 0;
    int status = 0;
};

Run run_once(const std::string& program, const std::string& data_dir, const char* arg = nullptr)
{
    int frame_pipe[2];
    if (pipe2(frame_pipe, O_CLOEXEC) != 0)
        std::abort();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        // The write end as descriptor 9, kept across exec.
        if (dup2(frame_pipe[1], 9) != 9)
            _exit(125);
        setenv("PELVO_FIRST_FRAME_FD", "9", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("PELVO_DATA_DIR", data_dir.c_str(), 1);
        setenv("PELVO_EXIT_AFTER_FIRST_FRAME", "1", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program.c_str(), program.c_str(), arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(frame_pipe[1]);
    Run r;
    char byte = 0;
    // Ends with the byte, or with nothing once the process has gone.
    if (read(frame_pipe[0], &byte, 1) == 1)
        r.frame_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(frame_pipe[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        std::abort();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    r.status = status;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM EMPTY_WINDOW [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string empty = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

    std::string data_dir;
    {
        pelvo::bench::SeededServers seeded(
            5000, 8,
            "INSERT INTO asset_context(resource_type, resource_id, data) "
            "SELECT 'server', id, json_object('owner', 'owner ' || id) FROM server_records WHERE id % 10 = 0;"
            "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id % 50 = 0;"
            "INSERT OR REPLACE INTO app_settings(key, value) VALUES('workspace_page', '0');");
        seeded.keep = true;  // the runs open it themselves
        data_dir = seeded.dir.string();
    }

    std::vector<double> a_frame, b_frame, frame_ratio, a_time, b_time, time_ratio, a_peak, b_peak, peak_ratio;
    std::vector<double> text_frame_ratio, text_peak_ratio;
    run_once(program, data_dir);  // warm-up: file cache, font cache
    run_once(empty, data_dir);
    run_once(empty, data_dir, "--text");
    for (int i = 0; i < rounds; ++i) {
        const Run a = run_once(program, data_dir);
        const Run b = run_once(empty, data_dir);
        if (a.status != 0 || b.status != 0 || a.frame_seconds <= 0 || b.frame_seconds <= 0)
            std::fprintf(stderr, "round %d: exit status %d / %d, first frame %s / %s\n", i, a.status, b.status,
                         a.frame_seconds > 0 ? "told" : "not told", b.frame_seconds > 0 ? "told" : "not told");
        a_frame.push_back(a.frame_seconds);
        b_frame.push_back(b.frame_seconds);
        frame_ratio.push_back(b.frame_seconds > 0 ? a.frame_seconds / b.frame_seconds : 0);
        const Run t = run_once(empty, data_dir, "--text");
        text_frame_ratio.push_back(t.frame_seconds > 0 ? a.frame_seconds / t.frame_seconds : 0);
        text_peak_ratio.push_back(a.peak_mib / t.peak_mib);
        a_time.push_back(a.seconds);
        b_time.push_back(b.seconds);
        time_ratio.push_back(a.seconds / b.seconds);
        a_peak.push_back(a.peak_mib);
        b_peak.push_back(b.peak_mib);
        peak_ratio.push_back(a.peak_mib / b.peak_mib);
    }
    std::printf("rounds %d (medians)\n", rounds);
    std::printf("first frame: program %.0f ms, empty window %.0f ms, ratio %.2f (aim <= 2)\n",
                median(a_frame) * 1000, median(b_frame) * 1000, median(frame_ratio));
    std::printf("process ended: program %.0f ms, empty window %.0f ms, ratio %.2f\n", median(a_time) * 1000,
                median(b_time) * 1000, median(time_ratio));
    std::printf("peak memory: program %.1f MiB, empty window %.1f MiB, ratio %.2f (aim <= 1.5)\n", median(a_peak),
                median(b_peak), median(peak_ratio));
    std::printf("for reference, against the empty window with one line of text: first frame ratio %.2f, "
                "peak memory ratio %.2f\n",
                median(text_frame_ratio), median(text_peak_ratio));
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    return 0;
}
