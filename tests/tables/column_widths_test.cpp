/*
 * Checks how table column widths are stored, fitted and resized. A stored list is clamped entry by
 * entry to 96 to 420 px and topped up from defaults by position, then normalised to the server
 * table's current columns. Fitted widths come instead from measuring captions and cell values, and
 * the sum of a list gives the table's width. The fit tests pass in their text measure: a fixed
 * width per character gives exact expected numbers, while the drawn fonts allow only lower bounds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "main/preferences/preferences.h"
#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/widgets/grid_geometry.h"
#include "storage/text.h"
#include "support/settings_db.h"

using namespace pelvo;

namespace {

using W = std::vector<float>;
const W kDefaults{160, 140, 110, 130, 110, 220, 170};

// Only the first fixed cell and the custom cells are filled; the other fixed cells stay empty, so
// their columns depend on start widths and captions alone.
ServerWidthRow server_row(std::string name, std::vector<std::string> custom = {})
{
    ServerWidthRow r;
    r.fixed[0] = std::move(name);
    r.custom = std::move(custom);
    return r;
}

}  // namespace

TEST(ColumnWidths, LoadFallsBackAndClamps)
{
    auto ws = test::memory_workspace();
    struct Case {
        const char* name;
        std::optional<const char*> stored;
        W expected;
    };
    // A short list keeps its own entries and takes the rest from the defaults: [50,500] clamps to
    // 96 and 420, then continues with 110, 130 and so on. One entry that is not a number discards
    // the whole list, so [100,null] does not keep its 100. A number too big for a float, such as
    // 1e300, still counts and clamps to 420.
    const Case cases[] = {
        {"no row", std::nullopt, kDefaults},
        {"two numbers", "[50,500]", {96, 420, 110, 130, 110, 220, 170}},
        {"three numbers", "[50.0,500.0,30.0]", {96, 420, 96, 130, 110, 220, 170}},
        {"longer stays whole", "[100,100,100,100,100,100,100,100,100]", W(9, 100)},
        {"not json", "wide", kDefaults},
        {"not an array", "{\"w\":1}", kDefaults},
        {"a null entry", "[100,null]", kDefaults},
        {"a text entry", "[100,\"x\"]", kDefaults},
        {"huge number", "[1e300]", {420, 140, 110, 130, 110, 220, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one workspace, so the row left by the case before must go first.
        test::drop_setting(ws.db(), "column_widths");
        if (c.stored)
            test::put_setting(ws.db(), "column_widths", *c.stored);
        EXPECT_EQ(load_column_widths(ws.db()), c.expected);
    }
}

TEST(ColumnWidths, SaveWritesClampedShortestFloats)
{
    auto ws = test::memory_workspace();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero and 1000 clamp to 96 and 420. A NaN takes the default of its position: index 4 gives
    // 110, while index 7 lies past the seven defaults and gives 160.
    ASSERT_TRUE(save_column_widths(ws.db(), W{160, 0, 96.5f, 1000, nan, 300.25f, 170, nan}));
    EXPECT_EQ(read_setting(ws.db(), "column_widths"), "[160.0,96.0,96.5,420.0,110.0,300.25,170.0,160.0]");
    EXPECT_EQ(load_column_widths(ws.db()), (W{160, 96, 96.5f, 420, 110, 300.25f, 170, 160}));
}

TEST(ColumnWidths, NormaliseToCurrentColumns)
{
    struct Case {
        const char* name;
        W stored;
        std::size_t custom;
        W expected;
    };
    // The result has seven built-in widths plus one for each custom column, whatever the stored
    // length. In the last case eleven entries meet 7 + 2 columns: 50 and 500 clamp to 96 and 420,
    // and both 300s are dropped. Ports ends up 0 even when 100 was stored.
    const Case cases[] = {
        {"empty list", {}, 0, {160, 140, 0, 130, 110, 220, 170}},
        {"three entries", {50, 500, 30}, 0, {96, 420, 0, 130, 110, 220, 170}},
        {"custom columns get 160", kDefaults, 2, {160, 140, 0, 130, 110, 220, 170, 160, 160}},
        {"cut to columns", {100, 100, 100, 100, 100, 100, 100, 50, 500, 300, 300}, 2,
         {100, 100, 0, 100, 100, 100, 100, 96, 420}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalise_server_widths(c.stored, c.custom), c.expected);
    }
    W empty = normalise_server_widths({}, 0);
    EXPECT_FLOAT_EQ(sum_widths(empty), 930);
    // The table adds 188 px to the sum: 930 + 188 = 1118. A sum of 100 would make 288 but gives
    // 888, so narrow columns meet a floor.
    EXPECT_FLOAT_EQ(server_table_width(sum_widths(empty)), 1118);
    EXPECT_FLOAT_EQ(server_table_width(100), 888);
}

// 7.2 px a character, for widths that can be worked out by hand.
const TextMeasure kPerChar{[](std::string_view t) { return 7.2f * static_cast<float>(text::char_count(t)); }, {}};

TEST(ColumnWidths, ServerFitMeasuresCharacters)
{
    // No rows: start widths widened to the built-in captions, ports 0.
    W empty = compute_server_fit_widths({}, {}, kPerChar, kPerChar);
    // Each caption needs 7.2 px a character plus 92, rounded up: IP address is 72 + 92 = 164, and
    // Status is 43.2 + 92 = 135.2, so 136. Name needs only 121 and keeps its start width of 128.
    EXPECT_EQ(empty, (W{128, 164, 0, 172, 136, 160, 144}));

    struct Case {
        const char* name;
        std::vector<std::string> custom_names;
        std::vector<ServerWidthRow> rows;
        W expected;
    };
    // Forty characters need 288 + 38 = 326 px, while sixty need 470 and stop at 360. The twenty
    // two-byte letters give 144 + 38 = 182; counting bytes would give 326. A custom column takes
    // the larger of title and value: thirty characters make 254 under Rack, whose title needs 121.
    const Case cases[] = {
        // A value keeps the cell's padding (10 px before, 28 px after).
        {"40 characters", {}, {server_row(std::string(40, 'n'))}, {326, 164, 0, 172, 136, 160, 144}},
        {"60 characters capped at fit maximum", {}, {server_row(std::string(60, 'n'))},
         {360, 164, 0, 172, 136, 160, 144}},
        {"multibyte counted once", {}, {server_row("ääääääääääääääääääää")}, {182, 164, 0, 172, 136, 160, 144}},
        // A title keeps room for the header's own controls (92 px) beside it.
        {"custom title and values", {"Rack", "Serial number"}, {server_row("a", {"x"}), server_row("b", {std::string(30, 'x')})},
         {128, 164, 0, 172, 136, 160, 144, 254, 186}},
        {"short title with the header's room", {"R"}, {}, {128, 164, 0, 172, 136, 160, 144, 100}},
        {"short title, no values", {"Rack"}, {server_row("a", {"1"})}, {128, 164, 0, 172, 136, 160, 144, 121}},
        {"long title capped at fit maximum", {std::string(50, 't')}, {}, {128, 164, 0, 172, 136, 160, 144, 360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        W got = compute_server_fit_widths(c.custom_names, c.rows, kPerChar, kPerChar);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "column " << i;
    }
}

// Every built-in caption and every value fits its column as the table draws
// it, at each text size: an address, a status, a long environment name.
TEST(ColumnWidths, ServerFitHoldsWhatIsDrawn)
{
    ServerWidthRow row;
    row.fixed = {"mail-gateway-07", "2001:db8:85a3::8a2e:370:7334", "22", "Disaster recovery", "Maintenance",
                 "Relays mail", "edge, mail"};
    ServerWidthRow narrow;
    narrow.fixed = {"WWWWWWWWWWWW", "10.0.0.1", "", "Production", "Active", "", "a"};
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const int size = static_cast<int>(widgets::base_font_size(step));
        const TextMeasure header = drawn_width(size, QFont::Bold);
        const TextMeasure cell = drawn_width(size, QFont::Normal);
        const W got = compute_server_fit_widths({"Rack position"}, {row, narrow}, header, cell);
        ASSERT_EQ(got.size(), 8u);
        for (std::size_t c = 0; c < kServerCaptions.size(); ++c) {
            // Ports has width 0, so neither its caption nor a value could fit.
            if (c == kServerPortsColumn)
                continue;
            SCOPED_TRACE(kServerCaptions[c]);
            // These bounds hold only while the sample texts stay below the fit's cap; a much
            // longer value would be cut to 360 px and fail here.
            EXPECT_GE(got[c], header.width(kServerCaptions[c]) + 82);
            for (const auto* r : {&row, &narrow})
                EXPECT_GE(got[c], cell.width(r->fixed[c]) + 38);
        }
        EXPECT_GE(got[7], header.width("Rack position") + 82);
    }
}

TEST(ColumnWidths, SiteFit)
{
    // 8 px a character: the captions widen environment and status.
    const TextMeasure per_char{[](std::string_view t) { return 8.0f * static_cast<float>(text::char_count(t)); }, {}};
    W none = compute_site_fit_widths({}, per_char, per_char);
    EXPECT_EQ(none, (W{180, 260, 180, 140, 220, 180}));
    SiteWidthRow row{"Docs", std::string(100, 'u'), "", "Under maintenance", "", ""};
    const W got = compute_site_fit_widths({row}, per_char, per_char);
    EXPECT_FLOAT_EQ(got[1], 420);
    // Seventeen characters at 8 px are 136, so the value outgrows the 140 that the caption alone
    // needs.
    EXPECT_FLOAT_EQ(got[3], 136 + 38);
    EXPECT_FLOAT_EQ(site_table_width(100), 888);

    // As drawn, at each text size.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const int size = static_cast<int>(widgets::base_font_size(step));
        const TextMeasure header = drawn_width(size, QFont::Bold);
        const TextMeasure cell = drawn_width(size, QFont::Normal);
        const SiteWidthRow site{"Status page", "https://status.example.com/", "Disaster recovery", "Maintenance",
                                "Outage notes", "public"};
        const W drawn = compute_site_fit_widths({site}, header, cell);
        for (std::size_t c = 0; c < kSiteCaptions.size(); ++c) {
            SCOPED_TRACE(kSiteCaptions[c]);
            EXPECT_GE(drawn[c], header.width(kSiteCaptions[c]) + 82);
            EXPECT_GE(drawn[c], cell.width(site[c]) + 38);
        }
    }
}

// A fit never gives up a value for the window's sake: columns that together
// take more than any window keep each value whole (up to the fit maximum),
// and the table, their sum plus the row actions, scrolls sideways.
TEST(ColumnWidths, FitKeepsValuesWholePastTheWindow)
{
    const TextMeasure per_char{[](std::string_view t) { return 8.0f * static_cast<float>(text::char_count(t)); }, {}};
    const SiteWidthRow site{"Status page", std::string(60, 'u'), "production", "active", std::string(40, 'p'), "ops"};
    const W sites = compute_site_fit_widths({site}, per_char, per_char);
    // The second column needs 480 + 38 = 518 and is capped at 420; the fifth gets its whole 320 +
    // 38 = 358. The columns alone add up to 1458, already more than 1240.
    EXPECT_EQ(sites, (W{180, 420, 180, 140, 358, 180}));
    EXPECT_FLOAT_EQ(site_table_width(sum_widths(sites)), sum_widths(sites) + kRowActionsWidth);
    EXPECT_GT(site_table_width(sum_widths(sites)), 1240);

    auto server = server_row(std::string(40, 'n'));
    server.fixed[5] = std::string(50, 'p');
    const W servers = compute_server_fit_widths({"Rack position"}, {server}, per_char, per_char);
    EXPECT_EQ(servers, (W{358, 172, 0, 180, 140, 360, 144, 196}));
    EXPECT_GT(server_table_width(sum_widths(servers)), 1240);
}

TEST(ColumnWidths, ResizeRefusesBadInput)
{
    struct Case {
        const char* name;
        std::int64_t column;
        double width;
        bool changed;
        W expected;
    };
    const W start{160, 140, 0};
    // Finite widths from zero up are accepted and clamped, so 0 becomes 96, and 400 stays although
    // a server fit stops at 360. A negative or non-finite width, or a column outside the list, is
    // refused: the result is false and the list is untouched. Column 3 is the first index past
    // these three entries.
    const Case cases[] = {
        {"inside", 1, 200, true, {160, 200, 0}},
        {"above maximum", 0, 400, true, {400, 140, 0}},
        {"beyond maximum", 0, 5000, true, {420, 140, 0}},
        {"below minimum", 0, 10, true, {96, 140, 0}},
        {"zero width", 0, 0, true, {96, 140, 0}},
        {"negative width", 0, -5, false, start},
        {"not a number", 0, std::numeric_limits<double>::quiet_NaN(), false, start},
        {"infinite", 0, std::numeric_limits<double>::infinity(), false, start},
        {"negative column", -3, 200, false, start},
        {"beyond the list", 3, 200, false, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        W w = start;
        EXPECT_EQ(resize_column(w, c.column, c.width), c.changed);
        EXPECT_EQ(w, c.expected);
    }
}
