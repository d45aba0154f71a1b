// The handover document on the full workspace (bench/full_workspace.h):
// - building and writing it against writing the same bytes (aim: at most
//   3x), and against the floor: stepping the statements the build reads
//   with nothing done per row but touching each column, then writing the
//   bytes. Side by side in one run; median, 90th percentile and maximum;
// - the review dialog over the services page, from the click to the first
//   frame, to the frames that show the document's first lines and its first
//   sections, and to the frame that shows all of it (aim: within 1 s), and
//   the peak resident size meanwhile against the page's before it opened
//   (aim: at most 2x).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QQmlComponent>

#include "full_workspace.h"
#include "main/handover/handover_controller.h"
#include "main/handover/handover_preview_model.h"
#include "main/records/records_controller.h"
#include "main/window/app_window.h"
#include "process_memory.h"
#include "quick_page.h"
#include "workspace/calendar_clock.h"
#include "workspace/handover_document.h"
#include "workspace/handover_review.h"
#include "workspace/handover_sources.h"

namespace {

using pelvo::bench::full_workspace;
namespace fs = std::filesystem;

constexpr const char* kNow = "2026-03-01 10:00:00";

// The whole document, its pieces put together as the writer gives them.
pelvo::Result<std::string> whole_document(sqlite3* db, const pelvo::HandoverOptions& options, std::string_view utc_now)
{
    std::string document;
    auto written = pelvo::write_handover_markdown(db, options, utc_now, [&](std::string piece) { document += piece; });
    if (!written)
        return pelvo::fail(written.error());
    return document;
}

fs::path scratch(const char* name, int k)
{
    return fs::temp_directory_path() / ("pelvo-bench-handover-" + std::to_string(::getpid()) + "-" + name + "-" +
                                        std::to_string(k) + ".md");
}

// The statements the build's reading of its sources runs, with their values
// bound, caught once through SQLite's statement trace; then one pass over
// every history row (the build itself looks up each asset's newest rows
// through the lookup index).
const std::vector<std::string>& source_statements(sqlite3* db)
{
    static const std::vector<std::string> caught = [db] {
        std::vector<std::string> out;
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void* ctx, void* p, void*) -> int {
                char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
                if (sql && std::string_view(sql).starts_with("SELECT"))
                    static_cast<std::vector<std::string>*>(ctx)->push_back(sql);
                sqlite3_free(sql);
                return 0;
            },
            &out);
        (void)pelvo::load_handover_sources(db, kNow, pelvo::ServerNaming::Display);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        out.emplace_back("SELECT resource_type,resource_id,occurred_at,summary,action FROM resource_history");
        return out;
    }();
    return caught;
}

// Steps every statement the build reads in one read transaction, as the
// build does, reading each column of each row and nothing else. Returns a
// sum of what it read so that none of it can be left out, or -1.
long long step_sources_bare(sqlite3* db)
{
    const std::vector<std::string>& statements = source_statements(db);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return -1;
    long long touched = 0;
    for (const std::string& sql : statements) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            touched = -1;
            break;
        }
        const int columns = sqlite3_column_count(st);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_INTEGER) {
                    touched += sqlite3_column_int64(st, i) & 1;
                } else if (const unsigned char* text = sqlite3_column_text(st, i)) {
                    touched += sqlite3_column_bytes(st, i) + text[0];
                }
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            touched = -1;
            break;
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return touched;
}

// Each iteration writes the document's bytes to one new file (the write
// floor); steps the build's statements bare and writes the bytes to another
// (the read floor); then builds the document and writes it to a third.
void BM_HandoverBuildAndWriteAgainstWrite(benchmark::State& state)
{
    sqlite3* db = full_workspace().ws.db();
    // The freshly seeded file's write-back would otherwise run under the first timings.
    ::sync();
    pelvo::HandoverOptions options;
    options.include_notes = state.range(0) != 0;
    auto bytes = whole_document(db, options, kNow);
    if (!bytes) {
        state.SkipWithError("build failed");
        return;
    }
    std::vector<double> write_ms, floor_ms, build_ms;
    int k = 0;
    for (auto _ : state) {
        const fs::path plain = scratch("plain", k), stepped = scratch("stepped", k), built = scratch("built", k);
        ++k;
        auto start = std::chrono::steady_clock::now();
        if (!pelvo::write_new_document(plain, *bytes))
            state.SkipWithError("write failed");
        write_ms.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        if (step_sources_bare(db) < 0 || !pelvo::write_new_document(stepped, *bytes))
            state.SkipWithError("stepping failed");
        floor_ms.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        auto doc = whole_document(db, options, kNow);
        if (!doc || !pelvo::write_new_document(built, *doc))
            state.SkipWithError("build failed");
        build_ms.push_back(pelvo::bench::ms_since(start));
        fs::remove(plain);
        fs::remove(stepped);
        fs::remove(built);
    }
    pelvo::bench::report_spread(state, write_ms, "write_");
    pelvo::bench::report_spread(state, floor_ms, "floor_write_");
    pelvo::bench::report_spread(state, build_ms, "build_write_");
    const double write = pelvo::bench::median_of(write_ms), floor = pelvo::bench::median_of(floor_ms);
    state.counters["ratio_median"] = pelvo::bench::median_of(build_ms) / write;
    state.counters["ratio_vs_floor_median"] = pelvo::bench::median_of(build_ms) / floor;
    state.counters["floor_vs_write_median"] = floor / write;
    state.counters["document_bytes"] = static_cast<double>(bytes->size());
    state.counters["floor_statements"] = static_cast<double>(source_statements(db).size());
}
BENCHMARK(BM_HandoverBuildAndWriteAgainstWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

// The services page of the full workspace with the handover dialog over it
// while the controller says it is open, as the window hosts it.
constexpr const char* kHostQml = R"QML(
import QtQuick
import Pelvo
Item {
    id: host
    required property AppWindowInterface app
    RecordsPage { anchors.fill: parent; app: host.app }
    Loader {
        anchors.fill: parent
        active: host.app.handover.handoverDialogOpen
        sourceComponent: HandoverReviewDialog { app: host.app }
    }
}
)QML";

struct ShownPage {
    bool gui = (pelvo::bench::ensure_gui(), true);  // before the window
    std::unique_ptr<pelvo::AppWindowInterface> app = pelvo::new_app_window();
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    ShownPage()
    {
        // The workspace stays the fixture's: the window only borrows it.
        auto borrowed = std::shared_ptr<pelvo::Workspace>(&full_workspace().ws, [](pelvo::Workspace*) {});
        app->records()->attach(borrowed, {});
        app->records()->newRecord(0);
        app->records()->refreshRecords();
        app->handover()->attach(borrowed, nullptr,
                                std::make_shared<pelvo::FixedCalendarClock>("2026-03-01", kNow));
        QQmlComponent component(&pelvo::bench::shared_engine());
        component.setData(kHostQml, QUrl(QStringLiteral("qrc:/bench/HandoverHost.qml")));
        page.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"app", QVariant::fromValue(app.get())}})));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        window.resize(1280, 800);
        page->setSize(QSizeF(1280, 800));
        page->setParentItem(window.contentItem());
        window.show();
        render();
    }
    void render() { (void)window.grabWindow(); }
};

// From the click to the dialog's first frame (busy), to the frame that shows
// the document's first lines, to the one that shows its first asset
// sections too (the asset register) and to the frame that shows the whole
// document; the peak resident size meanwhile against the resident size of
// the page before the dialog opened.
void BM_HandoverDialogOpenToFrame(benchmark::State& state)
{
    ShownPage shown;
    pelvo::HandoverController* handover = shown.app->handover();
    const pelvo::HandoverPreviewModel* lines = handover->handoverPreviewLines();
    // The longest the window spent on the build's events at once.
    double longest_ms = 0;
    // Until `shows` holds or the build ends, then the next frame.
    const auto frame_when = [&](auto shows) {
        while (handover->handoverBusy() && !shows()) {
            const auto start = std::chrono::steady_clock::now();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest_ms = std::max(longest_ms, pelvo::bench::ms_since(start));
        }
        const auto start = std::chrono::steady_clock::now();
        shown.render();
        longest_ms = std::max(longest_ms, pelvo::bench::ms_since(start));
    };
    std::vector<double> first_ms, opening_ms, register_ms, document_ms, peak_ratio;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = pelvo::bench::status_bytes("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";
        const auto start = std::chrono::steady_clock::now();
        handover->openHandoverReview();
        shown.render();
        first_ms.push_back(pelvo::bench::ms_since(start));
        frame_when([&] { return lines->rowCount() > 0; });
        opening_ms.push_back(pelvo::bench::ms_since(start));
        // A screen of the asset register: the opening is a few lines only.
        frame_when([&] { return lines->rowCount() > 100; });
        register_ms.push_back(pelvo::bench::ms_since(start));
        frame_when([] { return false; });
        document_ms.push_back(pelvo::bench::ms_since(start));
        peak_ratio.push_back(pelvo::bench::status_bytes("VmHWM") / before);
        if (!handover->handoverReady())
            state.SkipWithError("no document");
        state.PauseTiming();
        handover->setHandoverDialogOpen(false);
        shown.render();
        state.ResumeTiming();
    }
    pelvo::bench::report_spread(state, first_ms, "first_frame_");
    pelvo::bench::report_spread(state, opening_ms, "opening_frame_");
    pelvo::bench::report_spread(state, register_ms, "register_frame_");
    pelvo::bench::report_spread(state, document_ms, "document_frame_");
    state.counters["peak_vs_page_max"] = *std::max_element(peak_ratio.begin(), peak_ratio.end());
    state.counters["peak_vs_page_median"] = pelvo::bench::median_of(peak_ratio);
    state.counters["longest_event_or_frame_ms"] = longest_ms;
}
BENCHMARK(BM_HandoverDialogOpenToFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// A change of the notes choice while the dialog is open, to the frame that
// shows the new document's asset register and to the one that shows all of it.
void BM_HandoverOptionChangeToFrame(benchmark::State& state)
{
    ShownPage shown;
    pelvo::HandoverController* handover = shown.app->handover();
    const pelvo::HandoverPreviewModel* lines = handover->handoverPreviewLines();
    handover->openHandoverReview();
    while (handover->handoverBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::vector<double> register_ms, ms;
    int k = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        handover->setHandoverIncludeNotes(++k % 2 == 1);
        handover->generateHandover();
        while (handover->handoverBusy() && lines->rowCount() <= 100)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        shown.render();
        register_ms.push_back(pelvo::bench::ms_since(start));
        while (handover->handoverBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        shown.render();
        ms.push_back(pelvo::bench::ms_since(start));
    }
    pelvo::bench::report_spread(state, register_ms, "register_frame_");
    pelvo::bench::report_spread(state, ms);
}
BENCHMARK(BM_HandoverOptionChangeToFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
