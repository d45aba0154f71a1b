#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace pelvo {

// The worker threads of a controller's requests (a document build, a table
// load or apply, a page's read, a backup), one thread each. A newer request
// gives up the older ones by their stop flags; work that must not stop
// halfway (a backup the user asked for, a restore's replacement of the
// file) has none and runs to its end. A finished one is joined when its
// result reaches the window. The owner stops and joins them all before
// anything a body uses goes.
class JoinedWorkers {
public:
    JoinedWorkers();
    ~JoinedWorkers();
    JoinedWorkers(const JoinedWorkers&) = delete;
    JoinedWorkers& operator=(const JoinedWorkers&) = delete;

    // False when the system gives no thread: nothing runs, and the caller
    // does the work another way or says that it could not start.
    [[nodiscard]] bool start(std::uint64_t generation, std::shared_ptr<std::atomic<bool>> stop,
                             std::function<void()> body);
    // Asks every running worker to stop; their results are the owner's to drop.
    void stop_all();
    // The worker of `generation` has posted its end and is returning.
    void join(std::uint64_t generation);
    void stop_and_join();
    // No worker is running or has a result still to reach the window.
    [[nodiscard]] bool idle() const { return m_jobs.empty(); }
    // Every owner's workers, at the program's end, where the owners are
    // never torn down: what has no stop flag finishes, the rest stops.
    // Owners live on the window's thread only.
    static void stop_and_join_every();
    // Whether any owner has a worker without a stop flag whose result has
    // not reached the window yet: the window's close waits for it.
    [[nodiscard]] static bool finishing_anywhere();

private:
    struct Job {
        std::uint64_t generation = 0;
        std::shared_ptr<std::atomic<bool>> stop;
        std::thread thread;
    };
    std::vector<Job> m_jobs;
};

}  // namespace pelvo
