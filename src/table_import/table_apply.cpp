/*
 * Writes a parsed table into the stored servers or sites under one immediate transaction, so an
 * import keeps its whole result or nothing. Both entry points check the column mapping before they
 * touch the database, then prepare their statements once and load the match keys of the active
 * rows. Each table row is then trimmed, filled from the defaults, validated and looked up by key,
 * and the duplicate policy decides whether it is skipped, updates a stored row or is inserted. An
 * inserted row's key joins the lookup, so repeats within the table meet the same policy as stored
 * rows. The result counts rows inserted or updated, not those skipped.
 */
#include "table_import/table_apply.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

// Callers pass the row's index plus two, so the number counts from 1 with the header as row 1.
AppError row_refusal(std::size_t row_number, std::string_view message)
{
    return AppError::invalid_import(fmt::format("Row {}: {}", row_number, message));
}

// A row may hold fewer cells than the table has headers. A column past its end reads as empty
// text, just like a blank cell, so the defaults treat both alike.
std::string cell(const ImportRow& row, std::size_t i)
{
    return i < row.size() ? text::trim(row[i]) : std::string();
}

// The active rows' match keys, read once inside the import's transaction
// and kept up to date as rows are added, so each row's duplicate check is a
// lookup instead of a scan. The key is made by SQLite itself (lower, trim),
// so it is the same rule the stored rows were read with; an earlier id wins.
class ActiveKeys {
public:
    // `sql` must give the key in column 0, already folded by lower(trim(...)), and the id in
    // column 1. It must also order by id, because `add` keeps the first id it meets for a key.
    static Result<ActiveKeys> read(sqlite3* db, const char* sql)
    {
        // SQLite's built-in lower folds ASCII letters only. Folding the incoming values in C++ by
        // Unicode rules could give keys that differ from the stored ones and miss a match.
        auto key = db::Statement::prepare(db, "SELECT lower(trim(?1))");
        if (!key)
            return fail(key.error());
        ActiveKeys keys(std::move(*key));
        auto st = db::Statement::prepare(db, sql);
        if (!st)
            return fail(st.error());
        auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
            // A row without the value never matches (NULL equals nothing).
            if (auto k = row.optional_text(0))
                keys.add(std::move(*k), row.int64(1));
            return {};
        });
        if (!walked)
            return fail(walked.error());
        return keys;
    }

    // Reuses the one prepared statement, so it changes the object although it only computes a
    // value. " Host-A " gives "host-a".
    Result<std::string> key_of(const std::string& value)
    {
        m_key.reset();
        m_key.bind_all(value);
        auto row = m_key.step();
        if (!row)
            return fail(row.error());
        // The text is copied before the reset below, since SQLite's column text does not outlast
        // the statement's current row.
        std::string key = *row ? m_key.text(0) : std::string();
        m_key.reset();
        return key;
    }

    [[nodiscard]] std::optional<std::int64_t> find(const std::string& key) const
    {
        const auto it = m_ids.find(key);
        if (it == m_ids.end())
            return std::nullopt;
        return it->second;
    }

    // `try_emplace` leaves an existing entry alone: with ids 3 and 8 under one key, `find` gives
    // 3. The same holds when a row is inserted beside an existing match.
    void add(std::string key, std::int64_t id) { m_ids.try_emplace(std::move(key), id); }

private:
    explicit ActiveKeys(db::Statement key) : m_key(std::move(key)) {}

    db::Statement m_key;
    std::unordered_map<std::string, std::int64_t> m_ids;
};

// Counts the rows written; false once the caller asked the import to stop.
bool keep_going(ImportProgress* progress, std::size_t done)
{
    // Without a progress object there is nothing to report to and no way to ask for a stop.
    if (!progress)
        return true;
    // The counter and the stop flag each stand alone and no other data is handed over through
    // them, so relaxed order is enough. `done` is the number of rows already passed, skipped
    // duplicates included.
    progress->done.store(done, std::memory_order_relaxed);
    return !progress->cancel.load(std::memory_order_relaxed);
}

AppError cancelled() { return AppError::refused(kImportCancelledText); }

// A custom column's write: the column and the row's value for it.
struct CustomTarget {
    std::int64_t id = 0;
    // Index into the mapping, which is also the index of the cell in each row.
    std::size_t source = 0;
};

}  // namespace

// Any stored value but 1 and 2 becomes CreateNew, so an unknown number neither drops a row nor
// overwrites a stored one.
ImportDuplicatePolicy duplicate_policy_of(std::int64_t stored)
{
    if (stored == 1)
        return ImportDuplicatePolicy::SkipExisting;
    if (stored == 2)
        return ImportDuplicatePolicy::UpdateExisting;
    return ImportDuplicatePolicy::CreateNew;
}

Result<std::int64_t> apply_server_import(sqlite3* db, const ImportTable& table,
                                         const std::vector<ServerImportField>& targets,
                                         const ServerImportDefaults& defaults, ImportProgress* progress)
{
    // targets[i] describes source column i. The loops below use that index for the row's cells
    // too, so the two lists must have the same length.
    if (targets.size() != table.headers.size())
        return fail(AppError::invalid_import("Every source column needs a mapping"));
    // Source column by standard field. Optional, because column 0 is a real source and must differ
    // from "not mapped".
    std::array<std::optional<std::size_t>, kServerTags + 1> standard{};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (const auto* s = std::get_if<ImportStandardField>(&targets[i])) {
            // Checked before the field is used as an index into `standard`, which ends at
            // kServerTags.
            if (s->field < kServerName || s->field > kServerTags)
                return fail(AppError::invalid_import("Each standard server field can only be mapped once"));
            if (standard[s->field])
                return fail(AppError::invalid_import("Each standard server field can only be mapped once"));
            standard[s->field] = i;
        }
    }
    // This only makes sure an address can come from somewhere. A mapped column with a blank cell
    // and no default gets past here and is left to the row's validation.
    if (!standard[kServerIpAddress] && text::trim(defaults.ip_address).empty())
        return fail(AppError::invalid_import("Map an IP Address column or set a default IP address"));
    {
        // The prefixes keep ids and names apart: column id 7 is "id:7", a new column called "7" is
        // "name:7". New names "Rack" and "rack" both become "name:rack" and clash. An existing
        // column named again as a new one can't be seen yet; the id check after the columns are
        // made catches it.
        std::set<std::string> keys;
        for (const auto& t : targets) {
            std::string key;
            if (const auto* n = std::get_if<ImportNewColumn>(&t)) {
                const std::string name = text::trim(n->name);
                const auto chars = text::char_count(name);
                if (chars < 1 || chars > 64)
                    return fail(AppError::invalid_import("Custom column names must contain 1 to 64 characters"));
                key = "name:" + text::unicode_lower(name);
            } else if (const auto* e = std::get_if<ImportExistingColumn>(&t)) {
                key = "id:" + std::to_string(e->id);
            } else {
                continue;
            }
            if (!keys.insert(key).second)
                return fail(AppError::invalid_import("Each destination column can only be mapped once"));
        }
    }

    // Immediate takes the write lock at once, so no other connection can change the columns, keys
    // or positions read below before the commit.
    auto tx = db::Transaction::begin_immediate(db);
    if (!tx)
        return fail(tx.error());

    // Custom columns: existing ones must still exist, new ones are made
    // (or found under their name in any case).
    std::set<std::int64_t> known;
    {
        auto st = db::Statement::prepare(db, "SELECT id FROM server_custom_columns");
        if (!st)
            return fail(st.error());
        for (;;) {
            auto row = st->step();
            if (!row)
                return fail(row.error());
            if (!*row)
                break;
            known.insert(st->int64(0));
        }
    }
    std::vector<CustomTarget> customs;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (const auto* e = std::get_if<ImportExistingColumn>(&targets[i])) {
            if (!known.contains(e->id))
                return fail(AppError::invalid_import("A mapped custom column no longer exists"));
            customs.push_back({e->id, i});
        } else if (const auto* n = std::get_if<ImportNewColumn>(&targets[i])) {
            const std::string name = text::trim(n->name);
            // A new column goes after the last one: highest position 4 gives 5, and an empty table
            // gives -1 + 1 = 0. A name already there makes the insert do nothing, without an
            // error.
            if (auto r = db::execute(db,
                                     "INSERT INTO server_custom_columns (name,position) VALUES (?1,"
                                     "(SELECT COALESCE(MAX(position),-1)+1 FROM server_custom_columns)) "
                                     "ON CONFLICT(name) DO NOTHING",
                                     name);
                !r)
                return fail(r.error());
            // Looked up by name instead of taking the last inserted rowid, which an insert that
            // did nothing leaves at some earlier row's id.
            auto id = db::query_int64(db, "SELECT id FROM server_custom_columns WHERE name=?1 COLLATE NOCASE", name);
            if (!id)
                return fail(id.error());
            if (!*id)
                return fail(AppError::database(SQLITE_ERROR, "custom column not found after insert"));
            known.insert(**id);
            customs.push_back({**id, i});
        }
    }
    // Counted after the inserts, so a name that was found and not made isn't counted twice. Hidden
    // columns count too, and a refusal here also gives up the columns just made.
    auto count = db::query_int64(db, "SELECT COUNT(*) FROM server_custom_columns");
    if (!count)
        return fail(count.error());
    if (count->value_or(0) > kMaxCustomColumns)
        return fail(AppError::invalid_import(
            fmt::format("A server table can have at most {} custom columns", kMaxCustomColumns)));
    {
        // Now that names have become ids, this finds two mappings that reach one column: existing
        // column 5, called "Rack", and a new column "rack" both give id 5.
        std::set<std::int64_t> ids;
        for (const auto& c : customs)
            if (!ids.insert(c.id).second)
                return fail(AppError::invalid_import("Each destination column can only be mapped once"));
    }

    // Each column's type once; a hidden column has none, and a value for it
    // is refused.
    std::unordered_map<std::int64_t, std::optional<std::string>> types;
    // Every mapped column gets an entry here, hidden or not, so the lookup in the row loop always
    // finds one.
    for (const auto& c : customs) {
        auto type = db::query_text(db, "SELECT value_type FROM server_custom_columns WHERE id=?1 AND hidden_at IS NULL",
                                   c.id);
        if (!type)
            return fail(type.error());
        types[c.id] = *type;
    }

    // Position isn't among the columns set, so an updated server keeps its place in the list.
    auto update = db::Statement::prepare(db,
                                         "UPDATE server_records SET name=?1,purpose=?2,tags=?3,ip_address=?4,ports=?5,"
                                         "environment=?6,status=?7,updated_at=CURRENT_TIMESTAMP WHERE id=?8");
    auto insert = db::Statement::prepare(db,
                                         "INSERT INTO server_records (name,purpose,tags,ip_address,ports,environment,"
                                         "status,position) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)");
    // Must run before the row's own custom values are written: it fills only columns that have no
    // value yet, and `write_value` then replaces the default wherever the table gives one.
    auto fill_defaults = db::Statement::prepare(db,
                                                "INSERT INTO server_custom_values(server_id,column_id,value) "
                                                "SELECT ?1,id,default_value FROM server_custom_columns "
                                                "WHERE hidden_at IS NULL AND trim(default_value)<>'' "
                                                "ON CONFLICT(server_id,column_id) DO NOTHING");
    auto write_value = db::Statement::prepare(db,
                                              "INSERT INTO server_custom_values (server_id,column_id,value) "
                                              "VALUES (?1,?2,?3) "
                                              "ON CONFLICT(server_id,column_id) DO UPDATE SET value=excluded.value");
    auto history = db::Statement::prepare(db,
                                          "INSERT INTO resource_history(resource_type,resource_id,action,summary) "
                                          "VALUES('server',?1,'updated','Server imported from a table')");
    for (auto* st : {&update, &insert, &fill_defaults, &write_value, &history})
        if (!*st)
            return fail(st->error());
    // The key expression must stay the same as the one in `key_of`, or equal addresses stop
    // matching. Archived servers are left out, so a row with an archived server's address is
    // inserted as a new one.
    auto existing_keys = ActiveKeys::read(db, "SELECT lower(trim(ip_address)),id FROM server_records "
                                              "WHERE archived_at IS NULL ORDER BY id");
    if (!existing_keys)
        return fail(existing_keys.error());
    auto next_position = db::query_int64(db, "SELECT COALESCE(MAX(position),-1)+1 FROM server_records");
    if (!next_position)
        return fail(next_position.error());
    // Goes up only when a row is inserted, so skipped and updated rows leave no gaps.
    std::int64_t position = next_position->value_or(0);
    // Most workspaces have no column defaults: then a new row has none to get.
    auto with_defaults = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM server_custom_columns "
                                             "WHERE hidden_at IS NULL AND trim(default_value)<>'')");
    if (!with_defaults)
        return fail(with_defaults.error());
    const bool any_defaults = with_defaults->value_or(0) != 0;
    auto services = ServerServiceSync::prepare(db);
    if (!services)
        return fail(services.error());

    // Trimmed once for all rows. A default of nothing but white space thereby becomes empty and
    // counts as no default.
    const std::string default_ip = text::trim(defaults.ip_address);
    const std::string default_ports = text::trim(defaults.ports);
    const std::string default_name = text::trim(defaults.name);
    const std::string default_environment = text::trim(defaults.environment);
    const std::string default_status = text::trim(defaults.status);
    const std::string default_purpose = text::trim(defaults.purpose);
    const auto default_tags = split_at_ascii_commas(defaults.tags);

    std::int64_t imported = 0;
    if (progress)
        progress->total.store(table.rows.size(), std::memory_order_relaxed);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Asked before each row, so a stop takes effect once the current row is done.
        if (!keep_going(progress, r))
            return fail(cancelled());
        const auto& row = table.rows[r];
        // The first data row has r = 0 and is reported as row 2.
        const std::size_t n = r + 2;
        ServerInput in;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto* s = std::get_if<ImportStandardField>(&targets[i]);
            if (!s)
                continue;
            std::string v = cell(row, i);
            switch (s->field) {
            case kServerName:
                in.name = std::move(v);
                break;
            case kServerIpAddress:
                in.ip_address = std::move(v);
                break;
            case kServerPorts:
                in.ports = std::move(v);
                break;
            case kServerEnvironment:
                in.environment = std::move(v);
                break;
            case kServerStatus:
                in.status = std::move(v);
                break;
            case kServerPurpose:
                in.purpose = std::move(v);
                break;
            case kServerTags:
                for (auto& p : split_at_ascii_commas(v))
                    in.tags.push_back(std::move(p));
                break;
            default:
                break;
            }
        }
        std::vector<std::pair<std::int64_t, std::string>> values;
        for (const auto& c : customs) {
            // The limit is in characters, not bytes, and holds even for a row that turns out to be
            // a skipped duplicate. The values wait in `values` until the server's id is known.
            std::string v = cell(row, c.source);
            if (text::char_count(v) > kMaxCustomValueChars)
                return fail(row_refusal(n, "custom values must be 2,048 characters or fewer"));
            values.emplace_back(c.id, std::move(v));
        }
        // A tag list counts only if one tag has more than white space, so a cell of commas and
        // spaces still gets the defaults.
        auto any_tag = [](const std::vector<std::string>& tags) {
            return std::ranges::any_of(tags, [](const auto& t) { return !text::trim(t).empty(); });
        };
        if (!any_tag(in.tags)) {
            in.tags.insert(in.tags.end(), default_tags.begin(), default_tags.end());
            // Last resort when neither the row nor the defaults give a real tag.
            if (!any_tag(in.tags))
                in.tags.emplace_back("imported");
        }
        if (in.ip_address.empty())
            in.ip_address = default_ip;
        if (in.ports.empty())
            in.ports = default_ports;
        // Comes after the address is filled in, because a server without a name is called by its
        // address, which may itself be the default.
        if (in.name.empty())
            in.name = default_name.empty() ? in.ip_address : default_name;
        if (in.environment.empty())
            in.environment = default_environment;
        if (in.status.empty())
            in.status = default_status;
        if (in.purpose.empty())
            in.purpose = default_purpose;
        // Validation follows the defaults, so they are held to the same rules as the cells. From
        // here on the validated values are used, not `in`.
        auto valid = validate_server_input(in);
        if (!valid)
            return fail(row_refusal(n, message_of(valid.error())));
        const std::string tags = join_tags(valid->tags);

        // Made from the validated address, since that is the text stored and later compared.
        auto key = existing_keys->key_of(valid->ip_address);
        if (!key)
            return fail(key.error());
        const std::optional<std::int64_t> existing = existing_keys->find(*key);
        // A skipped row writes no custom values and no history.
        if (existing && defaults.duplicate_policy == ImportDuplicatePolicy::SkipExisting)
            continue;
        std::int64_t id = 0;
        // Under CreateNew a match changes nothing: the row goes to the insert below and stands
        // beside the stored one.
        if (existing && defaults.duplicate_policy == ImportDuplicatePolicy::UpdateExisting) {
            id = *existing;
            update->reset();
            update->bind_all(valid->name, valid->purpose, tags, valid->ip_address, valid->ports, valid->environment,
                             valid->status, id);
            if (auto u = update->run(); !u)
                return fail(u.error());
        } else {
            insert->reset();
            insert->bind_all(valid->name, valid->purpose, tags, valid->ip_address, valid->ports, valid->environment,
                             valid->status, position++);
            if (auto i = insert->run(); !i)
                return fail(i.error());
            // Read before the defaults and services are written, as further inserts on this
            // connection would change it.
            id = sqlite3_last_insert_rowid(db);
            // A later row with this address now finds this server: it is skipped under
            // SkipExisting and updates this server under UpdateExisting.
            existing_keys->add(std::move(*key), id);
            if (any_defaults) {
                fill_defaults->reset();
                fill_defaults->bind_all(id);
                if (auto f = fill_defaults->run(); !f)
                    return fail(f.error());
            }
            if (auto s = services->run(id, true); !s) {
                // The inventory limit is a refusal of the import like any other.
                if (s.error().kind == ErrorKind::Refused)
                    return fail(AppError::invalid_import(s.error().text));
                return fail(s.error());
            }
        }
        for (const auto& [column, value] : values) {
            // An empty cell writes nothing, so an updated server keeps its stored value and a new
            // one its column default.
            if (value.empty())
                continue;
            // No type means the column is hidden. It is refused only when a row has a value for
            // it; a column of blank cells passes.
            const auto& type = types[column];
            if (!type)
                return fail(AppError::invalid_import("A mapped custom column no longer exists"));
            if (auto ok = validate_custom_value(*type, value); !ok)
                return fail(AppError::invalid_import(ok.error().text));
            write_value->reset();
            write_value->bind_all(id, column, value);
            if (auto w = write_value->run(); !w)
                return fail(w.error());
        }
        history->reset();
        history->bind_all(id);
        if (auto h = history->run(); !h)
            return fail(h.error());
        ++imported;
    }
    // A stop asked for after the last row still stores nothing.
    if (!keep_going(progress, table.rows.size()))
        return fail(cancelled());
    // Rows, new columns and history last only from here; every earlier return leaves them
    // uncommitted.
    if (auto c = tx->commit(); !c)
        return fail(c.error());
    return imported;
}

// Works like the server import, but each target is a plain number and there are no custom columns
// to make.
Result<std::int64_t> apply_site_import(sqlite3* db, const ImportTable& table, const std::vector<unsigned>& targets,
                                       const SiteImportDefaults& defaults, ImportProgress* progress)
{
    if (targets.size() != table.headers.size())
        return fail(AppError::invalid_import("Every source column needs a mapping"));
    // `mapped` counts the source columns given to a target and `source` holds the last of them.
    // Since `source` starts at 0, a real column, it means something only where the count isn't
    // zero.
    std::array<int, kSiteLastTarget + 1> mapped{};
    std::array<std::size_t, kSiteLastTarget + 1> source{};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Must come before the two array writes, which use the target as their index.
        if (targets[i] > kSiteLastTarget)
            return fail(AppError::refused("A column mapping is no longer valid"));
        ++mapped[targets[i]];
        source[targets[i]] = i;
    }
    if (mapped[kSiteName] != 1 || mapped[kSiteUrl] != 1)
        return fail(AppError::invalid_import("Map exactly one Name column and one URL column"));
    // Unlike name and URL, these fields may be left unmapped; their values then come from the
    // defaults.
    for (unsigned f = kSiteEnvironment; f <= kSiteTags; ++f)
        if (mapped[f] > 1)
            return fail(AppError::invalid_import("Each site field can only be mapped once"));

    auto tx = db::Transaction::begin_immediate(db);
    if (!tx)
        return fail(tx.error());
    auto update = db::Statement::prepare(db,
                                         "UPDATE sites SET name=?1,url=?2,environment=?3,status=?4,purpose=?5,tags=?6,"
                                         "updated_at=CURRENT_TIMESTAMP WHERE id=?7");
    auto insert = db::Statement::prepare(db,
                                         "INSERT INTO sites(name,url,environment,status,purpose,tags,position) "
                                         "VALUES (?1,?2,?3,?4,?5,?6,?7)");
    for (auto* st : {&update, &insert})
        if (!*st)
            return fail(st->error());
    // The whole URL is folded, path included, so two addresses that differ only in ASCII case
    // count as the same site.
    auto existing_keys = ActiveKeys::read(db, "SELECT lower(trim(url)),id FROM sites WHERE archived_at IS NULL "
                                              "ORDER BY id");
    if (!existing_keys)
        return fail(existing_keys.error());
    auto next_position = db::query_int64(db, "SELECT COALESCE(MAX(position),-1)+1 FROM sites");
    if (!next_position)
        return fail(next_position.error());
    std::int64_t position = next_position->value_or(0);

    // The count is checked first, so an unmapped field reads as empty and not as column 0.
    auto field = [&](const ImportRow& row, unsigned f) {
        return mapped[f] ? cell(row, source[f]) : std::string();
    };
    std::int64_t imported = 0;
    if (progress)
        progress->total.store(table.rows.size(), std::memory_order_relaxed);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (!keep_going(progress, r))
            return fail(cancelled());
        const auto& row = table.rows[r];
        SiteInput in;
        in.name = field(row, kSiteName);
        in.url = field(row, kSiteUrl);
        in.environment = field(row, kSiteEnvironment);
        in.status = field(row, kSiteStatus);
        in.purpose = field(row, kSitePurpose);
        std::string tags = field(row, kSiteTags);
        // Name and URL have no default; a blank one goes to the validation as it is.
        if (in.environment.empty())
            in.environment = defaults.environment;
        if (in.status.empty())
            in.status = defaults.status;
        if (in.purpose.empty())
            in.purpose = defaults.purpose;
        // The default tags stand in for a blank cell and are not added to tags the row gives.
        if (tags.empty())
            tags = defaults.tags;
        in.tags = split_at_ascii_commas(tags);
        auto valid = validate_site_input(in);
        if (!valid)
            return fail(row_refusal(r + 2, message_of(valid.error())));
        const std::string stored_tags = join_tags(valid->tags);

        auto key = existing_keys->key_of(valid->url);
        if (!key)
            return fail(key.error());
        const std::optional<std::int64_t> existing = existing_keys->find(*key);
        if (existing && defaults.duplicate_policy == ImportDuplicatePolicy::SkipExisting)
            continue;
        if (existing && defaults.duplicate_policy == ImportDuplicatePolicy::UpdateExisting) {
            update->reset();
            update->bind_all(valid->name, valid->url, valid->environment, valid->status, valid->purpose, stored_tags,
                             *existing);
            if (auto u = update->run(); !u)
                return fail(u.error());
        } else {
            insert->reset();
            insert->bind_all(valid->name, valid->url, valid->environment, valid->status, valid->purpose, stored_tags,
                             position++);
            if (auto i = insert->run(); !i)
                return fail(i.error());
            // The new site's key joins the lookup, so a second row with the same URL meets the
            // policy too; an earlier id under that key stays.
            existing_keys->add(std::move(*key), sqlite3_last_insert_rowid(db));
        }
        ++imported;
    }
    // A stop asked for after the last row still stores nothing.
    if (!keep_going(progress, table.rows.size()))
        return fail(cancelled());
    if (auto c = tx->commit(); !c)
        return fail(c.error());
    return imported;
}

}  // namespace pelvo
