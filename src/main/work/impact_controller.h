#pragma once

// The review of the selected work item's potential impact: the resources
// its scope reaches, their counts by kind, the reach and kind shown, and the
// handlers of the review's buttons (`app.impact.ignoreImpact(...)`). The
// work area says which item is selected and reads the review with its
// scope; a decision here reads the scope again through the work area.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <string_view>
#include <utility>

#include "main/window/app_cells.h"
#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "storage/app_error.h"
#include "storage/work_impact.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

class ImpactController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::RowListModelBase* impactRows READ impactRowsModel CONSTANT)
    Q_PROPERTY(int impactTotalCount MEMBER m_impactTotalCount NOTIFY impactTotalCountChanged)
    Q_PROPERTY(int impactShownCount MEMBER m_impactShownCount NOTIFY impactShownCountChanged)
    Q_PROPERTY(bool impactTruncated MEMBER m_impactTruncated NOTIFY impactTruncatedChanged)
    Q_PROPERTY(int impactDomainCount MEMBER m_impactDomainCount NOTIFY impactDomainCountChanged)
    Q_PROPERTY(int impactCertificateCount MEMBER m_impactCertificateCount NOTIFY impactCertificateCountChanged)
    Q_PROPERTY(int impactWebsiteCount MEMBER m_impactWebsiteCount NOTIFY impactWebsiteCountChanged)
    Q_PROPERTY(int impactServiceCount MEMBER m_impactServiceCount NOTIFY impactServiceCountChanged)
    Q_PROPERTY(int impactServerCount MEMBER m_impactServerCount NOTIFY impactServerCountChanged)
    Q_PROPERTY(int impactIgnoredCount MEMBER m_impactIgnoredCount NOTIFY impactIgnoredCountChanged)
    Q_PROPERTY(int impactDepth MEMBER m_impactDepth NOTIFY impactDepthChanged)
    Q_PROPERTY(int impactFilter MEMBER m_impactFilter NOTIFY impactFilterChanged)

public:
    explicit ImpactController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(ImpactController)

    void attach(WorkspaceDb db);

    // The item's stored reach and kind, and its review at that reach
    // (an item below 1: a new one, nothing to review).
    Status show(qint64 workId, const WorkImpactPreferences& prefs);
    // No suggestions and no counts; the reach and kind stay.
    void clear();

    [[nodiscard]] RowListModel<ImpactRow>& impactRows() { return m_impactRows; }
    [[nodiscard]] RowListModelBase* impactRowsModel() { return &m_impactRows; }

    [[nodiscard]] int impactTotalCount() const { return m_impactTotalCount; }
    [[nodiscard]] int impactShownCount() const { return m_impactShownCount; }
    [[nodiscard]] bool impactTruncated() const { return m_impactTruncated; }
    [[nodiscard]] int impactDomainCount() const { return m_impactDomainCount; }
    [[nodiscard]] int impactServiceCount() const { return m_impactServiceCount; }
    [[nodiscard]] int impactIgnoredCount() const { return m_impactIgnoredCount; }
    [[nodiscard]] int impactDepth() const { return m_impactDepth; }
    [[nodiscard]] int impactFilter() const { return m_impactFilter; }

    // The reach, the kind shown, and the decisions on single suggestions or
    // all shown ones, all of the item selected in the work area.
    Q_INVOKABLE virtual void setImpactDepth(int depth);
    Q_INVOKABLE virtual void setImpactFilter(int filter);
    Q_INVOKABLE virtual void showAllImpactSuggestions(int step);
    Q_INVOKABLE virtual void ignoreImpact(qint64 assetId);
    Q_INVOKABLE virtual void addImpactToScope(qint64 assetId);
    // Every shown candidate at the review's depth and filter.
    Q_INVOKABLE virtual void addImpactsToScope();
    Q_INVOKABLE virtual void restoreIgnoredImpacts();

signals:
    void impactTotalCountChanged();
    void impactShownCountChanged();
    void impactTruncatedChanged();
    void impactDomainCountChanged();
    void impactCertificateCountChanged();
    void impactWebsiteCountChanged();
    void impactServiceCountChanged();
    void impactServerCountChanged();
    void impactIgnoredCountChanged();
    void impactDepthChanged();
    void impactFilterChanged();

private:
    template <class T, class U>
    void set(T& member, U&& value, void (ImpactController::*changed)())
    {
        assign_property(this, member, std::forward<U>(value), changed);
    }
    [[nodiscard]] sqlite3* db() const;
    [[nodiscard]] bool attached() const { return m_db != nullptr; }
    [[nodiscard]] qint64 selectedWorkId() const;
    Status refresh(qint64 workId, int depth);
    // After a stored decision: the scope, the review and the readiness.
    void decided(std::string_view message);
    // The review read again after its reach or kind changed; a failed read
    // empties it; either failure is said. True when both went through.
    bool reviewAgain(qint64 workId, int depth, const Status& saved, std::string_view done);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    RowListModel<ImpactRow> m_impactRows{this};
    int m_impactTotalCount{0};
    int m_impactShownCount{0};
    bool m_impactTruncated{false};
    int m_impactDomainCount{0};
    int m_impactCertificateCount{0};
    int m_impactWebsiteCount{0};
    int m_impactServiceCount{0};
    int m_impactServerCount{0};
    int m_impactIgnoredCount{0};
    int m_impactDepth{1};
    int m_impactFilter{0};
};

}  // namespace pelvo
