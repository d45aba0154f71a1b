#include "main/shell/window_timers.h"

#include "main/navigation/page_table.h"
#include "main/shell/window_rules.h"

namespace pelvo::shell {

int timer_interval_ms(ShellTimer t)
{
    switch (t) {
    case ShellTimer::LayoutSave: return 500;
    case ShellTimer::DirectoryRefresh: return 150;
    case ShellTimer::ChangePoll: return 1000;
    case ShellTimer::PeriodicRefresh:
    case ShellTimer::AccountFieldsHide: return 30000;
    }
    return 1000;
}

bool timer_should_run(ShellTimer t, const TimerInputs& in)
{
    switch (t) {
    case ShellTimer::LayoutSave: return in.directory_layout_dirty;
    case ShellTimer::DirectoryRefresh: return in.directory_refresh_pending;
    case ShellTimer::ChangePoll: return true;
    case ShellTimer::PeriodicRefresh:
        return shows_directory(in.current_page);
    case ShellTimer::AccountFieldsHide: return in.show_account_fields;
    }
    return false;
}

WindowTimers::WindowTimers(TimerHost& host, Ports ports) : m_host(host), m_ports(std::move(ports)) {}

void WindowTimers::update()
{
    const TimerInputs in = m_host.timer_inputs();
    for (ShellTimer t : kShellTimers) {
        TimerPort& p = *m_ports[static_cast<std::size_t>(t)];
        const int interval = timer_interval_ms(t);
        if (!timer_should_run(t, in)) {
            if (p.active())
                p.stop();
        } else if (!p.active() || p.interval_ms() != interval) {
            p.start(interval);
        }
        // A timer already running with its interval keeps its countdown, so a
        // burst of requests yields one callback at the end of the first interval.
    }
}

void WindowTimers::expired(ShellTimer t)
{
    switch (t) {
    case ShellTimer::LayoutSave:
        m_host.clear_directory_layout_dirty();
        m_host.save_directory_layout();
        break;
    case ShellTimer::DirectoryRefresh:
        m_host.clear_directory_refresh_pending();
        m_host.refresh_asset_directory();
        break;
    case ShellTimer::ChangePoll:
        m_host.poll_data_changes();
        break;
    case ShellTimer::PeriodicRefresh: {
        const TimerInputs in = m_host.timer_inputs();
        // Skipped while a rebuild is pending or the user looks at search
        // results or details that a rebuild would shift.
        if (!in.directory_refresh_pending && !in.search_open && !in.asset_details_open)
            m_host.refresh_asset_directory();
        break;
    }
    case ShellTimer::AccountFieldsHide:
        m_host.hide_account_fields();
        break;
    }
}

}  // namespace pelvo::shell
