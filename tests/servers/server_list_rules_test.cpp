/*
 * Checks the rules that turn the server list's state into texts, sort requests, a popup height and
 * a number of cells. The functions are called with plain values, so no window or database is
 * needed. Most tests walk a table of cases and name the current one in the failure trace. The sort
 * tests feed the state from one function into the label and the hint, as these must agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "main/servers/server_list_rules.h"

using namespace pelvo::servers;

TEST(ServerListRules, PageTexts)
{
    struct Case {
        const char* name;
        bool hidden;
        const char* tag;
        bool any;
        int hiddenCount;
        const char* title;
        const char* tagCaption;
        const char* toggle;
        const char* empty;
    };
    // The hidden view decides the title, the toggle and the empty text before the tag is looked
    // at, though the tag caption still shows the tag. In the active view the flag for any servers
    // chooses between the first-use text and the filter text. Tags are neither trimmed nor
    // escaped, hence the two spaces before "web".
    const Case cases[] = {
        {"new workspace", false, "", false, 0, "Servers", "Filter tags", "Hidden (0)",
         "No servers yet. Choose New server or import an Excel/CSV table."},
        {"filtered to nothing", false, "db", true, 3, "Servers tagged db", "db", "Hidden (3)",
         "No servers match the current filters."},
        {"hidden view wins over the tag", true, "db", true, 2, "Hidden servers", "db", "Back to active",
         "No hidden servers."},
        {"hidden view without any server", true, "", false, 0, "Hidden servers", "Filter tags", "Back to active",
         "No hidden servers."},
        {"tag kept as given", false, " web", true, 0, "Servers tagged  web", " web", "Hidden (0)",
         "No servers match the current filters."},
        {"markup stays text", false, "<b>x</b>", true, 12, "Servers tagged <b>x</b>", "<b>x</b>", "Hidden (12)",
         "No servers match the current filters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list_title(c.hidden, c.tag), c.title);
        EXPECT_EQ(tag_filter_caption(c.tag), c.tagCaption);
        EXPECT_EQ(hidden_toggle_caption(c.hidden, c.hiddenCount), c.toggle);
        EXPECT_EQ(empty_list_text(c.hidden, c.any), c.empty);
    }
}

TEST(ServerListRules, TagPopupHeightGrowsThenCaps)
{
    struct Case {
        int tags;
        float height;
    };
    // The height is 52 plus 40 for each tag, up to 360. Seven tags give 52 + 280 = 332, while
    // eight would give 372 and are capped. A negative count is treated as none.
    const Case cases[] = {{-1, 52}, {0, 52}, {1, 92}, {7, 332}, {8, 360}, {10, 360}, {100000, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        EXPECT_FLOAT_EQ(tag_popup_height(c.tags), c.height);
    }
}

TEST(ServerListRules, CustomCaptionsAreTheLastTitles)
{
    using V = std::vector<std::string>;
    const V fixed{"Name", "IP address", "Environment", "Status", "Purpose", "Tags"};
    V withCustom = fixed;
    withCustom.insert(withCustom.end(), {"Rack", "Owner"});
    // Custom columns come after the fixed ones, so the last two titles are theirs. A count above
    // the number of titles returns them all, and a negative one returns none.
    EXPECT_EQ(custom_column_captions(withCustom, 2), (V{"Rack", "Owner"}));
    EXPECT_EQ(custom_column_captions(V{"Rack", "Owner"}, 2), (V{"Rack", "Owner"}));
    EXPECT_EQ(custom_column_captions(fixed, 0), V{});
    EXPECT_EQ(custom_column_captions(V{"Rack"}, 3), V{"Rack"});
    EXPECT_EQ(custom_column_captions(fixed, -1), V{});
}

TEST(ServerListRules, ColumnHeaderSortCycle)
{
    struct Case {
        const char* name;
        int current;
        int asc;
        int desc;
        SortState state;
        std::optional<int> request;
        const char* label;
        const char* hint;
    };
    // A header compares the current sort with its own two numbers and asks for the other
    // direction, or for ascending when neither matches. The actions column has -1 for both. A
    // current sort of -1 would equal them, yet the column must stay unsorted and ask for nothing.
    const Case cases[] = {
        {"unsorted column asks ascending", 4, 0, 1, SortState::None, 0, "NAME, not sorted",
         "Click to sort ascending \u00B7 Numbers sort by value"},
        {"ascending asks descending", 6, 6, 7, SortState::Ascending, 7, "ENVIRONMENT, sorted ascending",
         "Ascending \u00B7 Click for descending"},
        {"descending asks ascending", 7, 6, 7, SortState::Descending, 6, "ENVIRONMENT, sorted descending",
         "Descending \u00B7 Click for ascending"},
        {"actions column is never sorted", -1, -1, -1, SortState::None, std::nullopt, "ACTIONS, not sorted", ""},
        {"actions column with a real sort", 0, -1, -1, SortState::None, std::nullopt, "ACTIONS, not sorted", ""},
        {"custom column", 18, 18, 19, SortState::Ascending, 19, "Rack, sorted ascending",
         "Ascending \u00B7 Click for descending"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = sort_state(c.current, c.asc, c.desc);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(sort_request(c.current, c.asc, c.desc), c.request);
        // Takes the caption from the expected label, up to the comma: "NAME, not sorted" gives
        // "NAME".
        const std::string caption = std::string(c.label).substr(0, std::string(c.label).find(','));
        EXPECT_EQ(sort_label(caption, state), c.label);
        // 0 is a real sort number, so a column counts as sortable from 0 upwards and only a
        // negative number leaves the hint empty.
        EXPECT_EQ(sort_hint(c.asc >= 0, state), c.hint);
    }
    EXPECT_EQ(header_description(false), "Table actions column");
    EXPECT_EQ(header_description(true), "Activate to change sort direction. Use Fit columns to resize without a pointer.");
}

TEST(ServerListRules, CellLabelNamesEmptyValues)
{
    EXPECT_EQ(cell_label("Name", "db-01"), "Name: db-01");
    EXPECT_EQ(cell_label("Tags", ""), "Tags: empty");
    // Only a value without any characters is called empty. Spaces are kept as they are.
    EXPECT_EQ(cell_label("Purpose", "  "), "Purpose:   ");
    EXPECT_EQ(cell_label("", "x"), ": x");
}

TEST(ServerListRules, MadeCellsReachPastTheViewAndTheFocus)
{
    const std::vector<double> five(5, 100.0);
    struct Case {
        const char* what;
        std::vector<double> widths;
        double view_right;
        int last_focused;
        int made;
    };
    // With five cells of 100 the left edges are 0, 100, 200, 300 and 400. A view to 250 covers
    // three starts, and one extra cell makes 4. With the view at 150 and cell 3 focused, the view
    // alone needs 3, but the focus needs cells 0 to 3 and one after, so 5. The larger count wins,
    // limited to the cells there are.
    const Case cases[] = {
        {"cells starting left of the edge, and one more", five, 250, -1, 4},
        {"a cell starting at the edge is past it", five, 300, -1, 4},
        {"nothing shown: the first cell only", five, 0, -1, 1},
        {"a view past the row: every cell", five, 1000, -1, 5},
        {"no edge: every cell", five, std::numeric_limits<double>::infinity(), -1, 5},
        {"a focused cell past the view: one after it", five, 150, 3, 5},
        {"a focused cell inside the view changes nothing", five, 250, 1, 4},
        {"the last cell focused: no more than all", five, 150, 4, 5},
        {"zero-width cells at the edge are past it", {100, 0, 0, 100}, 100, -1, 2},
        {"no cells", {}, 500, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(made_cell_count(c.widths, c.view_right, c.last_focused), c.made);
    }
}
