#pragma once

#include "test_window.h"

// The real window interface with the port check's two commands counted
// instead of run, for the port check dialog tests.
class PortCheckTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(int starts MEMBER m_starts NOTIFY countsChanged)
    Q_PROPERTY(int stops MEMBER m_stops NOTIFY countsChanged)

public:
    explicit PortCheckTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent)
    {
        portCheck()->setPortCheckOpen(true);
        portCheck()->onStartPortCheck([this] {
            ++m_starts;
            emit countsChanged();
        });
        portCheck()->onStopPortCheck([this] {
            ++m_stops;
            emit countsChanged();
        });
    }

signals:
    void countsChanged();

private:
    int m_starts = 0;
    int m_stops = 0;
};
