// A save of the work editor that changes one field alone: that field is
// stored, the others stay as they were, and the editor shows it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "work/work_fixture.h"

using namespace pelvo;
using test::status_text;
using test::WorkHandlers;

TEST_F(WorkHandlers, EachFieldChangedAloneIsStoredAndShown)
{
    // Stored column -> the editor's property that shows it.
    const std::map<std::string, const char*> shown = {
        {"title", "workTitle"}, {"kind", "workKind"},         {"status", "workStatus"}, {"priority", "workPriority"},
        {"owner", "workOwner"}, {"start_at", "workStart"},    {"due_at", "workDue"},    {"notes", "workNotes"},
    };
    // Expected values for the whole item. Each step updates this map and never resets it, so the
    // second step, kind = "change", still expects the title "Patch again" from the first.
    std::map<std::string, std::string> now = {
        {"title", "Patch"}, {"kind", "task"},          {"status", "inbox"},         {"priority", "P2"},
        {"owner", "Ana"},   {"start_at", "2030-01-01"}, {"due_at", "2030-02-01"}, {"notes", "first"},
    };
    // Reads the map at call time because it is captured by reference; at() throws on a misspelled
    // column instead of adding an empty one.
    const auto save = [&](qint64 id) {
        const auto q = [&](const char* column) { return QString::fromStdString(now.at(column)); };
        save_fields(id, q("title"), q("kind"), q("status"), q("priority"), q("owner"), q("start_at"), q("due_at"),
                    q("notes"));
    };
    work().refreshWork();
    // Id 0 has no stored item behind it, so this save must create one and leave it selected. Later
    // saves reuse its id.
    save(0);
    const std::int64_t id = work().selectedWorkId();
    ASSERT_GT(id, 0);

    const std::pair<const char*, const char*> steps[] = {
        {"title", "Patch again"}, {"kind", "change"},         {"status", "planned"},       {"priority", "P1"},
        {"owner", "Bo"},          {"start_at", "2030-01-05"}, {"due_at", "2030-03-01"}, {"notes", "second"},
    };
    for (const auto& [column, value] : steps) {
        SCOPED_TRACE(std::string(column) + " = " + value);
        now[column] = value;
        save(id);
        EXPECT_EQ(status_text(w()), "Work saved");
        EXPECT_FALSE(w().status()->statusIsError());
        for (const auto& [stored, property] : shown) {
            SCOPED_TRACE(stored);
            // The column name is joined into the SQL because a placeholder can bind only values;
            // it comes from the fixed keys above. A column without a value reads as "?", which
            // matches no expected text.
            auto text = db::query_text(db(), "SELECT " + stored + " FROM work_items WHERE id=?1", id);
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(text->value_or("?"), now.at(stored));
            EXPECT_EQ(work().property(property).toString().toStdString(), now.at(stored));
        }
    }
}
