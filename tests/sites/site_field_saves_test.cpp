// A save of the site editor that changes one field alone: that field is
// stored, the others stay as they were, and the list's row shows it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "storage/sqlite.h"
#include "support/editor_forms.h"
#include "support/list_fixture.h"

using namespace pelvo;
using test::status_text;

namespace {

class SiteFieldSaves : public test::ListFixture {};

}  // namespace

TEST_F(SiteFieldSaves, EachFieldChangedAloneIsStoredAndShown)
{
    // Stored column -> the row's role that shows it.
    const std::map<std::string, const char*> roles = {
        {"name", "name"},     {"url", "url"},         {"environment", "environment"},
        {"status", "status"}, {"purpose", "purpose"}, {"tags", "tags"},
    };
    std::map<std::string, std::string> now = {
        {"name", "Docs"},     {"url", "https://docs.example"}, {"environment", "production"},
        {"status", "active"}, {"purpose", "manuals"},          {"tags", "a, b"},
    };
    auto* s = w().sites();
    const auto save = [&](int id) {
        const auto q = [&](const char* column) { return QString::fromStdString(now.at(column)); };
        test::save_site_form(*s, id, q("name"), q("url"), q("environment"), q("status"), q("purpose"), q("tags"));
    };
    save(0);
    const int id = s->editingSiteId();
    ASSERT_GT(id, 0);
    auto& model = s->siteRows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Each step changes one field from what the step before stored; the
    // environment and status differ only from each other's old values.
    const std::pair<const char*, const char*> steps[] = {
        {"name", "Manuals"},       {"url", "https://manuals.example"}, {"environment", "staging"},
        {"status", "down"},        {"purpose", "guides"},              {"tags", "a, c"},
        {"environment", "active"}, {"status", "retired"},
    };
    for (const auto& [column, value] : steps) {
        SCOPED_TRACE(std::string(column) + " = " + value);
        now[column] = value;
        save(id);
        EXPECT_EQ(status_text(w()), "Site saved");
        EXPECT_FALSE(w().status()->statusIsError());
        for (const auto& [stored, role] : roles) {
            SCOPED_TRACE(stored);
            auto text = db::query_text(db(), "SELECT " + stored + " FROM sites WHERE id=?1", id);
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(text->value_or("?"), now.at(stored));
            ASSERT_EQ(model.rowCount(), 1);
            EXPECT_EQ(model.data(model.index(0), model.roleOf(role)).toString().toStdString(), now.at(stored));
        }
    }
}
