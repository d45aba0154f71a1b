/*
 * Keeps the maintenance context of a resource as one JSON object per row. Saving runs the editor's
 * input through validation and serialization, compares it with the stored context, and then writes
 * the row, the inventory date and a history entry. Loading parses strictly and names the row that
 * fails, while the search texts tolerate unreadable rows. save_asset_context issues several
 * statements without opening a transaction, so they stand or fall together only inside one the
 * caller holds.
 */
#include "storage/asset_context.h"

#include <limits>

#include "storage/json_text.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// The first two limits are compared with text::char_count, the last with size(), so it counts
// bytes.
constexpr std::size_t kMaxContactChars = 512;
constexpr std::size_t kMaxCheckedByChars = 160;
constexpr std::size_t kMaxDocumentationBytes = 2048;

bool single_line(std::string_view s) { return !text::contains_control(s); }

AppError refused(const char* message) { return AppError::refused(message); }

AppError unreadable() { return AppError::json("stored context is not a valid record"); }

// Fills `text`, which message() appends: "JSON data is invalid: maintenance context of domain 7".
AppError unreadable_of(std::string_view resource_type, std::int64_t resource_id)
{
    AppError e = unreadable();
    e.text = "maintenance context of " + std::string(resource_type) + " " + std::to_string(resource_id);
    return e;
}

}  // namespace

// State 3 is the one that carries a link. Parsing stored data does not limit the state to 0 to 3,
// so a stored 7 arrives here and reads "Not recorded".
std::string_view documentation_state_label(int state)
{
    switch (state) {
    case 1: return "Unknown";
    case 2: return "Not applicable";
    case 3: return "Link available";
    default: return "Not recorded";
    }
}

// Judges the form of the address alone. The scheme must be in lower case, because the prefixes are
// compared exactly.
Status validate_documentation_url(std::string_view url)
{
    std::string_view rest = url;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return fail(refused("Documentation must begin with https:// or http://"));

    auto host = rest.substr(0, rest.find_first_of("/?#"));
    bool ok = !host.empty() && host.find('@') == std::string_view::npos && url.size() <= kMaxDocumentationBytes &&
              url.find('\\') == std::string_view::npos && !text::contains_white_space(url) &&
              !text::contains_control(url);
    if (!ok)
        return fail(refused("Use a documentation URL without embedded credentials or spaces"));
    return {};
}

// Builds a fresh context from trimmed input and stops at the first problem, so the caller gets
// either a complete context or one message.
Result<AssetContext> validate_asset_context(const ResponsibilityInfo& info)
{
    AssetContext c;
    c.owner = text::trim(info.owner);
    c.backup_contact = text::trim(info.backup_contact);
    c.environment = text::trim(info.environment);
    // Held apart until the state is known, so that a link reaches the context only with state 3.
    std::string documentation = text::trim(info.documentation);
    c.source = text::trim(info.source);

    for (const std::string* s : {&c.owner, &c.backup_contact, &c.environment, &c.source})
        if (text::char_count(*s) > kMaxContactChars || !single_line(*s))
            return fail(refused("Contact, environment and source must be single-line text of at most 512 characters"));

    if (info.documentation_state < 0 || info.documentation_state > 3)
        return fail(refused("Select a documentation availability"));
    c.documentation_state = info.documentation_state;

    // In the other states a typed link is neither checked nor kept, and raises no error.
    if (c.documentation_state == 3) {
        if (auto r = validate_documentation_url(documentation); !r)
            return fail(r.error());
        c.documentation = std::move(documentation);
    }

    // The name is checked here with the rest, but it is not part of the context;
    // save_asset_context stores it in a column of its own.
    if (text::char_count(info.checked_by) > kMaxCheckedByChars || !single_line(info.checked_by))
        return fail(refused("Checked by must be single-line text of at most 160 characters"));
    return c;
}

// Writes the members by hand in a fixed order, so equal contexts give equal text. Text that cannot
// be encoded fails the whole call, and the partial output is dropped.
Result<std::string> serialize_asset_context(const AssetContext& c)
{
    std::string out = "{";
    // Leaves a comma after its value, which the closing step relies on. The key's result is
    // ignored because the keys are plain literals.
    auto member = [&](const char* key, const std::string& value) {
        json_text::append_string(out, key);
        out += ':';
        bool ok = json_text::append_string(out, value);
        out += ',';
        return ok;
    };
    bool ok = member("owner", c.owner) && member("backup_contact", c.backup_contact) &&
              member("environment", c.environment) && member("documentation", c.documentation);
    if (!ok)
        return fail(AppError::json("context holds text that is not UTF-8"));
    out += "\"documentation_state\":" + std::to_string(c.documentation_state) + ",";
    if (!member("source", c.source))
        return fail(AppError::json("context holds text that is not UTF-8"));
    // Turns the comma left by the last member into the closing brace, so a member() call must come
    // last.
    out.back() = '}';
    return out;
}

// Accepts an object whose members are all known and of the right type. Missing members keep their
// defaults, so {} is valid. An unknown member is an error, because accepting it would let the next
// save drop it.
Result<AssetContext> parse_asset_context(std::string_view text)
{
    auto value = json_text::parse_strict(text);
    if (!value || !value->is_object())
        return fail(unreadable());
    AssetContext c;
    for (const auto& [key, v] : value->items()) {
        if (key == "documentation_state") {
            // The JSON library calls unsigned numbers integers as well and parses a plain 5 as
            // unsigned, so this branch takes the negative ones. Both branches check the range
            // before narrowing: 4294967297 cast to 32 bits would become 1, which reads "Unknown".
            if (v.is_number_integer() && !v.is_number_unsigned()) {
                auto n = v.get<std::int64_t>();
                if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                    return fail(unreadable());
                c.documentation_state = static_cast<std::int32_t>(n);
            } else if (v.is_number_unsigned()) {
                auto n = v.get<std::uint64_t>();
                if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return fail(unreadable());
                c.documentation_state = static_cast<std::int32_t>(n);
            } else {
                return fail(unreadable());
            }
            continue;
        }
        std::string* target = key == "owner"            ? &c.owner
                              : key == "backup_contact" ? &c.backup_contact
                              : key == "environment"    ? &c.environment
                              : key == "documentation"  ? &c.documentation
                              : key == "source"         ? &c.source
                                                        : nullptr;
        // A null target means the key is not one of ours.
        if (!target || !v.is_string())
            return fail(unreadable());
        *target = v.get<std::string>();
    }
    return c;
}

// The lenient form for callers that must not fail over one row: unreadable text gives an empty
// context.
AssetContext stored_asset_context(std::string_view text)
{
    auto parsed = parse_asset_context(text);
    return parsed ? std::move(*parsed) : AssetContext{};
}

// A resource without a row is no error: the record comes back with its type and id and a default
// context. Fields are filled from the row only after every column has been read and the JSON
// parsed.
Result<AssetContextRecord> load_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id)
{
    // The last column is the review flag: set when never checked or checked more than 90 days ago.
    // A check at 2025-01-01 12:00:00 falls due just after 2025-04-01 12:00:00, both in UTC.
    auto st = db::Statement::prepare(
        db,
        "SELECT data,verified_at,verified_by,verified_at IS NULL OR datetime(verified_at)<datetime('now','-90 days') "
        "FROM asset_context WHERE resource_type=?1 AND resource_id=?2");
    if (!st)
        return fail(st.error());
    st->bind_all(resource_type, resource_id);
    auto row = st->step();
    if (!row)
        return fail(row.error());
    AssetContextRecord record;
    record.resource_type = std::string(resource_type);
    record.resource_id = resource_id;
    if (!*row)
        return record;
    auto data = db::get_text(*st, 0);
    if (!data)
        return fail(data.error());
    auto verified_at = db::get_optional_text(*st, 1);
    if (!verified_at)
        return fail(verified_at.error());
    auto verified_by = db::get_text(*st, 2);
    if (!verified_by)
        return fail(verified_by.error());
    auto due = db::get_bool(*st, 3);
    if (!due)
        return fail(due.error());
    auto context = parse_asset_context(*data);
    // Replaces the parser's general error with one that names this resource.
    if (!context)
        return fail(unreadable_of(resource_type, resource_id));
    record.context = std::move(*context);
    record.verified_at = std::move(*verified_at);
    record.verified_by = std::move(*verified_by);
    record.review_due = *due;
    return record;
}

AppError unreadable_context_error(std::string_view resource_type, std::int64_t resource_id)
{
    return unreadable_of(resource_type, resource_id);
}

// Expects the UTC text that datetime('now') stored and does not convert it to local time.
std::string format_checked_at(std::string_view verified_at)
{
    return "Checked " + std::string(verified_at) + " UTC";
}

std::string format_check_status(const AssetContextRecord& record)
{
    if (!record.verified_at)
        return "Not checked";
    std::string out = format_checked_at(*record.verified_at);
    // Drops the capital C and supplies a small one: "Checked 2025-01-01 12:00:00 UTC" becomes
    // "Review due; last checked 2025-01-01 12:00:00 UTC". This depends on format_checked_at
    // starting with that letter.
    if (record.review_due)
        out = "Review due; last c" + out.substr(1);
    if (!record.verified_by.empty())
        out += " by " + record.verified_by;
    return out;
}

std::string format_contact_summary(const AssetContext& c)
{
    std::string out = "Contact: " + (c.owner.empty() ? std::string("Not recorded") : c.owner);
    if (!c.backup_contact.empty())
        out += " | Backup: " + c.backup_contact;
    if (!c.environment.empty())
        out += " | " + c.environment;
    return out;
}

// Lowercased as a whole, so a query must be lowercased the same way to match. The summary's labels
// are part of the text, "contact: not recorded" included.
std::string build_contact_search_text(const AssetContext& context)
{
    return text::unicode_lower(format_contact_summary(context) + " " + context.source + " " + context.documentation);
}

Result<std::unordered_map<std::int64_t, std::string>> load_contact_search_texts(sqlite3* db,
                                                                                std::string_view resource_type)
{
    auto st = db::Statement::prepare(db, "SELECT resource_id,data FROM asset_context WHERE resource_type=?1");
    if (!st)
        return fail(st.error());
    st->bind(1, resource_type);
    std::unordered_map<std::int64_t, std::string> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        // A row that cannot be parsed still gets an entry, made from an empty context, so one bad
        // row does not stop the search.
        out.emplace(row.int64(0), build_contact_search_text(stored_asset_context(row.text(1))));
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

// No info means there is nothing to save and counts as success. Validation and serialization come
// before the first write, so bad input leaves the tables untouched.
Status save_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id,
                          const std::optional<ResponsibilityInfo>& info)
{
    if (!info)
        return {};
    auto context = validate_asset_context(*info);
    if (!context)
        return fail(context.error());
    auto json = serialize_asset_context(*context);
    if (!json)
        return fail(json.error());

    // A stored context that cannot be read blocks the save: what it holds
    // (another program's members, say) is not the editor's to replace.
    auto previous = load_asset_context(db, resource_type, resource_id);
    if (!previous)
        return fail(previous.error());
    // With no stored row the comparison is against a default context, so an unchecked save equal
    // to it writes nothing.
    bool changed = previous->context != *context;
    bool checked = info->checked;
    if (!changed && !checked)
        return {};  // saved as it was: the stored rows stay as they are, byte for byte
    std::string checked_by = text::trim(info->checked_by);

    // ?4 is checked and ?6 is changed. A check stamps the time and name. A change without a check
    // clears both, because the earlier check was of the old content; CASE without ELSE gives NULL.
    // The last branch would keep the old stamp, but the early return above already covers that
    // case.
    if (auto r = db::execute(
            db,
            "INSERT INTO asset_context(resource_type,resource_id,data,verified_at,verified_by) "
            "VALUES(?1,?2,?3,CASE WHEN ?4 THEN datetime('now') END,CASE WHEN ?4 THEN ?5 ELSE '' END) "
            "ON CONFLICT(resource_type,resource_id) DO UPDATE SET data=excluded.data,"
            "verified_at=CASE WHEN ?4 THEN datetime('now') WHEN ?6 THEN NULL ELSE asset_context.verified_at END,"
            "verified_by=CASE WHEN ?4 THEN ?5 WHEN ?6 THEN '' ELSE asset_context.verified_by END",
            resource_type, resource_id, *json, checked, checked_by, changed);
        !r)
        return r;

    // These two types also carry a check date in operational_inventory. It follows the same rule,
    // set on a check and NULL after an unchecked change, so the two tables agree; here it is a
    // date without a time.
    if (resource_type == "service" || resource_type == "domain") {
        if (auto r = db::execute(db,
                                 "UPDATE operational_inventory SET verified_at=CASE WHEN ?2 THEN date('now') END "
                                 "WHERE id=?1",
                                 resource_id, checked);
            !r)
            return r;
    }

    // A save that both changes and checks is recorded as checked.
    const char* summary = checked ? "Maintenance context checked"
                          : changed ? "Maintenance context updated; check required"
                                    : nullptr;
    if (summary) {
        if (auto r = db::execute(db,
                                 "INSERT INTO resource_history(resource_type,resource_id,action,summary) "
                                 "VALUES(?1,?2,'updated',?3)",
                                 resource_type, resource_id, summary);
            !r)
            return r;
    }
    return {};
}

}  // namespace pelvo
