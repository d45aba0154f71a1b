#include "main/port_checks/port_check_controller.h"

#include <memory>
#include <utility>

#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/ui_posting.h"

namespace pelvo {

namespace {

// Hears the run on the worker thread and hands plain copies to the UI
// thread; a post that arrives after the window is gone is dropped.
class PostingListener final : public CheckRunListener {
public:
    explicit PostingListener(WeakWindow window) : m_window(std::move(window)) {}

    void check_progress(CheckProgress progress) override
    {
        post_to_window(m_window, [progress = std::move(progress)](AppWindowInterface& w) {
            w.portCheck()->applyProgress(progress);
        });
    }
    void check_finished(CheckAnswer answer) override
    {
        post_to_window(m_window, [answer = std::move(answer)](AppWindowInterface& w) {
            w.portCheck()->applyAnswer(answer);
        });
    }

private:
    WeakWindow m_window;
};

}  // namespace

PortCheckController::PortCheckController(AppWindowInterface& app)
    : QObject(&app), m_app(app), m_session(system_check_probe(ProbeTools::system()))
{
}

void PortCheckController::attach(CheckProbe probe, PortCheckSession::ThreadStarter start_thread)
{
    // A worker still holds the old session's stop flag; keep it reachable.
    if (m_session.running())
        return;
    m_session = PortCheckSession(std::move(probe), std::move(start_thread));
    setPortCheckPermission(false);
}

PortCheckInput PortCheckController::input() const
{
    return {to_utf8(m_portCheckTargets), to_utf8(m_portCheckPorts), m_portCheckProfile};
}

void PortCheckController::afterEdit()
{
    if (m_session.permission().edited(input()))
        setPortCheckPermission(false);
}

void PortCheckController::setPortCheckTargets(const QString& v)
{
    if (assign_property(this, m_portCheckTargets, v, &PortCheckController::portCheckTargetsChanged))
        afterEdit();
}

void PortCheckController::setPortCheckPorts(const QString& v)
{
    if (assign_property(this, m_portCheckPorts, v, &PortCheckController::portCheckPortsChanged))
        afterEdit();
}

void PortCheckController::setPortCheckProfile(int v)
{
    if (assign_property(this, m_portCheckProfile, v, &PortCheckController::portCheckProfileChanged))
        afterEdit();
}

void PortCheckController::setPortCheckPermission(bool v)
{
    if (v)
        m_session.permission().confirm(input());
    else
        m_session.permission().clear();
    assign_property(this, m_portCheckPermission, v, &PortCheckController::portCheckPermissionChanged);
}

void PortCheckController::startPortCheck()
{
    auto listener = std::make_shared<PostingListener>(downgrade_app_window(m_app));
    const PortCheckStart start = m_session.start(input(), m_app.navigation()->sampleMode(), std::move(listener));
    switch (start.action) {
    case PortCheckStart::Action::Ignored:
        return;
    case PortCheckStart::Action::Refused:
        // A worker that could not start also ended the run: the tick is used up.
        if (!m_session.permission().confirmed())
            setPortCheckPermission(false);
        setPortCheckMessage(to_qstring(start.message));
        return;
    case PortCheckStart::Action::Started:
        // The message keeps its text until the first progress replaces it.
        setPortCheckProgress(0.0);
        setPortCheckRunning(true);
        setPortCheckResults(QString());
        return;
    }
}

void PortCheckController::stopPortCheck() { m_session.stop(); }

void PortCheckController::applyProgress(const CheckProgress& progress)
{
    // The share first: whoever follows the message sees the matching bar.
    setPortCheckProgress(progress.share());
    setPortCheckMessage(to_qstring(progress.message));
}

void PortCheckController::applyAnswer(const CheckAnswer& answer)
{
    // The run used up the permission it started with.
    m_session.run_ended();
    setPortCheckPermission(false);
    const CheckAnswerTexts texts = check_answer_texts(answer);
    setPortCheckRunning(false);
    setPortCheckMessage(to_qstring(texts.message));
    if (!texts.refused)
        setPortCheckResults(to_qstring(texts.results));
}

}  // namespace pelvo
