// The page's prepared records: every kept text comes
// back as it went in, whatever its size or neighbours, the texts put
// together from them read as the page shows them, and the shared read moves
// kept documents over without losing them when the read fails half-way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/inventory_view_oracle.h"
#include "operational/server_summaries.h"
#include "storage/asset_context.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "kept_record.h"
#include "store_fixture.h"

using namespace pelvo;

namespace {

// The kept texts of a record (cells, card texts), then its hosts.
std::vector<std::string> texts_of(const std::string& stem, std::size_t hosts, std::size_t long_text = 0)
{
    // Builds one record's texts in the order append expects: the fixed ones first, then one per
    // host. Text n of stem "a" is "a-n", so a wrong index or a mixed-up record shows in the
    // failure message itself.
    std::vector<std::string> texts;
    for (std::uint32_t t = 0; t < InventoryRows::kFixedTexts; ++t)
        texts.push_back(stem + "-" + std::to_string(t));
    // Zero means no long text. Otherwise the notes alone are replaced, by that many x characters,
    // so the other texts keep their numbered form.
    if (long_text != 0)
        texts[InventoryRows::kNotes] = std::string(long_text, 'x');
    for (std::size_t h = 0; h < hosts; ++h)
        texts.push_back(stem + " host " + std::to_string(h));
    return texts;
}

// Appends records of different shapes into one store, then reads each back through every accessor,
// so that a wrong end offset in one record shows up in its neighbours too.
TEST(InventoryRowsTest, EveryTextComesBackAsAppended)
{
    // A null status marks a domain, whose status cell is expected as it was appended. Services get
    // a status derived from their flags, which replaces the appended cell.
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int kind;
        bool hidden;
        bool pending;
        bool verified;
        bool checked_once;
        const char* status;        // the grid's status cell of a service
        std::string verification;  // the card's line
    };
    const std::string due = " \xC2\xB7 due";
    // As many empty strings as there are fixed texts, and no hosts. Start and end then coincide
    // for every text of this record, and the record after it must still begin at the right place.
    std::vector<std::string> empty(InventoryRows::kFixedTexts);
    // The order counts: the record with 70000 bytes of notes comes before a short one, so the
    // texts of the last record lie beyond 65535 and would come back wrong if an end were cut to 16
    // bits. "Last checked a-11" quotes text 11 of stem "a".
    const Case cases[] = {
        {"no hosts, checked", texts_of("a", 0), kServiceKind, false, false, true, true, "Checked",
         "Last checked a-11"},
        {"all texts empty, domain never checked", empty, kDomainKind, true, false, false, false, nullptr,
         "Not verified" + due},
        {"several hosts, due", texts_of("b", 3), kServiceKind, false, false, false, true, "Needs verification",
         "Last checked b-11" + due},
        {"multi-byte texts, pending", texts_of("\xC3\xA9t\xC3\xA9 \xE2\x86\x92", 1), kServiceKind, false, true,
         false, true, "Pending confirmation", "Pending confirmation - review service settings"},
        // Past 16-bit offsets: the ends of later records must still hold.
        {"notes past 64 KiB", texts_of("c", 2, 70000), kDomainKind, true, false, true, true, nullptr,
         "Last checked c-11"},
        {"after the long one", texts_of("d", 1), kServiceKind, false, false, true, true, "Checked",
         "Last checked d-11"},
    };
    InventoryRows rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        InventoryRows::Entry e;
        // Ids start at 100 so that an id can't be mistaken for a row index: row 0 has id 100, row
        // 5 has id 105. The host count is left unset here, because append works it out from the
        // number of texts.
        e.id = static_cast<std::int64_t>(i) + 100;
        e.kind = cases[i].kind;
        e.hidden = cases[i].hidden;
        e.pending = cases[i].pending;
        e.verified = cases[i].verified;
        e.checked_once = cases[i].checked_once;
        rows.append(e, cases[i].texts);
    }
    // Shrinking comes before the reads, so the checks below also cover texts and entries that were
    // moved to a smaller allocation.
    rows.shrink_to_fit();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& e = rows.entry(i);
        EXPECT_EQ(e.id, static_cast<std::int64_t>(i) + 100);
        EXPECT_EQ(e.hidden, c.hidden);
        // Asserted rather than expected, since the text loop and the host checks below rely on
        // this count. With three hosts the record holds kFixedTexts + 3 texts.
        ASSERT_EQ(e.hosts, c.texts.size() - InventoryRows::kFixedTexts);
        // The index runs through the fixed texts and on into the hosts, so host h is also text
        // kFixedTexts + h.
        for (std::uint32_t t = 0; t < c.texts.size(); ++t)
            EXPECT_EQ(rows.text(i, t), c.texts[t]) << t;
        // The grid cells are the first kRecordColumns texts of the record. For a service, cell 5
        // is then swapped for the derived status: the stored "a-5" has to read "Checked".
        std::vector<std::string> cells(c.texts.begin(), c.texts.begin() + kRecordColumns);
        if (c.status)
            cells[5] = c.status;
        for (std::size_t col = 0; col < kRecordColumns; ++col)
            EXPECT_EQ(rows.cell(i, col), cells[col]);
        // One past the last column or the last host gives an empty string, not the text that
        // happens to be stored next.
        EXPECT_EQ(rows.cell(i, kRecordColumns), "");
        EXPECT_EQ(rows.host(i, e.hosts), "");

        const RecordGridRow grid = record_grid_row(rows, i);
        EXPECT_EQ(grid.id, e.id);
        EXPECT_EQ(grid.cells, cells);
        const InventoryCard card = record_card(rows, i);
        const auto& t = c.texts;
        EXPECT_EQ(card.title, t[0]);
        EXPECT_EQ(card.tags, t[kRecordColumns - 1]);
        // The detail is the stored head followed directly by the notes, with no separator added;
        // any separator has to be part of the head.
        EXPECT_EQ(card.detail, t[InventoryRows::kDetailHead] + t[InventoryRows::kNotes]);
        // The two kinds differ in more than the separator: a service line starts with "Port " and
        // ends with the address, while a domain line has three parts and no address.
        if (c.kind == kServiceKind)
            EXPECT_EQ(card.summary, "Port " + t[2] + "  |  " + t[3] + "  |  " + t[4] + "  |  " +
                                        t[InventoryRows::kAddress]);
        else
            EXPECT_EQ(card.summary, t[2] + "  \xC2\xB7  " + t[3] + "  \xC2\xB7  " + t[4]);
        EXPECT_EQ(card.notes, t[InventoryRows::kNotes]);
        EXPECT_EQ(card.updated, t[InventoryRows::kUpdated]);
        EXPECT_EQ(card.verification, c.verification);
        EXPECT_EQ(card.hosts, std::vector<std::string>(t.begin() + InventoryRows::kFixedTexts, t.end()));
        EXPECT_EQ(card.hidden, c.hidden);
        EXPECT_EQ(card.pending, c.pending);
        EXPECT_EQ(card.verified, c.verified);
    }
}

// A record with no context keeps no detail head: its card reads the common one.
TEST(InventoryRowsTest, NoContextReadsTheCommonDetailHead)
{
    InventoryRows rows;
    InventoryRows::Entry e;
    e.no_context = true;
    auto texts = texts_of("a", 0);
    // With no_context set, the stored head stays empty and detail() puts the shared head in its
    // place, so records without a context don't each carry a copy. The notes still come from the
    // record itself.
    texts[InventoryRows::kDetailHead].clear();
    rows.append(e, texts);
    EXPECT_EQ(InventoryRows::no_context_head(), "Contact: Not recorded | Not checked | ");
    EXPECT_EQ(rows.detail(0), InventoryRows::no_context_head() + texts[InventoryRows::kNotes]);
}

// Prepared from a real read, the grid row and card are what the view builder
// gives, and the widths count the shown status text.
class InventoryRowsStore : public optest::Store {};

TEST_F(InventoryRowsStore, PreparedFromAReadMatchesTheView)
{
    const auto web = add_server("Web-01", "10.0.0.9");
    const auto api = add_record(0, "API Gateway", false, "Some Notes");
    add_record(1, "shop.example");
    run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(api) + "," +
        std::to_string(web) + ")");
    auto data = load_inventory_data(db(), 0);
    ASSERT_TRUE(data.has_value()) << data.error().debug();
    auto rows = prepare_inventory_rows(*data);
    ASSERT_TRUE(rows.has_value()) << rows.error().debug();
    ASSERT_EQ(rows->size(), 2u);
    // Newest first: the domain, then the service.
    EXPECT_EQ(rows->cell(1, 0), "API Gateway");
    EXPECT_EQ(rows->cell(1, 1), "Web-01 (10.0.0.9)");
    EXPECT_EQ(rows->cell(1, 5), "Needs verification");
    EXPECT_EQ(rows->entry(1).hosts, 1u);
    EXPECT_EQ(rows->host(1, 0), "Web-01 \xC2\xB7 10.0.0.9");

    // With a default input the view shows one of the two records, the service. That is why its row
    // 0 is compared with prepared row 1.
    InventoryViewInput in;
    auto view = build_inventory_view(*data, in);
    ASSERT_TRUE(view.has_value());
    ASSERT_EQ(view->grid_rows.size(), 1u);
    EXPECT_EQ(view->grid_rows[0], record_grid_row(*rows, 1));
    EXPECT_EQ(view->cards[0], record_card(*rows, 1));
}

// The search reads the shared read instead of a kept lower-cased copy: it
// must pick exactly what the kept text "<details JSON> <hosts> <contact
// search text>", lower-cased whole, picked, JSON punctuation and case
// folding beyond ASCII included.
TEST_F(InventoryRowsStore, SearchPicksWhatTheWholeLoweredTextPicked)
{
    const auto web = add_server("Web-01", "10.0.0.9");
    const auto gone = add_server("Old", "10.0.0.8");
    // Archived after it was added, so the record linked to it has a hidden host. The query "old
    // [hidden]" below is aimed at this server.
    run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(gone));
    const auto api = add_record(0, "API Gateway", false, "Some Notes");
    // Quotes, a backslash and a tab have to be escaped in JSON. The search must match the escaped
    // form, so queries such as \"hi\" with its backslashes are meant to hit this record.
    const auto quoted = add_record(0, "He said \"Hi\" \\ back", false, "tab\there");
    const auto sigma = add_record(0, "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91\xCE\xA3", true);  // final sigma
    // This capital lowers to two code points, a plain i and a combining dot, so the lowered text
    // is longer than the typed name. The query for it spells out both.
    const auto dotted = add_record(1, "\xC4\xB0stanbul.example");                  // capital I with dot
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "e" would become part of the escape.
    const auto street = add_record(1, "Stra\xC3\x9F" "e.example", false, "K\xE2\x84\xAA");  // Kelvin sign
    for (const auto& [record, server] : {std::pair{api, web}, {quoted, gone}, {sigma, web}})
        run("INSERT INTO operational_hosts(inventory_id,server_id) VALUES(" + std::to_string(record) + "," +
            std::to_string(server) + ")");
    // Written as a raw row, with a capital beyond ASCII in the owner, so that the contact part of
    // the search has to fold it as well.
    run("INSERT INTO asset_context(resource_type, resource_id, data) VALUES ('domain', " + std::to_string(street) +
        ", '{\"owner\":\"\u00c5lice\",\"backup_contact\":\"\",\"environment\":\"EU\",\"documentation\":"
        "\"Runbook\",\"documentation_state\":0,\"source\":\"\"}')");
    (void)dotted;
    // Every text of the document set, each findable on its own.
    Details full;
    // Each field gets a text of its own, so a query that fails names the one field the search left
    // out.
    full.name = "Full";
    for (auto [field, text] : {std::pair{&Details::address, "f-address"}, {&Details::version, "f-version"},
                               {&Details::ports, "f-ports"}, {&Details::parent, "f-parent"},
                               {&Details::registrar, "f-registrar"}, {&Details::registered, "f-registered"},
                               {&Details::expires, "f-expires"}, {&Details::cdn, "F-CDN"},
                               {&Details::business, "f-business"}, {&Details::tags, "f-tags"},
                               {&Details::notes, "f-notes"}, {&Details::protocol, "f-protocol"},
                               {&Details::transport, "f-transport"}})
        full.*field = text;
    full.pending_confirmation = true;
    run("INSERT INTO operational_inventory(kind, data, hidden) VALUES (1, '" + serialize_details(full).value() +
        "', 0)");

    auto data = load_inventory_data(db(), 0);
    ASSERT_TRUE(data.has_value()) << data.error().debug();
    auto rows = prepare_inventory_rows(*data);
    ASSERT_TRUE(rows.has_value()) << rows.error().debug();

    // Besides plain words, the list probes the seams: closing braces, quotes and commas between
    // members, and "true} ", which ends in the space between the JSON and the hosts.
    const char* queries[] = {
        "", "api", "API GATEWAY", "  some notes ", "\"name\":\"", "\",\"address\":\"", "false}", ":true", "}",
        "web-01 (10.0.0.9)", "old [hidden]", "\\\"hi\\\"", "\\\\", "\\t", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1\xCF\x82",
        "\xCF\x82\"", "i\xCC\x87stanbul", "stra\xC3\x9F" "e", "k", "contact: \xC3\xA5lice", "not recorded", "runbook",
        "eu runbook", " 10.0.0.9) ", "no such text", "b\\the", "btab", "tab\\", "name", "pending_confirmation",
        "confirmation\":true", ":true}", "true} ", "{", ":", ",", "e,", "f-address", "f-version", "f-ports",
        "f-parent", "f-registrar", "f-registered", "f-expires", "f-cdn", "f-business", "f-tags", "f-notes",
        "f-protocol", "f-transport", "\"f-cdn\"", "full\",\"address",
    };
    // The page's rows hold one kind: they pick the same records, with the
    // same cells, as rows of every record.
    auto services = prepare_inventory_rows(*data, kServiceKind);
    auto domains = prepare_inventory_rows(*data, kDomainKind);
    ASSERT_TRUE(services.has_value() && domains.has_value());
    // Together with the per-query comparison below, this shows that splitting by kind neither
    // drops a record nor lists one twice.
    EXPECT_EQ(services->size() + domains->size(), rows->size());
    for (const char* typed : queries) {
        for (int kind : {kServiceKind, kDomainKind}) {
            for (bool hidden : {false, true}) {
                SCOPED_TRACE(std::string("query '") + typed + "' kind " + std::to_string(kind) +
                             (hidden ? " hidden" : ""));
                InventoryFilter filter{kind, typed, 0, hidden};
                const std::string query = inventory_query(typed);
                std::vector<std::size_t> expected;
                for (std::size_t i = 0; i < data->records.size(); ++i) {
                    const InventoryRecord r = data->records[i];
                    // Kind is compared as service or not service, so any other value would count
                    // as a domain.
                    if ((r.kind == kServiceKind) != (kind == kServiceKind) || r.hidden != hidden)
                        continue;
                    const std::string json = serialize_details(r.to_details()).value();
                    const AssetContextRecord context = context_of(data->contexts, r);
                    // The JSON and hosts are lowered in one piece because lowering can depend on
                    // the neighbours: a sigma ends a word or not according to what follows it. The
                    // contact text is appended as it comes.
                    std::string haystack =
                        text::unicode_lower(json + " " + std::string(rows->cell(i, 1)) + " ");
                    haystack += build_contact_search_text(context.context);
                    if (haystack.find(query) != std::string::npos)
                        expected.push_back(i);
                }
                // These rows cover all records in read order, so a row index is also a position in
                // data->records and both lists can be compared directly.
                EXPECT_EQ(select_inventory_rows(*data, *rows, filter), expected);
                const InventoryRows& one = kind == kServiceKind ? *services : *domains;
                std::vector<std::size_t> picked;
                for (std::size_t j : select_inventory_rows(*data, one, filter)) {
                    // Rows of one kind are numbered on their own, so index j must be mapped back
                    // through the entry's record before it can be compared with the full set.
                    const std::size_t at = one.entry(j).record;
                    picked.push_back(at);
                    for (std::size_t c = 0; c < kRecordColumns; ++c)
                        EXPECT_EQ(one.cell(j, c), rows->cell(at, c)) << "column " << c;
                    EXPECT_EQ(record_card(one, j), record_card(*rows, at));
                }
                EXPECT_EQ(picked, expected);
            }
        }
    }
    // The cases above do reach past ASCII: no key holds a "k", the Kelvin
    // sign lowers to one; a final sigma lowers apart from the other one.
    const InventoryFilter kelvin{kDomainKind, "k", 0, false};
    EXPECT_EQ(select_inventory_rows(*data, *rows, kelvin).size(), 1u);
    const InventoryFilter sigma_end{kServiceKind, "\xCF\x82\"", 0, true};
    EXPECT_EQ(select_inventory_rows(*data, *rows, sigma_end).size(), 1u);
}

TEST_F(InventoryRowsStore, AFailedReadGivesItsKeptDocumentsBack)
{
    add_server("web-01", "10.0.0.1");
    add_record(0, "api", false, "api notes");
    add_record(1, "shop.example", false, "shop notes");
    auto active = list_server_summaries(db(), false).value();
    ServerList archived;
    const InventoryRecords none;
    InventoryTexts texts;
    auto first = read_inventory_records(db(), active, archived, none, texts);
    ASSERT_TRUE(first.has_value()) << first.error().debug();
    // Copies are taken before the failing read, since that read moves documents out of *first and
    // has to put them back.
    std::vector<optest::KeptRecord> kept;
    for (const InventoryRecord r : *first)
        kept.push_back(optest::kept_of(r));

    // A row that cannot be read, stepped after the kept ones (ids descend).
    run("PRAGMA ignore_check_constraints=ON");
    run("INSERT INTO operational_inventory(id,kind,data,hidden) VALUES(0,0,'{}','x')");
    run("PRAGMA ignore_check_constraints=OFF");
    auto failed = read_inventory_records(db(), active, archived, *first, texts);
    ASSERT_FALSE(failed.has_value());
    // The size is asserted first because at(i) below relies on it. A read that lost a moved
    // document would fail here or in the comparison that follows.
    ASSERT_EQ(first->size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(optest::kept_of(first->at(i)), kept[i]) << i;

    // Mended, the next read takes the kept documents over again.
    run("UPDATE operational_inventory SET hidden=0, data=(SELECT data FROM operational_inventory WHERE id<>0 "
        "ORDER BY id LIMIT 1) WHERE id=0");
    // The same *first is passed again, so this also shows that the failed read left it usable as a
    // source. Row 0 now carries the data of the lowest other id, which is why the third record
    // reads "api".
    auto again = read_inventory_records(db(), active, archived, *first, texts);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    ASSERT_EQ(again->size(), 3u);
    EXPECT_EQ(optest::kept_of(again->at(0)), kept[0]);
    EXPECT_EQ(optest::kept_of(again->at(1)), kept[1]);
    EXPECT_EQ(again->at(2).name(), "api");
}

}  // namespace
