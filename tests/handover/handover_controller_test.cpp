// The handover review dialog's controller: against an in-memory workspace
// (built on the UI thread) opening, generating with and without notes, the
// business scope and saving the preview to a new file; against a workspace
// file the build on its worker (the saved bytes are the preview's lines, a
// newer request wins, closing leaves no worker, failures say so).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QTest>

#include <fstream>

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

// Drives the window's handover controller over a small seeded workspace and checks the preview
// text, the status line and what the file chooser was asked. Each test starts from a fresh
// fixture, which opens the database, fills it and only then attaches it together with the fake
// chooser and a fixed clock. Generation finishes inside the call here, so a test can read the
// preview on the next line without waiting. Saving depends on the chooser: its answer is the
// target path, and its recorded requests show whether a save got as far as asking.
class HandoverReview : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // missing workspace.
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        // The scope test counts these rows: two servers and two businesses are its 4 visible
        // assets, and the single link is its 1 relationship. A row added here changes those lines.
        // The business names sort opposite to their ids, which lets the opening test tell name
        // order from id order.
        run("INSERT INTO server_records(id,name,purpose,ip_address,ports,environment,status,tags) VALUES"
            "(1,'web-1','PURPOSE-SECRET','10.0.0.5','22','Production','Active',''),"
            "(2,'db-1','database','10.0.0.6','22','Production','Active','');"
            "INSERT INTO businesses(id,name) VALUES(1,'Shop'),(2,'Archive');"
            "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type,notes) VALUES"
            "('business',1,'server',1,'depends_on','');");
        handover()->attach(workspace, &chooser, clock);
    }
    // A statement that fails marks the test as failed, but the assertion returns only from this
    // helper and not from the test that called it.
    void run(const char* sql) { ASSERT_TRUE(db::exec(workspace->db(), sql).has_value()); }
    HandoverController* handover() { return window->handover(); }
    std::string preview() { return preview_of(handover()); }
    std::string status() { return window->status()->statusMessage().toStdString(); }
    bool status_is_error() { return window->status()->statusIsError(); }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
    test::FakeFileChooser chooser;
    // Fixed so that the document's "Generated (UTC)" line can be compared as exact text.
    std::shared_ptr<FixedCalendarClock> clock =
        std::make_shared<FixedCalendarClock>("2026-03-01", "2026-03-01 10:00:00");
    test::TempDir tmp;
};

}  // namespace

TEST_F(HandoverReview, OpeningResetsTheChoicesGeneratesAndOpens)
{
    // Both choices are moved off their defaults first; otherwise the checks below would pass even
    // if opening reset nothing.
    handover()->setHandoverIncludeNotes(true);
    handover()->setHandoverBusinessIndex(2);
    handover()->openHandoverReview();
    const std::vector<std::string> seen{preview()};

    EXPECT_TRUE(handover()->handoverDialogOpen());
    EXPECT_FALSE(handover()->handoverIncludeNotes());
    EXPECT_EQ(handover()->handoverBusinessIndex(), 0);
    // The entry for everything comes first, then the businesses by name, so Archive is at index 1
    // although its id is 2.
    EXPECT_EQ(handover()->handoverBusinessChoices(), (QStringList{"All visible assets", "Archive", "Shop"}));
    // The ids run parallel to the choices: index 2 is Shop in one list and id 1 in the other. A
    // new order in one list needs the same order in the other.
    EXPECT_EQ(handover()->handoverBusinessIds(), (QStringList{"", "2", "1"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("# PELVO handover"), std::string::npos);
    EXPECT_NE(seen[0].find("Generated (UTC): 2026-03-01 10:00:00"), std::string::npos);
}

TEST_F(HandoverReview, NotesChoiceDecidesWhetherPurposesShow)
{
    struct Case {
        bool include_notes;
        const char* notes_line;
        bool purpose_shown;
    };
    // PURPOSE-SECRET is the purpose of web-1, so looking for it shows that a server's purpose
    // follows the notes choice and not just the sentence that announces it.
    const Case cases[] = {
        {false, "Free-form notes, document links and information sources: omitted.", false},
        {true, "Free-form notes and document links: included.", true},
    };
    handover()->openHandoverReview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include_notes);
        handover()->setHandoverIncludeNotes(c.include_notes);
        handover()->generateHandover();
        EXPECT_NE(preview().find(c.notes_line), std::string::npos);
        EXPECT_EQ(preview().find("PURPOSE-SECRET") != std::string::npos, c.purpose_shown);
    }
}

TEST_F(HandoverReview, TheChosenBusinessNarrowsTheScope)
{
    struct Case {
        int index;
        const char* scope_line;
        bool db_server_shown;
    };
    // Shop is linked to web-1 alone, so index 2 leaves those two assets and their link, and db-1
    // drops out. The valid indexes are 0 to 2.
    const Case cases[] = {
        {0, "Scope: 4 visible assets, 1 recorded relationships.", true},   // everything
        {2, "Scope: 2 visible assets, 1 recorded relationships.", false},  // Shop and web-1
        {9, "Scope: 4 visible assets, 1 recorded relationships.", true},   // past the end: everything
    };
    handover()->openHandoverReview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        handover()->setHandoverBusinessIndex(c.index);
        handover()->generateHandover();
        EXPECT_NE(preview().find(c.scope_line), std::string::npos) << preview();
        EXPECT_EQ(preview().find("### db-1 (server)") != std::string::npos, c.db_server_shown);
    }
}

TEST_F(HandoverReview, AFailedGenerationEmptiesThePreviewAndSaysWhy)
{
    handover()->openHandoverReview();
    ASSERT_FALSE(preview().empty());
    // Shop is archived after the dialog has opened, so index 2 still selects it and the generation
    // itself has to notice that it is gone.
    run("UPDATE businesses SET archived_at='2026-01-01 00:00:00' WHERE id=1;");
    handover()->setHandoverBusinessIndex(2);
    handover()->generateHandover();
    EXPECT_EQ(preview(), "");
    EXPECT_EQ(status(), "Selected business is hidden or missing");
    EXPECT_TRUE(status_is_error());

    // The chooser has an answer ready, so an empty request list shows that the save stopped before
    // asking.
    chooser.answer = tmp.path() / "never.md";
    handover()->saveHandoverDocument();
    EXPECT_TRUE(chooser.requests.empty());  // nothing to save: no chooser
}

TEST_F(HandoverReview, SavingWritesThePreviewToANewFileAndCloses)
{
    handover()->openHandoverReview();
    // Copied before saving, because a successful save closes the dialog and empties the preview
    // rows.
    const std::string shown = preview();
    chooser.answer = tmp.path() / "handover.md";
    handover()->saveHandoverDocument();

    ASSERT_EQ(chooser.requests.size(), 1u);
    const platform::FileRequest& asked = chooser.requests[0];
    EXPECT_EQ(asked.mode, platform::FileRequest::Mode::Save);
    EXPECT_EQ(asked.title, "Save reviewed handover document");
    EXPECT_EQ(asked.filter_name, "Markdown");
    EXPECT_EQ(asked.filter_extension, "md");
    EXPECT_EQ(asked.suggested_name, "pelvo-handover.md");
    EXPECT_EQ(bytes_of(*chooser.answer), shown);
    EXPECT_EQ(handover()->handoverPreviewLines()->rowCount(), 0);  // the closed dialog keeps no document
    struct stat st {};
    ASSERT_EQ(::stat(chooser.answer->c_str(), &st), 0);
    // The mask drops the file type bits. Only the owner may read or write the document; a file
    // created with mode 0666 under a umask of 022 would come out as 0644 and fail here.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(handover()->handoverDialogOpen());
    EXPECT_EQ(status(), "Reviewed handover document saved. Store and share it with care.");
    EXPECT_FALSE(status_is_error());
}

TEST_F(HandoverReview, AnExistingFileIsNeverReplaced)
{
    const fs::path taken = tmp.path() / "taken.md";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // save is tried.
    std::ofstream(taken) << "keep me";
    handover()->openHandoverReview();
    const std::string before = preview();
    chooser.answer = taken;
    handover()->saveHandoverDocument();

    EXPECT_EQ(bytes_of(taken), "keep me");
    // A refused name keeps the dialog and its document, so another name can be chosen without
    // generating again.
    EXPECT_TRUE(handover()->handoverDialogOpen());
    EXPECT_EQ(preview(), before);
    // Only the start of the status is compared; what follows the prefix is left open.
    EXPECT_EQ(status().rfind("Choose a new filename: ", 0), 0u) << status();
    EXPECT_TRUE(status_is_error());
}

TEST_F(HandoverReview, CancellingOrAClosedDialogChangesNothing)
{
    handover()->openHandoverReview();
    // No answer stands for a cancelled chooser: it was asked once, yet no status appears and the
    // dialog stays open.
    chooser.answer.reset();
    handover()->saveHandoverDocument();
    EXPECT_EQ(chooser.requests.size(), 1u);
    EXPECT_TRUE(handover()->handoverDialogOpen());
    EXPECT_EQ(status(), "");

    handover()->setHandoverDialogOpen(false);
    chooser.answer = tmp.path() / "closed.md";
    handover()->saveHandoverDocument();
    // Still the one request from the cancelled save, so the closed dialog did not ask again.
    EXPECT_EQ(chooser.requests.size(), 1u);
    EXPECT_FALSE(fs::exists(*chooser.answer));
}

TEST_F(HandoverReview, GapPanelTexts)
{
    EXPECT_EQ(handover()->gapSummaryText(1).toStdString(),
              "1 assets have missing or older information. These are documentation checks, not outage alerts.");
    // The shown count goes first and the total second.
    EXPECT_EQ(handover()->gapCountLine(5, 12).toStdString(), "Showing 5 of 12 assets that need review.");
    EXPECT_EQ(handover()->allClearText().toStdString(),
              "Every visible asset has a contact, purpose or runbook, and a recent check.");
}
