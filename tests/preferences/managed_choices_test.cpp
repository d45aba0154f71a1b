/*
 * Tests the lists a user manages in the preferences: environments, statuses, tags, custom fields,
 * priorities and media. Each test puts text into an input property, calls the matching add or
 * remove method, and then checks the controller's list, the status line and the table behind it.
 * refresh_managed_choices reads the lists again and passes defaults on to the server and site
 * editors. An addition that is stored must be reported as stored even when that read fails.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <string>

#include "main/preferences/managed_choices.h"
#include "storage/options.h"
#include "storage/sqlite.h"
#include "support/list_fixture.h"

using namespace pelvo;
using test::status_text;

namespace {

// Builds on ListFixture, which supplies the window, the workspace and the helpers that add servers
// and sites.
class ManagedChoices : public test::ListFixture {
protected:
    // The preferences get the workspace before the lists are loaded, so later additions have a
    // database to write to.
    void SetUp() override
    {
        w().preferences()->attach(workspace);
        ASSERT_TRUE(load_projects_and_options(w(), db()));
        ASSERT_TRUE(refresh_managed_choices(w(), db()));
        // The server list was shown, so a new custom field reaches it.
        ASSERT_TRUE(w().servers()->showPage());
    }
    // Gives -1 when there is no value, which no COUNT can return.
    std::int64_t count(const char* sql) { return db::query_int64(db(), sql).value().value_or(-1); }
};

}  // namespace

TEST_F(ManagedChoices, ChoicesFillEditorsOfNewRecordsOnly)
{
    auto* p = w().preferences();
    ASSERT_FALSE(p->environmentChoices().isEmpty());
    const QString first_env = p->environmentChoices().front();
    // No server is being edited, so the new-record form starts with the first environment in the
    // list.
    EXPECT_EQ(w().servers()->serverEnvironment(), first_env);

    // An id makes this the form of an existing server, whose status must survive the refresh. The
    // site form has no id, so its "old" counts as a default and is replaced.
    w().servers()->setEditingServerId(5);
    w().servers()->setServerStatus("kept");
    w().sites()->setSiteStatus("old");
    p->setNewStatusChoice("Degraded");
    p->setNewStatusChoice("Degraded");
    p->addManagedChoice("status");
    EXPECT_EQ(status_text(w()), "Managed choice added");
    EXPECT_EQ(p->statusChoices().back(), "Degraded");
    EXPECT_EQ(p->newStatusChoice(), "");
    EXPECT_EQ(w().servers()->serverStatus(), "kept");
    EXPECT_NE(w().sites()->siteStatus(), "old");
    // A choice added by the user gets the neutral meaning and the slate colour.
    EXPECT_EQ(count("SELECT COUNT(*) FROM resource_options WHERE label='Degraded' AND semantic='neutral' "
                    "AND color='slate'"),
              1);

    p->setNewEnvironmentChoice("  ");
    p->setNewEnvironmentChoice("  ");
    // A blank name adds nothing, and the input stays as typed.
    p->addManagedChoice("environment");
    EXPECT_EQ(p->newEnvironmentChoice(), "  ");
}

TEST_F(ManagedChoices, TagSuggestionsAndCustomFields)
{
    auto* p = w().preferences();
    p->setNewTagSuggestion("   ");
    // Spaces alone are ignored without a message, unlike the duplicate below, which is an error.
    p->addTagSuggestion();
    EXPECT_EQ(status_text(w()), "");
    p->setNewTagSuggestion("Edge-zone");
    p->setNewTagSuggestion("Edge-zone");
    p->addTagSuggestion();
    EXPECT_EQ(status_text(w()), "Tag suggestion added");
    EXPECT_EQ(p->newTagSuggestion(), "");
    EXPECT_TRUE(p->tagSuggestions().contains("Edge-zone"));
    // Differs from the stored tag only in case, which still makes it a duplicate. The refused text
    // stays in the input for correction.
    p->setNewTagSuggestion("edge-ZONE");
    p->setNewTagSuggestion("edge-ZONE");
    p->addTagSuggestion();
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "A project or resource with this name already exists");
    EXPECT_EQ(p->newTagSuggestion(), "edge-ZONE");

    p->setNewCustomFieldName("Owner");
    p->setNewCustomFieldName("Owner");
    // 7 is not a known type; the field is then stored as text. Type 1 below is stored as a number.
    p->setProperty("newCustomFieldType", 7);
    p->addCustomField();
    EXPECT_EQ(status_text(w()), "Custom field added");
    EXPECT_EQ(p->newCustomFieldName(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns WHERE name='Owner' AND value_type='text'"), 1);
    EXPECT_EQ(p->customFieldChoices(), QStringList{"Owner"});
    // The new field becomes a column at once because SetUp has already shown the server page.
    EXPECT_EQ(w().servers()->serverColumnTitles(), QStringList{"Owner"});

    p->setNewCustomFieldName("");
    p->setProperty("newCustomFieldType", 1);
    p->addCustomField();
    // An empty name is refused with a message, where an empty tag is silently ignored.
    EXPECT_EQ(status_text(w()), "Name is required");
    p->setNewCustomFieldName("Cost");
    p->setProperty("newCustomFieldType", 1);
    p->addCustomField();
    EXPECT_EQ(count("SELECT COUNT(*) FROM server_custom_columns WHERE name='Cost' AND value_type='number'"), 1);
}

TEST_F(ManagedChoices, PriorityAndMediaValuesChangeInPlaceAndSilently)
{
    auto* p = w().preferences();
    const QStringList priorities = p->priorityOptions();
    ASSERT_FALSE(priorities.isEmpty());
    w().status()->setStatusMessage("before");

    // The same label in small letters is a duplicate: the list stays as it is and the input is not
    // cleared.
    p->setNewPriorityOption(priorities.front().toLower());
    p->addPriorityOption(priorities.front().toLower());
    EXPECT_EQ(p->priorityOptions(), priorities);
    EXPECT_EQ(p->newPriorityOption(), priorities.front().toLower());

    // Trimmed to "P4" before it is stored, and the input is cleared because the addition
    // succeeded.
    p->setNewPriorityOption(" P4 ");
    p->addPriorityOption(" P4 ");
    EXPECT_EQ(p->priorityOptions().back(), "P4");
    EXPECT_EQ(p->newPriorityOption(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM priority_options WHERE label='P4' AND color='#126a57'"), 1);

    p->addMediaOption("Radio");
    p->addMediaOption("Print");
    QStringList media = p->mediaOptions();
    ASSERT_GE(media.size(), 2);
    // A negative index counts as 0, so -3 removes the first entry. An index past the end, such as
    // 99, removes nothing.
    p->removeMediaOption(-3);
    EXPECT_EQ(p->mediaOptions(), media.mid(1));
    p->removeMediaOption(99);
    EXPECT_EQ(p->mediaOptions(), media.mid(1));
    while (p->mediaOptions().size() > 1)
        p->removeMediaOption(0);
    const QStringList last = p->mediaOptions();
    // The last value cannot be removed, so the list does not become empty.
    p->removeMediaOption(0);
    EXPECT_EQ(p->mediaOptions(), last);
    EXPECT_EQ(count("SELECT COUNT(*) FROM media_options"), 1);
    // None of these changes, refusals included, wrote to the status line.
    EXPECT_EQ(status_text(w()), "before");
}

TEST_F(ManagedChoices, NoChoicesFallBackToProductionAndActive)
{
    // Hidden options keep their rows but are left out of the choices, so the editors have no first
    // entry to take and use fixed words instead.
    ASSERT_TRUE(db::exec(db(), "UPDATE resource_options SET hidden_at=CURRENT_TIMESTAMP"));
    ASSERT_TRUE(refresh_managed_choices(w(), db()));
    EXPECT_TRUE(w().preferences()->environmentChoices().isEmpty());
    EXPECT_EQ(w().servers()->serverEnvironment(), "Production");
    EXPECT_EQ(w().sites()->siteStatus(), "Active");
}

TEST_F(ManagedChoices, AStaleValueListIsReadAgainRatherThanShortened)
{
    auto* p = w().preferences();
    p->addPriorityOption("it's");
    p->addPriorityOption("x' OR '1'='1");
    // The four values P0 to P3 and the two added here.
    ASSERT_EQ(count("SELECT COUNT(*) FROM priority_options"), 6);

    // Changed elsewhere since the list was read: one value gone, one added.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM priority_options WHERE label='P1';"
                               "INSERT INTO priority_options(label,position) VALUES('P9',99);"));
    // The controller still holds the old list, where P1 has index 1. In the table that place now
    // belongs to P2, so removing by position would delete the wrong value.
    const int stale = static_cast<int>(p->priorityOptions().indexOf("P1"));
    ASSERT_GE(stale, 0);
    p->removePriorityOption(stale);
    // P1 was already gone, so nothing else is removed, and the fresh read brings in P9.
    EXPECT_EQ(p->priorityOptions(), (QStringList{"P0", "P2", "P3", "it's", "x' OR '1'='1", "P9"}));

    // Labels are values: the quoted ones go alone, and exactly themselves.
    p->removePriorityOption(static_cast<int>(p->priorityOptions().indexOf("x' OR '1'='1")));
    p->removePriorityOption(static_cast<int>(p->priorityOptions().indexOf("it's")));
    EXPECT_EQ(p->priorityOptions(), (QStringList{"P0", "P2", "P3", "P9"}));
    // Six, less P1, plus P9, less the two quoted labels. Had the second label been read as a
    // condition and not as a value, it would have matched every row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM priority_options"), 4);
}

// Nothing the window shows lists the tag suggestions: the managed choices'
// read leaves them for the first ask, which reads every active server's and
// bookmark's tags then, once.
TEST_F(ManagedChoices, TagSuggestionsAreReadWhenFirstAskedFor)
{
    auto* p = w().preferences();
    add_server("web-1", {"rack-9"});
    add_site("docs", "https://docs.example", {"wiki"});
    // Counts the change signals from here on, so those of the set-up are left out.
    QSignalSpy changed(p, &PreferencesController::tagSuggestionsChanged);
    // Not asked for since the set-up's refresh: nothing new to tell.
    ASSERT_TRUE(refresh_managed_choices(w(), db()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(p->tagSuggestions().contains("rack-9"));
    EXPECT_TRUE(p->tagSuggestions().contains("wiki"));

    // Read since: the next refresh tells once, and the next ask reads again.
    add_server("web-2", {"rack-10"});
    ASSERT_TRUE(refresh_managed_choices(w(), db()));
    ASSERT_TRUE(refresh_managed_choices(w(), db()));
    // Two refreshes, one signal: after the first the list is already marked as unread, and nobody
    // has asked for it in between.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(p->tagSuggestions().contains("rack-10"));
}

// Each addition that is stored but whose lists cannot be read again says
// so; the table broken is one the addition itself never touches.
TEST_F(ManagedChoices, AnAdditionWhoseListsCannotBeReadAgainSaysItWasStored)
{
    auto* p = w().preferences();
    struct Case {
        const char* done;
        // The table made unreadable during the addition; the reading afterwards needs it, the
        // insert does not.
        const char* hidden_table;
        std::function<void()> add;
        const char* stored;
    };
    const Case cases[] = {
        {"Tag suggestion added", "resource_options", [&] { p->setNewTagSuggestion("edge");
    p->addTagSuggestion(); },
         "SELECT COUNT(*) FROM managed_tags WHERE label='edge'"},
        {"Managed choice added", "server_custom_columns", [&] { p->setNewStatusChoice("Degraded");
    p->addManagedChoice("status"); },
         "SELECT COUNT(*) FROM resource_options WHERE label='Degraded'"},
        {"Custom field added", "resource_options", [&] { p->setNewCustomFieldName("Rack");
    p->setProperty("newCustomFieldType", 0);
    p->addCustomField(); },
         "SELECT COUNT(*) FROM server_custom_columns WHERE name='Rack'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        // SQLite looks up an unqualified name among temporary tables first, so this one hides the
        // real table, and reading its columns fails.
        ASSERT_TRUE(db::exec(db(), std::string("CREATE TEMP TABLE ") + c.hidden_table + "(x)"));
        c.add();
        ASSERT_TRUE(db::exec(db(), std::string("DROP TABLE temp.") + c.hidden_table));
        const std::string said = status_text(w());
        EXPECT_TRUE(said.starts_with(std::string(c.done) + ", but it could not be read again: ")) << said;
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_EQ(count(c.stored), 1);
    }
}
