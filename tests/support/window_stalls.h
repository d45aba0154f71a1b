#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace pelvo::test {

// How long the calling thread has stood ready to run while other threads
// had the processors, in nanoseconds (the second figure of the kernel's
// schedstat); 0 where the kernel does not tell.
inline std::int64_t processor_wait_ns()
{
    std::ifstream stat("/proc/thread-self/schedstat");
    std::int64_t running = 0;
    std::int64_t ready = 0;
    if (!(stat >> running >> ready))
        return 0;
    return ready;
}

// Times a step of the thread that starts it by what that thread did:
// running, or waiting for something it asked for (a lock, a read, a
// worker). The time it stood ready while other programs had the processors
// is left out, so a loaded machine alone cannot make a step look long,
// while a wait for a lock or a read done in place still counts in full.
// Read it on the thread that started it.
class OwnTime {
public:
    OwnTime() { start(); }
    void start()
    {
        m_wall.start();
        m_ready_ns = processor_wait_ns();
    }
    [[nodiscard]] qint64 elapsed_ms() const
    {
        return std::max<qint64>(0, m_wall.elapsed() - (processor_wait_ns() - m_ready_ns) / 1'000'000);
    }
    // The time since the last start, and starts again.
    qint64 restart()
    {
        const qint64 ms = elapsed_ms();
        start();
        return ms;
    }

private:
    QElapsedTimer m_wall;
    std::int64_t m_ready_ns = 0;
};

// A bound for a step or a stall of the window while another program holds
// the lock: far below any wait that lock makes (a busy timeout is 5 s, the
// tests hold the lock longer), far above what a loaded machine alone makes
// of a step (about 100 ms). Past it, the window waited for the lock, if not
// on its own thread (which `lock_waited_ms` counts) then for a worker's read.
inline constexpr qint64 kLockWaitBoundMs = 1000;

// The longest gap between the beats of a 10 ms timer on the window's
// thread while it runs, in the window's own time (`OwnTime`): how long the
// window did not answer because it was busy or waited for something.
struct Stalls {
    QTimer beat;
    OwnTime since;
    qint64 longest_ms = 0;

    Stalls()
    {
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(10);
        QObject::connect(&beat, &QTimer::timeout, [this] {
            longest_ms = std::max(longest_ms, since.restart());
        });
        beat.start();
    }
    // Leaves out what the window was asked to wait for.
    void restart() { since.start(); }
};

}  // namespace pelvo::test
