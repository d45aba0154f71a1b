/*
 * Moves a workspace database up by one schema version: run_step switches on the current version
 * and runs that step's SQL batches, with C++ in between where texts must be parsed or services
 * created. Within a step, tables come first, then the rows moved into them, then triggers. The
 * first failure ends the step and goes back to the caller, whose rollback undoes the batches
 * already run. Findings that should not stop an upgrade are collected in the optional StepReport.
 */
#include "storage/schema_steps.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "storage/inventory_columns.h"
#include "storage/row_reader.h"
#include "storage/schema_sql.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"

namespace pelvo::schema {

namespace {

Status run_all(sqlite3* db, std::initializer_list<const char*> batches)
{
    for (const char* sql : batches) {
        if (auto r = db::exec(db, sql); !r)
            return r;
    }
    return {};
}

// Widths are 32-bit floats written in their shortest form, always with a
// fraction or exponent (160 is written 160.0).
std::string format_width(float w)
{
    // The shortest form of a float needs far fewer than 64 characters, so to_chars cannot run out
    // of room and ec is not looked at.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, w);
    std::string s(buf, end);
    // A large value such as 1e+20 already has an exponent, and a suffix would spoil it. Infinity
    // and NaN do not arrive here, since rewritten_column_widths refuses them.
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

Status rewrite_column_widths(sqlite3* db)
{
    auto stored = db::query_text(db, "SELECT value FROM app_settings WHERE key='column_widths'");
    // A missing row or a failing read leaves the widths alone.
    if (!stored || !*stored)
        return {};
    // Stored text that cannot be rewritten stays as it is and the step still succeeds; column
    // widths are not worth stopping an upgrade for.
    auto rewritten = rewritten_column_widths(**stored);
    if (!rewritten)
        return {};
    return db::execute(db, "UPDATE app_settings SET value=?1, updated_at=CURRENT_TIMESTAMP WHERE key='column_widths'",
                       *rewritten);
}

// Creates the pending services of every server's endpoints, up to the
// inventory limit; the step completes either way and counts what is left.
Status sync_all_server_services(sqlite3* db, StepReport* report)
{
    auto left_over = sync_services_of_all_servers(db);
    if (!left_over)
        return fail(left_over.error());
    if (report)
        report->ports_without_service += *left_over;
    return {};
}

// One endpoint per readable port of every server, hidden ones too. An entry
// that cannot be read stays in the server's port text and is reported with
// the server's name, rather than stopping the upgrade of the whole file.
Status fill_endpoints(sqlite3* db, StepReport* report)
{
    auto servers = db::Statement::prepare(db, "SELECT id, name, ports FROM server_records ORDER BY id");
    if (!servers)
        return fail(servers.error());
    auto insert = db::Statement::prepare(db, "INSERT INTO server_endpoints(server_id, port) VALUES (?1, ?2)");
    if (!insert)
        return fail(insert.error());
    return db::for_each_row(*servers, [&](const db::Statement& row) -> Status {
        const std::int64_t id = row.int64(0);
        const PortTextReading reading = read_port_text(row.text(2));
        // The one prepared insert serves all servers. SQLite refuses to bind a statement that has
        // been run until it is reset; the result of the reset can be dropped because a failed run
        // has already returned.
        for (int port : reading.ports) {
            (void)insert->reset();
            insert->bind_all(id, port);
            if (auto r = insert->run(); !r)
                return r;
        }
        if (!reading.unread.empty() && report)
            report->unread_ports.push_back({row.text(1), reading.unread});
        return {};
    });
}

Status businesses_links_and_history(sqlite3* db)
{
    // A database that already has the column counts as having this step's work done. The whole
    // step is then skipped with success, as adding existing columns again would fail.
    auto has_columns = has_inventory_created_at_column(db);
    if (!has_columns)
        return fail(has_columns.error());
    if (*has_columns)
        return {};
    // Parents are resolved before the links that read them, and the baseline needs the history
    // table. The triggers come last: installed earlier, they would add a 'linked' entry at both
    // ends of each link filled in here.
    return run_all(db, {kCreateBusinesses, kInventoryColumns, kParentDomains, kCreateResourceLinks,
                        kFillResourceLinks, kCreateHistory, kHistoryBaseline, kHistoryTriggers});
}

}  // namespace

// Blanks are removed inside an entry too: "80, 4 43,80,http,70000" gives the ports 80 and 443 and
// the unread entries "http" and "70000".
PortTextReading read_port_text(const std::string& text)
{
    PortTextReading out;
    std::string entry;
    auto take = [&] {
        std::string trimmed;
        for (char c : entry) {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                trimmed += c;
        }
        entry.clear();
        // Empty entries are dropped without being reported, so "80,,443," reads as two ports with
        // nothing unread.
        if (trimmed.empty())
            return;
        int value = 0;
        const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        // from_chars alone would accept a minus sign or stop at the first letter. Leading zeros
        // pass ("080" is 80), and a number too large for int is caught through ec.
        const bool digits = trimmed.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || ec != std::errc() || end != trimmed.data() + trimmed.size() || value < 1 || value > 65535) {
            out.unread.push_back(std::move(trimmed));
            return;
        }
        if (std::find(out.ports.begin(), out.ports.end(), value) == out.ports.end())
            out.ports.push_back(value);
    };
    for (char c : text) {
        if (c == ',')
            take();
        else
            entry += c;
    }
    // The last entry has no comma after it.
    take();
    return out;
}

// "[90,120.5,80,60]" becomes "[160.0,120.5,80.0,130.0,110.0,220.0,90.0,60.0]".
std::optional<std::string> rewritten_column_widths(const std::string& stored)
{
    // The last argument turns exceptions off; malformed JSON comes back as a discarded value
    // instead.
    const auto parsed = nlohmann::json::parse(stored, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array() || parsed.size() < 3)
        return std::nullopt;
    std::vector<float> widths;
    for (const auto& v : parsed) {
        if (!v.is_number())
            return std::nullopt;
        const auto w = static_cast<float>(v.get<double>());
        if (!std::isfinite(w))
            return std::nullopt;
        widths.push_back(w);
    }
    // The size check above guarantees indexes 0 to 2. With exactly three widths the insert below
    // adds nothing.
    std::vector<float> out{160.0f, widths[1], widths[2], 130.0f, 110.0f, 220.0f, widths[0]};
    out.insert(out.end(), widths.begin() + 3, widths.end());
    std::string text = "[";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i)
            text += ',';
        text += format_width(out[i]);
    }
    text += ']';
    return text;
}

// Not part of any step. It needs the tables of step 0 to 1 and must run before step 1 to 2, which
// looks the sample assets up by name to relate them.
Status insert_first_run_data(sqlite3* db) { return db::exec(db, kFirstRunData); }

Status run_step(sqlite3* db, std::int64_t from, StepReport* report)
{
    switch (from) {
    case 0:
        return run_all(db, {kCreateProjectTables});
    case 1:
        return run_all(db, {kRelationshipsArchived, kSampleRelationships});
    case 2:
        return run_all(db, {kCreateServerRecords});
    case 3:
        return run_all(db, {kServerTags});
    case 4:
        return run_all(db, {kCreateCustomColumns});
    case 5:
        return run_all(db, {kCreatePlanTables, kPlanRows});
    case 6:
        return run_all(db, {kCreateSettings, kFirstSetting});
    case 7:
        return run_all(db, {kCreateWorkItems, kOperationsToWork});
    case 8:
        return run_all(db, {kCreateWorkScope});
    case 9:
        return run_all(db, {kCreateWorkAssets});
    case 10:
        return run_all(db, {kCreateImpactReviews});
    case 11:
        return run_all(db, {kWorkAssetOrigin});
    case 12:
        return run_all(db, {kCreateSites});
    case 13:
        if (auto r = rewrite_column_widths(db); !r)
            return r;
        return run_all(db, {kServerNameColumns, kMoveCustomFields});
    case 14:
        return run_all(db, {kCreateOptionTables, kManagedChoices, kCustomColumnTypes, kSettingsDefaults});
    case 15:
        return run_all(db, {kCreateInventory});
    case 16:
        return run_all(db, {kInventoryVerified});
    case 17:
        if (auto r = run_all(db, {kCreateEndpoints}); !r)
            return r;
        if (auto r = fill_endpoints(db, report); !r)
            return r;
        return run_all(db, {kEndpointTriggers});
    case 18:
        return sync_all_server_services(db, report);
    case 19:
        return businesses_links_and_history(db);
    case 20:
        return run_all(db, {kCreateAssetContext, kFillAssetContext, kContextTriggers});
    case 21:
        return run_all(db, {kCreateReminders, kReminderTrigger});
    case 22:
        return run_all(db, {kCreateDiscovery});
    case 23:
        return run_all(db, {kCreateDiscoveryReviews});
    case 24:
        return run_all(db, {kCreateDiscoveryLinks});
    // Version 25 has no step above it and lands here, as does any negative or unknown version.
    default:
        return fail(AppError::database(SQLITE_MISUSE, "no schema step from this version"));
    }
}

}  // namespace pelvo::schema
