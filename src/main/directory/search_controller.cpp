#include "main/directory/search_controller.h"

#include <algorithm>
#include <utility>

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

SearchController::SearchController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    // A Return still waiting for the read is dropped with the popup.
    connect(this, &SearchController::searchOpenChanged, this, [this] {
        if (std::exchange(m_openWhenRead, false))
            end_view_wait(m_app, kDetailsWaitText);
    });
}

void SearchController::showResults(const QList<AssetEntry>& rows, const QString& summary)
{
    QList<SearchResultEntry> placed;
    placed.reserve(rows.size());
    for (const AssetEntry& r : rows)
        placed.append(SearchResultEntry{static_cast<int>(placed.size()), r.key, r.subtitle, r.title});
    m_referenceSearchRows.syncRows(std::move(placed));
    m_rowsQuery = m_referenceSearch;
    assign_property(this, m_referenceSearchSummary, summary, &SearchController::referenceSearchSummaryChanged);
}

void SearchController::showSearching()
{
    if (m_rowsQuery != m_referenceSearch) {
        m_referenceSearchRows.syncRows({});
        m_rowsQuery = m_referenceSearch;
    }
    assign_property(this, m_referenceSearchSummary, QString::fromUtf16(kSearchingText),
                    &SearchController::referenceSearchSummaryChanged);
}

void SearchController::reset()
{
    setSearchOpen(false);
    setReferenceSearch({});
}

void SearchController::searchQueryEdited(const QString& text)
{
    setReferenceSearch(text);
    setSearchSelectedIndex(0);
    m_app.directory()->requestDirectoryRefresh();
}

void SearchController::moveSearchSelection(int step)
{
    const int last = m_referenceSearchRows.size() - 1;
    const int next = step > 0 ? std::min(last, m_searchSelectedIndex + 1) : m_searchSelectedIndex - 1;
    // Without results the highlight stays on the first row to come.
    setSearchSelectedIndex(std::max(next, 0));
}

void SearchController::openSelectedSearchResult()
{
    // Before the inventory's first read has come, the top result opens when
    // it comes, so the window never waits for the read.
    if (m_app.navigation()->readSearchInventory()) {
        m_openWhenRead = true;
        // Under another program's lock the read waits for it: the window
        // says why the result does not open yet.
        if (m_app.navigation()->inventoryLocked())
            show_view_waits(m_app, kDetailsWaitText);
        return;
    }
    // Return may come before the typing timer: search the text as it is.
    m_app.directory()->refreshAssetDirectory();
    const int n = m_referenceSearchRows.size();
    if (n == 0)
        return;
    const QString key = m_referenceSearchRows.at(std::clamp(m_searchSelectedIndex, 0, n - 1)).key;
    setSearchOpen(false);
    m_app.directory()->selectAsset(key);
}

void SearchController::inventoryReadCame()
{
    if (std::exchange(m_openWhenRead, false) && m_searchOpen)
        openSelectedSearchResult();
}

void SearchController::openSearchRow(const QString& key)
{
    setSearchOpen(false);
    m_app.directory()->selectAsset(key);
}

}  // namespace pelvo
