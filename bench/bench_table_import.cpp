// Table import: reading a 10,000-row x 20-column file beside a baseline run
// side by side, and applying a server import beside bare prepared inserts of
// the rows it stores. Aim: each file read within 1 s. Beside them, the
// floor of any faithful reader (the same bytes, each classed once and
// checked as UTF-8, nothing kept), expat alone over the inflated parts and,
// for csv, the cheapest split into a string per cell; for xlsx and ods also
// the baseline and the reader run by turns in one benchmark
// (read_over_inflate). The import within 1.5x of the bare inserts. Each
// reader run reports the table's cell bytes and the process's peak resident
// size, for the memory aim (4x the cell bytes).

#include <benchmark/benchmark.h>

#include <emmintrin.h>
#include <malloc.h>
#include <expat.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "operational/inventory_cache.h"
#include "process_memory.h"
#include "storage/change_detector.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "table_import/file_bytes.h"
#include "table_import/table_apply.h"
#include "table_import/table_file.h"
#include "table_import/table_text.h"

namespace {

constexpr int kRows = 10'000;
constexpr int kColumns = 20;

std::string cell_text(int r, int c) { return "cell-" + std::to_string(r) + "-" + std::to_string(c); }

struct Files {
    std::filesystem::path dir;
    std::filesystem::path csv, xlsx, ods;

    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        csv = dir / "t.csv";
        xlsx = dir / "t.xlsx";
        ods = dir / "t.ods";
        std::string text;
        for (int r = 0; r <= kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                text += (c ? "," : "") + (r == 0 ? "H" + std::to_string(c) : cell_text(r, c));
            text += "\n";
        }
        std::ofstream(csv, std::ios::binary) << text;
        std::string sheet = R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
        std::string content = R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="S">)";
        for (int r = 0; r <= kRows; ++r) {
            sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
            content += "<table:table-row>";
            for (int c = 0; c < kColumns; ++c) {
                const std::string t = r == 0 ? "H" + std::to_string(c) : cell_text(r, c);
                sheet += "<c t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
                content += "<table:table-cell office:value-type=\"string\"><text:p>" + t + "</text:p></table:table-cell>";
            }
            sheet += "</row>";
            content += "</table:table-row>";
        }
        sheet += "</sheetData></worksheet>";
        content += "</table:table></office:spreadsheet></office:body></office:document-content>";
        write_zip(xlsx, {{"_rels/.rels", R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
                         {"xl/workbook.xml", R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
                         {"xl/_rels/workbook.xml.rels", R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
                         {"xl/worksheets/sheet1.xml", sheet}});
        write_zip(ods, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
    }
    ~Files() { std::filesystem::remove_all(dir); }

    static void write_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts)
    {
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z)
            std::abort();
        for (const auto& [name, body] : parts) {
            auto* copy = static_cast<char*>(std::malloc(body.size()));
            std::memcpy(copy, body.data(), body.size());
            zip_source_t* src = zip_source_buffer(z, copy, body.size(), 1);
            if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0)
                std::abort();
        }
        if (zip_close(z) != 0)
            std::abort();
    }
};

Files& files()
{
    static Files f;
    return f;
}

// One more read, outside the clock, for the memory aim: the growth of the
// resident size from before the read to its peak while the table is built
// (the peak is reset first), beside the table's own cell bytes.
void report(benchmark::State& state, const std::filesystem::path& path)
{
    malloc_trim(0);
    const double before = pelvo::bench::status_bytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto t = pelvo::import_table_file(path);
    const double peak = pelvo::bench::status_bytes("VmHWM");
    if (!t) {
        state.SkipWithError("read failed");
        return;
    }
    std::size_t bytes = 0;
    for (const auto& row : t->rows)
        for (const auto& c : row)
            bytes += c.size();
    state.counters["cell_bytes"] = static_cast<double>(bytes);
    state.counters["peak_growth_bytes"] = peak - before;
    state.counters["peak_per_cell_byte"] = (peak - before) / static_cast<double>(bytes);
}

// The floor of any faithful reader of these bytes: every byte classed
// against the format's special bytes, sixteen at a time, and the text
// checked as UTF-8 (pure ASCII in a single test), keeping nothing but a
// sum of where the special bytes were.
template <char... Special>
std::size_t classify(std::string_view bytes)
{
    std::size_t found = 0;
    bool ascii = true;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i m = _mm_setzero_si128();
        ((m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(Special)))), ...);
        found += static_cast<std::size_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
        ascii = ascii && _mm_movemask_epi8(v) == 0;
    }
    for (; p < end; ++p) {
        found += ((*p == Special) || ...) ? 1 : 0;
        ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
    }
    if (!ascii && !pelvo::is_valid_utf8(bytes))
        return 0;
    return found;
}

// What a baseline runs over each inflated part besides inflating it.
enum class Tokenize { None, Expat, Classify };

// Baseline: inflate every part of the package, keeping nothing; with
// expat, also run it over each part without handlers, the floor of any
// reader built on it.
void inflate_all(const std::filesystem::path& path, Tokenize tokenize = Tokenize::None)
{
    auto bytes = pelvo::read_file_bytes(path, 64u << 20);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
    std::vector<char> buf(64 * 1024);
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        XML_Parser parser = tokenize == Tokenize::Expat ? XML_ParserCreateNS(nullptr, '|') : nullptr;
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buf.data(), buf.size())) > 0) {
            if (parser)
                XML_Parse(parser, buf.data(), static_cast<int>(n), XML_FALSE);
            if (tokenize == Tokenize::Classify)
                benchmark::DoNotOptimize(classify<'<', '>', '&', '"', '\''>(
                    std::string_view(buf.data(), static_cast<std::size_t>(n))));
        }
        if (parser) {
            XML_Parse(parser, nullptr, 0, XML_TRUE);
            XML_ParserFree(parser);
        }
        zip_fclose(f);
    }
    zip_discard(z);
    zip_error_fini(&error);
}

void BM_CsvBaselineReadBytes(benchmark::State& state)
{
    files();  // made before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(pelvo::read_file_bytes(files().csv, 64u << 20));
}
// The floor of any faithful CSV reader: the bytes read, and one pass that
// classes every byte (separator, quote, CR, LF) and checks UTF-8, storing
// nothing.
void BM_CsvFloorClassify(benchmark::State& state)
{
    files();  // made before the clock runs
    for (auto _ : state) {
        auto bytes = pelvo::read_file_bytes(files().csv, 64u << 20);
        benchmark::DoNotOptimize(classify<',', '"', '\r', '\n'>(*bytes));
    }
}

// The cheapest split into a table of a string per cell: the bytes read and
// split on commas and line feeds into the same rows of strings, with no
// quotes, no CR and no UTF-8 check. Most of a reader's time over reading the
// bytes is this: making the table's 200,000 strings.
void BM_CsvBaselineSplit(benchmark::State& state)
{
    files();  // made before the clock runs
    for (auto _ : state) {
        auto bytes = pelvo::read_file_bytes(files().csv, 64u << 20);
        std::string_view in = *bytes;
        std::vector<std::string> headers;
        std::vector<std::vector<std::string>> rows;
        while (!in.empty()) {
            const auto lf = in.find('\n');
            std::string_view line = in.substr(0, lf);
            in = lf == std::string_view::npos ? std::string_view{} : in.substr(lf + 1);
            std::vector<std::string> row;
            row.reserve(kColumns);
            for (;;) {
                const auto comma = line.find(',');
                row.emplace_back(line.substr(0, comma));
                if (comma == std::string_view::npos)
                    break;
                line.remove_prefix(comma + 1);
            }
            if (headers.empty())
                headers = std::move(row);
            else
                rows.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(headers);
        benchmark::DoNotOptimize(rows);
    }
}

// One of the bench's files, by its place in Files.
using FileOf = std::filesystem::path Files::*;

void BM_ReadTable(benchmark::State& state, FileOf file)
{
    const auto& path = files().*file;  // made before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(pelvo::import_table_file(path));
    report(state, path);
}
void BM_BaselineInflate(benchmark::State& state, FileOf file, Tokenize tokenize)
{
    const auto& path = files().*file;  // made before the clock runs
    for (auto _ : state)
        inflate_all(path, tokenize);
}

// The baseline and the reader of the same file one after the other in each
// iteration, so that both meet the same load of a shared machine: the ratio
// of their sums is the aim's figure without the drift between two separate
// runs seconds apart. The time shown is the reader's.
void BM_ReadOverInflate(benchmark::State& state, FileOf file)
{
    const auto& path = files().*file;  // made before the clock runs
    using Clock = std::chrono::steady_clock;
    double inflate = 0;
    double read = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        inflate_all(path);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(pelvo::import_table_file(path));
        const auto t2 = Clock::now();
        const double r = std::chrono::duration<double>(t2 - t1).count();
        inflate += std::chrono::duration<double>(t1 - t0).count();
        read += r;
        state.SetIterationTime(r);
    }
    state.counters["inflate_ms"] = benchmark::Counter(inflate * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["read_over_inflate"] = inflate > 0 ? read / inflate : 0;
}

// Every new server gets a pending SSH service, and the inventory holds at
// most 5000 records: an import of 10,000 new servers is refused by that
// limit, so the import is measured on 4,000.
constexpr int kImportRows = 4'000;

pelvo::ImportTable server_table()
{
    pelvo::ImportTable t{{"Name", "IP", "Ports", "Environment", "Status", "Purpose", "Tags"}, {}};
    for (int r = 0; r < kImportRows; ++r)
        t.rows.push_back({"srv-" + std::to_string(r), "10." + std::to_string(r / 65536) + "." +
                                                          std::to_string((r / 256) % 256) + "." + std::to_string(r % 256),
                          "22", "Production", "Active", "bench", "a,b"});
    return t;
}

// Baseline: the rows the import stores, through bare prepared inserts in one
// transaction: each server, the pending SSH service every new server gets
// (its document made beforehand), the service's host row and the import's
// history row. The schema's triggers fire for both runs alike.
void BM_ServerImportBaselineInserts(benchmark::State& state)
{
    const auto table = server_table();
    std::vector<std::string> documents;
    for (const auto& r : table.rows) {
        pelvo::Details d;
        d.name = std::string(r[0]) + " - SSH";
        d.address = std::string(r[1]);
        d.ports = "22";
        d.tags = "a, b";
        d.notes = "ssh";
        d.protocol = "SSH";
        d.transport = "TCP";
        d.pending_confirmation = true;
        documents.push_back(*pelvo::serialize_details(d));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = pelvo::open_demo_database();
        state.ResumeTiming();
        sqlite3* db = ws->db();
        auto tx = pelvo::db::Transaction::begin(db);
        auto server = pelvo::db::Statement::prepare(db, "INSERT INTO server_records (name,purpose,tags,ip_address,ports,"
                                                        "environment,status,position) VALUES (?1,?2,?3,?4,?5,?6,?7,?8)");
        auto service = pelvo::db::Statement::prepare(db, "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,0)");
        auto host = pelvo::db::Statement::prepare(db, "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)");
        auto history = pelvo::db::Statement::prepare(db, "INSERT INTO resource_history(resource_type,resource_id,action,summary) "
                                                         "VALUES('server',?1,'updated','Server imported from a table')");
        int pos = 0;
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const auto& r = table.rows[i];
            server->reset();
            server->bind_all(r[0], r[5], "a, b", r[1], r[2], r[3], r[4], pos++);
            (void)server->run();
            const std::int64_t server_id = sqlite3_last_insert_rowid(db);
            service->reset();
            service->bind_all(documents[i]);
            (void)service->run();
            host->reset();
            host->bind_all(static_cast<std::int64_t>(sqlite3_last_insert_rowid(db)), server_id);
            (void)host->run();
            history->reset();
            history->bind_all(server_id);
            (void)history->run();
        }
        (void)tx->commit();
    }
}

void BM_ServerImportApply(benchmark::State& state)
{
    const auto table = server_table();
    // Name, IP, Ports, Environment, Status, Purpose, Tags in column order.
    const std::vector<pelvo::ServerImportField> targets = {pelvo::ImportStandardField{1}, pelvo::ImportStandardField{2}, pelvo::ImportStandardField{3},
               pelvo::ImportStandardField{4}, pelvo::ImportStandardField{5}, pelvo::ImportStandardField{6},
               pelvo::ImportStandardField{7}};
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = pelvo::open_demo_database();
        // Arg 1: the pages that list the inventory have read it, so their
        // per-table change counting runs on every row written.
        pelvo::InventoryCache pages;
        if (state.range(0) == 1 && !pages.refresh(ws->db()))
            state.SkipWithError("inventory read failed");
        state.ResumeTiming();
        auto n = pelvo::apply_server_import(ws->db(), table, targets, {});
        if (!n)
            state.SkipWithError(n.error().message().c_str());
    }
}

// Sites have no inventory limit: the import is measured on the table's
// 10,000 rows.
constexpr int kSiteImportRows = 10'000;

pelvo::ImportTable site_table()
{
    pelvo::ImportTable t{{"Name", "URL", "Environment", "Status", "Purpose", "Tags"}, {}};
    for (int r = 0; r < kSiteImportRows; ++r)
        t.rows.push_back({"site-" + std::to_string(r), "https://site-" + std::to_string(r) + ".example/", "production",
                          "active", "bench", "a,b"});
    return t;
}

// Baseline: the same sites through a bare prepared insert in one transaction.
void BM_SiteImportBaselineInserts(benchmark::State& state)
{
    const auto table = site_table();
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = pelvo::open_demo_database();
        state.ResumeTiming();
        sqlite3* db = ws->db();
        auto tx = pelvo::db::Transaction::begin(db);
        auto site = pelvo::db::Statement::prepare(db, "INSERT INTO sites(name,url,environment,status,purpose,tags,"
                                                      "position) VALUES (?1,?2,?3,?4,?5,?6,?7)");
        int pos = 0;
        for (const auto& r : table.rows) {
            site->reset();
            site->bind_all(r[0], r[1], r[2], r[3], r[4], "a, b", pos++);
            (void)site->run();
        }
        (void)tx->commit();
    }
}

void BM_SiteImportApply(benchmark::State& state)
{
    const auto table = site_table();
    const std::vector<unsigned> targets = {1, 2, 3, 4, 5, 6};  // in column order
    for (auto _ : state) {
        state.PauseTiming();
        auto ws = pelvo::open_demo_database();
        // Arg 1: the bookmarks page has read its list, so the sites' change
        // counting runs on every row written.
        if (state.range(0) == 1 && !pelvo::db::stamp_tables(ws->db(), {"sites"}))
            state.SkipWithError("change counting failed");
        state.ResumeTiming();
        auto n = pelvo::apply_site_import(ws->db(), table, targets, {});
        if (!n)
            state.SkipWithError(n.error().message().c_str());
    }
}

}  // namespace

BENCHMARK(BM_CsvBaselineReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvFloorClassify)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTable, Csv, &Files::csv)->Unit(benchmark::kMillisecond);
// After the reader: what it leaves in the heap would change the reader's
// peak figure.
BENCHMARK(BM_CsvBaselineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, Xlsx, &Files::xlsx, Tokenize::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, XlsxFloor, &Files::xlsx, Tokenize::Classify)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, XlsxAndExpat, &Files::xlsx, Tokenize::Expat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTable, Xlsx, &Files::xlsx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, Ods, &Files::ods, Tokenize::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, OdsFloor, &Files::ods, Tokenize::Classify)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaselineInflate, OdsAndExpat, &Files::ods, Tokenize::Expat)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTable, Ods, &Files::ods)->Unit(benchmark::kMillisecond);
// After both readers' own runs, whose peak figures it would change.
BENCHMARK_CAPTURE(BM_ReadOverInflate, Xlsx, &Files::xlsx)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadOverInflate, Ods, &Files::ods)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerImportBaselineInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerImportApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteImportBaselineInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteImportApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
