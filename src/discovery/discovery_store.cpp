#include "discovery/discovery_store.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "discovery/public_rules.h"
#include "discovery/text_rules.h"
#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {
namespace {

constexpr std::size_t kMaxKindBytes = 64;
constexpr std::size_t kMaxSourceBytes = 128;

constexpr const char* kPageCondition =
    "(?1=0 OR o.run_id=?1) AND (?2='' OR o.verification_status=?2) AND (?3='' OR o.kind=?3) AND "
    "(?4='' OR instr(lower(o.value||' '||o.evidence||' '||o.source),lower(?4))>0)";

bool is_domain_kind(std::string_view kind) { return kind == "domain" || kind == "subdomain-candidate"; }

// SQLite's lower() and rtrim(x,'.'): ASCII letters, trailing dots.
std::string folded_domain_name(std::string_view name)
{
    while (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    return text::ascii_lower(name);
}

// The names a document holds as far as its text reads before it breaks off:
// each "name" member of a top-level object (a damaged one may repeat it) or
// the first value of the array form. With `first_only`, the reading stops
// at the first.
std::vector<std::string> names_before_damage(std::string_view data, bool first_only)
{
    struct Reader : nlohmann::json_sax<nlohmann::json> {
        bool first_only = false;
        int depth = 0;
        bool at_name = false;
        std::vector<std::string> names;
        bool scalar()
        {
            at_name = false;
            return true;
        }
        bool null() override { return scalar(); }
        bool boolean(bool) override { return scalar(); }
        bool number_integer(number_integer_t) override { return scalar(); }
        bool number_unsigned(number_unsigned_t) override { return scalar(); }
        bool number_float(number_float_t, const string_t&) override { return scalar(); }
        bool string(string_t& value) override
        {
            if (at_name && depth == 1) {
                names.push_back(std::move(value));
                at_name = false;
                return !first_only;
            }
            return scalar();
        }
        bool binary(binary_t&) override { return scalar(); }
        bool start_object(std::size_t) override
        {
            at_name = false;
            ++depth;
            return true;
        }
        bool key(string_t& key) override
        {
            at_name = depth == 1 && key == "name";
            return true;
        }
        bool end_object() override { return --depth >= 0; }
        bool start_array(std::size_t) override
        {
            // The array form holds the name first.
            at_name = depth == 0;
            ++depth;
            return true;
        }
        bool end_array() override { return --depth >= 0; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
        {
            return false;
        }
    } reader;
    reader.first_only = first_only;
    nlohmann::json::sax_parse(data.begin(), data.end(), &reader, nlohmann::json::input_format_t::json, false);
    return std::move(reader.names);
}

std::optional<std::string> name_before_damage(std::string_view data)
{
    auto names = names_before_damage(data, true);
    if (names.empty())
        return std::nullopt;
    return std::move(names.front());
}

constexpr std::size_t kDamagedNameChars = 80;

// The Json error of a stored domain that does not read, naming its record.
AppError damaged_domain(AppError error, std::int64_t id, std::string_view name)
{
    error.text = fmt::format("stored domain #{} ({}) cannot be read", id,
                             text::take_chars(name, kDamagedNameChars));
    return error;
}

// Domains named like `value`. SQL compares the name of every document that
// is a JSON object; any other (an array form, a text that is no JSON) is
// judged here by the name the program reads in it, or the name its text
// holds before it breaks off, so that no stored domain is passed over and
// confirmed a second time. A matched document that does not read fails the
// call with the Json error.
Result<std::vector<DiscoveryMatch>> matching_domains(sqlite3* db, std::string_view value)
{
    auto st = db::Statement::prepare(
        // CASE, since the JSON functions fail on a text that is no JSON.
        db, "SELECT id,data,hidden,compared FROM (SELECT id,data,hidden,CASE WHEN json_valid(data) THEN "
            "json_type(data)='object' ELSE 0 END AS compared FROM operational_inventory WHERE kind=1) "
            "WHERE CASE WHEN compared THEN lower(rtrim(json_extract(data,'$.name'),'.'))=lower(rtrim(?1,'.')) "
            "ELSE 1 END ORDER BY id");
    if (!st)
        return fail(st.error());
    st->bind_all(value);
    const std::string wanted = folded_domain_name(value);
    std::vector<DiscoveryMatch> out;
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        std::int64_t id = 0;
        std::string data;
        bool hidden = false;
        bool compared = false;
        if (auto s = db::read_row(*st, id, data, hidden, compared); !s)
            return fail(s.error());
        auto details = parse_details(data);
        if (!compared) {
            const auto name = details ? std::optional<std::string>(details->name) : name_before_damage(data);
            if (!name || folded_domain_name(*name) != wanted)
                continue;
        }
        if (!details)
            return fail(damaged_domain(details.error(), id, name_before_damage(data).value_or(std::string(value))));
        const char* note = hidden ? "This asset stays hidden." : "Existing host links and fields are preserved.";
        out.push_back({fmt::format("domain:{}", id),
                       fmt::format("{}{} (#{})", details->name, hidden ? " [hidden]" : "", id),
                       fmt::format("Domain: {}\nTags: {}\nNotes: {}\n{}", details->name, details->tags,
                                   details->notes, note)});
    }
}

struct Bookmark {
    std::int64_t id = 0;
    std::string name, url, purpose, canonical;
    bool archived = false;
};

// Whether a bookmark's URL text can have one of the hosts: it holds the host
// in some letter case, or has characters (non-ASCII, escapes) that the URL
// rules may turn into it. Only those pay for the exact URL comparison.
bool may_have_host(std::string_view url, const std::vector<std::string>& hosts)
{
    const bool unusual = std::any_of(url.begin(), url.end(), [](char c) {
        return c == '%' || static_cast<unsigned char>(c) >= 0x80;
    });
    if (unusual)
        return true;
    const std::string lower = text::ascii_lower(url);
    return std::any_of(hosts.begin(), hosts.end(), [&](const auto& h) { return lower.find(h) != std::string::npos; });
}

// The bookmarks that may match any of the hosts, read once for a whole page.
Result<std::vector<Bookmark>> read_bookmarks(sqlite3* db, const std::vector<std::string>& hosts)
{
    auto st = db::Statement::prepare(db, "SELECT id,name,url,purpose,archived_at IS NOT NULL FROM sites ORDER BY id");
    if (!st)
        return fail(st.error());
    std::vector<Bookmark> out;
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        std::string_view url;
        if (auto s = db::read_column(*st, 2, url); !s)
            return fail(s.error());
        if (!may_have_host(url, hosts))
            continue;
        Bookmark b;
        if (auto s = db::read_row(*st, b.id, b.name, b.url, b.purpose, b.archived); !s)
            return fail(s.error());
        if (auto canonical = canonical_public_url(b.url)) {
            b.canonical = std::move(*canonical);
            out.push_back(std::move(b));
        }
    }
}

std::vector<DiscoveryMatch> matching_sites(const std::vector<Bookmark>& bookmarks, std::string_view value)
{
    std::vector<DiscoveryMatch> out;
    const auto canonical = canonical_public_url(value);
    if (!canonical)
        return out;
    for (const auto& b : bookmarks) {
        if (b.canonical != *canonical)
            continue;
        const char* note = b.archived ? "This asset stays hidden." : "Existing fields are preserved.";
        out.push_back({fmt::format("site:{}", b.id), fmt::format("{}{} (#{})", b.name, b.archived ? " [hidden]" : "", b.id),
                       fmt::format("Site: {}\nURL: {}\nPurpose: {}\n{}", b.name, b.url, b.purpose, note)});
    }
    return out;
}

bool is_page_endpoint(std::string_view kind, std::string_view source)
{
    return kind == "public-endpoint" && source == "page";
}

Status insert_observation(db::Statement& st, std::int64_t run_id, const ReportObservation& o)
{
    if (o.kind.size() > kMaxKindBytes || o.value.size() > kMaxObservationValueBytes ||
        o.source.size() > kMaxSourceBytes || o.evidence.size() > kMaxObservationEvidenceBytes)
        return fail(AppError::invalid_import("Discovery observation exceeds size limit"));
    const int confidence = std::min<int>(o.confidence, 100);
    if (auto r = st.reset(); !r)
        return r;
    st.bind_all(run_id, o.kind, o.value, o.source, o.evidence, confidence, "needs-review");
    return st.run();
}

}  // namespace

Result<std::int64_t> save_discovery_run(sqlite3* db, const DiscoveryReport& report)
{
    if (report.host.empty() || report.input_url.size() > kMaxPublicUrlBytes ||
        report.observations.size() > kMaxSavedObservations)
        return fail(AppError::invalid_import("Invalid or oversized discovery report"));
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::execute(db,
                             "INSERT INTO discovery_runs(input_url,host,completed_at,status,warning_count) "
                             "VALUES(?1,?2,CURRENT_TIMESTAMP,'completed',?3)",
                             report.input_url, report.host, static_cast<std::int64_t>(report.warnings.size()));
        !r)
        return fail(r.error());
    const std::int64_t run_id = sqlite3_last_insert_rowid(db);

    auto warning = db::Statement::prepare(db, "INSERT INTO discovery_warnings(run_id,message) VALUES(?1,?2)");
    if (!warning)
        return fail(warning.error());
    const std::size_t stored = std::min(report.warnings.size(), kMaxSavedWarnings);
    for (std::size_t i = 0; i < stored; ++i) {
        if (auto r = warning->reset(); !r)
            return fail(r.error());
        warning->bind_all(run_id, cut_to_code_points(report.warnings[i], kMaxWarningCodePoints));
        if (auto r = warning->run(); !r)
            return fail(r.error());
    }

    auto observation = db::Statement::prepare(
        db, "INSERT INTO discovery_observations(run_id,kind,value,source,evidence,confidence,verification_status) "
            "VALUES(?1,?2,?3,?4,?5,?6,?7)");
    if (!observation)
        return fail(observation.error());
    for (const auto& o : report.observations)
        if (auto r = insert_observation(*observation, run_id, o); !r)
            return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return run_id;
}

Result<std::vector<DiscoveryRunSummary>> list_discovery_runs(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT r.id,r.input_url,COALESCE(r.completed_at,r.started_at),COUNT(o.id),"
            "COALESCE(SUM(o.verification_status='needs-review'),0) FROM "
            "(SELECT * FROM discovery_runs ORDER BY id DESC LIMIT 100) r "
            "LEFT JOIN discovery_observations o ON o.run_id=r.id GROUP BY r.id ORDER BY r.id DESC");
    if (!st)
        return fail(st.error());
    return db::collect<DiscoveryRunSummary>(*st, map_discovery_run_summary);
}

Result<std::optional<std::int64_t>> find_nameless_domain(sqlite3* db)
{
    // Only documents that are not an object with a text name can be nameless.
    auto st = db::Statement::prepare(
        db, "SELECT id,data FROM operational_inventory WHERE kind=1 AND CASE WHEN json_valid(data) THEN "
            "json_type(data)<>'object' OR json_type(data,'$.name') IS NOT 'text' ELSE 1 END ORDER BY id");
    if (!st)
        return fail(st.error());
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return std::optional<std::int64_t>();
        std::int64_t id = 0;
        std::string data;
        if (auto s = db::read_row(*st, id, data); !s)
            return fail(s.error());
        if (!parse_details(data) && !name_before_damage(data))
            return std::optional<std::int64_t>(id);
    }
}

Status check_damaged_domains_named(sqlite3* db, std::string_view value)
{
    const std::string wanted = folded_domain_name(value);
    // Only a text holding the name, or escapes that may spell it, can name it.
    auto st = db::Statement::prepare(db, "SELECT id,data FROM operational_inventory WHERE kind=1 AND "
                                         "(instr(lower(data),?1)>0 OR instr(data,'\\u')>0) ORDER BY id");
    if (!st)
        return fail(st.error());
    st->bind_all(wanted);
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return {};
        std::int64_t id = 0;
        std::string data;
        if (auto s = db::read_row(*st, id, data); !s)
            return fail(s.error());
        auto details = parse_details(data);
        if (details)
            continue;
        for (const auto& name : names_before_damage(data, false)) {
            if (folded_domain_name(text::trim(name)) == wanted)
                return fail(damaged_domain(details.error(), id, name));
        }
    }
}

Result<std::vector<std::string>> load_discovery_warnings(sqlite3* db, std::int64_t run_id)
{
    auto st = db::Statement::prepare(db, "SELECT message FROM discovery_warnings WHERE run_id=CASE WHEN ?1=0 THEN "
                                         "(SELECT MAX(id) FROM discovery_runs) ELSE ?1 END LIMIT 100");
    if (!st)
        return fail(st.error());
    st->bind_all(run_id);
    return db::collect<std::string>(*st, map_text_row);
}

Result<std::vector<DiscoveryMatch>> find_matching_assets(sqlite3* db, std::string_view kind, std::string_view value,
                                                         std::string_view source)
{
    if (is_domain_kind(kind))
        return matching_domains(db, value);
    const auto host = validate_public_url(value);
    if (!is_page_endpoint(kind, source) || !host)
        return std::vector<DiscoveryMatch>{};
    auto bookmarks = read_bookmarks(db, {*host});
    if (!bookmarks)
        return fail(bookmarks.error());
    return matching_sites(*bookmarks, value);
}

Result<DiscoveryPage> load_discovery_page(sqlite3* db, const DiscoveryPageFilter& filter)
{
    const std::string search = cut_to_code_points(filter.search, kMaxDiscoverySearchChars);
    DiscoveryPage page;
    auto total = db::query_int64(db, std::string("SELECT COUNT(*) FROM discovery_observations o WHERE ") +
                                         kPageCondition,
                                 filter.run_id, filter.status, filter.kind, search);
    if (!total)
        return fail(total.error());
    page.total = std::max<std::int64_t>(0, total->value_or(0));
    const std::int64_t last = page.total == 0 ? 0 : (page.total - 1) / std::int64_t(kDiscoveryPageRows);
    page.page = static_cast<std::uint32_t>(std::min<std::int64_t>(filter.page, last));

    auto st = db::Statement::prepare(
        db, std::string("SELECT o.id,o.kind,o.value,o.source,o.evidence,o.confidence,o.verification_status,"
                        "o.discovered_at,o.run_id,") +
                kLinkedAssetColumn +
                " FROM discovery_observations o LEFT JOIN discovery_asset_links l ON l.observation_id=o.id WHERE " +
                kPageCondition + " ORDER BY o.id DESC LIMIT 20 OFFSET ?5");
    if (!st)
        return fail(st.error());
    st->bind_all(filter.run_id, filter.status, filter.kind, search,
                 static_cast<std::int64_t>(page.page) * std::int64_t(kDiscoveryPageRows));
    auto rows = db::collect<DiscoveryObservation>(*st, map_discovery_observation);
    if (!rows)
        return fail(rows.error());
    page.observations = std::move(*rows);

    auto history = db::Statement::prepare(db, std::string("SELECT ") + kReviewLineColumn +
                                                  " FROM discovery_reviews WHERE observation_id=?1 "
                                                  "ORDER BY id DESC LIMIT 10");
    if (!history)
        return fail(history.error());
    std::vector<std::string> hosts;
    for (const auto& o : page.observations)
        if (is_page_endpoint(o.kind, o.source))
            if (auto host = validate_public_url(o.value))
                hosts.push_back(std::move(*host));
    std::vector<Bookmark> bookmarks;
    if (!hosts.empty()) {
        auto read = read_bookmarks(db, hosts);
        if (!read)
            return fail(read.error());
        bookmarks = std::move(*read);
    }
    for (auto& o : page.observations) {
        auto matches = is_page_endpoint(o.kind, o.source)
                           ? Result<std::vector<DiscoveryMatch>>(matching_sites(bookmarks, o.value))
                           : find_matching_assets(db, o.kind, o.value, o.source);
        if (matches)
            o.matches = std::move(*matches);
        else if (matches.error().kind == ErrorKind::Json)
            o.matches = {{"", std::string(kUnreadableMatchLabel), matches.error().message()}};
        else
            return fail(matches.error());
        if (auto r = history->reset(); !r)
            return fail(r.error());
        history->bind_all(o.id);
        auto lines = db::collect<std::string>(*history, map_text_row);
        if (!lines)
            return fail(lines.error());
        o.review_history.clear();
        for (const auto& line : *lines) {
            if (!o.review_history.empty())
                o.review_history += '\n';
            o.review_history += line;
        }
    }
    return page;
}

}  // namespace pelvo
