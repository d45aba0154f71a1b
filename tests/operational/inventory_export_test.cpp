// The inventory CSV export: exact bytes, the page's filters, and a failed
// write that leaves an earlier export in place.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "operational/inventory_export.h"
#include "storage/sqlite.h"
#include "store_fixture.h"
#include "support/temp_dir.h"

using namespace pelvo;
using namespace pelvo::optest;

namespace {

// Read in binary so the "\r\n" line ends are compared as written. A file that cannot be opened
// gives an empty string.
std::string read_file(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names of the 24 columns, unquoted, while the fields of the rows are quoted. names() also
// uses its length to skip the first line.
constexpr std::string_view kHeaderLine =
    "Type,Name,Address,Version,Ports,Parent,Registrar,Registered,Expires,CDN,Servers,Tags,Notes,Last verified,"
    "Protocol,Transport,Confirmation,Technical contact,Backup contact,Environment,Documentation status,"
    "Documentation URL,Information source,Checked by\r\n";

// The data has one record for each thing the export must decide: two visible services, a hidden
// one and a domain, with one active and one archived server. The tests rely on the order of
// creation, as the export lists the newest first.
class Export : public Store {
protected:
    void SetUp() override
    {
        Store::SetUp();
        web = add_server("web-1", "10.0.0.1");
        old = add_server("old", "10.0.0.9");
        // Archived but still a host of both services. Its name must stay out of the Servers
        // column, while filtering by its id must still find them.
        run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(old));

        // The values are chosen to be awkward in CSV: quotes in the name, a comma in the tags, and
        // notes that a spreadsheet would take for a formula.
        Details shop;
        shop.name = "Shop \"main\"";
        shop.address = "10.0.0.1";
        shop.version = "2.4";
        shop.ports = "443";
        shop.tags = "prod, web";
        shop.notes = "=HYPERLINK(\"x\")";
        shop.protocol = "HTTPS";
        shop.transport = "TCP";
        shop_id = add(0, shop, {web, old});
        run("INSERT INTO asset_context(resource_type, resource_id, data, verified_at, verified_by) VALUES "
            "('service', " + std::to_string(shop_id) +
            ", '{\"owner\":\"Alice\",\"backup_contact\":\"Bob\",\"environment\":\"Production\","
            "\"documentation\":\"https://wiki.example/shop\",\"documentation_state\":3,\"source\":\"@handover\"}', "
            "'2026-01-03 10:00:00', 'Carol')");

        Details worker;
        worker.name = "worker";
        // The sign comes after a tab, and in the notes below after a space, so the guard has to
        // look past leading blanks. The notes also hold a line break, which must stay inside one
        // quoted field.
        worker.version = "\t+1";
        worker.ports = "8080";
        worker.notes = " -rm\r\nsecond line";
        worker.pending_confirmation = true;
        worker_id = add(0, worker, {old});

        Details gone;
        gone.name = "gone";
        add(0, gone, {}, true);

        Details dom;
        dom.name = "example.com";
        dom.registrar = "Reg, Co";
        add(1, dom, {});
        // Last, as adding hosts clears the check date.
        run("UPDATE operational_inventory SET verified_at = '2026-01-02' WHERE id = " + std::to_string(shop_id));
    }

    std::int64_t add(int kind, const Details& d, const std::vector<std::int64_t>& hosts, bool hidden = false)
    {
        auto json = serialize_details(d);
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind, data, hidden) VALUES (?1, ?2, ?3)", kind,
                                *json, hidden)
                        .has_value());
        // Read before the hosts are inserted, since those inserts go through the same connection
        // and can replace the last row id.
        std::int64_t id = sqlite3_last_insert_rowid(db());
        for (auto s : hosts)
            EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_hosts VALUES (?1, ?2)", id, s).has_value());
        return id;
    }

    // The Name column of every exported line.
    std::vector<std::string> names(const InventoryFilter& f)
    {
        auto csv = build_inventory_csv(db(), f);
        EXPECT_TRUE(csv.has_value());
        std::vector<std::string> out;
        std::string_view text = csv ? std::string_view(csv->text) : std::string_view();
        // If the export failed, the text is empty; the minimum keeps this from removing more than
        // there is, and the list comes out empty.
        text.remove_prefix(std::min(text.size(), kHeaderLine.size()));
        for (auto pos = text.find("\"Service\",\""); pos != std::string_view::npos;
             pos = text.find("\"Service\",\"", pos + 1)) {
            // Skips the 11 characters of "Service"," with its quotes and comma, and 10 for a
            // domain below. The name ends at the next quote followed by a comma and stays in its
            // CSV form, so doubled quotes remain doubled. Services are listed before domains,
            // whatever their order in the text.
            auto start = pos + 11;
            out.emplace_back(text.substr(start, text.find("\",", start) - start));
        }
        for (auto pos = text.find("\"Domain\",\""); pos != std::string_view::npos; pos = text.find("\"Domain\",\"", pos + 1)) {
            auto start = pos + 10;
            out.emplace_back(text.substr(start, text.find("\",", start) - start));
        }
        return out;
    }

    std::int64_t web = 0, old = 0, shop_id = 0, worker_id = 0;
    test::TempDir dir;
};

}  // namespace

TEST_F(Export, ExactBytes)
{
    auto path = dir.path() / kInventoryExportFileName;
    auto n = export_inventory_csv(db(), path, InventoryFilter{});
    ASSERT_TRUE(n.has_value()) << n.error().debug();
    EXPECT_EQ(*n, 2);
    EXPECT_EQ(inventory_export_status(*n), "Exported 2 records without credentials");

    // The worker comes first, being newer, and its Servers field is empty because its only host is
    // archived. The apostrophe goes before the leading blank, as in "' -rm". The shop lists
    // "web-1" alone of its two hosts, and its source "@handover" is guarded too.
    const std::string expected =
        std::string(kHeaderLine) +
        "\"Service\",\"worker\",\"\",\"'\t+1\",\"8080\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"' -rm\r\nsecond line\","
        "\"\",\"\",\"\",\"Pending\",\"\",\"\",\"\",\"Not recorded\",\"\",\"\",\"\"\r\n"
        "\"Service\",\"Shop \"\"main\"\"\",\"10.0.0.1\",\"2.4\",\"443\",\"\",\"\",\"\",\"\",\"\",\"web-1\","
        "\"prod, web\",\"'=HYPERLINK(\"\"x\"\")\",\"2026-01-02\",\"HTTPS\",\"TCP\",\"Confirmed\",\"Alice\",\"Bob\","
        "\"Production\",\"Link available\",\"https://wiki.example/shop\",\"'@handover\",\"Carol\"\r\n";
    EXPECT_EQ(read_file(path), expected);

    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the owner may read and write the export. The mask keeps the set-id and sticky bits as
    // well, so none of those may be set either.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    auto domains = build_inventory_csv(db(), InventoryFilter{.kind = 1});
    ASSERT_TRUE(domains.has_value());
    EXPECT_EQ(domains->text, std::string(kHeaderLine) +
                                 "\"Domain\",\"example.com\",\"\",\"\",\"\",\"\",\"Reg, Co\",\"\",\"\",\"\",\"\",\"\","
                                 "\"\",\"\",\"\",\"\",\"Confirmed\",\"\",\"\",\"\",\"Not recorded\",\"\",\"\",\"\"\r\n");

    // An empty page exports the header alone.
    auto empty = dir.path() / "empty.csv";
    auto zero = export_inventory_csv(db(), empty, InventoryFilter{.search = "nothing-like-this"});
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(*zero, 0);
    EXPECT_EQ(read_file(empty), kHeaderLine);
    EXPECT_EQ(inventory_export_status(0), "Exported 0 records without credentials");
}

TEST(InventoryCsv, FieldGuard)
{
    struct Case {
        std::string_view in, out;
    };
    // An apostrophe is added when the first character after any blanks is =, +, - or @. It goes at
    // the very start, before the blanks. In "a=b" the sign is not first, and blanks alone hold no
    // sign, so both are only quoted.
    const Case cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"=1+2", "\"'=1+2\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@cmd", "\"'@cmd\""},
        {" \t\r\n=x", "\"' \t\r\n=x\""},
        {"a=b", "\"a=b\""},
        {"x \"y\"", "\"x \"\"y\"\"\""},
        {"\"=\"", "\"\"\"=\"\"\""},  // a quote first: not a formula
        {"   ", "\"   \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.in));
        EXPECT_EQ(csv_field(c.in), c.out);
    }
}

TEST_F(Export, SameFiltersAsThePage)
{
    using N = std::vector<std::string>;
    EXPECT_EQ(names({}), (N{"worker", "Shop \"\"main\"\""}));
    EXPECT_EQ(names({.kind = 1}), (N{"example.com"}));
    // Asks for the hidden records instead of the visible ones, not in addition to them.
    EXPECT_EQ(names({.show_hidden = true}), (N{"gone"}));
    EXPECT_EQ(names({.server_filter_id = web}), (N{"Shop \"\"main\"\""}));
    EXPECT_EQ(names({.server_filter_id = old}), (N{"worker", "Shop \"\"main\"\""}));
    // The search ignores blanks around the text and the case of letters, and it reaches the
    // context: "Alice" is the shop's owner there and not part of its record.
    EXPECT_EQ(names({.search = "  ALICE "}), (N{"Shop \"\"main\"\""}));
    EXPECT_EQ(names({.search = "web-1"}), (N{"Shop \"\"main\"\""}));
    EXPECT_EQ(names({.search = "true"}), (N{"worker"}));
    // The export's server text holds only active server names.
    EXPECT_EQ(names({.search = "old [hidden]"}), N{});
}

TEST_F(Export, FailedWriteKeepsTheEarlierExport)
{
    auto path = dir.path() / "inventory.csv";
    ASSERT_TRUE(export_inventory_csv(db(), path, InventoryFilter{}).has_value());
    const auto earlier = read_file(path);
    // Makes sure the export is well over the 64 bytes allowed below, so that writing it again must
    // run into the limit.
    ASSERT_GT(earlier.size(), 200u);

    // A full disk, as far as this process can tell: writes past 64 bytes fail.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto r = export_inventory_csv(db(), path, InventoryFilter{});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are put back before the result is checked, since a failed ASSERT
    // returns at once and would leave both in place for later tests.
    std::signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::Refused);
    EXPECT_EQ(r.error().message(), "Could not write CSV export: File too large");
    EXPECT_EQ(read_file(path), earlier);
    // No temporary file is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only inventory.csv itself is in the folder, with the bytes it had before the failed write.
    EXPECT_EQ(files, 1u);

    // The export does not create the folder for its file: it fails with the system's own message.
    auto missing = export_inventory_csv(db(), dir.path() / "no-such-folder" / "x.csv", InventoryFilter{});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "Could not write CSV export: No such file or directory");
}
