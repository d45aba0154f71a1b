/*
 * Tests how preferences are read from and written to the key and value rows of app_settings.
 * Loading turns text into typed fields and answers bad values with a limit or a default, while
 * saving brings values into range and writes them together or not at all. A value that was not
 * changed keeps the spelling it had in the table. Most tests put raw text in, load or save, and
 * then look at the raw text again.
 */
#include <gtest/gtest.h>

#include "main/preferences/preferences.h"
#include "storage/app_settings.h"
#include "storage/sqlite.h"
#include "support/settings_db.h"

using namespace pelvo;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // Starts from an empty table, so the row counts below include only what a test has written.
    void SetUp() override { ASSERT_TRUE(db::exec(db(), "DELETE FROM app_settings")); }
    sqlite3* db() { return m_ws.db(); }
    // Returns the raw text, without the limits load_preferences applies, so a test can tell "07"
    // from "7".
    std::optional<std::string> stored(const char* key) { return read_setting(db(), key); }

    Workspace m_ws = test::memory_workspace();
};

}  // namespace

TEST(SettingInteger, StrictGrammar)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // One optional sign and then digits, nothing else, not even spaces. Leading zeros are fine:
    // "007" is 7. Both ends of the 64-bit range are accepted, and one past the upper end gives no
    // value and does not wrap round.
    const Case cases[] = {
        {"3", 3},
        {"+3", 3},
        {"-2", -2},
        {"007", 7},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {"3.0", std::nullopt},
        {"1e3", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"\xef\xbc\x93", std::nullopt},  // full-width digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_setting_integer(c.text), c.value);
    }
}

TEST_F(PreferencesTest, EmptyTableLoadsDefaults)
{
    Preferences p = load_preferences(db()).value();
    EXPECT_EQ(p, Preferences{});
    // Spelled out as well, because the comparison above would hold for whatever defaults the
    // struct had.
    EXPECT_EQ(p.server_visible_columns, std::vector<bool>(7, true));
    EXPECT_EQ(p.font_size_step, 2);
    EXPECT_EQ(p.table_density, 1);
    EXPECT_TRUE(p.show_cell_tooltips);
    EXPECT_EQ(p.server_default_ports, "22, 443");
    EXPECT_EQ(p.backup_retention, 7);
}

TEST_F(PreferencesTest, StoredValuesAreClampedOrFallBack)
{
    struct Case {
        const char* key;
        const char* value;
        // A pointer to member, so each case can name the field its key is loaded into.
        std::int64_t Preferences::*field;
        std::int64_t expected;
    };
    // A number out of range moves to the nearest limit, so a retention of 99 becomes 30. Text that
    // is not a number, or does not fit 64 bits, gives the default: twenty nines become 7, not 30.
    // The duplicate policy differs, as 3 falls back to 0 and not to the nearest valid value. The
    // server sort keeps 40, while the site sort stops at 11.
    const Case cases[] = {
        {"theme_index", "7", &Preferences::theme_index, 4},
        {"theme_index", "-2", &Preferences::theme_index, 0},
        {"theme_index", " 3", &Preferences::theme_index, 0},
        {"theme_index", "+3", &Preferences::theme_index, 3},
        {"font_size_step", "0", &Preferences::font_size_step, 1},
        {"font_size_step", "9", &Preferences::font_size_step, 3},
        {"font_size_step", "x", &Preferences::font_size_step, 2},
        {"table_density", "x", &Preferences::table_density, 1},
        {"backup_retention", "0", &Preferences::backup_retention, 1},
        {"backup_retention", "99", &Preferences::backup_retention, 30},
        {"backup_retention", "-5", &Preferences::backup_retention, 1},
        {"backup_retention", "99999999999999999999", &Preferences::backup_retention, 7},
        {"server_default_sort", "40", &Preferences::server_default_sort, 40},
        {"server_default_sort", "-1", &Preferences::server_default_sort, 0},
        {"site_default_sort", "40", &Preferences::site_default_sort, 11},
        {"import_duplicate_policy", "3", &Preferences::import_duplicate_policy, 0},
        {"import_duplicate_policy", "2", &Preferences::import_duplicate_policy, 2},
        {"import_duplicate_policy", "-1", &Preferences::import_duplicate_policy, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        test::put_setting(db(), c.key, c.value);
        EXPECT_EQ(load_preferences(db()).value().*c.field, c.expected);
        // Removed again so that the next case sees its own key alone.
        test::drop_setting(db(), c.key);
    }
}

TEST_F(PreferencesTest, SiteFitFollowsServerFitUntilSaved)
{
    struct Case {
        const char* name;
        std::optional<const char*> server_fit;
        std::optional<const char*> site_fit;
        bool server;
        bool site;
    };
    // The site switch takes the server's value when its own row is missing or is not a number. A
    // number of its own wins, even 0, and any other than 0, such as 5, means on.
    const Case cases[] = {
        {"ladder rows only", "1", std::nullopt, true, true},
        {"own value wins", "1", "0", true, false},
        {"own value not a number", "1", "yes", true, true},
        {"neither", std::nullopt, std::nullopt, false, false},
        {"server fit not a number", "on", std::nullopt, false, false},
        {"site on alone", std::nullopt, "5", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db::exec(db(), "DELETE FROM app_settings"));
        if (c.server_fit)
            test::put_setting(db(), "fit_columns_on_open", *c.server_fit);
        if (c.site_fit)
            test::put_setting(db(), "site_fit_columns_on_open", *c.site_fit);
        Preferences p = load_preferences(db()).value();
        EXPECT_EQ(p.fit_columns_on_open, c.server);
        EXPECT_EQ(p.site_fit_columns_on_open, c.site);
    }
}

TEST_F(PreferencesTest, VisibleColumnsNeedSevenBooleans)
{
    struct Case {
        const char* stored;
        std::vector<bool> expected;
    };
    const std::vector<bool> all(7, true);
    // Only an array of exactly seven booleans is used. Anything else shows all columns; a list
    // that is too short or too long is not used in part, and 1 and 0 do not pass for booleans.
    const Case cases[] = {
        {"[true,false,true,true,true,true,false]", {true, false, true, true, true, true, false}},
        {"[true,true,true,true,true,true]", all},
        {"[true,true,true,true,true,true,true,true]", all},
        {"[1,0,1,1,1,1,1]", all},
        {"not json", all},
        {"{\"a\":true}", all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::put_setting(db(), "server_visible_columns", c.stored);
        EXPECT_EQ(load_preferences(db()).value().server_visible_columns, c.expected);
    }
}

TEST_F(PreferencesTest, SaveNormalisesAndRoundTrips)
{
    // Six entries are read as all visible, so the loaded value equals the default although the
    // stored text does not.
    test::put_setting(db(), "server_visible_columns", "[true,true,true,true,true,true]");
    test::put_setting(db(), "server_default_ports", "  22 ");
    Preferences p = load_preferences(db()).value();
    EXPECT_EQ(p.server_default_ports, "  22 ");
    // Each of these five is out of range, and the save corrects them by the same rules as loading:
    // 9 to 4, 0 to 1, -1 to 0, 100 to 30, and policy 5 to 0.
    p.theme_index = 9;
    p.font_size_step = 0;
    p.table_density = -1;
    p.backup_retention = 100;
    p.import_duplicate_policy = 5;
    p.site_fit_columns_on_open = true;
    ASSERT_TRUE(save_preferences(db(), p));

    // What the save left as it was read keeps its stored spelling.
    EXPECT_EQ(stored("server_visible_columns"), "[true,true,true,true,true,true]");
    EXPECT_EQ(stored("server_default_ports"), "  22 ");
    EXPECT_EQ(stored("theme_index"), "4");
    EXPECT_EQ(stored("font_size_step"), "1");
    EXPECT_EQ(stored("table_density"), "0");
    EXPECT_EQ(stored("backup_retention"), "30");
    EXPECT_EQ(stored("import_duplicate_policy"), "0");
    EXPECT_EQ(stored("site_fit_columns_on_open"), "1");
    EXPECT_EQ(stored("show_cell_tooltips"), "1");
    // A save writes a row for every one of the fourteen keys, including those still at their
    // default.
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM app_settings").value(), 14);

    Preferences back = load_preferences(db()).value();
    EXPECT_EQ(back.theme_index, 4);
    EXPECT_EQ(back.backup_retention, 30);
    EXPECT_TRUE(back.site_fit_columns_on_open);

    // A value the user changes is stored in its normal form.
    back.server_default_ports = " 443 ";
    back.server_visible_columns.assign(7, false);
    ASSERT_TRUE(save_preferences(db(), back));
    EXPECT_EQ(stored("server_default_ports"), "443");
    EXPECT_EQ(stored("server_visible_columns"), "[false,false,false,false,false,false,false]");
    EXPECT_EQ(stored("theme_index"), "4");
}

TEST_F(PreferencesTest, FailedSaveWritesNothing)
{
    test::put_setting(db(), "theme_index", "1");
    // A trigger that refuses one key halfway through the fourteen.
    ASSERT_TRUE(db::exec(db(),
                         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON app_settings "
                         "WHEN NEW.key='server_default_ports' BEGIN SELECT RAISE(ABORT,'no'); END"));
    // The ports have no row yet, so saving the default must insert one, which sets off the
    // trigger.
    Preferences p;
    p.theme_index = 3;
    auto r = save_preferences(db(), p);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    // Neither the new theme nor any other key remains: the writes made before the refusal were
    // rolled back with it.
    EXPECT_EQ(stored("theme_index"), "1");
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM app_settings").value(), 1);
}

TEST_F(PreferencesTest, SingleKeyReads)
{
    test::put_setting(db(), "bad", "2x");
    // Text that is not a number is returned as it stands; parsing is left to the caller.
    EXPECT_EQ(read_setting(db(), "bad"), "2x");
    EXPECT_EQ(read_setting(db(), "missing"), std::nullopt);
}

TEST_F(PreferencesTest, AllSettingsInOneRead)
{
    test::put_setting(db(), "theme_index", "2");
    test::put_setting(db(), "server_default_tags", "edge");
    // Written as a blob by plain SQL, to get a value in the table that is not text.
    ASSERT_TRUE(db::exec(db(), "INSERT OR REPLACE INTO app_settings(key,value) VALUES('blob', x'07')"));
    const auto all = read_settings(db()).value();
    EXPECT_EQ(all.at("theme_index"), "2");
    EXPECT_EQ(all.at("server_default_tags"), "edge");
    // As one key's read: a value that is not text is not there.
    EXPECT_FALSE(all.contains("blob"));
    EXPECT_EQ(read_setting(db(), "blob"), std::nullopt);
}

TEST_F(PreferencesTest, AFailedReadIsAnErrorAndStoresNothing)
{
    test::put_setting(db(), "backup_retention", "30");
    // The settings table hidden by a temporary one: every read fails.
    ASSERT_TRUE(db::exec(db(), "CREATE TEMP TABLE app_settings(x)"));
    EXPECT_FALSE(load_preferences(db()).has_value());
    EXPECT_FALSE(read_settings(db()).has_value());
    // Saving fails as well, and so does storing the fit switches. The real row, looked at once the
    // temporary table is gone, still holds 30.
    EXPECT_FALSE(save_preferences(db(), Preferences{}).has_value());
    EXPECT_FALSE(save_fit_columns_on_open(db(), true, true).has_value());
    ASSERT_TRUE(db::exec(db(), "DROP TABLE temp.app_settings"));
    EXPECT_EQ(load_preferences(db()).value().backup_retention, 30);
}

TEST_F(PreferencesTest, TheFitSwitchesStoreOnlyTheirOwnKeys)
{
    struct Case {
        const char* name;
        const char* server_before;  // nullptr: no row
        // nullopt means the switch is not being changed, so its row must be neither created nor
        // rewritten.
        std::optional<bool> server, site;
        const char* stored_server;
        const char* stored_site;
    };
    const Case cases[] = {
        {"the server switch alone", nullptr, true, std::nullopt, "1", nullptr},
        {"the site switch alone", nullptr, std::nullopt, true, nullptr, "1"},
        {"both", "1", false, true, "0", "1"},
        // A stored value that reads as the one asked for keeps its spelling.
        {"unchanged", "00", false, std::nullopt, "00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db::exec(db(), "DELETE FROM app_settings"));
        // A full save would put this into its normal form and range, so "07" surviving shows that
        // only the switches' own keys were written.
        test::put_setting(db(), "theme_index", "07");
        test::put_setting(db(), "backup_retention", "30");
        if (c.server_before)
            test::put_setting(db(), "fit_columns_on_open", c.server_before);
        ASSERT_TRUE(save_fit_columns_on_open(db(), c.server, c.site));
        EXPECT_EQ(read_setting(db(), "fit_columns_on_open"),
                  c.stored_server ? std::optional<std::string>(c.stored_server) : std::nullopt);
        EXPECT_EQ(read_setting(db(), "site_fit_columns_on_open"),
                  c.stored_site ? std::optional<std::string>(c.stored_site) : std::nullopt);
        EXPECT_EQ(stored("theme_index"), "07");
        EXPECT_EQ(stored("backup_retention"), "30");
        // The two settings put in above, and one more for each switch expected to have a row: four
        // in the case that sets both.
        EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM app_settings").value(),
                  2 + (c.stored_server != nullptr) + (c.stored_site != nullptr));
    }
}
