#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>
#include <vector>

#include "discovery/discovery_run.h"
#include "main/discovery/discovery_rows.h"
#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/view_wait.h"
#include "main/window/workspace_cells.h"
#include "storage/app_error.h"
#include "storage/workspace.h"

namespace pelvo {

class AppWindowInterface;

// The discovery start form's run and the evidence inbox: the run list, one
// page of observations, its warnings, and the review and link decisions.
class DiscoveryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool discoveryRunning READ discoveryRunning WRITE setDiscoveryRunning NOTIFY discoveryRunningChanged)
    Q_PROPERTY(int discoveryProgress READ discoveryProgress WRITE setDiscoveryProgress NOTIFY discoveryProgressChanged)
    Q_PROPERTY(QString discoveryRunLabel READ discoveryRunLabel WRITE setDiscoveryRunLabel NOTIFY discoveryRunLabelChanged)
    Q_PROPERTY(QString discoveryStatusMessage READ discoveryStatusMessage WRITE setDiscoveryStatusMessage NOTIFY discoveryStatusMessageChanged)
    // The start form's inputs: the URL as typed and the certificate-transparency choice.
    Q_PROPERTY(QString discoveryUrl MEMBER m_discoveryUrl NOTIFY discoveryUrlChanged)
    Q_PROPERTY(bool discoveryQueryCt MEMBER m_discoveryQueryCt NOTIFY discoveryQueryCtChanged)
    Q_PROPERTY(QString discoveryCtProxy MEMBER m_discoveryCtProxy NOTIFY discoveryCtProxyChanged)
    Q_PROPERTY(QStringList discoveryRunChoices READ discoveryRunChoices NOTIFY discoveryRunChoicesChanged)
    Q_PROPERTY(int discoveryRunIndex READ discoveryRunIndex NOTIFY discoveryRunIndexChanged)
    Q_PROPERTY(int discoveryStateFilter MEMBER m_discoveryStateFilter NOTIFY discoveryStateFilterChanged)
    Q_PROPERTY(int discoveryKindFilter MEMBER m_discoveryKindFilter NOTIFY discoveryKindFilterChanged)
    Q_PROPERTY(QString discoverySearch MEMBER m_discoverySearch NOTIFY discoverySearchChanged)
    Q_PROPERTY(int discoveryPage READ discoveryPage NOTIFY discoveryPageChanged)
    Q_PROPERTY(QString discoveryPageLabel READ discoveryPageLabel NOTIFY discoveryPageLabelChanged)
    Q_PROPERTY(bool discoveryHasPreviousPage READ discoveryHasPreviousPage NOTIFY discoveryHasPreviousPageChanged)
    Q_PROPERTY(bool discoveryHasNextPage READ discoveryHasNextPage NOTIFY discoveryHasNextPageChanged)
    Q_PROPERTY(QString discoveryWarnings READ discoveryWarnings NOTIFY discoveryWarningsChanged)
    // The warnings show folded into one line until opened; other warnings
    // start folded again.
    Q_PROPERTY(bool discoveryWarningsOpen MEMBER m_discoveryWarningsOpen NOTIFY discoveryWarningsOpenChanged)
    // The service the certificate-transparency option sends the domain to.
    Q_PROPERTY(QString discoveryCtServiceName READ discoveryCtServiceName CONSTANT)
    // The inbox row whose evidence is open (its id, or empty) and the existing
    // asset chosen for linking it; kept here so a rebuilt page keeps both.
    Q_PROPERTY(QString discoveryReviewId MEMBER m_discoveryReviewId NOTIFY discoveryReviewIdChanged)
    Q_PROPERTY(int discoveryLinkIndex MEMBER m_discoveryLinkIndex NOTIFY discoveryLinkIndexChanged)
    // What the controller computes is read-only to QML.
    Q_PROPERTY(pelvo::RowListModelBase* discoveryRows READ discoveryRowsModel CONSTANT)

public:
    // Runs one report on the worker thread (tests put a stand-in here).
    using RunDiscovery = std::function<DiscoveryReport(const std::string& url, const DiscoveryRunSettings&,
                                                       const DiscoveryProgress&)>;
    // Opens the worker's own connection to the workspace file.
    using OpenConnection = std::function<Result<Workspace>()>;
    // Starts the worker body on a new thread; false when it could not.
    using StartThread = std::function<bool(std::function<void()> body)>;

    explicit DiscoveryController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(DiscoveryController)

    void attach(WorkspaceDb db, RunDiscovery run = {}, OpenConnection open = {}, StartThread start = {});

    [[nodiscard]] bool discoveryRunning() const { return m_discoveryRunning; }
    void setDiscoveryRunning(bool value) { assign_property(this, m_discoveryRunning, value, &DiscoveryController::discoveryRunningChanged); }
    [[nodiscard]] int discoveryProgress() const { return m_discoveryProgress; }
    void setDiscoveryProgress(int value) { assign_property(this, m_discoveryProgress, value, &DiscoveryController::discoveryProgressChanged); }
    [[nodiscard]] const QString& discoveryRunLabel() const { return m_discoveryRunLabel; }
    void setDiscoveryRunLabel(const QString& value) { assign_property(this, m_discoveryRunLabel, value, &DiscoveryController::discoveryRunLabelChanged); }
    [[nodiscard]] const QString& discoveryStatusMessage() const { return m_discoveryStatusMessage; }
    void setDiscoveryStatusMessage(const QString& value) { assign_property(this, m_discoveryStatusMessage, value, &DiscoveryController::discoveryStatusMessageChanged); }

    [[nodiscard]] RowListModel<DiscoveryReviewRow>& discoveryRows() { return m_discoveryRows; }
    [[nodiscard]] RowListModelBase* discoveryRowsModel() { return &m_discoveryRows; }
    [[nodiscard]] const QStringList& discoveryRunChoices() const { return m_discoveryRunChoices; }
    [[nodiscard]] int discoveryRunIndex() const { return m_discoveryRunIndex; }
    [[nodiscard]] int discoveryPage() const { return m_discoveryPage; }
    [[nodiscard]] const QString& discoveryPageLabel() const { return m_discoveryPageLabel; }
    [[nodiscard]] bool discoveryHasPreviousPage() const { return m_discoveryHasPreviousPage; }
    [[nodiscard]] bool discoveryHasNextPage() const { return m_discoveryHasNextPage; }
    [[nodiscard]] const QString& discoveryWarnings() const { return m_discoveryWarnings; }

    // Rebuilds the run list, the page shown and the warnings from the store.
    Status refreshDiscoveryInbox();
    // The change check's try of a filter, search or page another program's
    // lock refused; nothing while none waits.
    void refreshWaitingView();

    [[nodiscard]] QString discoveryCtServiceName() const;

    Q_INVOKABLE virtual void startDiscovery();
    // Starts the selected run's URL again (it goes into the start form's field).
    Q_INVOKABLE virtual void retryDiscoveryRun();
    Q_INVOKABLE virtual void selectDiscoveryRun(int index);
    Q_INVOKABLE virtual void refreshDiscovery();
    Q_INVOKABLE virtual void setDiscoveryPage(int direction);
    Q_INVOKABLE virtual void reviewDiscoveryObservation(const QString& id, const QString& action);
    Q_INVOKABLE virtual void linkDiscoveryEvidence(const QString& id, const QString& assetKey);

    // The worker's last post, on the UI thread: the run has ended either way.
    void finishDiscoveryRun(std::size_t observations, const std::vector<std::string>& warnings,
                            const Result<std::int64_t>& saved);

signals:
    void discoveryRunningChanged();
    void discoveryProgressChanged();
    void discoveryRunLabelChanged();
    void discoveryStatusMessageChanged();
    void discoveryUrlChanged();
    void discoveryQueryCtChanged();
    void discoveryReviewIdChanged();
    void discoveryLinkIndexChanged();
    void discoveryCtProxyChanged();
    void discoveryRunChoicesChanged();
    void discoveryRunIndexChanged();
    void discoveryStateFilterChanged();
    void discoveryKindFilterChanged();
    void discoverySearchChanged();
    void discoveryPageChanged();
    void discoveryPageLabelChanged();
    void discoveryHasPreviousPageChanged();
    void discoveryHasNextPageChanged();
    void discoveryWarningsChanged();
    void discoveryWarningsOpenChanged();

private:
    bool sampleMode() const;
    void rebuildOrShow();
    void decide(const QString& id, std::string_view action, std::optional<std::string> key, const char* done);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    RunDiscovery m_run;
    OpenConnection m_open;
    StartThread m_start;
    // Typing in the search waits for a short pause before the page is read.
    QTimer m_searchPause;
    bool m_quiet = false;  // resets that the next rebuild already covers
    // A filter, search or page the lock refused, until the check shows it.
    ViewWait<> m_viewWait;

    bool m_discoveryRunning{false};
    int m_discoveryProgress{0};
    QString m_discoveryRunLabel{QStringLiteral("0")};
    QString m_discoveryStatusMessage;
    QString m_discoveryUrl;
    bool m_discoveryQueryCt{false};
    QString m_discoveryReviewId;
    bool m_discoveryWarningsOpen{false};
    int m_discoveryLinkIndex{0};
    QString m_discoveryCtProxy;
    QStringList m_discoveryRunChoices;
    QStringList m_discoveryRunIds;
    QStringList m_discoveryRunUrls;
    int m_discoveryRunIndex{0};
    int m_discoveryStateFilter{0};
    int m_discoveryKindFilter{0};
    QString m_discoverySearch;
    int m_discoveryPage{0};
    QString m_discoveryPageLabel;
    bool m_discoveryHasPreviousPage{false};
    bool m_discoveryHasNextPage{false};
    QString m_discoveryWarnings;
    RowListModel<DiscoveryReviewRow> m_discoveryRows{this};
};

}  // namespace pelvo
