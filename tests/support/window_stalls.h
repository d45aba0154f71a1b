#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace pelvo::test {

// The longest gap between the beats of a 10 ms timer on the window's
// thread while it runs: how long the window did not answer.
struct Stalls {
    QTimer beat;
    QElapsedTimer since;
    qint64 longest_ms = 0;

    Stalls()
    {
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(10);
        QObject::connect(&beat, &QTimer::timeout, [this] {
            longest_ms = std::max(longest_ms, since.restart());
        });
        since.start();
        beat.start();
    }
    // Leaves out what the window was asked to wait for.
    void restart() { since.restart(); }
};

}  // namespace pelvo::test
