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

class DiscoveryArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool discoveryRunning READ discoveryRunning WRITE setDiscoveryRunning NOTIFY discoveryRunningChanged)
    Q_PROPERTY(bool discoveryQueryCertificateTransparency READ discoveryQueryCertificateTransparency WRITE setDiscoveryQueryCertificateTransparency NOTIFY discoveryQueryCertificateTransparencyChanged)
    Q_PROPERTY(QString discoveryUrl READ discoveryUrl WRITE setDiscoveryUrl NOTIFY discoveryUrlChanged)
    Q_PROPERTY(bool discoveryHasNextPage READ discoveryHasNextPage WRITE setDiscoveryHasNextPage NOTIFY discoveryHasNextPageChanged)
    Q_PROPERTY(bool discoveryHasPreviousPage READ discoveryHasPreviousPage WRITE setDiscoveryHasPreviousPage NOTIFY discoveryHasPreviousPageChanged)
    Q_PROPERTY(int discoveryTypeFilter READ discoveryTypeFilter WRITE setDiscoveryTypeFilter NOTIFY discoveryTypeFilterChanged)
    Q_PROPERTY(int discoveryPage READ discoveryPage WRITE writeDiscoveryPage NOTIFY discoveryPageChanged)
    Q_PROPERTY(QString discoveryPageLabel READ discoveryPageLabel WRITE setDiscoveryPageLabel NOTIFY discoveryPageLabelChanged)
    Q_PROPERTY(int discoveryProgress READ discoveryProgress WRITE setDiscoveryProgress NOTIFY discoveryProgressChanged)
    Q_PROPERTY(QString discoverySearch READ discoverySearch WRITE setDiscoverySearch NOTIFY discoverySearchChanged)
    Q_PROPERTY(pelvo::RowListModelBase* discoveryObservationRows READ discoveryObservationRowsModel CONSTANT)
    Q_PROPERTY(QString discoveryRunLabel READ discoveryRunLabel WRITE setDiscoveryRunLabel NOTIFY discoveryRunLabelChanged)
    Q_PROPERTY(int discoveryRunIndex READ discoveryRunIndex WRITE setDiscoveryRunIndex NOTIFY discoveryRunIndexChanged)
    Q_PROPERTY(QStringList discoveryRunChoices READ discoveryRunChoices WRITE setDiscoveryRunChoices NOTIFY discoveryRunChoicesChanged)
    Q_PROPERTY(QStringList discoveryKindChoices READ discoveryKindChoices WRITE setDiscoveryKindChoices NOTIFY discoveryKindChoicesChanged)
    Q_PROPERTY(QStringList discoveryRunUrls READ discoveryRunUrls WRITE setDiscoveryRunUrls NOTIFY discoveryRunUrlsChanged)
    Q_PROPERTY(QString discoveryStatusMessage READ discoveryStatusMessage WRITE setDiscoveryStatusMessage NOTIFY discoveryStatusMessageChanged)
    Q_PROPERTY(int discoveryStateFilter READ discoveryStateFilter WRITE setDiscoveryStateFilter NOTIFY discoveryStateFilterChanged)
    Q_PROPERTY(QString discoveryRunWarnings READ discoveryRunWarnings WRITE setDiscoveryRunWarnings NOTIFY discoveryRunWarningsChanged)
    Q_PROPERTY(QString discoveryRetryUrl READ discoveryRetryUrl WRITE setDiscoveryRetryUrl NOTIFY discoveryRetryUrlChanged)

public:
    explicit DiscoveryArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(DiscoveryArea)

    [[nodiscard]] bool discoveryRunning() const { return m_discoveryRunning; }
    void setDiscoveryRunning(bool value)
    {
        if (m_discoveryRunning == value)
            return;
        m_discoveryRunning = value;
        emit discoveryRunningChanged();
    }
    [[nodiscard]] bool discoveryQueryCertificateTransparency() const { return m_discoveryQueryCertificateTransparency; }
    void setDiscoveryQueryCertificateTransparency(bool value)
    {
        if (m_discoveryQueryCertificateTransparency == value)
            return;
        m_discoveryQueryCertificateTransparency = value;
        emit discoveryQueryCertificateTransparencyChanged();
    }
    [[nodiscard]] const QString& discoveryUrl() const { return m_discoveryUrl; }
    void setDiscoveryUrl(const QString& value)
    {
        if (m_discoveryUrl == value)
            return;
        m_discoveryUrl = value;
        emit discoveryUrlChanged();
    }
    [[nodiscard]] bool discoveryHasNextPage() const { return m_discoveryHasNextPage; }
    void setDiscoveryHasNextPage(bool value)
    {
        if (m_discoveryHasNextPage == value)
            return;
        m_discoveryHasNextPage = value;
        emit discoveryHasNextPageChanged();
    }
    [[nodiscard]] bool discoveryHasPreviousPage() const { return m_discoveryHasPreviousPage; }
    void setDiscoveryHasPreviousPage(bool value)
    {
        if (m_discoveryHasPreviousPage == value)
            return;
        m_discoveryHasPreviousPage = value;
        emit discoveryHasPreviousPageChanged();
    }
    [[nodiscard]] int discoveryTypeFilter() const { return m_discoveryTypeFilter; }
    void setDiscoveryTypeFilter(int value)
    {
        if (m_discoveryTypeFilter == value)
            return;
        m_discoveryTypeFilter = value;
        emit discoveryTypeFilterChanged();
    }
    [[nodiscard]] int discoveryPage() const { return m_discoveryPage; }
    void writeDiscoveryPage(int value)
    {
        if (m_discoveryPage == value)
            return;
        m_discoveryPage = value;
        emit discoveryPageChanged();
    }
    [[nodiscard]] const QString& discoveryPageLabel() const { return m_discoveryPageLabel; }
    void setDiscoveryPageLabel(const QString& value)
    {
        if (m_discoveryPageLabel == value)
            return;
        m_discoveryPageLabel = value;
        emit discoveryPageLabelChanged();
    }
    [[nodiscard]] int discoveryProgress() const { return m_discoveryProgress; }
    void setDiscoveryProgress(int value)
    {
        if (m_discoveryProgress == value)
            return;
        m_discoveryProgress = value;
        emit discoveryProgressChanged();
    }
    [[nodiscard]] const QString& discoverySearch() const { return m_discoverySearch; }
    void setDiscoverySearch(const QString& value)
    {
        if (m_discoverySearch == value)
            return;
        m_discoverySearch = value;
        emit discoverySearchChanged();
    }
    [[nodiscard]] RowListModel<DiscoveryRow>& discoveryObservationRows() { return m_discoveryObservationRows; }
    [[nodiscard]] RowListModelBase* discoveryObservationRowsModel() { return &m_discoveryObservationRows; }
    [[nodiscard]] const QString& discoveryRunLabel() const { return m_discoveryRunLabel; }
    void setDiscoveryRunLabel(const QString& value)
    {
        if (m_discoveryRunLabel == value)
            return;
        m_discoveryRunLabel = value;
        emit discoveryRunLabelChanged();
    }
    [[nodiscard]] int discoveryRunIndex() const { return m_discoveryRunIndex; }
    void setDiscoveryRunIndex(int value)
    {
        if (m_discoveryRunIndex == value)
            return;
        m_discoveryRunIndex = value;
        emit discoveryRunIndexChanged();
    }
    [[nodiscard]] const QStringList& discoveryRunChoices() const { return m_discoveryRunChoices; }
    void setDiscoveryRunChoices(const QStringList& value)
    {
        if (m_discoveryRunChoices == value)
            return;
        m_discoveryRunChoices = value;
        emit discoveryRunChoicesChanged();
    }
    [[nodiscard]] const QStringList& discoveryKindChoices() const { return m_discoveryKindChoices; }
    void setDiscoveryKindChoices(const QStringList& value)
    {
        if (m_discoveryKindChoices == value)
            return;
        m_discoveryKindChoices = value;
        emit discoveryKindChoicesChanged();
    }
    [[nodiscard]] const QStringList& discoveryRunUrls() const { return m_discoveryRunUrls; }
    void setDiscoveryRunUrls(const QStringList& value)
    {
        if (m_discoveryRunUrls == value)
            return;
        m_discoveryRunUrls = value;
        emit discoveryRunUrlsChanged();
    }
    [[nodiscard]] const QString& discoveryStatusMessage() const { return m_discoveryStatusMessage; }
    void setDiscoveryStatusMessage(const QString& value)
    {
        if (m_discoveryStatusMessage == value)
            return;
        m_discoveryStatusMessage = value;
        emit discoveryStatusMessageChanged();
    }
    [[nodiscard]] int discoveryStateFilter() const { return m_discoveryStateFilter; }
    void setDiscoveryStateFilter(int value)
    {
        if (m_discoveryStateFilter == value)
            return;
        m_discoveryStateFilter = value;
        emit discoveryStateFilterChanged();
    }
    [[nodiscard]] const QString& discoveryRunWarnings() const { return m_discoveryRunWarnings; }
    void setDiscoveryRunWarnings(const QString& value)
    {
        if (m_discoveryRunWarnings == value)
            return;
        m_discoveryRunWarnings = value;
        emit discoveryRunWarningsChanged();
    }
    [[nodiscard]] const QString& discoveryRetryUrl() const { return m_discoveryRetryUrl; }
    void setDiscoveryRetryUrl(const QString& value)
    {
        if (m_discoveryRetryUrl == value)
            return;
        m_discoveryRetryUrl = value;
        emit discoveryRetryUrlChanged();
    }
    // start-discovery; installed by on_start_discovery
    Q_INVOKABLE void startDiscovery(const QString& url) { m_startDiscovery.invoke(url); }
    void onStartDiscovery(Callback<QString>::Handler handler) { m_startDiscovery.install(std::move(handler)); }
    // refresh-discovery; installed by on_refresh_discovery
    Q_INVOKABLE void refreshDiscovery() { m_refreshDiscovery.invoke(); }
    void onRefreshDiscovery(Callback<>::Handler handler) { m_refreshDiscovery.install(std::move(handler)); }
    // link-discovery-evidence; installed by on_link_discovery_evidence
    Q_INVOKABLE void linkDiscoveryEvidence(const QString& observationId, const QString& asset) { m_linkDiscoveryEvidence.invoke(observationId, asset); }
    void onLinkDiscoveryEvidence(Callback<QString, QString>::Handler handler) { m_linkDiscoveryEvidence.install(std::move(handler)); }
    // set-discovery-page; installed by on_set_discovery_page
    Q_INVOKABLE void setDiscoveryPage(int page) { m_setDiscoveryPage.invoke(page); }
    void onSetDiscoveryPage(Callback<int>::Handler handler) { m_setDiscoveryPage.install(std::move(handler)); }
    // review-discovery-observation; installed by on_review_discovery_observation
    Q_INVOKABLE void reviewDiscoveryObservation(const QString& observationId, const QString& status) { m_reviewDiscoveryObservation.invoke(observationId, status); }
    void onReviewDiscoveryObservation(Callback<QString, QString>::Handler handler) { m_reviewDiscoveryObservation.install(std::move(handler)); }
    // select-discovery-run; installed by on_select_discovery_run
    Q_INVOKABLE void selectDiscoveryRun(int index) { m_selectDiscoveryRun.invoke(index); }
    void onSelectDiscoveryRun(Callback<int>::Handler handler) { m_selectDiscoveryRun.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        out.push_back({"start-discovery", "on_start_discovery", &m_startDiscovery});
        out.push_back({"refresh-discovery", "on_refresh_discovery", &m_refreshDiscovery});
        out.push_back({"link-discovery-evidence", "on_link_discovery_evidence", &m_linkDiscoveryEvidence});
        out.push_back({"set-discovery-page", "on_set_discovery_page", &m_setDiscoveryPage});
        out.push_back({"review-discovery-observation", "on_review_discovery_observation", &m_reviewDiscoveryObservation});
        out.push_back({"select-discovery-run", "on_select_discovery_run", &m_selectDiscoveryRun});
    }

signals:
    void discoveryRunningChanged();
    void discoveryQueryCertificateTransparencyChanged();
    void discoveryUrlChanged();
    void discoveryHasNextPageChanged();
    void discoveryHasPreviousPageChanged();
    void discoveryTypeFilterChanged();
    void discoveryPageChanged();
    void discoveryPageLabelChanged();
    void discoveryProgressChanged();
    void discoverySearchChanged();
    void discoveryRunLabelChanged();
    void discoveryRunIndexChanged();
    void discoveryRunChoicesChanged();
    void discoveryKindChoicesChanged();
    void discoveryRunUrlsChanged();
    void discoveryStatusMessageChanged();
    void discoveryStateFilterChanged();
    void discoveryRunWarningsChanged();
    void discoveryRetryUrlChanged();

private:
    bool m_discoveryRunning{false};
    bool m_discoveryQueryCertificateTransparency{false};
    QString m_discoveryUrl;
    bool m_discoveryHasNextPage{false};
    bool m_discoveryHasPreviousPage{false};
    int m_discoveryTypeFilter{0};
    int m_discoveryPage{0};
    QString m_discoveryPageLabel;
    int m_discoveryProgress{0};
    QString m_discoverySearch;
    RowListModel<DiscoveryRow> m_discoveryObservationRows{this};
    QString m_discoveryRunLabel{QStringLiteral("0")};
    int m_discoveryRunIndex{0};
    QStringList m_discoveryRunChoices;
    QStringList m_discoveryKindChoices;
    QStringList m_discoveryRunUrls;
    QString m_discoveryStatusMessage;
    int m_discoveryStateFilter{0};
    QString m_discoveryRunWarnings;
    QString m_discoveryRetryUrl;
    Callback<QString> m_startDiscovery{this};
    Callback<> m_refreshDiscovery{this};
    Callback<QString, QString> m_linkDiscoveryEvidence{this};
    Callback<int> m_setDiscoveryPage{this};
    Callback<QString, QString> m_reviewDiscoveryObservation{this};
    Callback<int> m_selectDiscoveryRun{this};
};

}  // namespace pelvo
