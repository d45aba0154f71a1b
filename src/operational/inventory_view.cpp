/*
 * Turns one read of the inventory into what the page lists, filters and sorts.
 * prepare_inventory_rows() builds a block of rows once per read; select_inventory_rows() then
 * picks indices into that block, and sort_inventory_rows() reorders those indices with keys from
 * grid_column_keys(). The rows, the keys and the data must therefore belong together: an index or
 * key taken from another block points at the wrong record. build_inventory_view_extras() works
 * apart from the rows and fills in the form's choices, the relation rows and the filter label.
 */
#include "operational/inventory_view.h"

#include <algorithm>
#include <unordered_map>

#include "operational/server_summaries.h"
#include "storage/json_text.h"
#include "storage/sort_orders.h"
#include "storage/text.h"

namespace pelvo {

namespace {


constexpr std::string_view kMiddleDot = "\xC2\xB7";
constexpr std::string_view kArrow = " \xE2\x86\x92 ";

// Active servers win over archived ones with the same id.
struct ServerIndex {
    std::unordered_map<std::int64_t, ServerRecord> active;
    std::unordered_map<std::int64_t, ServerRecord> archived;

    // emplace keeps the first server of an id and ignores later duplicates. The two maps stay
    // separate so that callers can ask for active servers first and mark archived ones.
    explicit ServerIndex(const InventoryData& data)
    {
        for (const ServerRecord s : data.active_servers)
            active.emplace(s.id(), s);
        for (const ServerRecord s : data.archived_servers)
            archived.emplace(s.id(), s);
    }
    const ServerRecord* find_active(std::int64_t id) const
    {
        auto it = active.find(id);
        return it == active.end() ? nullptr : &it->second;
    }
    const ServerRecord* find_archived(std::int64_t id) const
    {
        auto it = archived.find(id);
        return it == archived.end() ? nullptr : &it->second;
    }
};

std::string hosts_text(const InventoryRecord& record, const ServerIndex& servers)
{
    std::string out;
    for (auto id : record.hosting_server_ids()) {
        if (!out.empty())
            out += ", ";
        if (const auto* s = servers.find_active(id))
            out += std::string(s->name()) + " (" + std::string(s->ip_address()) + ")";
        else if (const auto* a = servers.find_archived(id))
            out += std::string(a->name()) + " [hidden]";
        else
            out += "Missing server";
    }
    return out;
}

// Follows the same lookup order as hosts_text() but yields one element per hosting id, including
// ids found in neither list, so the size equals the number of links.
std::vector<std::string> card_hosts(const InventoryRecord& record, const ServerIndex& servers)
{
    std::vector<std::string> out;
    for (auto id : record.hosting_server_ids()) {
        if (const auto* s = servers.find_active(id))
            out.push_back(std::string(s->name()) + " " + std::string(kMiddleDot) + " " + std::string(s->ip_address()));
        else if (const auto* a = servers.find_archived(id))
            out.push_back(std::string(a->name()) + " [hidden]");
        else
            out.emplace_back("Missing server");
    }
    return out;
}

constexpr std::string_view kPendingStatus = "Pending confirmation";
constexpr std::string_view kNeedsVerificationStatus = "Needs verification";
constexpr std::string_view kCheckedStatus = "Checked";

// Pending wins over verified: a record with both flags shows as pending.
std::string_view service_status(bool pending, bool verified)
{
    if (pending)
        return kPendingStatus;
    return verified ? kCheckedStatus : kNeedsVerificationStatus;
}

// The kept texts of a record (see InventoryRows::Text), then its hosts; the
// only place the page reads a record's details for its rows.
void kept_texts(const InventoryRecord& r, std::string hosts, const AssetContextRecord& context,
                std::vector<std::string>& out)
{
    // The caller reuses the vector, so old texts go first. The order below is a contract with
    // InventoryRows::text(): seven column texts at 0 to 6, then head, address, notes, update time
    // and verification time at 7 to 11. A text that does not apply is still pushed as empty, or
    // the later ones would shift.
    out.clear();
    if (r.kind == kServiceKind)
        // The status cell follows from the entry's flags.
        out.insert(out.end(), {std::string(r.name()), std::move(hosts), std::string(r.ports()),
                               std::string(r.protocol()), std::string(r.version()), std::string(),
                               std::string(r.tags())});
    else
        out.insert(out.end(), {std::string(r.name()), std::move(hosts), std::string(r.parent()),
                               std::string(r.registrar()), std::string(r.expires()), std::string(r.cdn()),
                               std::string(r.tags())});
    // Must be put together exactly as in no_context_head(); if the two differ, the comparison
    // below stops recognising records without a context.
    std::string head = format_contact_summary(context.context) + " | " + format_check_status(context) + " | ";
    // Most records have no context: their common head is not kept each.
    out.push_back(head == InventoryRows::no_context_head() ? std::string() : std::move(head));
    out.emplace_back(r.kind == kServiceKind ? r.address() : std::string_view());
    out.emplace_back(r.notes());
    out.emplace_back(r.updated_at());
    out.emplace_back(r.verified_at().value_or(""));
}

// Lower-cases as text::unicode_lower does; ASCII text (the usual case)
// in place.
void lower_in_place(std::string& text)
{
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        std::ranges::transform(text, text.begin(),
                               [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    else
        text = text::unicode_lower(text);
}

// The search's view of one record, with the texts the CSV export matches:
// "<details JSON> <hosts text> " lower-cased, then the contact search text
// (see matches_inventory_query). Nothing of it is kept between searches.
// A query without a quote cannot reach across the quotes around a JSON
// text, so it is looked for in each text on its own, in the names between
// them and in the document's end with what follows; others take the whole
// document.
class RecordSearch {
public:
    // Keeps a view of the query and a reference to the contexts, so both must outlive this object.
    // The query must already be lower-cased, since only the searched side is folded later.
    RecordSearch(std::string_view query, const AssetContextMap& contexts)
        : m_query(query), m_contexts(contexts), m_noContact(build_contact_search_text(AssetContext{}))
    {
        m_byParts = m_query.find('"') == std::string_view::npos;
        // The names and punctuation of the document, from an empty one; its
        // end (after the last quote) differs by the pending flag.
        Details blank;
        const std::string unpending = serialize_details(blank).value_or("");
        blank.pending_confirmation = true;
        const std::string pending = serialize_details(blank).value_or("");
        const std::size_t last = unpending.rfind('"');
        // A query found in the blank document's names or punctuation is in every record's document
        // too, so matches() can accept at once. A lone comma is such a query.
        m_inNames = m_query.empty() || (m_byParts && unpending.substr(0, last + 1).find(m_query) != std::string::npos);
        m_ends = {unpending.substr(last + 1), pending.substr(pending.rfind('"') + 1)};
    }

    bool matches(const InventoryRecord& r, std::string_view hosts)
    {
        // The tests run from cheap to costly: the answer known beforehand, then the single texts,
        // and last the joined end of the document with hosts and contact.
        if (m_inNames)
            return true;
        if (!m_byParts) {
            // A record that cannot be serialized counts as no match, rather than stopping the
            // search.
            auto json = r.serialized();
            if (!json)
                return false;
            m_text = std::move(*json);
        } else {
            for (std::size_t f = 0; f < kDetailsTexts.size(); ++f)
                if (part_has(r.text(f)))
                    return true;
            // Starting from the end of the document keeps matches that run from its closing
            // characters across the space into the hosts text.
            m_text = m_ends[r.pending_confirmation() ? 1 : 0];
        }
        m_text += ' ';
        m_text += hosts;
        m_text += ' ';
        // Lower-casing happens before the contact text is added, so that text is searched as it
        // was built. matches_inventory_query() keeps the same order.
        lower_in_place(m_text);
        const auto found = find_asset_context(m_contexts, inventory_type_text(r.kind), r.id);
        m_text += found ? build_contact_search_text(found->record().context) : m_noContact;
        return m_text.find(m_query) != std::string::npos;
    }

private:
    // One JSON text, as the document writes it, lower-cased.
    bool part_has(std::string_view text)
    {
        // A quote, backslash, control character or non-ASCII byte sends the text down the slower
        // path, where its JSON form or its lower-casing may differ from a plain ASCII comparison.
        const bool plain = std::ranges::none_of(text, [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80;
        });
        if (plain) {
            // ASCII needing no escape: compare case-blind without a copy.
            const auto hit = std::ranges::search(text, m_query, [](char a, char b) {
                // Only the record's side is folded, because the query already is.
                return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
            });
            // An empty query also yields an empty hit, which would look like a miss without the
            // second test.
            return !hit.empty() || m_query.empty();
        }
        m_part.clear();
        // Escaping before lower-casing follows the whole-document search, so both ways of
        // searching see the same characters. The buffer is a member so that its storage can be
        // reused between calls.
        json_text::append_string(m_part, text);
        lower_in_place(m_part);
        return m_part.find(m_query) != std::string::npos;
    }

    std::string_view m_query;
    const AssetContextMap& m_contexts;
    std::string m_noContact;
    bool m_byParts = false;
    bool m_inNames = false;
    std::array<std::string, 2> m_ends;  // not pending, pending
    std::string m_text;
    std::string m_part;
};

std::string host_choice_label(const ServerRecord& s, bool archived)
{
    return std::string(s.name()) + " (" + std::string(s.ip_address()) + ")" + (archived ? " [hidden]" : "");
}

// With a record in the form, the check marks follow its hosting links; without one, the server
// chosen in the page's filter is preselected.
std::vector<RecordChoice> build_host_choices(const InventoryData& data,
                                             const std::optional<InventoryRecord>& form_record,
                                             std::int64_t server_filter_id)
{
    auto hosts_form = [&](std::int64_t server_id) {
        return form_record && std::ranges::find(form_record->hosting_server_ids(), server_id) !=
                                  form_record->hosting_server_ids().end();
    };
    std::vector<RecordChoice> out;
    for (const ServerRecord s : data.active_servers)
        out.push_back(
            {host_choice_label(s, false), s.id(), form_record ? hosts_form(s.id()) : s.id() == server_filter_id});
    // Archived servers are offered only when the form's record already uses them, so an existing
    // link stays visible but a new one cannot be chosen from this list.
    if (form_record)
        for (const ServerRecord s : data.archived_servers)
            if (hosts_form(s.id()))
                out.push_back({host_choice_label(s, true), s.id(), true});
    return out;
}

std::vector<InventoryCard> build_relation_rows(const InventoryData& data, const std::vector<ServiceRelation>& relations)
{
    std::unordered_map<std::int64_t, InventoryRecord> by_id;
    for (const InventoryRecord r : data.records)
        by_id.emplace(r.id, r);
    auto end_text = [](const InventoryRecord& r) { return std::string(r.name()) + (r.hidden ? " [hidden]" : ""); };
    std::vector<InventoryCard> out;
    for (const auto& rel : relations) {
        auto source = by_id.find(rel.source_id);
        auto target = by_id.find(rel.target_id);
        // A relation is left out when either end is not among the records read, so there can be
        // fewer rows than relations. Hidden ends are kept and marked.
        if (source == by_id.end() || target == by_id.end())
            continue;
        InventoryCard row;
        row.title = end_text(source->second) + std::string(kArrow) + std::string(relation_kind_label(rel.kind)) +
                    std::string(kArrow) + end_text(target->second);
        row.summary = row.title;
        row.detail = rel.notes;
        row.notes = rel.notes;
        row.id = rel.id;
        out.push_back(std::move(row));
    }
    return out;
}

// Only active servers are searched by name. A filter on an archived or unknown id falls back to
// the general label.
std::string server_filter_label(const InventoryData& data, std::int64_t server_filter_id)
{
    if (server_filter_id == 0)
        return "All servers";
    for (const ServerRecord s : data.active_servers)
        if (s.id() == server_filter_id)
            return std::string(s.name());
    return "Selected server";
}

}  // namespace

AssetContextRecord context_of(const AssetContextMap& contexts, const InventoryRecord& record)
{
    std::string type(inventory_type_text(record.kind));
    if (const auto found = find_asset_context(contexts, type, record.id))
        return found->record();
    // The empty context still carries the type and id asked for, so the caller gets a record that
    // names its resource.
    AssetContextRecord empty;
    empty.resource_type = std::move(type);
    empty.resource_id = record.id;
    return empty;
}

std::string inventory_query(std::string_view search) { return text::unicode_lower(text::trim(search)); }

bool matches_inventory_query(std::string_view query, std::string_view details_json, std::string_view hosts_text,
                             std::string_view contact_search_text)
{
    if (query.empty())
        return true;
    // The trailing space keeps the hosts and contact texts apart. The contact text is added as
    // given, so any upper-case letter in it cannot match a lower-cased query.
    std::string haystack = text::unicode_lower(std::string(details_json) + " " + std::string(hosts_text) + " ");
    haystack += contact_search_text;
    return haystack.find(query) != std::string::npos;
}

std::string_view InventoryRows::text(std::size_t i, std::uint32_t which) const
{
    const Entry& e = m_entries[i];
    const std::vector<std::string>& own = m_own[i];
    // Two layouts exist. An entry appended with texts holds them in `which` order; a viewed entry
    // owns only a few and takes the rest from the shared pool. An index past the end gives an
    // empty text.
    if (!e.viewed)
        return which < own.size() ? std::string_view(own[which]) : std::string_view();
    // It keeps the hosts cell, the detail head, then the card's hosts;
    // the rest is read as kept_texts takes it from the document.
    using R = InventoryRecords;
    // e.first is where the record's texts begin in the pool, and the field constant is the offset
    // from there.
    const auto read = [&](std::uint32_t field) { return (*m_read)[e.first + field]; };
    const bool service = e.kind == kServiceKind;
    switch (which) {
    case 0: return read(R::kName);
    case 1: return own[0];
    case 2: return read(service ? R::kPorts : R::kParent);
    case 3: return read(service ? R::kProtocol : R::kRegistrar);
    case 4: return read(service ? R::kVersion : R::kExpires);
    // The service status is not stored as a text; cell() derives it before it would come here.
    case 5: return service ? std::string_view() : read(R::kCdn);
    case 6: return read(R::kTags);
    case kDetailHead: return own[1];
    case kAddress: return service ? read(R::kAddress) : std::string_view();
    case kNotes: return read(R::kNotes);
    case kUpdated: return read(R::kUpdatedAt);
    case kVerifiedAt: return read(R::kVerifiedAt);
    // Own texts are hosts cell, detail head, then card hosts. With kFixedTexts at 12, index 12
    // reads own[2], the first host, and 13 reads own[3].
    default: return which - kFixedTexts + 2 < own.size() ? std::string_view(own[which - kFixedTexts + 2]) : std::string_view();
    }
}

std::string_view InventoryRows::cell(std::size_t i, std::size_t column) const
{
    if (column >= kRecordColumns)
        return {};
    const Entry& e = m_entries[i];
    // Column 5 is the status for services but a stored text for domains, so only services are
    // intercepted.
    if (column == 5 && e.kind == kServiceKind)
        return service_status(e.pending, e.verified);
    return text(i, static_cast<std::uint32_t>(column));
}

const std::string& InventoryRows::no_context_head()
{
    // Built once, on first use, and shared from then on, so views of it stay valid for as long as
    // the program normally runs.
    static const std::string head = [] {
        const AssetContextRecord none;
        return format_contact_summary(none.context) + " | " + format_check_status(none) + " | ";
    }();
    return head;
}

std::string InventoryRows::detail(std::size_t i) const
{
    // The flag is needed because such an entry stores an empty head. Whoever appends an entry with
    // an empty head must set no_context, or the detail starts directly with the notes.
    std::string out(m_entries[i].no_context ? std::string_view(no_context_head()) : text(i, kDetailHead));
    out += text(i, kNotes);
    return out;
}

std::string InventoryRows::summary(std::size_t i) const
{
    std::string out;
    if (m_entries[i].kind == kServiceKind) {
        out = "Port ";
        // Separators are written even around empty parts, so positions stay fixed. Ports "443",
        // protocol "HTTPS", version "2" and address "web1" give "Port 443  |  HTTPS  |  2  |
        // web1".
        for (const std::string_view part : {cell(i, 2), cell(i, 3), cell(i, 4)}) {
            out += part;
            out += "  |  ";
        }
        out += text(i, kAddress);
        return out;
    }
    const std::string sep = "  " + std::string(kMiddleDot) + "  ";
    out += cell(i, 2);
    out += sep;
    out += cell(i, 3);
    out += sep;
    out += cell(i, 4);
    return out;
}

std::string InventoryRows::verification(std::size_t i) const
{
    const Entry& e = m_entries[i];
    const std::string due = " " + std::string(kMiddleDot) + " due";
    // Pending hides the verification state entirely. After that, an entry checked before but no
    // longer verified shows its last time followed by the due mark, and one never checked shows no
    // time.
    if (e.pending)
        return "Pending confirmation - review service settings";
    if (!e.verified && !e.checked_once)
        return "Not verified" + due;
    std::string out = "Last checked ";
    out += text(i, kVerifiedAt);
    if (!e.verified)
        out += due;
    return out;
}

void InventoryRows::append(Entry entry, const std::vector<std::string>& texts)
{
    // `texts` must hold at least the kFixedTexts entries, because the subtraction is unsigned and
    // would wrap. With 14 texts and 12 fixed ones, two hosts are counted.
    entry.hosts = static_cast<std::uint32_t>(texts.size() - kFixedTexts);
    entry.viewed = false;
    m_entries.push_back(entry);
    m_own.push_back(texts);
}

void InventoryRows::append(Entry entry, const InventoryRecord& record, std::string_view hosts_cell,
                           std::string_view detail_head, const std::vector<std::string>& hosts)
{
    entry.hosts = static_cast<std::uint32_t>(hosts.size());
    entry.viewed = true;
    // This position only has meaning in the record's own pool. m_read is replaced on each call, so
    // mixing records of two reads in one block would make earlier entries read from the wrong
    // pool.
    entry.first = record.first_text();
    // Rows come from one read at a time.
    m_read = record.texts();
    std::vector<std::string> own;
    own.reserve(2 + hosts.size());
    // text() relies on this order: hosts cell at 0, detail head at 1, card hosts from 2.
    own.emplace_back(hosts_cell);
    own.emplace_back(detail_head);
    own.insert(own.end(), hosts.begin(), hosts.end());
    // m_entries and m_own are parallel and must grow together, since text() uses one index for
    // both.
    m_entries.push_back(entry);
    m_own.push_back(std::move(own));
}

void InventoryRows::reserve(std::size_t records)
{
    m_entries.reserve(records);
    m_own.reserve(records);
}

void InventoryRows::shrink_to_fit()
{
    m_entries.shrink_to_fit();
    m_own.shrink_to_fit();
}

Result<InventoryRows> prepare_inventory_rows(const InventoryData& data, std::optional<int> kind)
{
    const auto taken = [&](const InventoryRecord& r) {
        return !kind || (r.kind == kServiceKind) == (*kind == kServiceKind);
    };
    // Counting first lets the block reserve its exact size, also when only one kind is taken.
    const std::size_t count =
        kind ? static_cast<std::size_t>(std::ranges::count_if(data.records, taken)) : data.records.size();
    const ServerIndex servers(data);
    InventoryRows out;
    out.reserve(count);
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < data.records.size(); ++at) {
        const InventoryRecord r = data.records[at];
        if (!taken(r))
            continue;
        // The search serializes the details again: a record that cannot be
        // is refused here, before anything is shown.
        if (auto json = r.serialized(); !json)
            return fail(json.error());
        InventoryRows::Entry e;
        e.id = r.id;
        // The place in data.records, not in this block. The two differ as soon as a kind is
        // skipped, and select_inventory_rows() uses it to find the record again.
        e.record = static_cast<std::uint32_t>(at);
        e.kind = r.kind;
        e.hidden = r.hidden;
        e.pending = r.pending_confirmation();
        e.verified = !r.needs_verification;
        e.checked_once = r.verified_at().has_value();
        kept_texts(r, hosts_text(r, servers), context_of(data.contexts, r), texts);
        // Can only be set after kept_texts(), which leaves the head empty exactly when it equals
        // the common one.
        e.no_context = texts[InventoryRows::kDetailHead].empty();
        const auto hosts = card_hosts(r, servers);
        // Every other text is the read's, shared with it.
        out.append(e, r, texts[1], texts[InventoryRows::kDetailHead], hosts);
    }
    out.shrink_to_fit();
    return out;
}

std::vector<std::size_t> select_inventory_rows(const InventoryData& data, const InventoryRows& prepared,
                                               const InventoryFilter& filter)
{
    // This local must live as long as `search`, which keeps only a view of it.
    const std::string query = inventory_query(filter.search);
    const bool services = filter.kind == kServiceKind;
    RecordSearch search(query, data.contexts);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        // Maps the prepared row back to its record. A place beyond the data is skipped, but that
        // does not detect rows made from a different read.
        const std::size_t at = prepared.entry(i).record;
        if (at >= data.records.size())
            continue;
        const InventoryRecord r = data.records[at];
        // show_hidden switches between two separate lists; it does not add hidden records to the
        // visible ones.
        if ((r.kind == kServiceKind) != services || r.hidden != filter.show_hidden)
            continue;
        // Iterators of two calls are compared here, so hosting_server_ids() must refer to the same
        // storage each time.
        if (filter.server_filter_id != 0 &&
            std::ranges::find(r.hosting_server_ids(), filter.server_filter_id) == r.hosting_server_ids().end())
            continue;
        // The search comes last because it is the costliest test; the hosts text is taken from the
        // prepared cell instead of being built again.
        if (!search.matches(r, prepared.cell(i, 1)))
            continue;
        rows.push_back(i);
    }
    return rows;
}

// Keys cover the whole block, including rows a filter leaves out, because sorting looks them up by
// prepared index.
std::vector<sorting::GridCellKey> grid_column_keys(const InventoryRows& prepared, std::size_t column)
{
    std::vector<sorting::GridCellKey> keys;
    keys.reserve(prepared.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
        keys.push_back(sorting::grid_cell_key(prepared.cell(i, column)));
    return keys;
}

void sort_inventory_rows(std::vector<std::size_t>& rows, const InventoryRows& prepared,
                         const std::vector<sorting::GridCellKey>& keys, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        int c = sorting::compare_grid_cell_keys(keys[a], keys[b]);
        // Only the cell comparison is reversed. The id comparison below stays ascending, so rows 7
        // and 3 with equal cells come out as 3, 7 in both directions.
        if (descending)
            c = -c;
        return c != 0 ? c < 0 : prepared.entry(a).id < prepared.entry(b).id;
    });
}

InventoryView build_inventory_view_extras(const InventoryData& data, const InventoryViewInput& input)
{
    return build_inventory_view_extras(data, data.relations, input);
}

InventoryView build_inventory_view_extras(const InventoryData& data, const std::vector<ServiceRelation>& relations,
                                          const InventoryViewInput& input)
{
    InventoryView view;
    // Stays empty for a new record and also when the id is not among the records read; the host
    // choices then follow the server filter.
    std::optional<InventoryRecord> form_record;
    if (input.form_id != 0)
        for (const InventoryRecord r : data.records)
            if (r.id == input.form_id)
                form_record = r;

    // Left unset, host_choices tells the page to keep its list, which differs from an empty list.
    if (!input.host_choices_have_rows && input.with_choices)
        view.host_choices = build_host_choices(data, form_record, input.filter.server_filter_id);

    for (const InventoryRecord r : data.records) {
        if (!input.with_choices)
            break;
        // A service cannot be related to itself, and domains and hidden services are not offered
        // as targets.
        if (r.kind != kServiceKind || r.hidden || r.id == input.form_id)
            continue;
        // Taken before the push, so the size is the index this target is about to get. If the
        // chosen target is no longer offered, the index stays 0.
        if (r.id == input.relation_target_id)
            view.relation_target_index = static_cast<int>(view.relation_targets.size());
        // Targets and labels are filled in step, so one index fits both lists.
        view.relation_targets.push_back({std::string(r.name()), r.id, false});
        view.relation_target_labels.emplace_back(r.name());
    }

    // Relation rows, hidden flag and filter label are built even when with_choices is false.
    view.relation_rows = build_relation_rows(data, relations);
    view.form_record_hidden = form_record && form_record->hidden;
    view.server_filter_label = server_filter_label(data, input.filter.server_filter_id);
    return view;
}

}  // namespace pelvo
