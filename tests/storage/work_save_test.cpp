/*
 * Checks that saving a work item with its scope is all or nothing. Tests hand save_work_with_scope
 * an item together with project, server and asset ids, and then count rows across the tables to
 * see that everything was stored or that a refusal left nothing. The Ready status gets its own
 * table of cases, because it depends on whether assets related to the scope are themselves in
 * scope or excluded.
 */
#include <gtest/gtest.h>

#include "storage/work_save.h"
#include "work_fixture.h"

using namespace pelvo;

namespace {

// A valid change unless the caller passes a bad title or a status the scope does not allow.
WorkItemInput save_input(std::string title, WorkStatus status = WorkStatus::Inbox)
{
    WorkItemInput in;
    in.title = std::move(title);
    in.priority = "P2";
    in.kind = WorkKind::Change;
    in.status = status;
    return in;
}

// m_app and m_db are related, so a scope with m_app alone leaves m_db as an unreviewed suggestion.
class WorkSave : public test::WorkDb {
protected:
    void SetUp() override
    {
        WorkDb::SetUp();
        m_project = project("Shop");
        m_app = asset(m_project, "service", "api");
        m_db = asset(m_project, "service", "db");
        relate(m_app, m_db);
        m_server = server("web", "10.0.0.1");
    }

    // The table name is joined into the text because SQL parameters cannot stand for names.
    std::int64_t count(std::string_view table) { return int_of("SELECT COUNT(*) FROM " + std::string(table)); }

    std::int64_t m_project = 0;
    std::int64_t m_app = 0;
    std::int64_t m_db = 0;
    std::int64_t m_server = 0;
};

}  // namespace

TEST_F(WorkSave, NewItemAndEveryLinkAreStoredTogether)
{
    // The scope lists projects, servers and assets, in that order.
    auto id = save_work_with_scope(db(), false, 0, save_input("Move api"), {{m_project}, {m_server}, {m_app, m_db}});
    ASSERT_TRUE(id) << id.error().debug();
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=?1", *id), 1);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_servers WHERE work_item_id=?1", *id), 1);
    EXPECT_EQ(text_of("SELECT group_concat(origin) FROM work_item_assets WHERE work_item_id=?1", *id), "direct,direct");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items WHERE work_item_id=?1", *id), 3);
}

TEST_F(WorkSave, AFailedLinkLeavesNoItemBehind)
{
    // The second step of the save fails: the new item must not stay, or the
    // next "Create work" would store it twice.
    run("CREATE TEMP TRIGGER refuse_asset BEFORE INSERT ON work_item_assets "
        "BEGIN SELECT RAISE(ABORT,'refused'); END;");
    // Only the asset insert is refused, so the zeros for project and server links show that
    // nothing from the other steps is kept.
    auto id = save_work_with_scope(db(), false, 0, save_input("Half made"), {{m_project}, {m_server}, {m_app}});
    ASSERT_FALSE(id);
    EXPECT_EQ(count("work_items"), 0);
    EXPECT_EQ(count("checklist_items"), 0);
    EXPECT_EQ(count("work_item_projects"), 0);
    EXPECT_EQ(count("work_item_servers"), 0);
}

TEST_F(WorkSave, ReadyIsJudgedOnTheScopeBeingSaved)
{
    struct Case {
        const char* name;
        bool existing;
        // 1 stands for m_app and 2 for m_db.
        std::vector<std::int64_t> assets;
        bool ignore_db;
        bool ok;
    };
    const Case cases[] = {
        {"new item with a neighbour outside the scope", false, {1}, false, false},
        {"existing item with a neighbour outside the scope", true, {1}, false, false},
        {"the neighbour saved into the scope", true, {1, 2}, false, true},
        {"the neighbour ignored", true, {1}, true, true},
        {"new item with the neighbour in the scope", false, {1, 2}, false, true},
        {"no resource in scope", false, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM work_items");
        std::int64_t existing = 0;
        if (c.existing) {
            // Starts as an inbox item with no links, so its stored scope would raise no objection
            // to Ready. The second case is refused because the ids passed in are judged; the third
            // passes because both related assets are among them.
            existing = work("Stored");
            if (c.ignore_db)
                execute("INSERT INTO work_item_impact_reviews(work_item_id,asset_id,decision) VALUES(?1,?2,'excluded')",
                        existing, m_db);
        }
        std::vector<std::int64_t> assets;
        for (auto which : c.assets)
            assets.push_back(which == 1 ? m_app : m_db);
        auto id = save_work_with_scope(db(), c.existing, existing, save_input("Cut over", WorkStatus::Ready),
                                       {{m_project}, {}, assets});
        EXPECT_EQ(id.has_value(), c.ok);
        if (c.ok)
            continue;
        EXPECT_EQ(id.error().message(), kReadyNeedsImpactReview);
        // Nothing of the refused save stays: no new item, no links, the stored title.
        EXPECT_EQ(count("work_items"), c.existing ? 1 : 0);
        EXPECT_EQ(count("work_item_assets"), 0);
        EXPECT_EQ(count("work_item_projects"), 0);
        if (c.existing)
            EXPECT_EQ(text_of("SELECT title||status FROM work_items WHERE id=?1", existing), "Storedinbox");
    }
}

TEST_F(WorkSave, RefusalsOfTheItemStoreNothing)
{
    // The title is refused, and the valid links passed with it are not stored either.
    auto id = save_work_with_scope(db(), false, 0, save_input("   "), {{m_project}, {m_server}, {m_app}});
    ASSERT_FALSE(id);
    EXPECT_EQ(id.error().message(), "Name is required");
    EXPECT_EQ(count("work_items"), 0);
    EXPECT_EQ(count("work_item_projects"), 0);
}
