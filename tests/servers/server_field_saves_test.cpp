// A save of the server editor that changes one field alone: that field is
// stored, the others stay as they were, and the table's row shows it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/sqlite.h"
#include "support/editor_forms.h"
#include "support/list_fixture.h"

using namespace pelvo;
using test::status_text;

namespace {

class ServerFieldSaves : public test::ListFixture {};

}  // namespace

TEST_F(ServerFieldSaves, EachFieldChangedAloneIsStoredAndShown)
{
    // Stored column -> the row's role that shows it.
    const std::map<std::string, const char*> roles = {
        {"name", "name"},       {"ip_address", "ipAddress"}, {"environment", "environment"},
        {"status", "status"},   {"purpose", "purpose"},      {"tags", "tags"},
    };
    std::map<std::string, std::string> now = {
        {"name", "web-1"},   {"ip_address", "10.0.0.7"}, {"environment", "production"},
        {"status", "active"}, {"purpose", "web"},         {"tags", "a, b"},
    };
    auto* s = w().servers();
    const auto save = [&](int id) {
        const auto q = [&](const char* column) { return QString::fromStdString(now.at(column)); };
        test::save_server_form(*s, id, q("name"), q("ip_address"), "22", q("environment"), q("status"), q("purpose"),
                               q("tags"));
    };
    save(0);
    const int id = s->editingServerId();
    ASSERT_GT(id, 0);
    auto& model = s->serverRows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Each step changes one field from what the step before stored; the
    // environment and status differ only from each other's old values.
    const std::pair<const char*, const char*> steps[] = {
        {"name", "web-2"},          {"ip_address", "10.0.0.8"}, {"environment", "staging"},
        {"status", "maintenance"},  {"purpose", "cache"},       {"tags", "a, c"},
        {"environment", "active"},  {"status", "retired"},
    };
    for (const auto& [column, value] : steps) {
        SCOPED_TRACE(std::string(column) + " = " + value);
        now[column] = value;
        save(id);
        EXPECT_EQ(status_text(w()), "Server saved");
        EXPECT_FALSE(w().status()->statusIsError());
        for (const auto& [stored, role] : roles) {
            SCOPED_TRACE(stored);
            auto text = db::query_text(db(), "SELECT " + stored + " FROM server_records WHERE id=?1", id);
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(text->value_or("?"), now.at(stored));
            ASSERT_EQ(model.rowCount(), 1);
            EXPECT_EQ(model.data(model.index(0), model.roleOf(role)).toString().toStdString(), now.at(stored));
        }
    }
}
