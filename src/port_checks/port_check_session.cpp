#include "port_checks/port_check_session.h"

#include <system_error>
#include <thread>

namespace pelvo {

bool PortCheckPermission::edited(const PortCheckInput& now)
{
    if (!m_confirmed || *m_confirmed == now)
        return false;
    m_confirmed.reset();
    return true;
}

PortCheckSession::PortCheckSession(CheckProbe probe, ThreadStarter start_thread)
    : m_probe(std::move(probe)), m_start_thread(std::move(start_thread))
{
}

void PortCheckSession::detached_thread(std::function<void()> body) { std::thread(std::move(body)).detach(); }

PortCheckStart PortCheckSession::start(const PortCheckInput& input, bool sample_mode,
                                       std::shared_ptr<CheckRunListener> listener)
{
    if (m_running || sample_mode)
        return {};
    if (!m_permission.covers(input))
        return {PortCheckStart::Action::Refused, std::string(kConfirmPermissionMessage)};
    const auto ports = parse_check_ports(input.ports);
    if (!ports)
        return {PortCheckStart::Action::Refused, std::string(kPortsTextRefusal)};

    CheckRequest request{split_check_targets(input.targets), *ports, kCheckTimeout, check_kind_from_int(input.kind)};
    m_stop->store(false);
    m_running = true;
    try {
        m_start_thread([request = std::move(request), stop = std::shared_ptr<const PortCheckStopFlag>(m_stop),
                        listener = std::move(listener), probe = m_probe]() mutable {
            run_port_checks_thread(std::move(request), std::move(stop), std::move(listener), std::move(probe));
        });
    } catch (const std::system_error&) {
        // The run could not begin; it must not stay marked as running.
        run_ended();
        return {PortCheckStart::Action::Refused, "Could not start the port check. Try again."};
    }
    return {PortCheckStart::Action::Started, {}};
}

void PortCheckSession::run_ended()
{
    m_running = false;
    m_permission.clear();
}

}  // namespace pelvo
