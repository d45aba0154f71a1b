#pragma once

// The main window's five repeating timers: which run, with which interval, and
// what each expiry does. The timers themselves and the window state sit
// behind two small interfaces so that a fake clock can drive the rules.

#include <array>
#include <memory>

namespace pelvo::shell {

enum class ShellTimer {
    LayoutSave,         // 500 ms while the directory layout waits to be saved
    DirectoryRefresh,   // 150 ms while a directory rebuild was requested
    ChangePoll,         // 1 s, always
    PeriodicRefresh,    // 30 s on the overview, assets and reminders views
    AccountFieldsHide,  // 30 s while the saved-account fields are shown
};
inline constexpr std::array kShellTimers = {
    ShellTimer::LayoutSave,      ShellTimer::DirectoryRefresh,  ShellTimer::ChangePoll,
    ShellTimer::PeriodicRefresh, ShellTimer::AccountFieldsHide,
};
inline constexpr std::size_t kShellTimerCount = kShellTimers.size();

int timer_interval_ms(ShellTimer t);

// The window values the running conditions and the expiry rules read.
struct TimerInputs {
    bool directory_layout_dirty = false;
    bool directory_refresh_pending = false;
    int current_page = 8;
    bool show_account_fields = false;
    bool search_open = false;
    bool asset_details_open = false;
};

bool timer_should_run(ShellTimer t, const TimerInputs& in);

// One repeating timer of the toolkit (or of a test clock).
class TimerPort {
public:
    virtual ~TimerPort() = default;
    virtual bool active() const = 0;
    virtual int interval_ms() const = 0;
    // Starts (or restarts) as a repeating timer with this interval.
    virtual void start(int interval_ms) = 0;
    virtual void stop() = 0;
};

// The window side of the timers: its values, the flags the expiries clear and
// the callbacks they invoke.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual TimerInputs timer_inputs() const = 0;
    virtual void clear_directory_layout_dirty() = 0;
    virtual void clear_directory_refresh_pending() = 0;
    virtual void hide_account_fields() = 0;
    virtual void save_directory_layout() = 0;
    virtual void refresh_asset_directory() = 0;
    virtual void poll_data_changes() = 0;
};

class WindowTimers {
public:
    using Ports = std::array<std::unique_ptr<TimerPort>, kShellTimerCount>;

    WindowTimers(TimerHost& host, Ports ports);

    // Starts the timers whose condition holds and stops the others; a timer
    // already running with its interval keeps its countdown. Run after every
    // change of a running condition.
    void update();

    // One expiry of a timer. The host's flag is cleared before its callback
    // runs; the host is expected to call update() when a flag changes.
    void expired(ShellTimer t);

    const TimerPort& port(ShellTimer t) const { return *m_ports[static_cast<std::size_t>(t)]; }

private:
    TimerHost& m_host;
    Ports m_ports;
};

}  // namespace pelvo::shell
