// The handover document built on a worker for a workspace file: the saved
// bytes are exactly the preview's lines, the newest request is what shows,
// closing the dialog or the window leaves no worker, and a failed build says
// so and leaves nothing to save.

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <thread>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTest>

#include "handover/preview_text.h"
#include "main/handover/handover_controller.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/fake_file_chooser.h"
#include "support/temp_dir.h"
#include "workspace/calendar_clock.h"
#include "workspace/handover_review.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using pelvo::test::preview_of;
using namespace pelvo;

namespace {

int thread_count()
{
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(dir))
            n += e->d_name[0] != '.';
        ::closedir(dir);
    }
    return n;
}

// Descriptors open on one file: a worker's own connection closes before the
// worker ends, so a worker that was waited for has none left.
int descriptors_on(const fs::path& file)
{
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        n += fs::read_symlink(fd.path(), gone) == file;
    }
    return n;
}

// A joined thread can stay listed for a moment: join returns when the kernel
// clears its id, a little before it drops the task. Events are not run while
// waiting, so a late answer cannot be what ends a worker here.
int settled_thread_count(int expected)
{
    int n = thread_count();
    for (int i = 0; i < 50 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = thread_count();
    }
    return n;
}

class HandoverBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(tmp.path() / "data");
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        handover()->attach(workspace, &chooser, clock);
        idle_threads = thread_count();
    }
    void run(const std::string& sql) { ASSERT_TRUE(db::exec(workspace->db(), sql).has_value()); }
    // Servers enough that a build takes a while.
    void seed_servers(int n)
    {
        run("BEGIN; WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + std::to_string(n) +
            ") INSERT INTO server_records(name, purpose, ip_address, ports, environment, status, tags) "
            "SELECT 'server-' || i, 'purpose ' || i, '10.0.' || (i / 256) || '.' || (i % 256), '22', "
            "'Production', 'Active', 'web' FROM s; COMMIT;");
    }
    HandoverController* handover() { return window->handover(); }
    // The shown build has ended and no worker is left (a given-up one
    // included): what the dialog shows is final.
    bool wait_idle()
    {
        return QTest::qWaitFor([&] { return !handover()->handoverBusy() && thread_count() == idle_threads; }, 20000);
    }
    std::string status() { return window->status()->statusMessage().toStdString(); }

    test::TempDir tmp;
    int idle_threads = 0;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    std::shared_ptr<FixedCalendarClock> clock =
        std::make_shared<FixedCalendarClock>("2026-03-01", "2026-03-01 10:00:00");
};

}  // namespace

TEST_F(HandoverBuild, TheSavedFileIsExactlyThePreview)
{
    const std::string long_owner(200000, 'x');
    struct Case {
        const char* name;
        std::string sql;
        bool include_notes;
        const char* shown;  // a text the preview must hold
    };
    const Case cases[] = {
        {"empty workspace", "", false, "Scope: 0 visible assets"},
        {"unicode names", "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES('Ünïcødé 服务器 🚀','p','10.0.0.1','22');",
         false, "Ünïcødé 服务器 🚀"},
        {"bytes that are not UTF-8",
         "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES(CAST(X'6261642D80FF' AS TEXT),'p','10.0.0.2','22');",
         false, "bad-\xEF\xBF\xBD"},
        {"a very long line",
         "INSERT INTO server_records(id,name,purpose,ip_address,ports) VALUES(99,'long','p','10.0.0.3','22');"
         "INSERT INTO asset_context(resource_type,resource_id,data) VALUES('server',99,json_object('owner','" +
             long_owner + "'));",
         false, "- Technical contact: xxxxxxxxxx"},
        {"markup and lines in notes",
         "INSERT INTO server_records(name,purpose,ip_address,ports) VALUES('<b>m</b>','one\r\ntwo\n\nthree','10.0.0.4','22');",
         true, "\\<b\\>m\\</b\\>"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.sql.empty() ? "SELECT 1;" : c.sql);
        handover()->openHandoverReview();
        handover()->setHandoverIncludeNotes(c.include_notes);
        handover()->generateHandover();
        ASSERT_TRUE(wait_idle());
        EXPECT_FALSE(handover()->handoverBusy());
        ASSERT_TRUE(handover()->handoverReady()) << status();
        const std::string shown = preview_of(handover());
        EXPECT_NE(shown.find(c.shown), std::string::npos);

        chooser.answer = tmp.path() / ("handover-" + std::to_string(k++) + ".md");
        handover()->saveHandoverDocument();
        EXPECT_EQ(bytes_of(*chooser.answer), shown);
        EXPECT_FALSE(handover()->handoverDialogOpen());
    }
}

TEST_F(HandoverBuild, ARequestDuringABuildEndsWithTheNewerDocument)
{
    seed_servers(3000);
    run("UPDATE server_records SET purpose = 'PURPOSE-SECRET' WHERE id = 7;");
    std::vector<bool> shown_with_notes;  // each document that showed, in order
    QObject::connect(handover(), &HandoverController::handoverReadyChanged, [&] {
        if (handover()->handoverReady())
            shown_with_notes.push_back(preview_of(handover()).find("PURPOSE-SECRET") != std::string::npos);
    });

    handover()->openHandoverReview();  // without notes, on its worker
    EXPECT_TRUE(handover()->handoverBusy());
    EXPECT_FALSE(handover()->handoverReady());
    handover()->setHandoverIncludeNotes(true);
    handover()->generateHandover();
    ASSERT_TRUE(wait_idle());

    EXPECT_EQ(shown_with_notes, std::vector<bool>{true});
    EXPECT_FALSE(handover()->handoverBusy());
    EXPECT_EQ(status(), "");  // the build given up is no failure

    // The other way round too, and a few in a row.
    for (bool notes : {false, true, false}) {
        handover()->setHandoverIncludeNotes(notes);
        handover()->generateHandover();
    }
    ASSERT_TRUE(wait_idle());
    EXPECT_EQ(shown_with_notes, (std::vector<bool>{true, false}));
    EXPECT_NE(preview_of(handover()).find("Free-form notes, document links and information sources: omitted."),
              std::string::npos);
}

// The preview fills in as the document is written, its opening lines first;
// a change of choice while a build runs shows only the newer document, each
// step the start of the document it ends with; nothing can be saved until
// it is whole.
TEST_F(HandoverBuild, TheNewestDocumentFillsInAndIsSavedOnlyWhole)
{
    seed_servers(3000);
    struct Step {
        int request;
        bool busy, ready;
        std::string shown;
    };
    std::vector<Step> steps;
    int request = 0;
    QAbstractItemModelTester tester(handover()->handoverPreviewLines(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QObject::connect(handover()->handoverPreviewLines(), &QAbstractItemModel::rowsInserted, [&] {
        steps.push_back({request, handover()->handoverBusy(), handover()->handoverReady(), preview_of(handover())});
    });

    handover()->openHandoverReview();  // without notes, on its worker
    ASSERT_TRUE(QTest::qWaitFor([&] { return !steps.empty(); }, 20000));
    ASSERT_TRUE(handover()->handoverBusy());  // the rest is still being written
    EXPECT_NE(steps.front().shown.find("information sources: omitted."), std::string::npos);
    request = 1;
    handover()->setHandoverIncludeNotes(true);
    handover()->generateHandover();
    // Saving while it fills in asks for no file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.back().request == 1; }, 20000));
    chooser.answer = tmp.path() / "handover.md";
    handover()->saveHandoverDocument();
    EXPECT_TRUE(chooser.requests.empty());
    ASSERT_TRUE(wait_idle());
    ASSERT_TRUE(handover()->handoverReady());
    const std::string final_text = preview_of(handover());

    std::vector<Step> newer;
    for (const Step& step : steps)
        if (step.request == 1)
            newer.push_back(step);
    ASSERT_GE(newer.size(), 2u);  // the opening lines, then the rest
    EXPECT_EQ(newer.front().shown.find("Scope:"), std::string::npos);
    for (const Step& step : newer) {
        EXPECT_TRUE(step.busy);
        EXPECT_FALSE(step.ready);
        // The rows so far are the document's first lines.
        EXPECT_EQ(final_text.compare(0, step.shown.size() + 1, step.shown + "\n"), 0) << step.shown.substr(0, 300);
    }
    EXPECT_EQ(newer.back().shown + "\n", final_text);
    EXPECT_NE(final_text.find("Free-form notes and document links: included."), std::string::npos);

    handover()->saveHandoverDocument();
    EXPECT_EQ(bytes_of(*chooser.answer), final_text);
}

TEST_F(HandoverBuild, ClosingTheDialogDuringABuildLeavesNothingBehind)
{
    seed_servers(3000);
    handover()->openHandoverReview();
    ASSERT_TRUE(handover()->handoverBusy());
    ASSERT_EQ(thread_count(), idle_threads + 1);
    handover()->setHandoverDialogOpen(false);
    EXPECT_FALSE(handover()->handoverBusy());
    ASSERT_TRUE(wait_idle());
    QCoreApplication::processEvents();
    EXPECT_FALSE(handover()->handoverReady());
    EXPECT_EQ(handover()->handoverPreviewLines()->rowCount(), 0);
    EXPECT_EQ(status(), "");

    // Nothing to save once closed, whatever the chooser says.
    chooser.answer = tmp.path() / "closed.md";
    handover()->saveHandoverDocument();
    EXPECT_FALSE(fs::exists(*chooser.answer));
}

TEST_F(HandoverBuild, ClosingTheWindowDuringABuildWaitsForItsWorker)
{
    seed_servers(3000);
    const fs::path file = fs::canonical(*workspace->path);
    const int before = thread_count();
    const int open_before = descriptors_on(file);
    handover()->openHandoverReview();
    handover()->setHandoverIncludeNotes(true);
    handover()->generateHandover();  // two workers: one given up, one current
    EXPECT_GE(thread_count(), before + 1);
    for (int i = 0; i < 2000 && descriptors_on(file) == open_before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(descriptors_on(file), open_before);  // a worker reads the file
    window.reset();
    EXPECT_EQ(descriptors_on(file), open_before);
    EXPECT_EQ(settled_thread_count(before), before);
    QCoreApplication::processEvents();  // their late answers go nowhere
}

TEST_F(HandoverBuild, AFailedBuildSaysSoAndLeavesNothingToSave)
{
    run("INSERT INTO businesses(id,name) VALUES(1,'Shop');");
    handover()->openHandoverReview();
    ASSERT_TRUE(wait_idle());
    ASSERT_TRUE(handover()->handoverReady());

    struct Case {
        const char* name;
        std::function<void()> break_it;
        const char* message;  // the start of the status line
    };
    const Case cases[] = {
        {"the business went meanwhile",
         [&] {
             run("UPDATE businesses SET archived_at='2026-01-01 00:00:00' WHERE id=1;");
             handover()->setHandoverBusinessIndex(1);
         },
         "Selected business is hidden or missing"},
        {"the file cannot be opened", [&] { fs::remove(*workspace->path); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.break_it();
        handover()->generateHandover();
        ASSERT_TRUE(wait_idle());
        EXPECT_FALSE(handover()->handoverBusy());
        EXPECT_FALSE(handover()->handoverReady());
        EXPECT_EQ(handover()->handoverPreviewLines()->rowCount(), 0);
        EXPECT_TRUE(window->status()->statusIsError());
        EXPECT_FALSE(status().empty());
        EXPECT_EQ(status().rfind(c.message, 0), 0u) << status();
        chooser.answer = tmp.path() / "never.md";
        handover()->saveHandoverDocument();
        EXPECT_TRUE(chooser.requests.empty());
        EXPECT_TRUE(handover()->handoverDialogOpen());
    }
}

TEST(HandoverText, LinesJoinBackToTheBytes)
{
    const std::string cases[] = {"", "\n", "a", "a\n", "a\nb", "a\n\nb\n\n", "\n\n", "ü\n\xF0\x9F\x9A\x80"};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        const HandoverText text = index_handover_text(bytes);
        std::string joined;
        for (std::size_t i = 0; i < text.line_count(); ++i) {
            if (i)
                joined += '\n';
            joined += text.line(i);
            EXPECT_EQ(text.line(i).find('\n'), std::string_view::npos);
        }
        if (bytes.ends_with('\n'))
            joined += '\n';
        EXPECT_EQ(joined, bytes);
    }
    EXPECT_EQ(index_handover_text("a\n\nb\n").line_count(), 3u);

    // Growing piece by piece, cut anywhere, gives the lines of the whole.
    for (const std::string& bytes : cases) {
        const HandoverText whole = index_handover_text(bytes);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(bytes + " cut at " + std::to_string(cut));
            HandoverText grown = index_handover_text(bytes.substr(0, cut));
            grown.append(std::string_view(bytes).substr(cut));
            EXPECT_EQ(grown.bytes, bytes);
            EXPECT_EQ(grown.line_starts, whole.line_starts);
        }
    }
}
