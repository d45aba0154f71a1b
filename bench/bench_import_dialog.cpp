// The import dialog over the servers page of the full workspace's 5000
// servers with their 8 custom columns (bench/full_workspace.h), without its
// services and domains: at the inventory cap no server could be added. Drawn frame after frame while a 10,000-row file
// loads and while 4,000 rows apply: the longest gap between two frames
// (aim: 50 ms at most), and the time from "Load file" to the frame that
// shows the mapping (aim: 1 s). Arg 0 runs the handlers' work on the UI
// thread between two frames, as the dialog did before its worker; Arg 1
// runs the dialog as it is. Run alone, e.g.
// `taskset -c 12-14 build/bench/pelvo_bench --benchmark_filter=ImportDialog`.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "full_workspace.h"
#include "main/servers/servers_controller.h"
#include "main/table_import/table_import_controller.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "storage/custom_columns.h"
#include "table_import/import_mapping.h"
#include "table_import/table_apply.h"
#include "table_import/table_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLoadRows = 10'000;
constexpr int kLoadColumns = 20;
constexpr int kApplyRows = 4'000;

constexpr const char* kDialogHostQml = R"QML(
import QtQuick
import Pelvo
Item {
    id: host
    required property AppWindowInterface app
    ServerListPage { anchors.fill: parent; app: host.app }
    Loader {
        anchors.fill: parent
        active: host.app.tableImport.importDialogOpen
        sourceComponent: ImportDialog { app: host.app }
    }
}
)QML";

// The inputs, written once in a private folder: a 10,000 x 20 CSV (the
// xlsx and ods of as many rows are the reader tests' own) and the 4,000
// servers to apply, at addresses the workspace does not hold.
struct ImportInputs {
    std::filesystem::path dir;
    std::filesystem::path wide_csv, servers_csv;

    ImportInputs()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        wide_csv = dir / "wide.csv";
        servers_csv = dir / "servers.csv";
        std::string text;
        for (int c = 0; c < kLoadColumns; ++c)
            text += (c ? ",col" : "col") + std::to_string(c);
        text += '\n';
        for (int r = 0; r < kLoadRows; ++r) {
            for (int c = 0; c < kLoadColumns; ++c)
                text += (c ? ",cell-" : "cell-") + std::to_string(r) + "-" + std::to_string(c);
            text += '\n';
        }
        std::ofstream(wide_csv, std::ios::binary) << text;
        text = "Name,IP\n";
        for (int r = 0; r < kApplyRows; ++r)
            text += "imported-" + std::to_string(r) + ",10.200." + std::to_string(r / 250) + "." +
                    std::to_string(r % 250) + "\n";
        std::ofstream(servers_csv, std::ios::binary) << text;
    }
    ~ImportInputs()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const ImportInputs& inputs()
{
    static const ImportInputs made;
    return made;
}

std::filesystem::path load_file(int format)
{
    const std::filesystem::path fixtures(PELVO_TABLE_FIXTURES);
    switch (format) {
    case 0:
        return fixtures / "rows10000.xlsx";
    case 1:
        return fixtures / "rows10000.ods";
    default:
        return inputs().wide_csv;
    }
}

pelvo::bench::SeededServers& full_servers()
{
    static pelvo::bench::SeededServers w(pelvo::bench::kFullServers, pelvo::bench::kFullColumns);
    return w;
}

// A copy of those servers for one run, so every apply starts alike.
struct WorkspaceCopy {
    std::filesystem::path dir;
    pelvo::WorkspaceDb ws;

    WorkspaceCopy()
    {
        const auto& full = full_servers();
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        std::filesystem::copy_file(*full.ws.path, dir / pelvo::kDatabaseFileName);
        auto opened = pelvo::open_workspace_in(dir, pelvo::ValueCheck::Later);
        if (!opened)
            std::abort();
        ws = std::make_shared<pelvo::Workspace>(std::move(*opened));
    }
    ~WorkspaceCopy()
    {
        ws.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The servers page with the dialog over it, and the frames drawn meanwhile.
struct DialogWindow {
    bool gui = (pelvo::bench::ensure_gui(), true);  // before the window
    WorkspaceCopy copy;
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    Clock::time_point last_frame;
    double longest_gap_ms = 0;

    DialogWindow()
    {
        app->servers()->attach(copy.ws, std::make_shared<pelvo::ServerListState>());
        if (!app->servers()->showPage())
            std::abort();
        app->tableImport()->attach(copy.ws, nullptr, std::make_shared<pelvo::ServerImportState>(),
                                   std::make_shared<pelvo::SiteImportState>());
        QQmlComponent component(&pelvo::bench::shared_engine());
        component.setData(kDialogHostQml, QUrl(QStringLiteral("qrc:/bench/ImportDialogHost.qml")));
        page.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"app", QVariant::fromValue(app.get())}})));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        window.resize(1280, 800);
        page->setSize(QSizeF(1280, 800));
        page->setParentItem(window.contentItem());
        window.show();
        app->tableImport()->openServerImport();
        frame();
        longest_gap_ms = 0;
    }
    // Handles what is queued, draws, and notes the gap since the last frame.
    void frame()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        (void)window.grabWindow();
        const auto now = Clock::now();
        longest_gap_ms = std::max(longest_gap_ms, std::chrono::duration<double, std::milli>(now - last_frame).count());
        last_frame = now;
    }
    void start_gaps()
    {
        last_frame = Clock::now();
        longest_gap_ms = 0;
    }
    template <class Done>
    void frames_until(const Done& done)
    {
        while (!done())
            frame();
        frame();
    }
    pelvo::TableImportController& im() { return *app->tableImport(); }
};

// What "Load file" did on the UI thread before the worker.
void load_in_place(DialogWindow& w, const std::filesystem::path& file)
{
    auto table = pelvo::import_table_file(file);
    auto columns = pelvo::list_custom_columns(w.copy.ws->db());
    if (!table || !columns)
        std::abort();
    const auto mapping = pelvo::suggest_server_mapping(*table, *columns);
    QList<pelvo::ImportColumnRow> rows;
    for (const auto& r : pelvo::build_import_mapping_rows(*table, mapping))
        rows.append({QString::fromStdString(r.header), QString::fromStdString(r.sample), r.column, r.field, r.column});
    w.im().importMappingRows().resetRows(rows);
    w.im().setImportRowCount(static_cast<int>(table->rows.size()));
    w.im().setImportFileLoaded(true);
}

// Arg 0: format (xlsx, ods, csv); Arg 1: 0 on the UI thread, 1 on the worker.
void BM_ImportDialogLoad(benchmark::State& state)
{
    const auto file = load_file(static_cast<int>(state.range(0)));
    const bool worker = state.range(1) == 1;
    std::vector<double> gaps, shown;
    for (auto _ : state) {
        state.PauseTiming();
        DialogWindow w;
        state.ResumeTiming();
        w.start_gaps();
        const auto start = Clock::now();
        if (worker) {
            w.im().loadImportFile(QString::fromStdString(file.string()));
            w.frames_until([&] { return !w.im().importBusy(); });
        } else {
            w.frame();
            load_in_place(w, file);
            w.frame();
        }
        shown.push_back(pelvo::bench::ms_since(start));
        gaps.push_back(w.longest_gap_ms);
        if (!w.im().importFileLoaded() || w.im().importRowCount() != kLoadRows) {
            state.SkipWithError("the file did not load");
            break;
        }
        state.PauseTiming();
        w.im().setImportDialogOpen(false);
        state.ResumeTiming();
    }
    pelvo::bench::report_spread(state, gaps, "longest_gap_");
    pelvo::bench::report_spread(state, shown, "shown_");
}
BENCHMARK(BM_ImportDialogLoad)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// "Import" of 4,000 servers into the full workspace, to the frame after the
// dialog closed over the list that shows them.
void BM_ImportDialogApply(benchmark::State& state)
{
    const bool worker = state.range(0) == 1;
    std::vector<double> gaps, applied, refresh;
    for (auto _ : state) {
        state.PauseTiming();
        DialogWindow w;
        w.im().loadImportFile(QString::fromStdString(inputs().servers_csv.string()));
        w.frames_until([&] { return !w.im().importBusy(); });
        // The UI thread's apply takes the file as the dialog shows it: the
        // table read again and each column's field from the mapping rows.
        std::optional<pelvo::ImportTable> table;
        std::vector<pelvo::ServerImportField> targets;
        if (!worker) {
            auto read = pelvo::import_table_file(inputs().servers_csv);
            auto columns = pelvo::list_custom_columns(w.copy.ws->db());
            if (!read || !columns)
                std::abort();
            table = std::move(*read);
            const auto& rows = w.im().importMappingRows();
            for (int i = 0; i < rows.size(); ++i)
                targets.push_back(*pelvo::resolve_server_import_field(&*table, *columns, static_cast<std::size_t>(i),
                                                                      static_cast<unsigned>(rows.at(i).field)));
        }
        state.ResumeTiming();
        w.start_gaps();
        const auto start = Clock::now();
        if (worker) {
            // Until the list shows the new servers: they may come a turn or
            // a read after the dialog closed.
            const int listed = w.app->servers()->serverRows().rowCount();
            w.im().applyImport();
            w.frames_until([&] {
                return (!w.im().importBusy() && w.app->servers()->serverRows().rowCount() >= listed + kApplyRows) ||
                       pelvo::bench::ms_since(start) > 20'000;
            });
        } else {
            // The handler's work as it ran on the UI thread: the apply on the
            // window's connection, then the list read again.
            w.frame();
            auto n = pelvo::apply_server_import(w.copy.ws->db(), *table, targets,
                                                {.tags = "imported", .environment = "Production", .status = "Active"});
            const auto read_again = Clock::now();
            const bool listed = n && w.app->servers()->refreshIfRead();
            refresh.push_back(pelvo::bench::ms_since(read_again));
            if (!listed) {
                state.SkipWithError("the import failed");
                break;
            }
            w.im().setImportDialogOpen(false);
            w.frame();
        }
        applied.push_back(pelvo::bench::ms_since(start));
        gaps.push_back(w.longest_gap_ms);
        if (w.im().importDialogOpen() || w.app->servers()->serverRows().rowCount() < kApplyRows) {
            state.SkipWithError(("the import did not show: " + w.im().importMessage().toStdString()).c_str());
            break;
        }
    }
    pelvo::bench::report_spread(state, gaps, "longest_gap_");
    pelvo::bench::report_spread(state, applied, "applied_");
    if (!refresh.empty())
        pelvo::bench::report_spread(state, refresh, "list_read_");
}
BENCHMARK(BM_ImportDialogApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
