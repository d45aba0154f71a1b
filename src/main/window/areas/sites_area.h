/*
 * Holds the state of the sites table and the site editor for QML, and relays table and editor
 * actions to C++ handlers. Property writes are stored and announced without running a handler,
 * while the invokables run a handler without changing a property themselves. The visible result of
 * an action therefore depends on the handler writing the properties or the row model afterwards.
 * Row counts, column widths and table width are stored separately, so they agree only when the
 * writer updates them together.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

// The editor fields, the table layout and the counts sit side by side with no links between them.
// Loading a site into the editor means writing each editor property as well as editingSiteId.
class SitesArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString siteEnvironment READ siteEnvironment WRITE setSiteEnvironment NOTIFY siteEnvironmentChanged)
    Q_PROPERTY(int editingSiteId READ editingSiteId WRITE setEditingSiteId NOTIFY editingSiteIdChanged)
    Q_PROPERTY(QString siteStatus READ siteStatus WRITE setSiteStatus NOTIFY siteStatusChanged)
    Q_PROPERTY(int hiddenSiteCount READ hiddenSiteCount WRITE setHiddenSiteCount NOTIFY hiddenSiteCountChanged)
    Q_PROPERTY(int hideSiteId READ hideSiteId WRITE setHideSiteId NOTIFY hideSiteIdChanged)
    Q_PROPERTY(bool showHiddenSites READ showHiddenSites WRITE writeShowHiddenSites NOTIFY showHiddenSitesChanged)
    Q_PROPERTY(QList<qreal> siteColumnWidths READ siteColumnWidths WRITE setSiteColumnWidths NOTIFY siteColumnWidthsChanged)
    Q_PROPERTY(int siteCount READ siteCount WRITE setSiteCount NOTIFY siteCountChanged)
    Q_PROPERTY(int siteRowCount READ siteRowCount WRITE setSiteRowCount NOTIFY siteRowCountChanged)
    Q_PROPERTY(double siteTableScroll READ siteTableScroll WRITE setSiteTableScroll NOTIFY siteTableScrollChanged)
    Q_PROPERTY(double siteTableWidth READ siteTableWidth WRITE setSiteTableWidth NOTIFY siteTableWidthChanged)
    Q_PROPERTY(pelvo::RowListModelBase* siteRows READ siteRowsModel CONSTANT)
    Q_PROPERTY(bool siteEditorOpen READ siteEditorOpen WRITE setSiteEditorOpen NOTIFY siteEditorOpenChanged)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY siteNameChanged)
    Q_PROPERTY(QString siteUrl READ siteUrl WRITE setSiteUrl NOTIFY siteUrlChanged)
    Q_PROPERTY(QString sitePurpose READ sitePurpose WRITE setSitePurpose NOTIFY sitePurposeChanged)
    Q_PROPERTY(QString siteTags READ siteTags WRITE setSiteTags NOTIFY siteTagsChanged)

public:
    explicit SitesArea(QObject* parent) : QObject(parent) {}
    // Members keep a pointer to this object from construction, and callback entries point back at
    // members, so relocating the area would break both.
    Q_DISABLE_COPY_MOVE(SitesArea)

    [[nodiscard]] const QString& siteEnvironment() const { return m_siteEnvironment; }
    void setSiteEnvironment(const QString& value)
    {
        if (m_siteEnvironment == value)
            return;
        m_siteEnvironment = value;
        emit siteEnvironmentChanged();
    }
    [[nodiscard]] int editingSiteId() const { return m_editingSiteId; }
    void setEditingSiteId(int value)
    {
        if (m_editingSiteId == value)
            return;
        m_editingSiteId = value;
        emit editingSiteIdChanged();
    }
    [[nodiscard]] const QString& siteStatus() const { return m_siteStatus; }
    void setSiteStatus(const QString& value)
    {
        if (m_siteStatus == value)
            return;
        // The status is free text compared exactly: writing "active" over the initial "Active" is
        // a change and notifies.
        m_siteStatus = value;
        emit siteStatusChanged();
    }
    [[nodiscard]] int hiddenSiteCount() const { return m_hiddenSiteCount; }
    void setHiddenSiteCount(int value)
    {
        if (m_hiddenSiteCount == value)
            return;
        m_hiddenSiteCount = value;
        emit hiddenSiteCountChanged();
    }
    [[nodiscard]] int hideSiteId() const { return m_hideSiteId; }
    void setHideSiteId(int value)
    {
        if (m_hideSiteId == value)
            return;
        // hideSite takes its own id argument and does not look at this field, so the caller has to
        // pass the id explicitly.
        m_hideSiteId = value;
        emit hideSiteIdChanged();
    }
    [[nodiscard]] bool showHiddenSites() const { return m_showHiddenSites; }
    // Named "write" because setShowHiddenSites is already taken by the invokable action. Assigning
    // showHiddenSites in QML lands here and just updates the flag; calling
    // setShowHiddenSites(true) runs the handler and leaves the flag untouched unless the handler
    // calls this method.
    void writeShowHiddenSites(bool value)
    {
        if (m_showHiddenSites == value)
            return;
        m_showHiddenSites = value;
        emit showHiddenSitesChanged();
    }
    // The reference is const, so a single width cannot be changed in place. Copy the list, edit
    // the copy and pass it to the setter, which then sees a difference and notifies.
    [[nodiscard]] const QList<qreal>& siteColumnWidths() const { return m_siteColumnWidths; }
    void setSiteColumnWidths(const QList<qreal>& value)
    {
        if (m_siteColumnWidths == value)
            return;
        // The table width does not follow. Widening the second column from 260 to 300 raises the
        // sum of the initial widths from 1100 to 1140, while siteTableWidth remains 1216 until it
        // is written too.
        m_siteColumnWidths = value;
        emit siteColumnWidthsChanged();
    }
    [[nodiscard]] int siteCount() const { return m_siteCount; }
    void setSiteCount(int value)
    {
        if (m_siteCount == value)
            return;
        // The count is not derived from siteRows. Code that changes the rows has to set siteCount,
        // siteRowCount and hiddenSiteCount itself.
        m_siteCount = value;
        emit siteCountChanged();
    }
    [[nodiscard]] int siteRowCount() const { return m_siteRowCount; }
    void setSiteRowCount(int value)
    {
        if (m_siteRowCount == value)
            return;
        m_siteRowCount = value;
        emit siteRowCountChanged();
    }
    [[nodiscard]] double siteTableScroll() const { return m_siteTableScroll; }
    void setSiteTableScroll(double value)
    {
        // This is exact floating-point equality, so the smallest scroll movement notifies. NaN
        // never equals itself, so writing it would emit every time.
        if (m_siteTableScroll == value)
            return;
        m_siteTableScroll = value;
        emit siteTableScrollChanged();
    }
    [[nodiscard]] double siteTableWidth() const { return m_siteTableWidth; }
    void setSiteTableWidth(double value)
    {
        if (m_siteTableWidth == value)
            return;
        m_siteTableWidth = value;
        emit siteTableWidthChanged();
    }
    // Typed access for C++ code that works with SiteRow values; QML sees the same object through
    // the base pointer below.
    [[nodiscard]] RowListModel<SiteRow>& siteRows() { return m_siteRows; }
    [[nodiscard]] RowListModelBase* siteRowsModel() { return &m_siteRows; }
    [[nodiscard]] bool siteEditorOpen() const { return m_siteEditorOpen; }
    void setSiteEditorOpen(bool value)
    {
        if (m_siteEditorOpen == value)
            return;
        m_siteEditorOpen = value;
        emit siteEditorOpenChanged();
    }
    [[nodiscard]] const QString& siteName() const { return m_siteName; }
    void setSiteName(const QString& value)
    {
        if (m_siteName == value)
            return;
        m_siteName = value;
        emit siteNameChanged();
    }
    [[nodiscard]] const QString& siteUrl() const { return m_siteUrl; }
    void setSiteUrl(const QString& value)
    {
        if (m_siteUrl == value)
            return;
        m_siteUrl = value;
        emit siteUrlChanged();
    }
    [[nodiscard]] const QString& sitePurpose() const { return m_sitePurpose; }
    void setSitePurpose(const QString& value)
    {
        if (m_sitePurpose == value)
            return;
        m_sitePurpose = value;
        emit sitePurposeChanged();
    }
    [[nodiscard]] const QString& siteTags() const { return m_siteTags; }
    void setSiteTags(const QString& value)
    {
        if (m_siteTags == value)
            return;
        m_siteTags = value;
        emit siteTagsChanged();
    }
    // fit-site-columns; installed by on_fit_site_columns
    Q_INVOKABLE void fitSiteColumns() { m_fitSiteColumns.invoke(); }
    void onFitSiteColumns(Callback<>::Handler handler) { m_fitSiteColumns.install(std::move(handler)); }
    // edit-site-cell; installed by on_edit_site_cell
    Q_INVOKABLE void editSiteCell(int siteId, int column, const QString& value) { m_editSiteCell.invoke(siteId, column, value); }
    // The new value is text for whichever column is edited, so any conversion or validation falls
    // to the handler. siteRows is not touched on the way.
    void onEditSiteCell(Callback<int, int, QString>::Handler handler) { m_editSiteCell.install(std::move(handler)); }
    // hide-site; installed by on_hide_site
    Q_INVOKABLE void hideSite(int siteId) { m_hideSite.invoke(siteId); }
    void onHideSite(Callback<int>::Handler handler) { m_hideSite.install(std::move(handler)); }
    // restore-site; installed by on_restore_site
    Q_INVOKABLE void restoreSite(int siteId) { m_restoreSite.invoke(siteId); }
    void onRestoreSite(Callback<int>::Handler handler) { m_restoreSite.install(std::move(handler)); }
    // save-site; installed by on_save_site
    Q_INVOKABLE void saveSite(int id, const QString& name, const QString& url, const QString& environment, const QString& status, const QString& purpose, const QString& tags) { m_saveSite.invoke(id, name, url, environment, status, purpose, tags); }
    // Six neighbouring arguments are all QString, so swapping two of them compiles without
    // complaint. The order is name, url, environment, status, purpose, tags, after the id, and it
    // must match in the invokable, the slot and the handler. The values come from the call and not
    // from siteName, siteUrl and the other properties.
    void onSaveSite(Callback<int, QString, QString, QString, QString, QString, QString>::Handler handler) { m_saveSite.install(std::move(handler)); }
    // set-show-hidden-sites; installed by on_set_show_hidden_sites
    Q_INVOKABLE void setShowHiddenSites(bool show) { m_setShowHiddenSites.invoke(show); }
    void onSetShowHiddenSites(Callback<bool>::Handler handler) { m_setShowHiddenSites.install(std::move(handler)); }
    // resize-site-column; installed by on_resize_site_column
    Q_INVOKABLE void resizeSiteColumn(int column, double width) { m_resizeSiteColumn.invoke(column, width); }
    // Forwards column and width without a range check and without altering siteColumnWidths; the
    // handler has to write the new list back for the table to change.
    void onResizeSiteColumn(Callback<int, double>::Handler handler) { m_resizeSiteColumn.install(std::move(handler)); }
    // search-sites; installed by on_search_sites
    Q_INVOKABLE void searchSites(const QString& text) { m_searchSites.invoke(text); }
    void onSearchSites(Callback<QString>::Handler handler) { m_searchSites.install(std::move(handler)); }
    // sort-sites; installed by on_sort_sites
    Q_INVOKABLE void sortSites(int sort) { m_sortSites.invoke(sort); }
    void onSortSites(Callback<int>::Handler handler) { m_sortSites.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Appends nine entries, each pairing an action name and its installer name with the
        // address of the slot. The slots have different template arguments but are stored through
        // one common pointer type.
        out.push_back({"fit-site-columns", "on_fit_site_columns", &m_fitSiteColumns});
        out.push_back({"edit-site-cell", "on_edit_site_cell", &m_editSiteCell});
        out.push_back({"hide-site", "on_hide_site", &m_hideSite});
        out.push_back({"restore-site", "on_restore_site", &m_restoreSite});
        out.push_back({"save-site", "on_save_site", &m_saveSite});
        out.push_back({"set-show-hidden-sites", "on_set_show_hidden_sites", &m_setShowHiddenSites});
        out.push_back({"resize-site-column", "on_resize_site_column", &m_resizeSiteColumn});
        out.push_back({"search-sites", "on_search_sites", &m_searchSites});
        out.push_back({"sort-sites", "on_sort_sites", &m_sortSites});
    }

signals:
    // The signals appear in the order of the properties. siteRows has none because its pointer is
    // constant.
    void siteEnvironmentChanged();
    void editingSiteIdChanged();
    void siteStatusChanged();
    void hiddenSiteCountChanged();
    void hideSiteIdChanged();
    void showHiddenSitesChanged();
    void siteColumnWidthsChanged();
    void siteCountChanged();
    void siteRowCountChanged();
    void siteTableScrollChanged();
    void siteTableWidthChanged();
    void siteEditorOpenChanged();
    void siteNameChanged();
    void siteUrlChanged();
    void sitePurposeChanged();
    void siteTagsChanged();

private:
    // The initial environment and status are plain literals. Resetting the editor for a new site
    // means writing them again, since nothing here restores defaults.
    QString m_siteEnvironment{QStringLiteral("Production")};
    int m_editingSiteId{0};
    QString m_siteStatus{QStringLiteral("Active")};
    int m_hiddenSiteCount{0};
    int m_hideSiteId{0};
    bool m_showHiddenSites{false};
    // Six widths, indexed from 0, that add up to 1100. The list can be replaced by one of another
    // length, as the setter does not check its size.
    QList<qreal> m_siteColumnWidths{{180.0, 260.0, 140.0, 120.0, 220.0, 180.0}};
    int m_siteCount{0};
    int m_siteRowCount{0};
    double m_siteTableScroll{0.0};
    // 116 more than the sum of the initial column widths. The two values are set independently, so
    // a change to one default calls for a look at the other.
    double m_siteTableWidth{1216.0};
    RowListModel<SiteRow> m_siteRows{this};
    bool m_siteEditorOpen{false};
    QString m_siteName;
    QString m_siteUrl;
    QString m_sitePurpose;
    QString m_siteTags;
    Callback<> m_fitSiteColumns{this};
    Callback<int, int, QString> m_editSiteCell{this};
    Callback<int> m_hideSite{this};
    Callback<int> m_restoreSite{this};
    // The string parameters are declared as QString while the invokable takes const references, so
    // the handler signature follows this list and not the invokable's.
    Callback<int, QString, QString, QString, QString, QString, QString> m_saveSite{this};
    Callback<bool> m_setShowHiddenSites{this};
    Callback<int, double> m_resizeSiteColumn{this};
    Callback<QString> m_searchSites{this};
    Callback<int> m_sortSites{this};
};

}  // namespace pelvo
