#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

#include "call_log.h"
#include "discovery/discovery_store.h"
#include "main/discovery/discovery_controller.h"
#include "main/platform/platform_services.h"
#include "main/records/records_controller.h"
#include "main/sites/sites_controller.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "workspace/calendar_clock.h"
#include "test_window.h"

// The discovery area with every call logged; all but a start are then
// carried out on the window's in-memory workspace, so the page the card
// shows is the store's.
class RecordingDiscovery final : public pelvo::DiscoveryController {
public:
    RecordingDiscovery(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : DiscoveryController(app), m_sink(std::move(sink))
    {
    }
    void startDiscovery() override { m_sink(call_log::entry("start-discovery", property("discoveryUrl").toString())); }
    void retryDiscoveryRun() override
    {
        m_sink(call_log::entry("retry-discovery-run"));
        DiscoveryController::retryDiscoveryRun();
    }
    void selectDiscoveryRun(int index) override
    {
        m_sink(call_log::entry("select-discovery-run", index, discoveryReviewId()));
        DiscoveryController::selectDiscoveryRun(index);
    }
    void refreshDiscovery() override
    {
        m_sink(call_log::entry("refresh-discovery"));
        DiscoveryController::refreshDiscovery();
    }
    void setDiscoveryPage(int direction) override
    {
        m_sink(call_log::entry("set-discovery-page", direction, discoveryReviewId()));
        DiscoveryController::setDiscoveryPage(direction);
    }
    void reviewDiscoveryObservation(const QString& id, const QString& action) override
    {
        m_sink(call_log::entry("review-discovery-observation", id, action));
        DiscoveryController::reviewDiscoveryObservation(id, action);
    }
    void linkDiscoveryEvidence(const QString& id, const QString& key) override
    {
        m_sink(call_log::entry("link-discovery-evidence", id, key));
        DiscoveryController::linkDiscoveryEvidence(id, key);
    }
    QString discoveryReviewId() const { return property("discoveryReviewId").toString(); }

private:
    call_log::Sink m_sink;
};

class DiscoveryTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit DiscoveryTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, recorders())
    {
        if (auto ws = pelvo::open_demo_database()) {
            m_db = std::make_shared<pelvo::Workspace>(std::move(*ws));
            directory()->attach(m_db, pelvo::PlatformServices{},
                                std::make_shared<pelvo::FixedCalendarClock>("2025-06-15", "2025-06-15 12:00:00"));
            // A decision also rebuilds the views that show domains and bookmarks.
            records()->attach(m_db, pelvo::PlatformServices{});
            sites()->attach(m_db, std::make_shared<pelvo::SiteListState>());
            discovery()->attach(m_db);
        }
    }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }
    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

    // Saves a run of observations ({kind, value, source, evidence}) with its
    // warnings and shows it as a finished run would; the run's id, or 0.
    Q_INVOKABLE int saveRunForTest(const QString& url, const QVariantList& observations, const QStringList& warnings)
    {
        if (!m_db)
            return 0;
        pelvo::DiscoveryReport report{.input_url = url.toStdString(), .host = "shop.example.test"};
        for (const QVariant& v : observations) {
            const QVariantMap m = v.toMap();
            report.observations.push_back(pelvo::new_report_observation(
                m.value("kind").toString().toStdString(), m.value("value").toString().toStdString(),
                m.value("source").toString().toStdString(), m.value("evidence").toString().toStdString(), 70));
        }
        for (const QString& w : warnings)
            report.warnings.push_back(w.toStdString());
        auto id = pelvo::save_discovery_run(m_db->db(), report);
        if (!id)
            return 0;
        discovery()->finishDiscoveryRun(report.observations.size(), report.warnings, *id);
        return static_cast<int>(*id);
    }
    // A domain record named `name`; its id, or 0.
    Q_INVOKABLE int addDomainForTest(const QString& name)
    {
        pelvo::Details d;
        d.name = name.toStdString();
        auto data = pelvo::serialize_details(d);
        if (!m_db || !data || !pelvo::db::execute(m_db->db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", *data))
            return 0;
        return static_cast<int>(sqlite3_last_insert_rowid(m_db->db()));
    }
    // The state the controller would be in during a run, without a worker.
    Q_INVOKABLE void setRunningForTest(bool running, int progress, const QString& message)
    {
        discovery()->setDiscoveryRunning(running);
        discovery()->setDiscoveryProgress(progress);
        discovery()->setDiscoveryStatusMessage(message);
    }
    // How many observations have this status in the store.
    Q_INVOKABLE int storedWithStatus(const QString& status) const
    {
        auto n = pelvo::db::query_int64(m_db->db(), "SELECT count(*) FROM discovery_observations WHERE verification_status=?1",
                                        status.toStdString());
        return n && *n ? static_cast<int>(**n) : -1;
    }

signals:
    void callsChanged();

private:
    Makers recorders()
    {
        Makers make;
        make.discovery = [this](pelvo::AppWindowInterface& app) {
            return new RecordingDiscovery(app, [this](const QString& e) {
                m_calls.append(e);
                emit callsChanged();
            });
        };
        return make;
    }

    pelvo::WorkspaceDb m_db;
    QStringList m_calls;
};
