/*
 * Gives the work tests a window over a workspace emptied of its active records, with shortcuts to
 * fill the database and drive the editor. The insert helpers write rows directly with SQL, while
 * the save helpers go through the work controller's properties and its Save. Both sides meet in
 * the same database, so a test can set up rows one way and check them the other. Rows inserted
 * directly bypass the controllers.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/work/work_orders.h"
#include "storage/sqlite.h"
#include "support/list_fixture.h"

namespace pelvo::test {

// The rows in the list's order for `mode`, as the work list shows them.
inline std::vector<WorkItemRecord> in_work_order(const std::vector<WorkItemRecord>& rows, std::int32_t mode)
{
    std::vector<WorkItemRecord> out;
    out.reserve(rows.size());
    // The order comes back as indexes into rows, so the input stays untouched and the records are
    // copied out one by one.
    for (std::size_t i : work_row_order(rows, mode))
        out.push_back(rows[i]);
    return out;
}

// A workspace with no work, projects, assets or servers, and the work area
// with its checklist and impact review attached to it.
class WorkHandlers : public test::ListFixture {
protected:
    WorkHandlers()
    {
        // Projects are marked archived and not deleted, so their rows still exist and a count over
        // the whole table includes them.
        run("DELETE FROM work_items; DELETE FROM relationships; DELETE FROM assets; DELETE FROM server_records;"
            "UPDATE projects SET archived_at=CURRENT_TIMESTAMP;");
        work().attach(workspace, list);
        checklist().attach(workspace);
        impact().attach(workspace);
        // A tester checks its model at once and again on later change signals. Fatal mode aborts
        // the run at the first broken model rule, such as a wrong row count during an insert.
        for (QAbstractItemModel* m : {work().workRowsModel(), work().workGridRowsModel(), impact().impactRowsModel(),
                                      work().workAssetChoicesModel(), work().workProjectChoicesModel()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                m, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }

    WorkController& work() { return *w().work(); }
    ChecklistController& checklist() { return *w().checklist(); }
    ImpactController& impact() { return *w().impact(); }

    // ASSERT needs a function returning void, which is why the constructor calls this wrapper. A
    // failure leaves only run(), not its caller.
    void run(const std::string& sql) { ASSERT_TRUE(db::exec(db(), sql)); }

    template <class... A>
    std::int64_t insert(std::string_view sql, const A&... args)
    {
        // EXPECT and not ASSERT, since the function returns a value. The rowid is the connection's
        // last insert, so nothing may insert between these two lines.
        EXPECT_TRUE(db::execute(db(), sql, args...));
        return sqlite3_last_insert_rowid(db());
    }

    template <class... A>
    std::int64_t int_of(std::string_view sql, const A&... args)
    {
        auto r = db::query_int64(db(), sql, args...);
        // -1 covers both a failed query and an empty result, which keeps either apart from a count
        // of 0.
        return r && *r ? **r : -1;
    }

    std::int64_t project(std::string_view name)
    {
        return insert("INSERT INTO projects(name,position) VALUES(?1,0)", name);
    }
    std::int64_t asset(std::int64_t project_id, std::string_view kind, std::string_view name)
    {
        return insert("INSERT INTO assets(project_id,kind,name,position) VALUES(?1,?2,?3,0)", project_id, kind, name);
    }
    // Direction matters: a is the source and depends on b, the target.
    void relate(std::int64_t a, std::int64_t b)
    {
        insert("INSERT INTO relationships(source_asset_id,target_asset_id,kind) VALUES(?1,?2,'depends_on')", a, b);
    }
    std::int64_t item(std::string_view title, std::string_view owner = "", std::string_view notes = "",
                      std::string_view kind = "task", std::string_view status = "inbox")
    {
        return insert("INSERT INTO work_items(title,kind,status,owner,notes,position) VALUES(?1,?2,?3,?4,?5,0)", title,
                      kind, status, owner, notes);
    }

    // The editor's fields as the page leaves them, then its Save.
    void save_fields(qint64 id, const QString& title, const QString& kind, const QString& status,
                     const QString& priority, const QString& owner, const QString& start, const QString& due,
                     const QString& notes)
    {
        WorkController& w = work();
        // The item is selected first, then the fields are filled in, and Save comes last so that
        // it sees them all.
        w.setSelectedWorkId(id);
        // The pairs hold references to the arguments, so the array must not outlive this call.
        const std::pair<const char*, const QString&> fields[] = {
            {"workTitle", title}, {"workKind", kind},   {"workStatus", status}, {"workPriority", priority},
            {"workOwner", owner}, {"workStart", start}, {"workDue", due},       {"workNotes", notes},
        };
        for (const auto& [name, value] : fields)
            w.setProperty(name, value);
        w.saveWork();
    }
    void save(qint64 id, const QString& title, const QString& status = "inbox")
    {
        save_fields(id, title, "change", status, "P2", "Ana", "", "2030-01-01", "");
    }

    template <class Row>
    static std::vector<qint64> ids(const RowListModel<Row>& model)
    {
        std::vector<qint64> out;
        for (const Row& r : model.rows())
            out.push_back(r.id);
        return out;
    }

    template <class Row>
    static std::vector<qint64> ticked(const RowListModel<Row>& model)
    {
        std::vector<qint64> out;
        for (const Row& r : model.rows())
            if (r.selected)
                out.push_back(r.id);
        return out;
    }

    // Created before the constructor body runs, so attach() receives a real object.
    std::shared_ptr<WorkListState> list = std::make_shared<WorkListState>();
    // Declared last and so destroyed first, before the list and the base class.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

}  // namespace pelvo::test
