// The asset directory on the full workspace (bench/full_workspace.h), with
// the assets page attached (offscreen, software rendering):
// - the floor: a bare step loop over the statements a full directory read
//   runs (caught from the read itself), every column of every row touched;
// - the program's full read and build of the directory from nothing;
// - a search keystroke in the directory until the next frame, median, 90th
//   percentile and maximum (aim: at most 33 ms), beside an idle frame;
// - the rebuild after a one-row save of each kind until the next frame
//   (aim: at most 50 ms), where only the kind that changed is read again;
// - the reminders' read of the work items, the items that can be due within
//   their window (1) beside the whole work list (0).

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "full_workspace.h"
#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "quick_page.h"
#include "reminders/local_date.h"
#include "reminders/reminders.h"
#include "storage/work_items.h"
#include "workspace/calendar_clock.h"

namespace {

using pelvo::bench::full_workspace;

constexpr const char* kToday = "2026-01-15";
constexpr const char* kNow = "2026-01-15 12:00:00";

std::shared_ptr<pelvo::Workspace> borrowed()
{
    // The workspace stays the fixture's: the window only borrows it.
    return {&full_workspace().ws, [](pelvo::Workspace*) {}};
}

// The window's interface with the assets page shown on the full workspace.
struct ShownDirectory {
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    std::unique_ptr<pelvo::WindowShell> shell;
    std::unique_ptr<pelvo::bench::PageWindow> page;

    ShownDirectory()
    {
        pelvo::bench::ensure_gui();
        app->navigation()->setCurrentPage(9);
        app->directory()->attach(borrowed(), {}, std::make_shared<pelvo::FixedCalendarClock>(kToday, kNow));
        app->directory()->refreshAssetDirectory();
        shell = std::make_unique<pelvo::WindowShell>();
        shell->setApp(app.get());
        page = std::make_unique<pelvo::bench::PageWindow>(
            "qrc:/qt/qml/Pelvo/workspace/AssetsPage.qml",
            QVariantMap{{"app", QVariant::fromValue(app.get())}, {"shell", QVariant::fromValue(shell.get())}}, 1032,
            696);
        page->render();
    }
    pelvo::DirectoryController* dir() { return app->directory(); }
};

// The statements one full read of the directory runs, with their values bound.
std::vector<std::string> directory_statements()
{
    static const std::vector<std::string> caught = [] {
        sqlite3* db = full_workspace().ws.db();
        std::set<std::string> seen;
        std::vector<std::string> out;
        struct Catch {
            std::set<std::string>* seen;
            std::vector<std::string>* out;
        } into{&seen, &out};
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void* p, void*) -> int {
                auto* c = static_cast<Catch*>(ctx);
                char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
                // Reads only: setting up the change counting is no part of it.
                if (sql && std::string_view(sql).starts_with("SELECT") && c->seen->insert(sql).second)
                    c->out->push_back(sql);
                sqlite3_free(sql);
                return 0;
            },
            &into);
        {
            ShownDirectory shown;
        }
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        return out;
    }();
    return caught;
}

void BM_DirectoryBareSteps(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    const auto statements = directory_statements();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const auto& sql : statements) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                std::abort();
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            }
            sqlite3_finalize(st);
        }
    }
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DirectoryBareSteps)->Unit(benchmark::kMillisecond);

// Everything read and built anew, as on the first show of the page.
void BM_DirectoryFullRead(benchmark::State& state)
{
    (void)directory_statements();
    ShownDirectory shown;
    for (auto _ : state) {
        shown.app->inventoryCache().drop();
        if (!shown.dir()->refresh())
            state.SkipWithError("refresh failed");
    }
}
BENCHMARK(BM_DirectoryFullRead)->Unit(benchmark::kMillisecond);

void BM_DirectoryIdleFrame(benchmark::State& state)
{
    ShownDirectory shown;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
    state.counters["items"] = pelvo::bench::count_items(shown.page->page.get());
    state.counters["rows"] = shown.dir()->directoryGridRows().size();
}
BENCHMARK(BM_DirectoryIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// Typing a name and a tag into the directory's search and deleting them
// again, one keystroke per iteration, each until the next frame.
void BM_DirectorySearchKeystrokeToFrame(benchmark::State& state)
{
    ShownDirectory shown;
    const std::vector<QString> typed = pelvo::bench::typed_and_deleted({"service-12", "team-3"});
    std::vector<double> ms;
    std::size_t k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        shown.dir()->setDirectorySearchText(typed[k++ % typed.size()]);
        shown.dir()->refreshAssetDirectory();
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_DirectorySearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(64);

// One row saved on the window's connection (0 a server, 1 a domain, 2 a
// service's context, 3 a business), then the poll's rebuild until the frame.
void BM_DirectoryRebuildAfterSaveToFrame(benchmark::State& state)
{
    ShownDirectory shown;
    sqlite3* db = full_workspace().ws.db();
    const int kind = static_cast<int>(state.range(0));
    std::vector<double> ms;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string n = std::to_string(k++);
        std::string sql;
        switch (kind) {
        case 0: sql = "UPDATE server_records SET purpose = 'changed " + n + "' WHERE id = 7"; break;
        case 1:
            sql = "UPDATE operational_inventory SET data = json_set(data, '$.notes', 'changed " + n +
                  "') WHERE id = 4000";
            break;
        case 2:
            sql = "UPDATE asset_context SET data = json_set(data, '$.owner', 'owner " + n +
                  "') WHERE resource_type = 'service' AND resource_id = 9";
            break;
        default:
            sql = "INSERT INTO businesses(name) VALUES('added business " + n + "')";
            break;
        }
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!shown.dir()->refresh(true))
            state.SkipWithError("refresh failed");
        shown.page->render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_DirectoryRebuildAfterSaveToFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RemindersWorkRead(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    // The run's own day, as the items' due dates follow it.
    const pelvo::SystemCalendarClock clock;
    const std::string last = pelvo::format_local_date(*pelvo::parse_local_date(clock.local_today()) +
                                                      pelvo::kReminderWindowDays);
    std::size_t rows = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            auto all = pelvo::list_work_items(db);
            rows = all ? all->size() : 0;
        } else {
            auto due = pelvo::list_due_work_items(db, last);
            rows = due ? due->size() : 0;
        }
        if (rows == 0)
            state.SkipWithError("nothing read");
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RemindersWorkRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
