/*
 * Collects toolkit messages while a guard lives and turns a fatal one into a single error line and
 * exit status 1. The state is file-wide because a Qt message handler is a plain function, and
 * g_mutex guards the warnings and the settle callback, since messages may come from several
 * threads.
 */
#include "main/startup_guard.h"

#include <QtGlobal>
#include <QString>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace pelvo {

namespace {

std::mutex g_mutex;
std::string g_warnings;
QtMessageHandler g_previous = nullptr;
std::function<void()> g_settle;

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void handler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    std::unique_lock lock(g_mutex);
    if (type == QtFatalMsg) {
        std::string text = msg.toStdString();
        if (!g_warnings.empty())
            text = g_warnings + "; " + text;
        // Unlocked: the work waited for may log too.
        std::function<void()> settle = g_settle;
        lock.unlock();
        if (settle)
            settle();
        StartupGuard::report("Toolkit(" + quoted(text) + ")");
        ::_exit(1);
    }
    if (!g_warnings.empty())
        g_warnings += "; ";
    g_warnings += msg.toStdString();
}

}  // namespace

StartupGuard::StartupGuard(std::function<void()> settle)
{
    {
        // Filled before the handler goes in, so the first message already finds an empty list and
        // the right callback.
        std::lock_guard lock(g_mutex);
        g_warnings.clear();
        g_settle = std::move(settle);
    }
    g_previous = qInstallMessageHandler(handler);
}

StartupGuard::~StartupGuard()
{
    // New messages go back to the previous handler first; the callback is then dropped under the
    // lock.
    qInstallMessageHandler(g_previous);
    std::lock_guard lock(g_mutex);
    g_settle = nullptr;
}

void StartupGuard::report(const std::string& structured)
{
    std::string line = "Error: " + structured + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    // The handler leaves through _exit, which flushes no stdio buffers.
    std::fflush(stderr);
}

}  // namespace pelvo
