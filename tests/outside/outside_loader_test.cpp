// The module of the libraries loaded on first use: one load whatever the
// threads, a clear error when it cannot be loaded, and every caller passing
// that error along its own path.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

#include "discovery/discovery_run.h"
#include "discovery/dns_records.h"
#include "discovery/scope_domain.h"
#include "discovery/tls_evidence.h"
#include "host_collection/collection_review.h"
#include "outside/outside_calls.h"
#include "outside/outside_loader.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"
#include "table_import/table_file.h"
#include "table_import/zip_package.h"
#include "updates/release.h"
#include "updates/release_signature.h"

namespace pelvo {
namespace {

constexpr const char* kUnavailable = "could not be loaded: ";

std::string maps()
{
    std::ifstream file("/proc/self/maps");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each asks at the same moment from its own thread; returns the answers.
std::vector<Result<const OutsideCalls*>> ask_together(OnceLoader& loader, int threads)
{
    std::vector<Result<const OutsideCalls*>> answers(threads, fail(AppError()));
    std::latch start(threads);
    std::vector<std::jthread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = loader.get();
        });
    running.clear();
    return answers;
}

TEST(OutsideLoader, RunsItsLoadOnceWhateverTheThreads)
{
    static const OutsideCalls kTable{};
    struct Case {
        const char* name;
        Result<const OutsideCalls*> outcome;
    };
    const Case cases[] = {
        {"loaded", &kTable},
        {"failed", fail(AppError::refused("no module"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> loads = 0;
        OnceLoader loader([&] {
            ++loads;
            // Long enough for every thread to arrive while the load runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return c.outcome;
        });
        for (const auto& answer : ask_together(loader, 16)) {
            ASSERT_EQ(answer.has_value(), c.outcome.has_value());
            if (answer)
                EXPECT_EQ(*answer, *c.outcome);
            else
                EXPECT_EQ(answer.error().message(), c.outcome.error().message());
        }
        // Later calls keep the outcome without loading again.
        EXPECT_EQ(loader.get().has_value(), c.outcome.has_value());
        EXPECT_EQ(loads.load(), 1);
    }
}

TEST(OutsideLoader, FindsTheBuiltModuleAndMapsItsLibrariesOnlyThen)
{
    const char* libraries[] = {"libldns.so", "libcrypto.so", "libpsl.so", "libzip.so"};
    // This binary links none of them; a test before this one in the same
    // process may already have loaded the module.
    const bool fresh = maps().find("libpelvo_outside.so") == std::string::npos;
    if (fresh) {
        for (const char* library : libraries)
            EXPECT_EQ(maps().find(library), std::string::npos) << library << " is mapped before any call";
    }

    std::atomic<int> loads = 0;
    OnceLoader loader([&] {
        ++loads;
        const auto candidates = outside_module_candidates();
        return load_outside_module(candidates);
    });
    const auto answers = ask_together(loader, 16);
    EXPECT_EQ(loads.load(), 1);
    const auto shared = outside_calls();
    ASSERT_TRUE(shared.has_value()) << shared.error().message();
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer.has_value()) << answer.error().message();
        // dlopen hands out the one module the process has.
        EXPECT_EQ(*answer, *shared);
    }
    EXPECT_EQ((*shared)->version, kOutsideCallsVersion);
    const std::string mapped = maps();
    for (const char* library : libraries)
        EXPECT_NE(mapped.find(library), std::string::npos) << library << " is not mapped once loaded";
    // Through the table: the registrable domain under the public-suffix list.
    EXPECT_EQ((*shared)->registrable_domain("www.shop.example.co.uk"), "example.co.uk");
}

TEST(OutsideLoader, SaysWhyTheModuleCannotBeLoaded)
{
    test::TempDir dir;
    const auto missing = dir.path() / "none" / kOutsideModuleName;
    const auto text_file = dir.path() / kOutsideModuleName;
    std::ofstream(text_file) << std::string(256, '#');  // longer than an ELF header
    Dl_info sqlite{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &sqlite), 0);
    const std::filesystem::path no_entry = sqlite.dli_fname;
    const auto built = outside_module_candidates();

    struct Case {
        const char* name;
        std::vector<std::filesystem::path> candidates;
        const char* reason;  // what the loader's own words hold
    };
    std::vector<Case> cases = {
        {"no candidates", {}, "libpelvo_outside.so was not found"},
        {"missing file", {missing}, "No such file"},
        {"not a module", {text_file}, "invalid ELF header"},
        {"a library without the entry", {no_entry}, "pelvo_outside_calls"},
    };
    // A file that is there but does not load is the answer, even with the
    // real module further down the list.
    cases.push_back({"broken before the built one", {missing, text_file}, "invalid ELF header"});
    cases.back().candidates.insert(cases.back().candidates.end(), built.begin(), built.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = load_outside_module(c.candidates);
        ASSERT_FALSE(loaded.has_value());
        const std::string message = loaded.error().message();
        EXPECT_NE(message.find(kUnavailable), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(OutsideLoader, ReplacesOriginInRunpathAndLeavesOutWhatItCannotTrust)
{
    const std::filesystem::path origin = "/opt/pelvo/bin";
    struct Case {
        const char* runpath;
        std::vector<std::filesystem::path> folders;
    };
    const Case cases[] = {
        {"", {}},
        {"/work/build", {"/work/build"}},
        {"$ORIGIN/../lib/pelvo", {"/opt/pelvo/bin/../lib/pelvo"}},
        {"${ORIGIN}:/usr/lib/pelvo", {"/opt/pelvo/bin", "/usr/lib/pelvo"}},
        // Empty entries and relative folders would be the current folder.
        {"::lib:./x:/a", {"/a"}},
        {"$LIB/pelvo:$PLATFORM:/b", {"/b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runpath);
        EXPECT_EQ(expand_runpath(c.runpath, origin), c.folders);
    }
}

TEST(OutsideLoader, EveryCallerPassesTheLoadErrorAlong)
{
    OnceLoader failing([] {
        const std::vector<std::filesystem::path> none = {"/nonexistent/pelvo/libpelvo_outside.so"};
        return load_outside_module(none);
    });
    ScopedOutsideLoader replaced(failing);
    test::TempDir dir;
    const auto workbook = dir.path() / "servers.xlsx";
    std::ofstream(workbook, std::ios::binary) << std::string("PK\x03\x04 not read any further", 26);

    struct Case {
        const char* name;
        std::function<std::string()> error;
    };
    const Case cases[] = {
        {"table import",
         [&] {
             auto table = import_table_file(workbook, ReadLimits{});
             return table ? std::string("imported") : std::string(table.error().message());
         }},
        {"zip container",
         [] {
             auto package = ZipPackage::open("PK\x03\x04", ReadLimits{});
             if (package)
                 return std::string("opened");
             EXPECT_EQ(package.error().kind, ImportFileErrorKind::Unavailable);
             return std::string(package.error().message());
         }},
        {"host collection review",
         [] {
             auto ws = open_demo_database();
             if (!ws)
                 return ws.error().message();
             auto snapshot = snapshot_collection_assets(ws->db());
             return snapshot ? std::string("digested") : snapshot.error().message();
         }},
        {"update check",
         [] {
             UpdateSource source{"https://updates.example.com", "updates.example.com", {ReleaseKey{}}};
             auto release = read_signed_release("{}", std::string(kReleaseSignatureSize, 'x'), source);
             return release ? std::string("verified") : release.error();
         }},
        {"discovery run",
         [] {
             auto report = run_public_discovery("https://www.example.com/", {}, {});
             return report.warnings.empty() ? std::string("ran") : report.warnings.front();
         }},
        {"certificate evidence",
         [] {
             DiscoveryReport report;
             collect_certificate_evidence(report, "example.com", "https://www.example.com/",
                                          "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
             return report.warnings.empty() ? std::string("read") : report.warnings.front();
         }},
        {"dns records",
         [] {
             DiscoveryReport report;
             const DnsServer server{*parse_ip_address("127.0.0.1"), 9};
             query_typed_dns_records_at(report, server, "www.example.com", "example.com", RunClock{}, {});
             return report.warnings.empty() ? std::string("asked") : report.warnings.front();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = c.error();
        EXPECT_NE(error.find(std::string(kUnavailable) + "/nonexistent/pelvo/libpelvo_outside.so"), std::string::npos)
            << error;
    }
    // No error path: nothing verifies, and a host is its own scope.
    EXPECT_FALSE(verify_release_signature("{}", std::string(kReleaseSignatureSize, 'x'),
                                          std::vector<ReleaseKey>{ReleaseKey{}}));
    EXPECT_EQ(scope_domain("www.shop.example.co.uk"), "www.shop.example.co.uk");
}

}  // namespace
}  // namespace pelvo
