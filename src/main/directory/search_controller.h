#pragma once

// The global search popup over every server, service, domain and business:
// its query, results, highlight and count line, kept here so that closing
// the popup loses nothing. QML calls the invokable methods
// (`app.search.searchQueryEdited`); each is the whole handler. The results
// come from the directory, which holds the summaries they are found in.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

class SearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool searchOpen MEMBER m_searchOpen NOTIFY searchOpenChanged)
    Q_PROPERTY(QString referenceSearch MEMBER m_referenceSearch NOTIFY referenceSearchChanged)
    Q_PROPERTY(int searchSelectedIndex MEMBER m_searchSelectedIndex NOTIFY searchSelectedIndexChanged)
    Q_PROPERTY(pelvo::RowListModelBase* referenceSearchRows READ referenceSearchRowsModel CONSTANT)
    Q_PROPERTY(QString referenceSearchSummary READ referenceSearchSummary NOTIFY referenceSearchSummaryChanged)

public:
    explicit SearchController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(SearchController)

    // The directory's results for the query as it was at its refresh, each
    // in the row at its place.
    void showResults(const QList<AssetEntry>& rows, const QString& summary);
    // The count line while the results wait for a read of the inventory;
    // the rows shown stay until the results come while they are the
    // query's, and go when they are another's.
    static constexpr char16_t kSearchingText[] = u"Searching\u2026";
    void showSearching();
    // The inventory's read the search waited for came and its results are
    // shown: a Return pressed meanwhile opens the top result now.
    void inventoryReadCame();
    // Closed, with no query (the workspace was swapped).
    void reset();

    // Up (-1) and Down (+1) move the highlight within the results; Return
    // opens the highlighted result of the text as it is now; a click opens
    // its row. Opening a result closes the popup. Typing: the highlight
    // goes back to the first row and the results follow once the
    // directory's refresh timer fires.
    Q_INVOKABLE virtual void searchQueryEdited(const QString& text);
    Q_INVOKABLE virtual void moveSearchSelection(int step);
    Q_INVOKABLE virtual void openSelectedSearchResult();
    Q_INVOKABLE virtual void openSearchRow(const QString& key);

    [[nodiscard]] RowListModel<SearchResultEntry>& referenceSearchRows() { return m_referenceSearchRows; }
    RowListModelBase* referenceSearchRowsModel() { return &m_referenceSearchRows; }
    [[nodiscard]] bool searchOpen() const { return m_searchOpen; }
    [[nodiscard]] const QString& referenceSearch() const { return m_referenceSearch; }
    [[nodiscard]] int searchSelectedIndex() const { return m_searchSelectedIndex; }
    [[nodiscard]] const QString& referenceSearchSummary() const { return m_referenceSearchSummary; }

    void setSearchOpen(bool v) { assign_property(this, m_searchOpen, v, &SearchController::searchOpenChanged); }
    void setReferenceSearch(const QString& v) { assign_property(this, m_referenceSearch, v, &SearchController::referenceSearchChanged); }
    void setSearchSelectedIndex(int v) { assign_property(this, m_searchSelectedIndex, v, &SearchController::searchSelectedIndexChanged); }

signals:
    void searchOpenChanged();
    void referenceSearchChanged();
    void searchSelectedIndexChanged();
    void referenceSearchSummaryChanged();

private:
    AppWindowInterface& m_app;
    RowListModel<SearchResultEntry> m_referenceSearchRows{this};
    bool m_searchOpen = false;
    bool m_openWhenRead = false;
    QString m_referenceSearch;
    // The query the rows shown were found for.
    QString m_rowsQuery;
    int m_searchSelectedIndex = 0;
    QString m_referenceSearchSummary;
};

}  // namespace pelvo
