#pragma once

#include <functional>

#include "main/port_checks/port_check_controller.h"
#include "test_window.h"

// The port check area with its two commands counted instead of run; the
// values a run writes can be set from the test.
class CountingPortCheck final : public pelvo::PortCheckController {
public:
    CountingPortCheck(pelvo::AppWindowInterface& app, std::function<void()> changed)
        : PortCheckController(app), m_changed(std::move(changed))
    {
    }

    void startPortCheck() override
    {
        ++starts;
        m_changed();
    }
    void stopPortCheck() override
    {
        ++stops;
        m_changed();
    }

    using PortCheckController::setPortCheckMessage;
    using PortCheckController::setPortCheckProgress;
    using PortCheckController::setPortCheckResults;
    using PortCheckController::setPortCheckRunning;

    int starts = 0;
    int stops = 0;

private:
    std::function<void()> m_changed;
};

// The real window interface with the counting port check area, open, for
// the port check dialog tests.
class PortCheckTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(int starts READ starts NOTIFY countsChanged)
    Q_PROPERTY(int stops READ stops NOTIFY countsChanged)

public:
    explicit PortCheckTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, counters())
    {
        portCheck()->setPortCheckOpen(true);
    }

    [[nodiscard]] int starts() { return counting()->starts; }
    [[nodiscard]] int stops() { return counting()->stops; }

    // What a run writes, as the controller would write it.
    Q_INVOKABLE void setRunningForTest(bool on) { counting()->setPortCheckRunning(on); }
    Q_INVOKABLE void setProgressForTest(double share) { counting()->setPortCheckProgress(share); }
    Q_INVOKABLE void setMessageForTest(const QString& text) { counting()->setPortCheckMessage(text); }
    Q_INVOKABLE void setResultsForTest(const QString& text) { counting()->setPortCheckResults(text); }

signals:
    void countsChanged();

private:
    Makers counters()
    {
        Makers make;
        make.portCheck = [this](pelvo::AppWindowInterface& app) {
            return new CountingPortCheck(app, [this] { emit countsChanged(); });
        };
        return make;
    }
    CountingPortCheck* counting() { return static_cast<CountingPortCheck*>(portCheck()); }
};
