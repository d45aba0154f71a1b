// Start-up to the first frame and peak memory, each as a whole process: the
// program on the full workspace (bench/full_workspace.h), opening on each
// page it can restore in turn, against an empty Qt Quick Controls window measured the
// same way (both offscreen; the empty window ends right after its first
// frame, the program once the restored page has shown with its lists, which
// a page may read right after the first frame). The time runs from the fork
// until the process says its first frame was shown (one byte on a pipe);
// the time until the page has shown (a second byte) is printed beside it,
// against the same empty window. Peak memory covers the whole run, the
// page's lists included.
// The two run in turn and each pair gives one ratio, so a drift of the
// machine's speed affects both sides alike; the medians are printed. For
// reference, the empty window with one line of text runs in the same rounds
// and its ratios are printed last (the empty window draws no text and so
// loads no fonts).
//
// Usage: pelvo_startup_bench PROGRAM EMPTY_WINDOW [ROUNDS [PAGES [LIST_WINDOW]]]
// PAGES is a comma-separated list of page numbers (default: every page the
// window restores). LIST_WINDOW (bench/startup/list_window.cpp) runs in the
// same rounds on the services, domains and assets pages: the empty window
// with a bare list of the cells that page shows, the floor of its peak,
// printed beside the same window holding one row (what the rows add); with
// it the program also runs on every page of an empty workspace (one
// bookmark, so the guide stays closed): the page's own controls, and with the
// rows the bare list adds, the measured floor of that page's peak; its time
// until the page shows, against the same empty window, is the floor of the
// page's time (what the window costs with nothing to read). With PELVO_BENCH_KEEP_WORKSPACE set the workspace is
// kept and its folder printed. Aims: time at most 2.5x, peak memory at most 1.6x the
// empty window's, on every page.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../full_workspace.h"
#include "../seeded_servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"

namespace {

struct Run {
    double frame_seconds = 0;  // until the first frame; 0 when none was told
    double page_seconds = 0;   // until the page showed; 0 when not told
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
    if (read(frame_pipe[0], &byte, 1) == 1) {
        r.frame_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (read(frame_pipe[0], &byte, 1) == 1)
            r.page_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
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
    const std::string floor_window = argc > 5 ? argv[5] : "";

    std::vector<int> pages;
    if (argc > 4) {
        std::istringstream list(argv[4]);
        for (std::string item; std::getline(list, item, ',');)
            pages.push_back(std::atoi(item.c_str()));
    } else {
        for (int page = 0; page <= 13; ++page)
            if (pelvo::is_restorable_page(page))
                pages.push_back(page);
    }

    std::string data_dir;
    {
        auto& seeded = pelvo::bench::full_workspace();
        seeded.keep = true;  // the runs open it themselves
        data_dir = seeded.dir.string();
        seeded.ws.connection.reset();
    }
    const auto database = std::filesystem::path(data_dir) / pelvo::kDatabaseFileName;
    std::optional<pelvo::bench::SeededServers> bare;
    if (!floor_window.empty()) {
        bare.emplace(0, 0, "INSERT INTO sites(name, url, purpose, tags, position) "
                           "VALUES('bench', 'https://bench.example/', '', '', 1);");
        bare->ws.connection.reset();
    }

    run_once(program, data_dir);  // warm-up: file cache, font cache
    run_once(empty, data_dir);
    run_once(empty, data_dir, "--text");
    std::printf("rounds %d per page (medians); aims: first frame <= 2.5x, peak memory <= 1.6x\n", rounds);
    std::fflush(stdout);  // a child's stdio must not inherit it
    for (int page : pages) {
        for (const auto& file : {database, bare ? bare->dir / pelvo::kDatabaseFileName : database}) {
            auto db = pelvo::open_database_file(file);
            if (!db || !pelvo::db::execute(db->get(),
                                           "INSERT OR REPLACE INTO app_settings(key, value) VALUES('workspace_page', ?1)",
                                           std::to_string(page)))
                std::abort();
        }
        std::vector<double> a_frame, b_frame, frame_ratio, a_peak, b_peak, peak_ratio, text_frame_ratio, a_page,
            page_ratio, floor_ratio, one_row_ratio, bare_ratio, bare_page_ratio;
        const std::string page_arg = std::to_string(page);
        const bool with_floor = !floor_window.empty() && (page == 4 || page == 5 || page == 9);
        for (int i = 0; i < rounds; ++i) {
            const Run a = run_once(program, data_dir);
            const Run b = run_once(empty, data_dir);
            if (a.status != 0 || b.status != 0 || a.frame_seconds <= 0 || b.frame_seconds <= 0)
                std::fprintf(stderr, "page %d round %d: exit status %d / %d, first frame %s / %s\n", page, i, a.status,
                             b.status, a.frame_seconds > 0 ? "told" : "not told",
                             b.frame_seconds > 0 ? "told" : "not told");
            a_frame.push_back(a.frame_seconds);
            b_frame.push_back(b.frame_seconds);
            if (a.page_seconds <= 0)
                std::fprintf(stderr, "page %d round %d: the page's showing was not told\n", page, i);
            frame_ratio.push_back(b.frame_seconds > 0 ? a.frame_seconds / b.frame_seconds : 0);
            a_page.push_back(a.page_seconds);
            page_ratio.push_back(b.frame_seconds > 0 ? a.page_seconds / b.frame_seconds : 0);
            const Run t = run_once(empty, data_dir, "--text");
            text_frame_ratio.push_back(t.frame_seconds > 0 ? a.frame_seconds / t.frame_seconds : 0);
            a_peak.push_back(a.peak_mib);
            b_peak.push_back(b.peak_mib);
            peak_ratio.push_back(a.peak_mib / b.peak_mib);
            if (bare) {
                const Run e = run_once(program, bare->dir.string());
                // Said, as a silent zero would lower the floor's median.
                if (e.status != 0 || e.page_seconds <= 0)
                    std::fprintf(stderr, "page %d round %d: on the empty workspace, exit status %d, page shown %s\n",
                                 page, i, e.status, e.page_seconds > 0 ? "told" : "not told");
                bare_ratio.push_back(e.peak_mib / b.peak_mib);
                bare_page_ratio.push_back(b.frame_seconds > 0 ? e.page_seconds / b.frame_seconds : 0);
            }
            if (with_floor) {
                const Run f = run_once(floor_window, data_dir, page_arg.c_str());
                if (f.status != 0 || f.page_seconds <= 0)
                    std::fprintf(stderr, "page %d round %d: the list window ended with %d\n", page, i, f.status);
                floor_ratio.push_back(f.peak_mib / b.peak_mib);
                const Run one = run_once(floor_window, data_dir, "0");
                one_row_ratio.push_back(one.peak_mib / b.peak_mib);
            }
        }
        std::printf("page %2d: first frame %.0f ms / empty %.0f ms = %.2fx (text window %.2fx); page shown %.0f ms = "
                    "%.2fx; peak %.1f MiB / %.1f MiB = %.2fx\n",
                    page, median(a_frame) * 1000, median(b_frame) * 1000, median(frame_ratio),
                    median(text_frame_ratio), median(a_page) * 1000, median(page_ratio), median(a_peak), median(b_peak),
                    median(peak_ratio));
        if (with_floor)
            std::printf("page %2d: bare list window's peak = %.2fx (the floor); with one row %.2fx\n", page,
                        median(floor_ratio), median(one_row_ratio));
        if (bare && with_floor)
            std::printf("page %2d: on an empty workspace page shown %.2fx, peak %.2fx; with the bare list's rows added "
                        "%.2fx (the page's floor)\n",
                        page, median(bare_page_ratio), median(bare_ratio),
                        median(bare_ratio) + median(floor_ratio) - median(one_row_ratio));
        else if (bare)
            std::printf("page %2d: on an empty workspace page shown %.2fx, peak %.2fx\n", page, median(bare_page_ratio),
                        median(bare_ratio));
        std::fflush(stdout);
    }
    // Kept for tracing one start by hand (PELVO_DATA_DIR, PELVO_STARTUP_TRACE).
    if (std::getenv("PELVO_BENCH_KEEP_WORKSPACE")) {
        std::printf("workspace kept in %s\n", data_dir.c_str());
        return 0;
    }
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    return 0;
}
