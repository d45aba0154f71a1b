#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "call_log.h"
#include "main/navigation/navigation_controller.h"
#include "main/platform/platform_services.h"
#include "storage/inventory_details.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "workspace/calendar_clock.h"
#include "test_window.h"

// Opening a page and leaving the sample workspace, logged and done the
// simplest way, as the controller would.
class OverviewNavigation final : public pelvo::NavigationController {
public:
    OverviewNavigation(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : NavigationController(app), m_sink(std::move(sink))
    {
    }
    void openPage(int page) override
    {
        m_sink(call_log::entry("open-page", page));
        setCurrentPage(page);
    }
    void returnToWorkspace() override
    {
        m_sink(call_log::entry("return-to-workspace"));
        setSampleMode(false);
    }
    void openDemoWorkspace() override { m_sink(call_log::entry("open-demo-workspace")); }

private:
    call_log::Sink m_sink;
};

// The real window interface whose directory works on an empty workspace of
// its own, on a fixed calendar day (2025-06-15). Servers added from the
// test become assets that lack every handover basic. Opening a page and
// switching the sample workspace are logged and done the simplest way, as
// the controller would.
class OverviewTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit OverviewTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, recorders())
    {
        if (auto ws = pelvo::open_demo_database()) {
            m_db = std::make_shared<pelvo::Workspace>(std::move(*ws));
            directory()->attach(m_db, pelvo::PlatformServices{},
                                std::make_shared<pelvo::FixedCalendarClock>("2025-06-15", "2025-06-15 12:00:00"));
        }
    }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }
    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

    // Adds a server and rebuilds the directory; false when either failed.
    Q_INVOKABLE bool addServerForTest(const QString& name, const QString& ip)
    {
        if (!m_db)
            return false;
        pelvo::ServerInput in;
        in.name = name.toStdString();
        in.ip_address = ip.toStdString();
        in.ports = "22";
        in.environment = "production";
        in.status = "active";
        if (!pelvo::save_server(m_db->db(), false, 0, in, std::nullopt))
            return false;
        return directory()->refresh(true).has_value();
    }

    // A business whose notes (its purpose) are `notes` exactly, texts the
    // forms would trim included; its asset key, or "".
    Q_INVOKABLE QString addBusinessWithNotesForTest(const QString& name, const QString& notes)
    {
        if (!m_db || !pelvo::db::execute(m_db->db(), "INSERT INTO businesses(name, notes) VALUES(?1, ?2)",
                                         name.toStdString(), notes.toStdString()))
            return {};
        const qint64 id = sqlite3_last_insert_rowid(m_db->db());
        if (!directory()->refresh(true))
            return {};
        return QStringLiteral("business:%1").arg(id);
    }
    // Adds a business owning `domains` domains ("owned-1.example", ...) and
    // rebuilds the directory; the business's key, or empty when it failed.
    Q_INVOKABLE QString addBusinessOwningDomainsForTest(const QString& name, int domains)
    {
        if (!m_db || !pelvo::db::execute(m_db->db(), "INSERT INTO businesses(name, notes) VALUES(?1, '')",
                                         name.toStdString()))
            return {};
        const qint64 id = sqlite3_last_insert_rowid(m_db->db());
        for (int i = 1; i <= domains; ++i) {
            pelvo::Details d;
            d.name = "owned-" + std::to_string(i) + ".example";
            auto data = pelvo::serialize_details(d);
            if (!data || !pelvo::db::execute(m_db->db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", *data) ||
                !pelvo::db::execute(m_db->db(),
                                    "INSERT INTO resource_links(source_type, source_id, target_type, target_id, "
                                    "relation_type) VALUES('business', ?1, 'domain', ?2, 'owns')",
                                    static_cast<std::int64_t>(id),
                                    static_cast<std::int64_t>(sqlite3_last_insert_rowid(m_db->db()))))
                return {};
        }
        if (!directory()->refresh(true))
            return {};
        return QStringLiteral("business:%1").arg(id);
    }
    // Adds a domain with a recorded expiry date and rebuilds the directory;
    // its id, or 0 when either failed.
    Q_INVOKABLE int addDomainForTest(const QString& name, const QString& expires)
    {
        if (!m_db)
            return 0;
        pelvo::Details d;
        d.name = name.toStdString();
        d.expires = expires.toStdString();
        auto data = pelvo::serialize_details(d);
        if (!data || !pelvo::db::execute(m_db->db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", *data))
            return 0;
        const auto id = static_cast<int>(sqlite3_last_insert_rowid(m_db->db()));
        return directory()->refresh(true).has_value() ? id : 0;
    }
    // How many verdicts on recorded expiries are stored.
    Q_INVOKABLE int storedReviewCount() const
    {
        auto n = pelvo::db::query_int64(m_db->db(), "SELECT count(*) FROM reminder_reviews");
        return n && *n ? static_cast<int>(**n) : -1;
    }

signals:
    void callsChanged();

private:
    Makers recorders()
    {
        Makers make;
        make.navigation = [this](pelvo::AppWindowInterface& app) {
            return new OverviewNavigation(app, [this](const QString& e) { record(e); });
        };
        return make;
    }

    void record(const QString& entry)
    {
        m_calls.append(entry);
        emit callsChanged();
    }

    pelvo::WorkspaceDb m_db;
    QStringList m_calls;
};
