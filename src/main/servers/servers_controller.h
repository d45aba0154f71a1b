#pragma once

// The servers page, the server editor and its hide confirmation. QML calls
// the invokable methods (`app.servers.saveServer()`); each is the whole
// handler: it validates, calls storage and updates the rows it changed.
// The list's read, its row steps and the column widths are defined in
// server_list_view.cpp, the editor and the page's other handlers here.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "main/responsibility/responsibility_form.h"
#include "main/servers/server_list.h"
#include "main/servers/server_list_fetch.h"
#include "main/window/read_elsewhere.h"
#include "main/window/view_wait.h"
#include "main/window/property.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/workspace_cells.h"
#include "storage/change_detector.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

class ServersController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // The list and its view choices.
    Q_PROPERTY(pelvo::RowListModelBase* serverRows READ serverRowsModel CONSTANT)
    Q_PROPERTY(int serverSort MEMBER m_serverSort NOTIFY serverSortChanged)
    Q_PROPERTY(QString serverTagFilter MEMBER m_serverTagFilter NOTIFY serverTagFilterChanged)
    Q_PROPERTY(QString serverSearchText READ serverSearchText NOTIFY serverSearchTextChanged)
    Q_PROPERTY(QStringList serverTagChoices MEMBER m_serverTagChoices NOTIFY serverTagChoicesChanged)
    Q_PROPERTY(bool showHiddenServers MEMBER m_showHiddenServers NOTIFY showHiddenServersChanged)
    Q_PROPERTY(bool serverListHasRows MEMBER m_serverListHasRows NOTIFY serverListHasRowsChanged)
    Q_PROPERTY(int serverCount MEMBER m_serverCount NOTIFY serverCountChanged)
    Q_PROPERTY(int hiddenServerCount MEMBER m_hiddenServerCount NOTIFY hiddenServerCountChanged)
    // Columns: titles of the custom columns and every column's width.
    Q_PROPERTY(QStringList serverColumnTitles MEMBER m_serverColumnTitles NOTIFY serverColumnTitlesChanged)
    Q_PROPERTY(int serverCustomColumnCount MEMBER m_serverCustomColumnCount NOTIFY serverCustomColumnCountChanged)
    Q_PROPERTY(QList<qreal> serverColumnWidths MEMBER m_serverColumnWidths NOTIFY serverColumnWidthsChanged)
    Q_PROPERTY(double serverColumnsWidth MEMBER m_serverColumnsWidth NOTIFY serverColumnsWidthChanged)
    Q_PROPERTY(double serverTableWidth MEMBER m_serverTableWidth NOTIFY serverTableWidthChanged)
    Q_PROPERTY(double serverTableScroll MEMBER m_serverTableScroll NOTIFY serverTableScrollChanged)
    // The editor's vertical scroll position, kept while the editor is closed.
    Q_PROPERTY(double serverEditorScroll MEMBER m_serverEditorScroll NOTIFY serverEditorScrollChanged)
    // The editor and the hide confirmation (0: none asked).
    Q_PROPERTY(bool serverEditorOpen MEMBER m_serverEditorOpen NOTIFY serverEditorOpenChanged)
    Q_PROPERTY(int editingServerId MEMBER m_editingServerId NOTIFY editingServerIdChanged)
    Q_PROPERTY(QString serverName MEMBER m_serverName NOTIFY serverNameChanged)
    Q_PROPERTY(QString serverIpAddress MEMBER m_serverIpAddress NOTIFY serverIpAddressChanged)
    Q_PROPERTY(QString serverPorts MEMBER m_serverPorts NOTIFY serverPortsChanged)
    Q_PROPERTY(QString serverEnvironment MEMBER m_serverEnvironment NOTIFY serverEnvironmentChanged)
    Q_PROPERTY(QString serverStatus MEMBER m_serverStatus NOTIFY serverStatusChanged)
    Q_PROPERTY(QString serverPurpose MEMBER m_serverPurpose NOTIFY serverPurposeChanged)
    Q_PROPERTY(QString serverTags MEMBER m_serverTags NOTIFY serverTagsChanged)
    Q_PROPERTY(pelvo::ResponsibilityForm* serverContext READ serverContext CONSTANT)
    Q_PROPERTY(int hideServerId MEMBER m_hideServerId NOTIFY hideServerIdChanged)
    // The page's texts, made from the view choices, counts and columns above.
    Q_PROPERTY(QString serverPageTitle READ serverPageTitle NOTIFY serverPageTitleChanged)
    Q_PROPERTY(QString serverTagFilterCaption READ serverTagFilterCaption NOTIFY serverTagFilterCaptionChanged)
    Q_PROPERTY(QString serverHiddenToggleCaption READ serverHiddenToggleCaption NOTIFY serverHiddenToggleCaptionChanged)
    Q_PROPERTY(QString serverEmptyText READ serverEmptyText NOTIFY serverEmptyTextChanged)
    Q_PROPERTY(QStringList serverCustomColumnCaptions READ serverCustomColumnCaptions NOTIFY serverCustomColumnCaptionsChanged)

public:
    explicit ServersController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(ServersController)

    // The workspace the handlers work on, and the view choices they share
    // with the ports dialog, the managed choices and the demo switch.
    void attach(WorkspaceDb db, std::shared_ptr<ServerListState> list);
    [[nodiscard]] ServerListState& listState() { return *m_list; }

    // Reads the servers again and hands the list new rows, counts, tag chips,
    // custom column titles and normalised widths; rows that stay keep their
    // place. On a failed read the list keeps what it showed. A new search,
    // filter, sort or hidden/active switch works on the rows read last and
    // reads again only when the database changed since.
    enum class ListChange {
        SameView,  // rows saved, hidden or restored: matched by id
        NewView,   // a first load or another workspace: reset
    };
    Status refresh(ListChange change = ListChange::SameView);
    // A first load from the read start-up made beside the session, when the
    // workspace is unchanged since it began; else (or without one) a read here.
    Status refreshFromEarlyRead(std::optional<EarlyServerList> early);
    // The servers page was shown: the first time the list is read, later
    // only when the workspace changed since.
    Status showPage();
    // A change made elsewhere: a list that was read is read again, one never
    // shown waits for its page.
    Status refreshIfRead(ListChange change = ListChange::SameView);
    // The same after a write of another connection, with the read on a
    // worker's read-only connection of its own: the rows change when the
    // read is posted back, unless a read here came first. Read again when
    // the workspace moved here meanwhile; a failed read is read here and
    // reported.
    void refreshIfReadElsewhere();
    // The view a lock refused, read when it can be; silent while the lock
    // stays. For the change check's tick.
    void refreshWaitingView();
    // The servers page is about to show a list it has not read or that
    // moved since: the same read on a worker, and the navigation's loading
    // page loads when the list came. False when there is none to start (the
    // list is current, or cannot be read elsewhere): showPage reads here.
    bool readPageElsewhere();
    // The widths with their sum and the table width.
    void applyColumnWidths(const std::vector<float>& widths);
    // Fitted widths from the rows and custom titles shown now.
    [[nodiscard]] std::vector<float> fitWidths() const;

    // Saves the server the editor holds (editingServerId 0: a new one); the
    // stored ports stay as they are.
    Q_INVOKABLE virtual void saveServer();
    // "New server": the editor back to an empty new server with the first
    // environment and status choices, the status line cleared, then opened.
    Q_INVOKABLE virtual void newServer();
    // "Edit" on a row: the editor opens on that server with the values the
    // list shows. Nothing when the server is no longer listed.
    Q_INVOKABLE virtual void editServer(int serverId);
    // Hides the server the hide confirmation names (`hideServerId`).
    Q_INVOKABLE virtual void hideServer();
    Q_INVOKABLE virtual void restoreServer(int serverId);
    [[nodiscard]] const QString& serverSearchText() const { return m_serverSearchText; }
    Q_INVOKABLE virtual void searchServers(const QString& text);
    Q_INVOKABLE virtual void filterServersByTag(const QString& tag);
    Q_INVOKABLE virtual void sortServers(int sort);
    Q_INVOKABLE virtual void setShowHiddenServers(bool show);
    // The responsibility context of one server into the editor (0: empty).
    Q_INVOKABLE virtual void loadServerContext(int serverId);
    // Opens the editor on a server as read: its texts, context and id.
    void openEditorOn(const ServerRecord& server);
    // Opens the cell editor on one cell of the table.
    Q_INVOKABLE virtual void editServerCell(int serverId, int column, const QString& value);
    // The editor back to a new server, as after a hide; the status line stays.
    void resetServerForm() { resetForm(); }
    // Saves the cell editor's value into one column of one server.
    void saveServerCell(int serverId, int column, const QString& value);
    // Column widths: fit to content and resize one, both stored.
    Q_INVOKABLE virtual void fitServerColumns();
    Q_INVOKABLE virtual void resizeServerColumn(int column, double width);
    // "Auto-fit on open" ticked or unticked: the preference is saved and,
    // when it is on, the columns are fitted.
    Q_INVOKABLE virtual void autoFitServerColumns(bool on);

    [[nodiscard]] RowListModel<ServerRow>& serverRows() { return m_serverRows; }
    [[nodiscard]] RowListModelBase* serverRowsModel() { return &m_serverRows; }
    [[nodiscard]] ResponsibilityForm* serverContext() { return &m_serverContext; }

    // Reads and writes for the rest of the controller; QML writes the MEMBER
    // properties directly.
    [[nodiscard]] int serverSort() const { return m_serverSort; }
    [[nodiscard]] const QString& serverTagFilter() const { return m_serverTagFilter; }
    [[nodiscard]] const QStringList& serverTagChoices() const { return m_serverTagChoices; }
    [[nodiscard]] bool showHiddenServers() const { return m_showHiddenServers; }
    [[nodiscard]] bool serverListHasRows() const { return m_serverListHasRows; }
    [[nodiscard]] int serverCount() const { return m_serverCount; }
    // A list was read: its count stands for the workspace.
    [[nodiscard]] bool listRead() const { return m_source.has_value(); }
    [[nodiscard]] int hiddenServerCount() const { return m_hiddenServerCount; }
    [[nodiscard]] const QStringList& serverColumnTitles() const { return m_serverColumnTitles; }
    [[nodiscard]] int serverCustomColumnCount() const { return m_serverCustomColumnCount; }
    [[nodiscard]] const QList<qreal>& serverColumnWidths() const { return m_serverColumnWidths; }
    [[nodiscard]] double serverColumnsWidth() const { return m_serverColumnsWidth; }
    [[nodiscard]] double serverTableWidth() const { return m_serverTableWidth; }
    [[nodiscard]] double serverTableScroll() const { return m_serverTableScroll; }
    [[nodiscard]] double serverEditorScroll() const { return m_serverEditorScroll; }
    [[nodiscard]] bool serverEditorOpen() const { return m_serverEditorOpen; }
    [[nodiscard]] int editingServerId() const { return m_editingServerId; }
    [[nodiscard]] const QString& serverName() const { return m_serverName; }
    [[nodiscard]] const QString& serverIpAddress() const { return m_serverIpAddress; }
    [[nodiscard]] const QString& serverPorts() const { return m_serverPorts; }
    [[nodiscard]] const QString& serverEnvironment() const { return m_serverEnvironment; }
    [[nodiscard]] const QString& serverStatus() const { return m_serverStatus; }
    [[nodiscard]] const QString& serverPurpose() const { return m_serverPurpose; }
    [[nodiscard]] const QString& serverTags() const { return m_serverTags; }
    [[nodiscard]] int hideServerId() const { return m_hideServerId; }
    [[nodiscard]] const QString& serverPageTitle() const { return m_serverPageTitle; }
    [[nodiscard]] const QString& serverTagFilterCaption() const { return m_serverTagFilterCaption; }
    [[nodiscard]] const QString& serverHiddenToggleCaption() const { return m_serverHiddenToggleCaption; }
    [[nodiscard]] const QString& serverEmptyText() const { return m_serverEmptyText; }
    [[nodiscard]] const QStringList& serverCustomColumnCaptions() const { return m_serverCustomColumnCaptions; }

    void setServerTableScroll(double v) { assign_property(this, m_serverTableScroll, v, &ServersController::serverTableScrollChanged); }
    void setServerEditorOpen(bool v) { assign_property(this, m_serverEditorOpen, v, &ServersController::serverEditorOpenChanged); }
    void setEditingServerId(int v) { assign_property(this, m_editingServerId, v, &ServersController::editingServerIdChanged); }
    void setServerName(const QString& v) { assign_property(this, m_serverName, v, &ServersController::serverNameChanged); }
    void setServerIpAddress(const QString& v) { assign_property(this, m_serverIpAddress, v, &ServersController::serverIpAddressChanged); }
    void setServerPorts(const QString& v) { assign_property(this, m_serverPorts, v, &ServersController::serverPortsChanged); }
    void setServerEnvironment(const QString& v) { assign_property(this, m_serverEnvironment, v, &ServersController::serverEnvironmentChanged); }
    void setServerStatus(const QString& v) { assign_property(this, m_serverStatus, v, &ServersController::serverStatusChanged); }
    void setServerPurpose(const QString& v) { assign_property(this, m_serverPurpose, v, &ServersController::serverPurposeChanged); }
    void setServerTags(const QString& v) { assign_property(this, m_serverTags, v, &ServersController::serverTagsChanged); }
    void setHideServerId(int v) { assign_property(this, m_hideServerId, v, &ServersController::hideServerIdChanged); }

signals:
    void serverSortChanged();
    void serverTagFilterChanged();
    void serverSearchTextChanged();
    void serverTagChoicesChanged();
    void showHiddenServersChanged();
    void serverListHasRowsChanged();
    void serverCountChanged();
    void hiddenServerCountChanged();
    void serverColumnTitlesChanged();
    void serverCustomColumnCountChanged();
    void serverColumnWidthsChanged();
    void serverColumnsWidthChanged();
    void serverTableWidthChanged();
    void serverTableScrollChanged();
    void serverEditorScrollChanged();
    void serverEditorOpenChanged();
    void editingServerIdChanged();
    void serverNameChanged();
    void serverIpAddressChanged();
    void serverPortsChanged();
    void serverEnvironmentChanged();
    void serverStatusChanged();
    void serverPurposeChanged();
    void serverTagsChanged();
    void hideServerIdChanged();
    void serverPageTitleChanged();
    void serverTagFilterCaptionChanged();
    void serverHiddenToggleCaptionChanged();
    void serverEmptyTextChanged();
    void serverCustomColumnCaptionsChanged();

private:
    // The page's texts from the values they are made of.
    void refreshPageTexts();
    // Refreshes and reports a failed refresh; true when the list is current.
    bool refreshOrReport(ListChange change);
    // After a save from the editor: the list, the kept ports and the stored
    // responsibility read again.
    Status rereadSaved(int id, bool update);
    // A search or filter another program's lock refused: the list keeps
    // what it shows and says why, and the change check's tick reads it
    // (refreshWaitingView). True when the list is current.
    bool refreshOrWait(ListChange change);
    // The list read again after a stored change; one the lock refused comes
    // on the change check's tick (refreshWaitingView).
    Status rereadStored();
    // A hide or restore refused; one of a server gone closes its confirmation.
    void refusedOn(int serverId, const AppError& error);
    // After a change of the view choices: the rows in memory when they are
    // still current, else a new read; reports a failed read.
    void showViewChoices();
    // A read made into the list's source, kept as it is when it holds what
    // the list holds; then the list shown from it.
    // `early`: the order and chips made with the read, for the active list.
    // `inSteps`: the rows the model lacks come in a few at a time (see
    // stepRowsIn); else all in this turn.
    void adopt(ServerListFetch fetched, ListChange change, std::optional<EarlyServerView> early = {},
               bool inSteps = false);
    // The list, counts, chips and columns from the rows in memory.
    void applySource(ListChange change, bool inSteps = false);
    // A read that came from a worker while the page shows the list (after
    // an import): every row the view makes lays out its cells, and a
    // window's worth of long custom values held the window over 100 ms.
    // The rows the model lacks come in kStepRows at a time, one step a
    // frame, until kLeadRows came (more than a window shows); the rest,
    // out of sight, then in one step. The counts, chips and columns are
    // the read's at once.
    void startRowSteps(QList<ServerRow> rows, bool reset);
    void stepRowsIn();
    void stopRowSteps();
    // Takes a read made on another connection when nothing moved here since
    // it began; false when something did.
    Result<bool> takeEarlyRead(EarlyServerList& early, ListChange change, bool inSteps = false);
    // On the window's thread, with what the worker read.
    void tookReadElsewhere(CameElsewhere<EarlyServerList>& came);
    // Starts the worker's read; false when the stamp to read from failed.
    bool startReadElsewhere();
    // Empty fields, the first environment and status choices, no context.
    void resetForm();
    [[nodiscard]] sqlite3* db() const;

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    std::shared_ptr<ServerListState> m_list = std::make_shared<ServerListState>();

    // The servers of the last read, shared with the rows that show them, with
    // the stamp of what it read; the sort order and tag chips of each view
    // are kept until the next read that changes anything.
    struct Source {
        std::shared_ptr<const ServerListSource> servers;
        sqlite3* db = nullptr;
        db::ReadStamp stamp;
        std::vector<std::size_t> order;
        bool orderHidden = false;
        std::int64_t orderSort = -1;
        std::optional<QStringList> chips[2];
    };
    std::optional<Source> m_source;
    // What the model shows: the read, the view and the rows as indices into it.
    std::shared_ptr<const ServerListSource> m_shownFrom;
    bool m_shownHidden = false;
    std::vector<std::size_t> m_shown;

    RowListModel<ServerRow> m_serverRows{this};
    int m_serverSort = 0;
    QString m_serverTagFilter;
    QString m_serverSearchText;
    QStringList m_serverTagChoices;
    bool m_showHiddenServers = false;
    bool m_serverListHasRows = false;
    int m_serverCount = 0;
    int m_hiddenServerCount = 0;
    QStringList m_serverColumnTitles;
    int m_serverCustomColumnCount = 0;
    QList<qreal> m_serverColumnWidths{160.0, 140.0, 110.0, 130.0, 110.0, 220.0, 170.0};
    double m_serverColumnsWidth = 1040.0;
    double m_serverTableWidth = 816.0;
    double m_serverTableScroll = 0.0;
    double m_serverEditorScroll = 0.0;
    bool m_serverEditorOpen = false;
    int m_editingServerId = 0;
    QString m_serverName;
    QString m_serverIpAddress;
    QString m_serverPorts;
    QString m_serverEnvironment{QStringLiteral("Production")};
    QString m_serverStatus{QStringLiteral("Active")};
    QString m_serverPurpose;
    QString m_serverTags;
    ResponsibilityForm m_serverContext{this};
    // The editor's context could not be read: saves are refused.
    ReadFailure m_contextRead;
    int m_hideServerId = 0;
    QString m_serverPageTitle;
    QString m_serverTagFilterCaption;
    QString m_serverHiddenToggleCaption;
    QString m_serverEmptyText;
    QStringList m_serverCustomColumnCaptions;
    // The rows a read brings in steps: each of the read's rows, whether the
    // model has it, and how many it lacked came so far.
    struct RowSteps {
        QList<ServerRow> rows;
        std::vector<bool> in;
        qsizetype added = 0;
    };
    RowSteps m_steps;
    QTimer m_stepTimer;
    // Whether the page waits for the worker's read.
    bool m_pageWaits = false;
    // The view a lock refused, until it is read.
    ViewWait<ListChange> m_viewWait;
    // Last: the readers are joined before anything they post to goes.
    ReadElsewhere m_elsewhere;
};

}  // namespace pelvo
