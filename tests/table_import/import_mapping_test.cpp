/*
 * Checks how source headers and cell contents become mapping indexes, and how such an index turns
 * back into a destination. Server indexes share one number space that shifts with the count C of
 * existing custom columns: 0 skips, 1 to 7 are standard fields, then come the C existing columns,
 * ten suggested fields and last the new column. The suggesting tests and the resolving test read
 * this space in opposite directions, so a change to its layout touches both.
 */
#include <gtest/gtest.h>

#include "table_import/import_mapping.h"

namespace pelvo {
namespace {

// The ids 11 and 12 differ from the list positions 0 and 1, so a position returned in place of an
// id shows up as a wrong value.
ImportCustomColumns two_columns() { return {{11, "Rack", "text", ""}, {12, "Owner", "text", ""}}; }

TEST(ImportMapping, ServerHeadersSuggestTheirFields)
{
    const auto columns = two_columns();  // C = 2: suggested fields at 10.., new column at 20
    struct Case {
        const char* header;
        unsigned field;
    };
    const Case cases[] = {
        {"IP", kServerIpAddress},
        {"Server IP", kServerIpAddress},
        {"IP-Address", kServerIpAddress},
        {"Hostname", kServerName},
        {" \xE4\xB8\xBB\xE6\x9C\xBA\xE5\x90\x8D ", kServerName},  // 主机名, trimmed
        {"Open Ports", kServerPorts},
        {"Stage", kServerEnvironment},
        {"State", kServerStatus},
        {"Description", kServerPurpose},
        {"Categories", kServerTags},
        {"rack", 8},                 // an existing column, other letter case
        {"OWNER", 9},                // an existing column beats the suggested field of that name
        {"Login-URL", 8 + 2 + 9},    // suggested field Login URL
        {"Notes", 8 + 2 + 0},
        {"E-Mail", 8 + 2 + 10},      // a new custom column
        {"\xE5\xA4\x87\xE6\xB3\xA8", 8 + 2 + 10},  // 备注: no ASCII key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(suggest_server_field(c.header, columns), c.field);
    }
    // 8 + 2 existing + 10 suggested + 1 new column = 21 labels, so the last one has index 20.
    EXPECT_EQ(server_field_labels(columns).size(), 21u);
    EXPECT_EQ(server_field_labels(columns)[8], "Existing: Rack");
    EXPECT_EQ(server_field_labels(columns)[10], "Suggested field: Notes");
    EXPECT_EQ(server_field_labels(columns).back(), "New custom column");
}

TEST(ImportMapping, ServerContentFindsAddressAndPortsWhenNoHeaderDoes)
{
    struct Case {
        const char* name;
        ImportTable table;
        std::vector<unsigned> mapping;
    };
    // No existing columns are passed below, so C = 0 and the new column is at 8 + 0 + 10 = 18.
    const unsigned kNew = 8 + 10;
    const Case cases[] = {
        {"an address in the second row takes Hostname from Name; a later column gets Ports",
         {{"Hostname", "Misc", "Info"}, {{"web", "x", "22, 443"}, {"192.0.2.1", "", "y"}}},
         {kServerIpAddress, kNew, kServerPorts}},
        {"with an IP header the content is not examined for addresses",
         {{"Hostname", "IP"}, {{"192.0.2.1", "x"}}},
         {kServerName, kServerIpAddress}},
        {"leading zeros, port 0 and a trailing comma are no matches",
         {{"A", "B", "C"}, {{"010.0.0.1", "0", "22,"}}},
         {kNew, kNew, kNew}},
        {"a value in the 11th row is not looked at",
         {{"A"}, {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {"192.0.2.1"}}},
         {kNew}},
        {"IPv6 and a ports column after it",
         {{"A", "B"}, {{"2001:db8::1", "+8080"}}},
         {kServerIpAddress, kServerPorts}},
        {"Name then Hostname: the second skips",
         {{"Name", "Hostname", "IP"}, {{"a", "b", "192.0.2.1"}}},
         {kServerName, kServerSkip, kServerIpAddress}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggest_server_mapping(c.table, {}), c.mapping);
    }
}

TEST(ImportMapping, SiteHeadersSuggestTheirFields)
{
    // Address comes first and gets kSiteUrl, so the later URL header is skipped.
    EXPECT_EQ(suggest_site_fields({"Website", "Address", "Notes", "Description", "URL", "\xE5\xA4\x87\xE6\xB3\xA8"}),
              (std::vector<unsigned>{kSiteName, kSiteUrl, kSitePurpose, kSitePurpose, kSiteSkip, kSiteSkip}));
}

TEST(ImportMapping, ServerIndexesResolveWithinTheirSpace)
{
    const auto columns = two_columns();
    const ImportTable table{{"Rack no", "E-Mail"}, {{"1", "a@b"}}};
    EXPECT_EQ(resolve_server_import_field(&table, columns, 0, 0), ServerImportField(ImportSkip{}));
    EXPECT_EQ(resolve_server_import_field(&table, columns, 0, 7), ServerImportField(ImportStandardField{7}));
    // 9 - 8 = 1 picks the second existing column, whose id is 12. In the next check 19 - (8 + 2) =
    // 9 picks the tenth suggested field.
    EXPECT_EQ(resolve_server_import_field(&table, columns, 0, 9), ServerImportField(ImportExistingColumn{12}));
    EXPECT_EQ(resolve_server_import_field(&table, columns, 0, 19), ServerImportField(ImportNewColumn{"Login URL"}));
    EXPECT_EQ(resolve_server_import_field(&table, columns, 1, 20), ServerImportField(ImportNewColumn{"E-Mail"}));
    EXPECT_FALSE(resolve_server_import_field(&table, columns, 2, 20));    // no such column
    EXPECT_FALSE(resolve_server_import_field(nullptr, columns, 0, 20));  // no table
    // With two existing columns the indexes end at 20; 21 is one past them.
    EXPECT_FALSE(resolve_server_import_field(&table, columns, 0, 21));
}

TEST(ImportMapping, RowsCarryTheFirstThreeNonEmptySamples)
{
    // The samples come from the first three rows, empty cells left out: column A gives x and z,
    // and w in the fourth row is not shown. In column B the single space counts as non-empty, and
    // q is again in the fourth row.
    const ImportTable table{{"A", "B"}, {{"x", ""}, {"", " "}, {"z", ""}, {"w", "q"}}};
    const auto rows = build_import_mapping_rows(table, {1, 0});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ImportMappingRow{"A", "x | z", 0, 1}));
    EXPECT_EQ(rows[1], (ImportMappingRow{"B", " ", 1, 0}));
}

}  // namespace
}  // namespace pelvo
