#include "support/session_fixture.h"

using namespace pelvo;
using pelvo::test::SessionTest;

// The overview's starting points: each opens its page, and the ones that add
// something open that page's editor on an empty form, ready to type into.
TEST_F(SessionTest, EachQuickActionOpensItsPageAndEditor)
{
    start(open_fresh());
    auto& w = window();
    struct Case {
        int action;
        int page;
        bool server_editor;
        bool record_editor;  // open, and showing the form
        int record_kind;     // of the empty record, -1: not asked for
        bool business_editor;
        bool import_dialog;
    };
    const Case cases[] = {
        {0, Pages::Servers, true, false, -1, false, false},
        {1, Pages::Services, false, true, 0, false, false},
        {2, Pages::Domains, false, true, 1, false, false},
        {3, Pages::Businesses, false, false, -1, true, false},
        {4, Pages::Sites, false, false, -1, false, false},
        {5, Pages::Work, false, false, -1, false, false},
        {6, Pages::Projects, false, false, -1, false, false},
        {7, Pages::Operations, false, false, -1, false, false},
        {8, Pages::Servers, false, false, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Start on another page with every editor closed, each form holding
        // something of an earlier visit.
        w.navigation()->openPage(Pages::Overview);
        w.servers()->setServerEditorOpen(false);
        w.servers()->setServerName("old server");
        w.records()->setRecordEditorOpen(false);
        w.records()->recordForm()->setName("old record");
        w.map()->setBusinessDetailsOpen(false);
        w.map()->setBusinessName("old business");
        w.tableImport()->setImportDialogOpen(false);

        w.directory()->startQuickAction(c.action);

        EXPECT_EQ(w.navigation()->currentPage(), c.page);
        EXPECT_EQ(w.servers()->serverEditorOpen(), c.server_editor);
        if (c.server_editor) {
            EXPECT_TRUE(w.servers()->serverName().isEmpty());
        }
        EXPECT_EQ(w.records()->recordEditorOpen(), c.record_editor);
        EXPECT_EQ(w.records()->recordEditing(), c.record_editor);
        if (c.record_kind >= 0) {
            EXPECT_EQ(w.records()->recordForm()->kind(), c.record_kind);
            EXPECT_EQ(w.records()->recordForm()->id(), 0);
            EXPECT_TRUE(w.records()->recordForm()->name().isEmpty());
        }
        EXPECT_EQ(w.map()->businessDetailsOpen(), c.business_editor);
        if (c.business_editor) {
            EXPECT_EQ(w.map()->selectedBusinessId(), 0);
            EXPECT_TRUE(w.map()->businessName().isEmpty());
        }
        EXPECT_EQ(w.tableImport()->importDialogOpen(), c.import_dialog);
    }

    // Any other action changes nothing.
    w.navigation()->openPage(Pages::Overview);
    for (int action : {9, -1}) {
        w.directory()->startQuickAction(action);
        EXPECT_EQ(w.navigation()->currentPage(), Pages::Overview);
    }
}

// Closing the record editor ends its editing: it opens again on the details.
TEST_F(SessionTest, AClosedRecordEditorOpensAgainOnTheDetails)
{
    start(open_fresh());
    auto* records = window().records();
    records->setRecordEditing(true);
    records->setRecordEditorOpen(true);
    records->setRecordEditorOpen(false);
    EXPECT_FALSE(records->recordEditing());
    records->setRecordEditorOpen(true);
    EXPECT_FALSE(records->recordEditing());
}
