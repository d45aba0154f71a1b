/*
 * Carries work from other threads to the UI thread and holds the window updates that run there. A
 * post function takes its text by value and queues a closure; the event loop later runs the
 * matching apply function if the window still exists. RelockTimer goes through the clock instead.
 */
#include "main/controller/ui_posting.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pelvo {

void post_to_window(const WeakWindow& window, std::function<void(AppWindowInterface&)> closure)
{
    // The application object lives on the UI thread for the whole run; the
    // closure checks the window itself once it runs there.
    auto* loop = QCoreApplication::instance();
    if (!loop)
        return;
    // Queued even when the caller is already on the UI thread, so the closure never runs inside
    // this call.
    QMetaObject::invokeMethod(
        loop,
        [window, closure = std::move(closure)] {
            if (auto* w = window.upgrade())
                closure(*w);
        },
        Qt::QueuedConnection);
}

void apply_check_progress(AppWindowInterface& window, const std::string& text, std::uint64_t total, std::uint64_t done)
{
    auto* check = window.portCheck();
    check->setPortCheckMessage(QString::fromStdString(text));
    // A total of 0 gives 0 instead of a division by zero; 3 of 12 gives 0.25.
    const float progress = total == 0 ? 0.0F : static_cast<float>(done) / static_cast<float>(total);
    check->setPortCheckProgress(progress);
}

void apply_discovery_progress(AppWindowInterface& window, const std::string& text, std::uint8_t percent)
{
    auto* discovery = window.discovery();
    discovery->setDiscoveryProgress(percent);
    discovery->setDiscoveryStatusMessage(QString::fromStdString(text));
}

void post_check_progress(const WeakWindow& window, std::string text, std::uint64_t total, std::uint64_t done)
{
    post_to_window(window, [text = std::move(text), total, done](AppWindowInterface& w) {
        apply_check_progress(w, text, total, done);
    });
}

void post_discovery_progress(const WeakWindow& window, std::string text, std::uint8_t percent)
{
    post_to_window(window, [text = std::move(text), percent](AppWindowInterface& w) {
        apply_discovery_progress(w, text, percent);
    });
}

// Empties the fields as well as hiding them, and drops a ticked account removal.
void relock_revealed_credentials(AppWindowInterface& window)
{
    auto* records = window.records();
    records->setAccountUsername(QString());
    records->setAccountPassword(QString());
    records->setShowAccountFields(false);
    records->setRemoveSavedAccount(false);
}

RelockTimer::RelockTimer(AppWindowInterface& window, std::shared_ptr<platform::Clock> clock,
                         std::chrono::milliseconds delay)
    : m_window(&window), m_clock(std::move(clock)), m_delay(delay)
{
}

// Earlier countdowns are not cancelled; the generation makes them harmless. With unlocks at 0 s
// and 20 s and a 30 s delay, the first fires at 30 s holding 1, finds 2 and returns; the second
// relocks at 50 s. The callback shares the state, so it may outlive the RelockTimer.
void RelockTimer::restart()
{
    if (!m_window)
        return;
    const std::uint64_t generation = ++m_state->generation;
    m_state->pending = true;
    m_clock->call_after(m_delay, m_window.data(),
                        [state = m_state, generation, relock = guarded(downgrade_app_window(*m_window),
                                                                        relock_revealed_credentials)] {
                            if (state->generation != generation)
                                return;
                            state->pending = false;
                            relock();
                        });
}

}  // namespace pelvo
