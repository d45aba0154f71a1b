/*
 * Times two runs that both end when a window swaps its first frame: the program opened on a
 * directory of 5000 servers, and a bare QML window. The directory is filled before the clock runs;
 * each pass then opens it anew, starts a session, loads the QML and waits in a nested event loop.
 * A failure while filling aborts the process, whereas one found inside a pass marks that benchmark
 * as skipped.
 */
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/controller/startup.h"
#include "main/window/window_view.h"
#include "storage/sqlite.h"

// Start-up to the first frame of the main window on a large workspace,
// measured beside an empty Qt Quick window in the same run (aim: within 3x).

namespace {

// The platform and the graphics API are set before the first window exists, because Qt settles
// both by then. A QT_QPA_PLATFORM given from outside wins over offscreen.
void ensure_gui()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication takes argc by reference and needs argc and argv to stay valid
    // as long as it lives.
    static int argc = 1;
    static char arg0[] = "pelvo_bench";
    static char* argv[] = {arg0, nullptr};
    if (QCoreApplication::instance() != nullptr)  // another benchmark of this run made it
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    new QGuiApplication(argc, argv);  // lives for the whole run
    QQuickStyle::setStyle("Basic");
}

// A data directory holding `servers` active servers, made once per size.
std::filesystem::path workspace_with_servers(int servers)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pelvo-bench-" + std::to_string(servers));
    // Rows left by an interrupted run would otherwise add to the new ones.
    std::filesystem::remove_all(dir);
    auto ws = pelvo::open_workspace_in(dir);
    if (!ws)
        std::abort();
    auto tx = pelvo::db::Transaction::begin(ws->db());
    auto insert = pelvo::db::Statement::prepare(
        ws->db(),
        "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status,position) "
        "VALUES(?1,'Application host','web, linux',?2,'22','Production','Active',?3)");
    if (!tx || !insert)
        std::abort();
    for (int i = 0; i < servers; ++i) {
        const std::string ip = "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                               std::to_string(i % 256);
        insert->reset();
        insert->bind_all("host-" + std::to_string(i), ip, i);
        if (!insert->run())
            std::abort();
    }
    if (!tx->commit())
        std::abort();
    return dir;
}

bool show_until_first_frame(QQuickWindow* window)
{
    if (!window)
        return false;
    bool drawn = false;
    QEventLoop loop;
    // Connected before show() so that the first frame cannot be missed. With the loop as context
    // object the connection ends when the loop is destroyed, so a later frame never reaches these
    // dead locals.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    // A window that never draws ends the wait after 10 seconds, with drawn still false.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
    return drawn;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    ensure_gui();
    const auto dir = workspace_with_servers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto ws = pelvo::open_workspace_in(dir);
        auto session = pelvo::start_session(std::move(*ws));
        if (!session) {
            state.SkipWithError("start-up failed");
            break;
        }
        auto engine = std::make_unique<QQmlApplicationEngine>();
        // A null window takes the same path as a timeout. On break the locals die in reverse
        // order, so here too the engine goes before the session.
        if (!show_until_first_frame(pelvo::load_app_window(*engine, *(*session)->window))) {
            state.SkipWithError("no frame");
            break;
        }
        state.PauseTiming();
        engine.reset();  // the view goes before the interface it binds to
        session->reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_EmptyQuickWindowFirstFrame(benchmark::State& state)
{
    ensure_gui();
    for (auto _ : state) {
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 1240; height: 800 }");
        // QML that fails to load leaves no root object, which ends as "no frame".
        auto* window = engine.rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        if (!show_until_first_frame(window)) {
            state.SkipWithError("no frame");
            break;
        }
    }
}
BENCHMARK(BM_EmptyQuickWindowFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
