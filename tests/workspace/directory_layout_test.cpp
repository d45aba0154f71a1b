/*
 * Checks how the directory's nine column widths and its fit flag are turned into text, read back
 * and kept in the settings table. Reading is strict and refuses the whole text for one bad part,
 * while writing repairs the widths first, so that a saved layout can be read again. The database
 * test runs save and restore through one app_settings row and expects the default layout when that
 * row is absent or refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "storage/sqlite.h"
#include "workspace/directory_layout.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

TEST(DirectoryLayout, RestoreAcceptsOnlyNineWidthsInRangeAndABoolean)
{
    // All nine widths sit on the lower bound. The same text followed by "x" is refused below,
    // which shows that the trailing character alone is the cause.
    const std::string nine72 = "[[72,72,72,72,72,72,72,72,72],false]";
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Both bounds are inclusive: 72 and 3000 pass, 71.5 and 3000.5 do not. Blanks between JSON
    // parts are allowed, but the number 1 is not taken for true.
    const Case cases[] = {
        {"defaults as written", "[[180.0,180.0,100.0,160.0,120.0,120.0,140.0,100.0,100.0],true]", true},
        {"lower bound", nine72, true},
        {"upper bound with blanks", " [[3000,3000,3000,3000,3000,3000,3000,3000,3000], true ]\n", true},
        {"eight widths", "[[180,180,100,160,120,120,140,100],true]", false},
        {"ten widths", "[[180,180,100,160,120,120,140,100,100,100],true]", false},
        {"below 72", "[[71.5,180,100,160,120,120,140,100,100],true]", false},
        {"above 3000", "[[3000.5,180,100,160,120,120,140,100,100],true]", false},
        {"null width", "[[null,180,100,160,120,120,140,100,100],true]", false},
        {"flag as number", "[[180,180,100,160,120,120,140,100,100],1]", false},
        {"text after", nine72 + "x", false},
        {"three elements", "[[180,180,100,160,120,120,140,100,100],true,true]", false},
        {"not JSON", "wide", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_directory_layout(c.text).has_value(), c.accepted);
    }
}

TEST(DirectoryLayout, SaveAlwaysWritesWhatRestoreAccepts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> widths;
        std::vector<float> saved;
    };
    // Each repair works on its own position. Seven widths gain the defaults of the last two
    // columns, 100 and 100; 10 rises to 72 and 5000 drops to 3000. NaN becomes its column's
    // default of 180 without shifting the others, and the tenth width, 55, is cut off. 96.5 is
    // exact in a float, so the result can be compared for equality.
    const Case cases[] = {
        {"seven widths padded with defaults", {200, 200, 90, 90, 90, 90, 90}, {200, 200, 90, 90, 90, 90, 90, 100, 100}},
        {"dragged too narrow and too wide", {10, 5000, 100, 160, 120, 120, 140, 100, 100},
         {72, 3000, 100, 160, 120, 120, 140, 100, 100}},
        {"extra and non-finite dropped", {nan, 180, 100, 160, 120, 120, 140, 100, 100, 55},
         {180, 180, 100, 160, 120, 120, 140, 100, 100}},
        {"fractions kept", {96.5f, 180, 100, 160, 120, 120, 140, 100, 100}, {96.5f, 180, 100, 160, 120, 120, 140, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = encode_directory_layout(c.widths, false);
        auto back = decode_directory_layout(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->widths, c.saved);
        EXPECT_FALSE(back->fit_columns);
    }
    // Pins the stored form itself: one decimal, no blanks. It is the text the first test reads as
    // "defaults as written".
    EXPECT_EQ(encode_directory_layout(kDefaultDirectoryWidths, true),
              "[[180.0,180.0,100.0,160.0,120.0,120.0,140.0,100.0,100.0],true]");
}

using DirectoryLayoutDb = wstest::WorkspaceDbTest;

TEST_F(DirectoryLayoutDb, SavedLayoutRestoresAndAnUnchangedSaveWritesNothing)
{
    EXPECT_EQ(restore_directory_layout(db()), DirectoryLayout{});
    // Needs two repairs at once: 60 is below the minimum and the ninth width is missing, so 72 and
    // 100 are restored in their places.
    std::vector<float> widths{250, 60, 100, 160, 120, 120, 140, 100};
    ASSERT_TRUE(save_directory_layout(db(), widths, false).has_value());
    auto restored = restore_directory_layout(db());
    EXPECT_EQ(restored.widths, (std::vector<float>{250, 72, 100, 160, 120, 120, 140, 100, 100}));
    EXPECT_FALSE(restored.fit_columns);

    // SQLite counts a row as changed even when an UPDATE stores the value it already had, so an
    // equal total means that no write ran. The unrepaired widths are passed again, so they have to
    // be compared in their saved form.
    auto before = sqlite3_total_changes64(db());
    ASSERT_TRUE(save_directory_layout(db(), widths, false).has_value());
    EXPECT_EQ(sqlite3_total_changes64(db()), before);

    // Valid JSON with two widths instead of nine: the whole layout falls back to the default, and
    // no part of the stored text is used.
    run("UPDATE app_settings SET value='[[1,2],true]' WHERE key='workspace_directory_layout'");
    EXPECT_EQ(restore_directory_layout(db()), DirectoryLayout{});
}

}  // namespace
}  // namespace pelvo
