#pragma once

// The web-bookmark list, its editor, hide confirmation and cell saves. The
// invokable methods are the handlers (`app.sites.saveSite()`); they are
// virtual so that the QML tests can record them.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "main/sites/site_list.h"
#include "main/window/read_elsewhere.h"
#include "main/window/view_wait.h"
#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/workspace_cells.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"

namespace pelvo {

class AppWindowInterface;

using SiteListStateCell = std::shared_ptr<SiteListState>;

class SitesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::RowListModelBase* siteRows READ siteRowsModel CONSTANT)
    Q_PROPERTY(QString siteEnvironment MEMBER m_siteEnvironment NOTIFY siteEnvironmentChanged)
    Q_PROPERTY(int editingSiteId MEMBER m_editingSiteId NOTIFY editingSiteIdChanged)
    Q_PROPERTY(QString siteStatus MEMBER m_siteStatus NOTIFY siteStatusChanged)
    Q_PROPERTY(int hiddenSiteCount MEMBER m_hiddenSiteCount NOTIFY hiddenSiteCountChanged)
    Q_PROPERTY(int hideSiteId MEMBER m_hideSiteId NOTIFY hideSiteIdChanged)
    Q_PROPERTY(bool showHiddenSites MEMBER m_showHiddenSites NOTIFY showHiddenSitesChanged)
    Q_PROPERTY(QList<qreal> siteColumnWidths MEMBER m_siteColumnWidths NOTIFY siteColumnWidthsChanged)
    Q_PROPERTY(int siteCount MEMBER m_siteCount NOTIFY siteCountChanged)
    Q_PROPERTY(int siteRowCount MEMBER m_siteRowCount NOTIFY siteRowCountChanged)
    Q_PROPERTY(double siteTableScroll MEMBER m_siteTableScroll NOTIFY siteTableScrollChanged)
    Q_PROPERTY(double siteTableWidth MEMBER m_siteTableWidth NOTIFY siteTableWidthChanged)
    Q_PROPERTY(int siteSort MEMBER m_siteSort NOTIFY siteSortChanged)
    Q_PROPERTY(QString siteSearchText MEMBER m_siteSearchText NOTIFY siteSearchTextChanged)
    Q_PROPERTY(bool siteEditorOpen MEMBER m_siteEditorOpen NOTIFY siteEditorOpenChanged)
    Q_PROPERTY(QString siteName MEMBER m_siteName NOTIFY siteNameChanged)
    Q_PROPERTY(QString siteUrl MEMBER m_siteUrl NOTIFY siteUrlChanged)
    Q_PROPERTY(QString sitePurpose MEMBER m_sitePurpose NOTIFY sitePurposeChanged)
    Q_PROPERTY(QString siteTags MEMBER m_siteTags NOTIFY siteTagsChanged)
    // The page's texts, made from the view choice and the hidden count.
    Q_PROPERTY(QString sitePageTitle READ sitePageTitle NOTIFY sitePageTitleChanged)
    Q_PROPERTY(QString siteHiddenToggleCaption READ siteHiddenToggleCaption NOTIFY siteHiddenToggleCaptionChanged)
    Q_PROPERTY(QString siteEmptyText READ siteEmptyText NOTIFY siteEmptyTextChanged)

public:
    enum class ListChange { SameView, NewView };

    explicit SitesController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(SitesController)

    void attach(WorkspaceDb db, SiteListStateCell list);
    [[nodiscard]] SiteListState& listState() { return *m_list; }

    // Reads the sites again; rows that stay keep their place. On a failed
    // read the list keeps what it showed.
    // A new view (start-up, a workspace switch) reads again whatever the
    // change counters say; otherwise the kept bookmarks serve.
    Status refresh(ListChange change = ListChange::SameView);
    // The bookmarks page was shown: the first time the list is read, later
    // only when the workspace changed since.
    Status showPage();
    // A change made elsewhere: a list that was read is read again, one never
    // shown waits for its page.
    Status refreshIfRead(ListChange change = ListChange::SameView);
    // The same after a write of another connection (an import), with the
    // read on a worker's read-only connection of its own: the rows change
    // when the read is posted back, unless a read here came first. Read
    // again when the workspace moved here meanwhile; a failed read is read
    // here and reported.
    void refreshIfReadElsewhere();
    // The view a lock refused, read when it can be; silent while the lock
    // stays. For the change check's tick.
    void refreshWaitingView();
    // The bookmarks page is about to show: its list is read here, without
    // waiting, when it was not read or moved since; under another program's
    // lock the same read runs on a worker and the navigation's loading page
    // loads when the list came. False when there is none to start (the list
    // is current, or was read here, or cannot be read elsewhere).
    bool readPageElsewhere();
    // The widths with the table width.
    void applyColumnWidths(const std::vector<float>& widths);
    // The default widths shown for the page's text size, while nothing
    // asked for others.
    void followTextSize();

    // Saves the site the editor holds (editingSiteId 0: a new one).
    Q_INVOKABLE virtual void saveSite();
    // "New site": the editor opens empty, with the first environment and
    // status choices.
    Q_INVOKABLE virtual void newSite();
    // "Edit" on a row: the editor opens on the values the row shows.
    Q_INVOKABLE virtual void editSite(int siteId);
    // Hides the bookmark the hide confirmation names (`hideSiteId`).
    Q_INVOKABLE virtual void hideSite();
    Q_INVOKABLE virtual void restoreSite(int siteId);
    Q_INVOKABLE virtual void searchSites(const QString& text);
    Q_INVOKABLE virtual void sortSites(int sort);
    Q_INVOKABLE virtual void setShowHiddenSites(bool show);
    // Opens the cell editor on one cell of the table.
    Q_INVOKABLE virtual void editSiteCell(int siteId, int column, const QString& value);
    // Saves the cell editor's value into one column of one site.
    void saveSiteCell(int siteId, int column, const QString& value);
    // Column widths, kept in the window only.
    Q_INVOKABLE virtual void fitSiteColumns();
    Q_INVOKABLE virtual void resizeSiteColumn(int column, double width);
    // "Auto-fit on open" ticked or unticked: the bookmarks' preference is
    // saved, the servers' goes along as it is, and a tick fits the columns.
    Q_INVOKABLE virtual void autoFitSiteColumns(bool on);

    [[nodiscard]] RowListModel<SiteRow>& siteRows() { return m_siteRows; }
    [[nodiscard]] RowListModelBase* siteRowsModel() { return &m_siteRows; }

    [[nodiscard]] const QString& siteEnvironment() const { return m_siteEnvironment; }
    void setSiteEnvironment(const QString& v) { assign_property(this, m_siteEnvironment, v, &SitesController::siteEnvironmentChanged); }
    [[nodiscard]] int editingSiteId() const { return m_editingSiteId; }
    void setEditingSiteId(int v) { assign_property(this, m_editingSiteId, v, &SitesController::editingSiteIdChanged); }
    [[nodiscard]] const QString& siteStatus() const { return m_siteStatus; }
    void setSiteStatus(const QString& v) { assign_property(this, m_siteStatus, v, &SitesController::siteStatusChanged); }
    [[nodiscard]] int hiddenSiteCount() const { return m_hiddenSiteCount; }
    void setHiddenSiteCount(int v) { assign_property(this, m_hiddenSiteCount, v, &SitesController::hiddenSiteCountChanged); }
    [[nodiscard]] int hideSiteId() const { return m_hideSiteId; }
    void setHideSiteId(int v) { assign_property(this, m_hideSiteId, v, &SitesController::hideSiteIdChanged); }
    [[nodiscard]] bool showHiddenSites() const { return m_showHiddenSites; }
    [[nodiscard]] const QList<qreal>& siteColumnWidths() const { return m_siteColumnWidths; }
    void setSiteColumnWidths(const QList<qreal>& v) { assign_property(this, m_siteColumnWidths, v, &SitesController::siteColumnWidthsChanged); }
    [[nodiscard]] int siteCount() const { return m_siteCount; }
    // A list was read: its count stands for the workspace.
    [[nodiscard]] bool listRead() const { return m_kept != nullptr; }
    void setSiteCount(int v) { assign_property(this, m_siteCount, v, &SitesController::siteCountChanged); }
    [[nodiscard]] int siteRowCount() const { return m_siteRowCount; }
    void setSiteRowCount(int v) { assign_property(this, m_siteRowCount, v, &SitesController::siteRowCountChanged); }
    [[nodiscard]] double siteTableScroll() const { return m_siteTableScroll; }
    void setSiteTableScroll(double v) { assign_property(this, m_siteTableScroll, v, &SitesController::siteTableScrollChanged); }
    [[nodiscard]] double siteTableWidth() const { return m_siteTableWidth; }
    void setSiteTableWidth(double v) { assign_property(this, m_siteTableWidth, v, &SitesController::siteTableWidthChanged); }
    [[nodiscard]] int siteSort() const { return m_siteSort; }
    void setSiteSort(int v) { assign_property(this, m_siteSort, v, &SitesController::siteSortChanged); }
    [[nodiscard]] const QString& siteSearchText() const { return m_siteSearchText; }
    void setSiteSearchText(const QString& v) { assign_property(this, m_siteSearchText, v, &SitesController::siteSearchTextChanged); }
    [[nodiscard]] bool siteEditorOpen() const { return m_siteEditorOpen; }
    void setSiteEditorOpen(bool v) { assign_property(this, m_siteEditorOpen, v, &SitesController::siteEditorOpenChanged); }
    [[nodiscard]] const QString& siteName() const { return m_siteName; }
    void setSiteName(const QString& v) { assign_property(this, m_siteName, v, &SitesController::siteNameChanged); }
    [[nodiscard]] const QString& siteUrl() const { return m_siteUrl; }
    void setSiteUrl(const QString& v) { assign_property(this, m_siteUrl, v, &SitesController::siteUrlChanged); }
    [[nodiscard]] const QString& sitePurpose() const { return m_sitePurpose; }
    void setSitePurpose(const QString& v) { assign_property(this, m_sitePurpose, v, &SitesController::sitePurposeChanged); }
    [[nodiscard]] const QString& siteTags() const { return m_siteTags; }
    void setSiteTags(const QString& v) { assign_property(this, m_siteTags, v, &SitesController::siteTagsChanged); }
    [[nodiscard]] const QString& sitePageTitle() const { return m_sitePageTitle; }
    [[nodiscard]] const QString& siteHiddenToggleCaption() const { return m_siteHiddenToggleCaption; }
    [[nodiscard]] const QString& siteEmptyText() const { return m_siteEmptyText; }

signals:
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
    void siteSortChanged();
    void siteSearchTextChanged();
    void siteEditorOpenChanged();
    void siteNameChanged();
    void siteUrlChanged();
    void sitePurposeChanged();
    void siteTagsChanged();
    void sitePageTitleChanged();
    void siteHiddenToggleCaptionChanged();
    void siteEmptyTextChanged();

private:
    // The page's texts from the values they are made of.
    void refreshPageTexts();
    bool refreshOrReport(ListChange change);
    // A search or filter another program's lock refused: the list keeps
    // what it shows and says why, and the change check's tick reads it
    // (refreshWaitingView). True when the list is current.
    bool refreshOrWait(ListChange change);
    // The list read again after a stored change; one the lock refused comes
    // on the change check's tick (refreshWaitingView).
    Status rereadStored();
    // A hide or restore refused.
    void refused(const AppError& error);
    // The bookmarks of the last read, made ready for searches and sorts; read
    // again only when what the read read moved.
    struct KeptSites;
    Status keepSites(bool force);
    std::shared_ptr<KeptSites> m_kept;
    // Starts the worker's read; false when the stamp to read from failed.
    bool startReadElsewhere();
    // On the window's thread, with what the worker read.
    void tookReadElsewhere(CameElsewhere<std::shared_ptr<KeptSites>>& came);
    // The editor as "New site" leaves it.
    void resetForm();
    [[nodiscard]] sqlite3* db() const;

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    SiteListStateCell m_list = std::make_shared<SiteListState>();
    RowListModel<SiteRow> m_siteRows{this};
    QString m_siteEnvironment{QStringLiteral("Production")};
    int m_editingSiteId{0};
    QString m_siteStatus{QStringLiteral("Active")};
    int m_hiddenSiteCount{0};
    int m_hideSiteId{0};
    bool m_showHiddenSites{false};
    QList<qreal> m_siteColumnWidths{180.0, 260.0, 140.0, 120.0, 220.0, 180.0};
    // Until a fit or a drag asks for widths, the defaults, each widened to
    // what its header's title needs at the page's text size.
    bool m_widthsAsked = false;
    int m_siteCount{0};
    int m_siteRowCount{0};
    double m_siteTableScroll{0.0};
    // The columns' default widths plus the actions area.
    double m_siteTableWidth{1288.0};
    int m_siteSort{0};
    QString m_siteSearchText{};
    bool m_siteEditorOpen{false};
    QString m_siteName{};
    QString m_siteUrl{};
    QString m_sitePurpose{};
    QString m_siteTags{};
    QString m_sitePageTitle;
    QString m_siteHiddenToggleCaption;
    QString m_siteEmptyText;
    // Whether the page waits for the worker's read.
    bool m_pageWaits = false;
    // The view a lock refused, until it is read.
    ViewWait<ListChange> m_viewWait;
    // Last: the readers are joined before anything they post to goes.
    ReadElsewhere m_elsewhere;
};

}  // namespace pelvo
