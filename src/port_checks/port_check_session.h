#pragma once

// The UI-thread side of the port check dialog, without the toolkit: the
// permission the user confirmed, the start and stop rules and the running
// state. A controller forwards the dialog's edits and buttons here and
// writes the answers into its properties.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "port_checks/check_run.h"

namespace pelvo {

// The dialog's fields as the user sees them.
struct PortCheckInput {
    std::string targets;
    std::string ports;
    int kind = 0;

    friend bool operator==(const PortCheckInput&, const PortCheckInput&) = default;
};

// Permission holds only for the exact fields it was confirmed for.
class PortCheckPermission {
public:
    void confirm(const PortCheckInput& shown) { m_confirmed = shown; }
    void clear() { m_confirmed.reset(); }
    // After an edit of targets, ports or kind: true when that cleared the
    // confirmation (the controller then unticks the box).
    bool edited(const PortCheckInput& now);
    [[nodiscard]] bool confirmed() const { return m_confirmed.has_value(); }
    [[nodiscard]] bool covers(const PortCheckInput& now) const { return m_confirmed && *m_confirmed == now; }

private:
    std::optional<PortCheckInput> m_confirmed;
};

inline constexpr std::string_view kConfirmPermissionMessage = "Confirm permission for the exact targets shown below.";

struct PortCheckStart {
    enum class Action {
        Ignored,  // a run is active, or the sample workspace is open: change nothing
        Refused,  // show `message`; nothing runs
        Started,  // reset progress and results, mark running; progress follows
    };
    Action action = Action::Ignored;
    std::string message;
};

class PortCheckSession {
public:
    // Runs a worker body on a new detached thread; throws std::system_error
    // when none can be started.
    using ThreadStarter = std::function<void(std::function<void()> body)>;

    explicit PortCheckSession(CheckProbe probe, ThreadStarter start_thread = detached_thread);

    [[nodiscard]] PortCheckPermission& permission() { return m_permission; }
    [[nodiscard]] bool running() const { return m_running; }

    // The start button. The listener hears the run's progress and answer on
    // the worker thread; once the answer is back on the UI thread, call
    // run_ended().
    PortCheckStart start(const PortCheckInput& input, bool sample_mode, std::shared_ptr<CheckRunListener> listener);
    // The stop button: the probe in progress is cut short and the run ends
    // without a result for it.
    void stop() { m_stop->store(true); }
    // The run's answer arrived: not running, and the permission is used up.
    void run_ended();

    static void detached_thread(std::function<void()> body);

private:
    CheckProbe m_probe;
    ThreadStarter m_start_thread;
    std::shared_ptr<PortCheckStopFlag> m_stop = std::make_shared<PortCheckStopFlag>(false);
    PortCheckPermission m_permission;
    bool m_running = false;
};

}  // namespace pelvo
