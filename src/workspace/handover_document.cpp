/*
 * Writes the handover document as Markdown and passes it to a sink in pieces. The fixed opening
 * goes out before the database is touched; then the sources are loaded under one snapshot, built
 * into summaries and, for a single business, narrowed to what it reaches. Records, servers and
 * summaries are indexed by type code and id, and the asset sections and relationships look up
 * their facts there. Advice and follow-up gaps close the document. A stop request or a failed read
 * ends the run with an error, possibly after pieces have gone out.
 */
#include "workspace/handover_document.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "storage/asset_context.h"
#include "storage/sqlite.h"
#include "workspace/asset_directory.h"
#include "workspace/handover_sources.h"
#include "workspace/markdown_text.h"

namespace pelvo {

namespace {

constexpr const char* kIntroText =
    "This file contains manually recorded metadata. It is not a live health check or a full backup. Review names, "
    "addresses, contacts, notes and document links before sharing. Saved usernames and passwords are never "
    "included. Hidden records are excluded.";

// Finds records by type and id in flat tables sorted once.
template <class T>
class ById {
public:
    // Keeps the pointer only, so the item must stay in place for as long as the table is used. The
    // size before the insertion serves as the running order number.
    void add(int type_code, std::int64_t id, const T* item) { m_items.push_back({type_code, id, m_items.size(), item}); }
    // A later entry of the same key wins, as an index filled in order keeps it.
    void seal()
    {
        // std::sort may swap equal elements, so the order number is part of the comparison. Two
        // entries for type 2 and id 12 added as numbers 0 and 5 end up in that order, and find
        // takes number 5.
        std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
            return std::tie(a.type_code, a.id, a.order) < std::tie(b.type_code, b.id, b.order);
        });
    }
    // Needs seal first, since it searches by halves. It looks for the first entry beyond the key
    // and steps back one: among the ids 3, 7, 7, 9 of one type, a search for 7 stops at 9 and
    // returns the second 7, while a search for 5 steps back to 3 and returns null.
    [[nodiscard]] const T* find(int type_code, std::int64_t id) const
    {
        auto it = std::upper_bound(m_items.begin(), m_items.end(), std::pair{type_code, id},
                                   [](const std::pair<int, std::int64_t>& key, const Item& item) {
                                       return key < std::pair{item.type_code, item.id};
                                   });
        // Either the table is empty or its smallest key is larger than the one wanted; there is no
        // entry to step back to.
        if (it == m_items.begin())
            return nullptr;
        --it;
        return it->type_code == type_code && it->id == id ? it->item : nullptr;
    }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }

private:
    struct Item {
        int type_code;
        std::int64_t id;
        std::size_t order;
        const T* item;
    };
    std::vector<Item> m_items;
};

// Servers are both filed and looked up under this constant, so their table does not depend on the
// code that handover_type_code gives them.
constexpr int kServerCode = 2;

// Everything one build uses besides the summaries.
struct HandoverData {
    // The three references point at objects of the caller, which must outlive this struct.
    const HandoverOptions& options;
    const HandoverSources& sources;
    HandoverHistory& history;
    ById<InventoryRecord> inventory;  // by kind as the type code of its summary
    std::vector<ServerRecord> server_views;  // what `servers` points at
    ById<ServerRecord> servers;
    std::string scratch;  // joined names before escaping
};

void append_number(std::string& out, std::size_t n)
{
    // The largest 64-bit count has 20 digits, so the conversion fits.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end);
}

// "- label: " then the value escaped in place.
void field(std::string& out, std::string_view label, std::string_view raw_value)
{
    out += "- ";
    out += label;
    out += ": ";
    append_markdown_text(out, raw_value);
    out += '\n';
}

// For words the program supplies itself, such as "Pending". The value is not escaped, so recorded
// text belongs in field instead.
void plain_field(std::string& out, std::string_view label, std::string_view value)
{
    out += "- ";
    out += label;
    out += ": ";
    out += value;
    out += '\n';
}

// Joined first and escaped as one text, so that odd bytes at a name's end
// read the same as in one whole line.
void server_names_field(std::string& out, std::string_view label, std::span<const std::int64_t> ids,
                        HandoverData& data)
{
    // The buffer is shared to save an allocation per line. Its text is used up by field before the
    // next call clears it.
    std::string& joined = data.scratch;
    joined.clear();
    bool first = true;
    for (std::int64_t id : ids) {
        const ServerRecord* server = data.servers.find(kServerCode, id);
        // Ids without an active server are skipped. The `first` flag, rather than the position,
        // decides on the comma: if 4 is not found among the ids 4 and 9, the line holds the name
        // of 9 with no comma before it.
        if (!server)
            continue;
        if (!first)
            joined += ", ";
        joined += server->name();
        first = false;
    }
    field(out, label, joined);
}

// Adds the lines that only one type has. A business gets none, and neither does a summary whose
// record is not found.
void type_block(std::string& out, const AssetSummary& s, int type_code, HandoverData& data)
{
    if (s.resource_type() == "server") {
        const ServerRecord* server = data.servers.find(kServerCode, s.resource_id());
        if (!server)
            return;
        field(out, "Status", server->status());
        // The server record carries its own purpose text beside the summary's, so the notes option
        // has to be applied here as well.
        if (data.options.include_notes)
            field(out, "Server purpose", server->purpose());
        else
            plain_field(out, "Server purpose", kOmittedFromExportText);
        return;
    }
    if (s.resource_type() != "service" && s.resource_type() != "domain")
        return;
    const InventoryRecord* record = data.inventory.find(type_code, s.resource_id());
    if (!record)
        return;
    const Details d = record->to_details();
    if (s.resource_type() == "service" && record->kind == kServiceKind) {
        out += "- Protocol / transport: ";
        append_markdown_text(out, d.protocol);
        out += " / ";
        append_markdown_text(out, d.transport);
        out += '\n';
        field(out, "Ports", d.ports);
        field(out, "Version", d.version);
        server_names_field(out, "Hosting servers", record->hosting_server_ids(), data);
        plain_field(out, "Confirmation", d.pending_confirmation ? "Pending" : "Confirmed");
    } else if (s.resource_type() == "domain" && record->kind == kDomainKind) {
        field(out, "Parent domain", d.parent);
        field(out, "Registered", d.registered);
        field(out, "Expires", d.expires);
        field(out, "Registrar", d.registrar);
        field(out, "CDN / proxy", d.cdn);
        server_names_field(out, "Origin servers", record->hosting_server_ids(), data);
    }
}

// Appends one asset: heading, common fields, the lines of its type and its recent changes. Only
// the history read can fail; the half-written section then stays in `out`, which the caller
// discards by returning.
Status asset_section(std::string& out, const AssetSummary& s, HandoverData& data)
{
    const bool notes = data.options.include_notes;
    const int type_code = handover_type_code(s.resource_type());
    const auto c = find_asset_context(data.sources.contexts, s.resource_type(), s.resource_id());
    out += "\n### ";
    append_markdown_text(out, s.name());
    out += " (";
    out += s.resource_type();
    out += ")\n\n";
    field(out, "Address / host", s.address());
    if (notes) {
        out += "- Purpose / notes: ";
        append_markdown_lines(out, s.purpose());
        out += '\n';
    } else {
        plain_field(out, "Purpose / notes", kOmittedFromExportText);
    }
    field(out, "Environment", s.environment());
    field(out, "Technical contact", s.owner());
    // Without a stored context the label stays, with an empty value.
    field(out, "Backup contact", c ? std::string_view(c->context.backup_contact) : std::string_view());
    field(out, "Tags", s.tags());
    out += "- Last checked: ";
    append_markdown_text(out, s.verified_at());
    if (c && !c->verified_by.empty()) {
        out += " by ";
        append_markdown_text(out, c->verified_by);
    }
    out += '\n';
    // Without notes these two lines disappear altogether, unlike the purpose, whose label stays
    // with the omission text.
    if (notes && c) {
        out += "- Documentation: ";
        out += documentation_state_label(c->context.documentation_state);
        if (!c->context.documentation.empty()) {
            out += " - ";
            append_markdown_text(out, c->context.documentation);
        }
        out += '\n';
        field(out, "Information source", c->context.source);
    }
    type_block(out, s, type_code, data);

    // The heading is written before it is known whether any change follows. Cutting the text back
    // to this length removes it when nothing was listed.
    const std::size_t before = out.size();
    out += "\nRecent changes:\n";
    auto listed = data.history.append_lines(out, s.resource_type(), s.resource_id());
    if (!listed)
        return fail(listed.error());
    if (!*listed)
        out.resize(before);
    return {};
}

// "related_to" reads "related to".
void append_relation_words(std::string& out, std::string_view relation)
{
    // Marks where the new words begin, so that underscores earlier in the document are left alone.
    const std::size_t start = out.size();
    out += relation;
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '_', ' ');
}

bool stopped(const HandoverOptions& options)
{
    // A null `stop` means the run cannot be cancelled. Relaxed order is enough because the flag
    // announces no other data; seeing it late costs at most some extra work.
    return options.stop && options.stop->load(std::memory_order_relaxed);
}

}  // namespace

// Walks the links breadth first, from source to target, beginning at the business. Given links
// from business 1 to service 5, from service 5 to server 2 and from business 3 to server 2,
// business 1 reaches service 5 and server 2 but not business 3. The result keeps the order of
// `summaries`, not that of the walk.
Result<AssetSummaryList> select_handover_scope(const AssetSummaryList& summaries,
                                               const std::vector<ResourceLink>& links, std::int64_t business_id)
{
    const std::string start = asset_key("business", business_id);
    std::unordered_set<std::string> visible;
    visible.reserve(summaries.size());
    for (const AssetSummary& s : summaries)
        visible.insert(asset_key(s));
    // A business without a summary is refused, so the caller does not get an empty scope that
    // looks like a valid one.
    if (!visible.contains(start))
        return fail(AppError::refused(kHandoverBusinessMissingText));

    // Links into a business are never followed, so the walk stays inside
    // the chosen business's reach.
    std::unordered_map<std::string, std::vector<std::string>> next;
    for (const ResourceLink& link : links)
        if (link.target_type != "business")
            next[asset_key(link.source_type, link.source_id)].push_back(asset_key(link.target_type, link.target_id));

    std::unordered_set<std::string> reached{start};
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        const std::string key = std::move(queue.front());
        queue.pop_front();
        auto it = next.find(key);
        if (it == next.end())
            continue;
        for (const std::string& neighbour : it->second) {
            // Assets are marked when queued, not when visited, so cycles and second paths do not
            // queue them again. An asset without a summary also ends the path: what is linked only
            // through it stays out.
            if (!visible.contains(neighbour) || reached.contains(neighbour))
                continue;
            reached.insert(neighbour);
            queue.push_back(neighbour);
        }
    }

    std::vector<std::size_t> scoped;
    for (std::size_t i = 0; i < summaries.size(); ++i)
        if (reached.contains(asset_key(summaries[i])))
            scoped.push_back(i);
    return summaries.pick(scoped);
}

// On success the sink gets two or three pieces that form the document when joined in order. On
// failure, pieces already handed over are not called back.
Status write_handover_markdown(sqlite3* db, const HandoverOptions& options, std::string_view utc_now,
                               const HandoverSink& sink)
{
    std::string out;
    out += "# PELVO handover\n\nGenerated (UTC): ";
    out += utc_now;
    out += "\n\n";
    out += kIntroText;
    out += "\n\n## Asset register\n";
    out += options.include_notes ? "Free-form notes and document links: included.\n"
                                 : "Free-form notes, document links and information sources: omitted.\n";
    // Nothing above depends on the workspace: it can be read while the rest is.
    sink(std::move(out));
    // A moved-from string has unspecified contents, so it is reset before it is filled again.
    out = {};

    // One read transaction: a consistent snapshot, and the file is locked
    // and checked once instead of once per statement.
    std::optional<db::Transaction> snapshot;
    // SQLite does not nest BEGIN: inside a transaction of the caller, that one has to provide the
    // snapshot. One begun here stays open until the function returns, past the last section.
    if (sqlite3_get_autocommit(db)) {
        auto begun = db::Transaction::begin(db);
        if (!begun)
            return fail(begun.error());
        snapshot.emplace(std::move(*begun));
    }
    // With notes left out, no server name may come from a note or purpose.
    auto sources = load_handover_sources(db, utc_now,
                                         options.include_notes ? ServerNaming::Display : ServerNaming::WithoutNotes);
    if (!sources)
        return fail(sources.error());
    auto history = HandoverHistory::prepare(db);
    if (!history)
        return fail(history.error());
    if (stopped(options))
        return fail(AppError::refused(kHandoverStoppedText));
    AssetSummaryList summaries =
        build_asset_summaries(sources->servers.active, sources->inventory, sources->businesses, sources->contexts);
    // Narrowed before anything is counted or indexed, so that the scope line, the relationships
    // and the gaps all speak of the same assets.
    if (options.business_id) {
        auto scoped = select_handover_scope(summaries, sources->links.resource_links(), *options.business_id);
        if (!scoped)
            return fail(scoped.error());
        summaries = std::move(*scoped);
    }

    HandoverData data{options, *sources, *history, {}, {}, {}, {}};
    // The index points into views of the records.
    const std::vector<InventoryRecord> records(sources->inventory.begin(), sources->inventory.end());
    // Every kind but service is filed as a domain; type_block tests the record's kind again before
    // it picks the fields.
    for (const InventoryRecord& record : records)
        data.inventory.add(handover_type_code(record.kind == kServiceKind ? "service" : "domain"), record.id, &record);
    data.inventory.seal();
    // Filled completely before the first pointer is taken: growing the vector afterwards could
    // move the views and leave the index dangling.
    data.server_views.assign(sources->servers.active.begin(), sources->servers.active.end());
    for (const ServerRecord& server : data.server_views)
        data.servers.add(kServerCode, server.id(), &server);
    data.servers.seal();
    // Holds only the assets in scope, so a link end outside it comes back as null.
    ById<AssetSummary> by_key;
    for (const AssetSummary& s : summaries)
        by_key.add(handover_type_code(s.resource_type()), s.resource_id(), &s);
    by_key.seal();

    // Counted first for the scope line; written after the asset register.
    std::vector<std::pair<const AssetSummary*, const AssetSummary*>> related;
    // One entry per link, null ends included, because the relationship section pairs related[i]
    // with links[i].
    related.reserve(sources->links.links().size());
    for (const HandoverLinks::Link& link : sources->links.links())
        related.emplace_back(by_key.find(link.source_type, link.source_id),
                             by_key.find(link.target_type, link.target_id));
    const std::size_t relationship_count =
        static_cast<std::size_t>(std::count_if(related.begin(), related.end(), [](const auto& ends) {
            return ends.first && ends.second;
        }));

    // The first sections in one small piece, so that they show soon; the
    // rest in one, so that the window takes the document in a few steps.
    constexpr std::size_t kFirstPiece = 16 * 1024;
    bool first_given = false;
    // Hands over a piece at most once, when the text has reached 16 KiB after a section or before
    // a relationship. A shorter document goes out whole at the end. The room reserved next is an
    // estimate: 10 assets and 5 relationships ask for 4096 + 480 + 7680 = 12256 bytes.
    const auto give_first = [&] {
        if (first_given || out.size() < kFirstPiece)
            return;
        sink(std::move(out));
        out = {};
        first_given = true;
        // About what a section takes, so that the text grows a few times at most.
        out.reserve(4096 + relationship_count * 96 + summaries.size() * 768);
    };
    out.reserve(kFirstPiece + 4096);
    out += "Scope: ";
    append_number(out, summaries.size());
    out += " visible assets, ";
    append_number(out, relationship_count);
    out += " recorded relationships.\n";
    for (const AssetSummary& s : summaries) {
        // Tested before each section, so a stop waits for one section at most. Once the last
        // section is begun, the document is finished regardless.
        if (stopped(options))
            return fail(AppError::refused(kHandoverStoppedText));
        if (auto written = asset_section(out, s, data); !written)
            return written;
        give_first();
    }

    out += "\n## Relationships\n";
    const auto& links = sources->links.links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto [source, target] = related[i];
        // The same test as in relationship_count, so the section has as many entries as the scope
        // line announced.
        if (!source || !target)
            continue;
        give_first();
        out += "- ";
        append_markdown_text(out, source->name());
        out += " (";
        out += source->resource_type();
        out += ") -- ";
        append_relation_words(out, sources->links.relation(links[i]));
        out += " -- ";
        append_markdown_text(out, target->name());
        out += " (";
        out += target->resource_type();
        out += ")";
        // Notes on a link are free text too and follow the same option as those of the assets.
        if (options.include_notes && !sources->links.notes(links[i]).empty()) {
            out += " - ";
            append_markdown_text(out, sources->links.notes(links[i]));
        }
        out += '\n';
    }

    out += "\n## Before sharing\n\n"
           "- Confirm names, addresses, contacts, notes and links are appropriate for the recipient.\n"
           "- Check pending service confirmations and review dates.\n"
           "- This document does not contain saved usernames or passwords. Keep those in an approved password "
           "manager.\n";

    out += "\n## Handover follow-up\n\n";
    // Gaps are sought in the narrowed summaries, so a document for one business lists no follow-up
    // for others.
    const std::vector<HandoverGap> gaps = find_handover_gaps(summaries, sources->contexts);
    if (gaps.empty())
        out += "No missing handover basics in visible assets.\n";
    std::string reasons;
    for (const HandoverGap& gap : gaps) {
        reasons.clear();
        for (std::size_t i = 0; i < gap.reasons.size(); ++i) {
            if (i)
                reasons += " | ";
            // Reasons are joined first and escaped as one text, so the separators go through the
            // escaping too.
            reasons += gap.reasons[i];
        }
        out += "- ";
        append_markdown_text(out, gap.name);
        out += ": ";
        append_markdown_text(out, reasons);
        out += '\n';
    }
    // Sends what is left: everything after the opening if the first piece was not given, otherwise
    // the rest.
    sink(std::move(out));
    return {};
}

}  // namespace pelvo
