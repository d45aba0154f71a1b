#pragma once

// Runs an action on the window's thread once a worker's result has been
// posted to it (`post_to_window`: a call queued on the application object)
// and before the result is handled.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace pelvo::test {

class BeforeThePostedResult : public QObject {
public:
    explicit BeforeThePostedResult(std::function<void()> act) : m_act(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BeforeThePostedResult() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_act && watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            std::exchange(m_act, nullptr)();
        return false;
    }
    [[nodiscard]] bool ran() const { return !m_act; }

private:
    std::function<void()> m_act;
};

}  // namespace pelvo::test
