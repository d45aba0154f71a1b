#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <utility>
#include <vector>

namespace pelvo {

// One callback of the window: a slot that holds at most one handler. The
// window's QML raises it through a Q_INVOKABLE request; the controller
// installs the handler once at start-up and may invoke it too.
class CallbackBase {
public:
    explicit CallbackBase(QObject* owner) : m_owner(owner) {}
    virtual ~CallbackBase() = default;
    CallbackBase(const CallbackBase&) = delete;
    CallbackBase& operator=(const CallbackBase&) = delete;

    [[nodiscard]] virtual bool installed() const = 0;
    // How often a handler was installed (start-up installs each one once).
    [[nodiscard]] int installCount() const { return m_installs; }
    // Invocations made on the owner's thread, with or without a handler.
    [[nodiscard]] int invocations() const { return m_invocations; }

protected:
    [[nodiscard]] bool onOwnerThread() const { return QThread::currentThread() == m_owner->thread(); }

    QObject* m_owner;
    int m_installs = 0;
    int m_invocations = 0;
};

template <class... Args>
class Callback final : public CallbackBase {
public:
    using Handler = std::function<void(Args...)>;
    using CallbackBase::CallbackBase;

    // Replaces the handler; the previous one is released at once.
    void install(Handler handler)
    {
        m_handler = std::move(handler);
        ++m_installs;
    }

    [[nodiscard]] bool installed() const override { return static_cast<bool>(m_handler) || m_running; }

    // Runs the handler synchronously. Off the owner's thread, or without a
    // handler, nothing happens. The handler is out of its slot while it runs,
    // so a nested invocation of the same callback is a no-op.
    void invoke(Args... args)
    {
        if (!onOwnerThread())
            return;
        ++m_invocations;
        if (!m_handler)
            return;
        Handler running = std::move(m_handler);
        m_handler = nullptr;
        m_running = true;
        running(args...);
        m_running = false;
        if (!m_handler)
            m_handler = std::move(running);
    }

private:
    Handler m_handler;
    bool m_running = false;
};

// A callback slot with its table name (kebab-case) and who installs it: the
// controller's setter ("on_..."), its wiring group, or "window".
struct CallbackEntry {
    const char* name;
    const char* installer;
    CallbackBase* slot;
};

}  // namespace pelvo
