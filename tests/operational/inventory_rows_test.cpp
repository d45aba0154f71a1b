// The page's prepared records in one pooled block: every text comes back as
// it went in, whatever its size or neighbours, and the shared read moves kept
// documents over without losing them when the read fails half-way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/server_summaries.h"
#include "storage/sqlite.h"
#include "store_fixture.h"

using namespace pelvo;

namespace {

// The fixed texts of a record (cells, card texts, search text), then its hosts.
std::vector<std::string> texts_of(const std::string& stem, std::size_t hosts, std::size_t long_text = 0)
{
    std::vector<std::string> texts;
    for (std::uint32_t t = 0; t < InventoryRows::kFixedTexts; ++t)
        texts.push_back(stem + "-" + std::to_string(t));
    if (long_text != 0)
        texts[InventoryRows::kHaystack] = std::string(long_text, 'x');
    for (std::size_t h = 0; h < hosts; ++h)
        texts.push_back(stem + " host " + std::to_string(h));
    return texts;
}

TEST(InventoryRowsTest, EveryTextComesBackAsAppended)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool hidden;
    };
    std::vector<std::string> empty(InventoryRows::kFixedTexts);
    const Case cases[] = {
        {"no hosts", texts_of("a", 0), false},
        {"all texts empty", empty, true},
        {"several hosts", texts_of("b", 3), false},
        {"multi-byte texts", texts_of("\xC3\xA9t\xC3\xA9 \xE2\x86\x92", 1), false},
        // Past 16-bit offsets: the ends of later records must still hold.
        {"a search text past 64 KiB", texts_of("c", 2, 70000), true},
        {"after the long one", texts_of("d", 1), false},
    };
    InventoryRows rows;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        InventoryRows::Entry e;
        e.id = static_cast<std::int64_t>(i) + 100;
        e.kind = static_cast<int>(i % 2);
        e.hidden = cases[i].hidden;
        rows.append(e, cases[i].texts);
    }
    rows.shrink_to_fit();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& e = rows.entry(i);
        EXPECT_EQ(e.id, static_cast<std::int64_t>(i) + 100);
        EXPECT_EQ(e.hidden, c.hidden);
        ASSERT_EQ(e.hosts, c.texts.size() - InventoryRows::kFixedTexts);
        for (std::uint32_t t = 0; t < c.texts.size(); ++t)
            EXPECT_EQ(rows.text(i, t), c.texts[t]) << t;
        for (std::size_t col = 0; col < kRecordColumns; ++col)
            EXPECT_EQ(rows.cell(i, col), c.texts[col]);
        EXPECT_EQ(rows.cell(i, kRecordColumns), "");
        EXPECT_EQ(rows.host(i, e.hosts), "");

        const RecordGridRow grid = rows.grid_row(i);
        EXPECT_EQ(grid.id, e.id);
        EXPECT_EQ(grid.cells, std::vector<std::string>(c.texts.begin(), c.texts.begin() + kRecordColumns));
        const InventoryCard card = rows.card(i);
        EXPECT_EQ(card.title, c.texts[0]);
        EXPECT_EQ(card.tags, c.texts[kRecordColumns - 1]);
        EXPECT_EQ(card.detail, c.texts[InventoryRows::kDetail]);
        EXPECT_EQ(card.summary, c.texts[InventoryRows::kSummary]);
        EXPECT_EQ(card.notes, c.texts[InventoryRows::kNotes]);
        EXPECT_EQ(card.updated, c.texts[InventoryRows::kUpdated]);
        EXPECT_EQ(card.verification, c.texts[InventoryRows::kVerification]);
        EXPECT_EQ(card.hosts, std::vector<std::string>(c.texts.begin() + InventoryRows::kFixedTexts, c.texts.end()));
        EXPECT_EQ(card.hidden, c.hidden);
    }
}

// Prepared from a real read, the grid row and card are what the view builder
// gives, and the search text is lower-cased.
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
    EXPECT_EQ(rows->entry(1).hosts, 1u);
    EXPECT_EQ(rows->host(1, 0), "Web-01 \xC2\xB7 10.0.0.9");
    const auto haystack = rows->text(1, InventoryRows::kHaystack);
    EXPECT_NE(haystack.find("api gateway"), std::string_view::npos);
    EXPECT_NE(haystack.find("web-01 (10.0.0.9)"), std::string_view::npos);
    EXPECT_EQ(haystack.find("API"), std::string_view::npos);

    InventoryViewInput in;
    auto view = build_inventory_view(*data, in);
    ASSERT_TRUE(view.has_value());
    ASSERT_EQ(view->grid_rows.size(), 1u);
    EXPECT_EQ(view->grid_rows[0], rows->grid_row(1));
    EXPECT_EQ(view->cards[0], rows->card(1));
}

TEST_F(InventoryRowsStore, AFailedReadGivesItsKeptDocumentsBack)
{
    add_server("web-01", "10.0.0.1");
    add_record(0, "api", false, "api notes");
    add_record(1, "shop.example", false, "shop notes");
    auto active = list_server_summaries(db(), false).value();
    std::vector<ServerRecord> archived;
    std::vector<InventoryRecord> none;
    InventoryTexts texts;
    auto first = read_inventory_records(db(), active, archived, none, texts);
    ASSERT_TRUE(first.has_value()) << first.error().debug();
    const auto kept = *first;

    // A row that cannot be read, stepped after the kept ones (ids descend).
    run("PRAGMA ignore_check_constraints=ON");
    run("INSERT INTO operational_inventory(id,kind,data,hidden) VALUES(0,0,'{}','x')");
    run("PRAGMA ignore_check_constraints=OFF");
    auto failed = read_inventory_records(db(), active, archived, *first, texts);
    ASSERT_FALSE(failed.has_value());
    ASSERT_EQ(first->size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(first->at(i).details, kept[i].details) << i;

    // Mended, the next read takes the kept documents over again.
    run("UPDATE operational_inventory SET hidden=0, data=(SELECT data FROM operational_inventory WHERE id<>0 "
        "ORDER BY id LIMIT 1) WHERE id=0");
    auto again = read_inventory_records(db(), active, archived, *first, texts);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    ASSERT_EQ(again->size(), 3u);
    EXPECT_EQ(again->at(0).details, kept[0].details);
    EXPECT_EQ(again->at(1).details, kept[1].details);
    EXPECT_EQ(again->at(2).details.name(), "api");
}

}  // namespace
