#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <numeric>

#include "main/tables/column_widths.h"
#include "main/tables/drawn_width.h"
#include "main/widgets/grid_geometry.h"
#include "storage/app_settings.h"
#include "storage/sqlite.h"
#include "support/list_fixture.h"

using namespace pelvo;

namespace {

class SitePage : public test::ListFixture {
protected:
    SitePage() { w().preferences()->attach(workspace); }
    std::optional<std::string> stored(const char* key) { return read_setting(db(), key); }
};

}  // namespace

TEST_F(SitePage, TextsFollowTheListState)
{
    auto* s = w().sites();
    QSignalSpy titles(s, &SitesController::sitePageTitleChanged);
    EXPECT_EQ(s->sitePageTitle(), "Web bookmarks");
    EXPECT_EQ(s->siteHiddenToggleCaption(), "Hidden (0)");
    EXPECT_EQ(s->siteEmptyText(), "No sites yet. Add one in the panel on the right, or import an Excel/CSV table.");

    // A hidden bookmark counts once the list is read.
    const auto docs = add_site("Docs");
    ASSERT_TRUE(hide_site(db(), docs));
    ASSERT_TRUE(s->refresh());
    EXPECT_EQ(s->siteHiddenToggleCaption(), "Hidden (1)");
    s->setProperty("hiddenSiteCount", 12);
    EXPECT_EQ(s->siteHiddenToggleCaption(), "Hidden (12)");
    EXPECT_EQ(titles.count(), 0);

    s->setShowHiddenSites(true);
    EXPECT_EQ(s->sitePageTitle(), "Hidden bookmarks");
    EXPECT_EQ(s->siteHiddenToggleCaption(), "Back to active");
    EXPECT_EQ(s->siteEmptyText(), "No hidden sites.");
    EXPECT_EQ(titles.count(), 1);
    s->setProperty("showHiddenSites", false);
    EXPECT_EQ(s->sitePageTitle(), "Web bookmarks");
}

// A fit shows long values whole however narrow the window: each column as
// wide as its value drawn at the page's text size (up to 420 px), the table
// their sum plus the row actions, wider than the view, so it scrolls.
TEST_F(SitePage, FitShowsLongValuesWholePastTheView)
{
    auto* s = w().sites();
    const std::string name = "status-page-for-the-billing-cluster";
    const std::string url = "https://bookmarks.example.org/team/start-page";
    s->siteRows().resetRows({SiteRow{1, std::make_shared<const SiteRecord>(SiteRecord{
                                            .id = 1, .name = name, .url = url, .status = "Decommissioned",
                                            .purpose = std::string(80, 'p')})}});
    for (const int step : {1, 3}) {
        SCOPED_TRACE(step);
        w().preferences()->writeFontSizeStep(step);
        s->fitSiteColumns();
        const TextMeasure cell = drawn_width(static_cast<int>(widgets::base_font_size(step)), QFont::Normal);
        const QList<qreal> widths = s->siteColumnWidths();
        ASSERT_EQ(widths.size(), 6);
        EXPECT_EQ(widths[0], std::ceil(cell.width(name)) + 38);
        EXPECT_EQ(widths[1], std::min<double>(std::ceil(cell.width(url)) + 38, 420));
        EXPECT_GE(widths[3], std::ceil(cell.width("Decommissioned")) + 38);
        EXPECT_EQ(widths[4], 420);
        const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
        EXPECT_NEAR(s->siteTableWidth(), sum + 188, 0.01);
        EXPECT_GT(s->siteTableWidth(), 1240);
    }
}

TEST_F(SitePage, AutoFitSavesTheBookmarksFlagAndFitsOnATick)
{
    auto* s = w().sites();
    auto* prefs = w().preferences();
    s->siteRows().resetRows({SiteRow{1, std::make_shared<const SiteRecord>(SiteRecord{.id = 1, .url = std::string(100, 'u')})}});
    const QList<qreal> defaults = s->siteColumnWidths();
    prefs->writeFitColumnsOnOpen(true);

    // Unticked: saved, the servers' flag passed along, nothing fitted.
    s->setSiteTableScroll(-50);
    s->autoFitSiteColumns(false);
    EXPECT_EQ(stored("site_fit_columns_on_open"), "0");
    EXPECT_EQ(stored("fit_columns_on_open"), "1");
    EXPECT_EQ(s->siteColumnWidths(), defaults);
    EXPECT_EQ(s->siteTableScroll(), -50);

    // Ticked: saved, fitted, back at the left edge.
    s->autoFitSiteColumns(true);
    EXPECT_TRUE(prefs->siteFitColumnsOnOpen());
    EXPECT_EQ(stored("site_fit_columns_on_open"), "1");
    EXPECT_EQ(stored("fit_columns_on_open"), "1");
    EXPECT_NE(s->siteColumnWidths(), defaults);
    EXPECT_EQ(s->siteTableScroll(), 0);

    // A refused save leaves the flag as stored and says so.
    ASSERT_TRUE(db::exec(db(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON app_settings "
                               "BEGIN SELECT RAISE(ABORT,'no'); END"));
    s->autoFitSiteColumns(false);
    EXPECT_TRUE(prefs->siteFitColumnsOnOpen());
    EXPECT_TRUE(w().status()->statusIsError());
}

// Until a fit or a drag asks for widths, the table's default widths follow
// the text size: at each step every header's title fits its column (bold,
// beside the header's copy button and resize handle). A width asked for then
// stands whatever the text size.
TEST_F(SitePage, DefaultWidthsShowEveryTitleWholeAtEachTextSize)
{
    auto* s = w().sites();
    auto* prefs = w().preferences();
    for (const int step : {1, 3, 2}) {
        SCOPED_TRACE(step);
        prefs->writeFontSizeStep(step);
        const TextMeasure header = drawn_width(static_cast<int>(widgets::base_font_size(step)), QFont::Bold);
        const QList<qreal> widths = s->siteColumnWidths();
        ASSERT_EQ(widths.size(), qsizetype(kSiteCaptions.size()));
        for (std::size_t c = 0; c < kSiteCaptions.size(); ++c)
            EXPECT_GE(widths[qsizetype(c)], std::ceil(header.width(kSiteCaptions[c])) + 68) << kSiteCaptions[c];
        EXPECT_NEAR(s->siteTableWidth(), std::max(std::accumulate(widths.begin(), widths.end(), 0.0) + 188, 888.0),
                    0.01);
    }
    prefs->writeFontSizeStep(3);
    s->resizeSiteColumn(2, 100);
    prefs->writeFontSizeStep(1);
    EXPECT_EQ(s->siteColumnWidths()[2], 100);
}
