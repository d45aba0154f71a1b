// Upgrading a large version-15 workspace and backing it up, each beside a
// plain online copy of the same file (the floor both are measured against).

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/backup.h"
#include "storage/migration.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace fs = std::filesystem;
using namespace pelvo;

namespace {

constexpr int kServers = 5000;

struct Files {
    fs::path dir;
    fs::path v15;  // 5000 servers, each with one port: 5000 services after the upgrade
    fs::path v25;  // the same workspace upgraded
};

// Callers turn a failed result into a Status with fail(). A failure ends the whole process,
// because files() runs outside any benchmark's state and could not skip just one.
void check(const Status& s)
{
    if (!s) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", s.error().debug().c_str());
        std::abort();
    }
}

// Needs a database at schema version 15: both callers migrate to exactly that version first, then
// let the later steps work on these rows.
void add_servers(sqlite3* db)
{
    check(db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                       "INSERT INTO server_records(name, purpose, ip_address, ports, tags, position) "
                       "SELECT 'server-' || i, 'web server ' || i, '10.' || (i / 250) || '.' || (i % 250) || '.1', "
                       "'443', 'web, production', i FROM n;"));
}

// Built on the first call and shared by the later ones, so benchmarks write to their own targets
// and leave v15 and v25 as they are.
const Files& files()
{
    static const Files f = [] {
        Files out;
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pelvo-bench-XXXXXX";
        out.dir = ::mkdtemp(tmpl);
        out.v15 = out.dir / "v15.db";
        out.v25 = out.dir / "v25" / "pelvo.db";
        {
            // The inner scope ends both connections before v15.db is copied as an ordinary file
            // below.
            auto mem = open_memory_database();
            check(mem ? Status{} : fail(mem.error()));
            check(migrate_schema_until(mem->get(), std::nullopt, 15));
            add_servers(mem->get());
            auto file = open_database_file(out.v15);
            check(file ? Status{} : fail(file.error()));
            check(online_copy(mem->get(), file->get(), BusyPolicy::FailAtOnce));
        }
        fs::create_directories(out.v25.parent_path());
        fs::copy_file(out.v15, out.v25);
        // Opening the directory is what upgrades the pelvo.db inside it, which is why v25 has a
        // directory of its own.
        auto ws = open_workspace_in(out.v25.parent_path());
        check(ws ? Status{} : fail(ws.error()));
        return out;
    }();
    return f;
}

void plain_copy(const fs::path& from, const fs::path& to)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    // SQLITE_OK means pages remain, and SQLITE_DONE ends the loop: a 250-page file takes three
    // calls, copying 100, 100 and 50.
    while (sqlite3_backup_step(b, 100) == SQLITE_OK) {
    }
    // Must come before the closes: sqlite3_close returns SQLITE_BUSY while a backup on the
    // connection is unfinished.
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    sqlite3_close(src);
}

}  // namespace

// Includes the ten pre-schema copies, the 5000 endpoints and 5000 services.
static void BM_MigrateV15WorkspaceTo25(benchmark::State& state)
{
    // Called before the loop so that building the files is never timed.
    const Files& f = files();
    const fs::path dir = f.dir / "migrate";
    for (auto _ : state) {
        state.PauseTiming();
        // Every round needs a version-15 file again; the one left by the last round is already
        // upgraded, and copy_file throws if its target exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(f.v15, dir / "pelvo.db");
        state.ResumeTiming();
        auto ws = open_workspace_in(dir);
        if (!ws)
            state.SkipWithError("migration failed");
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_MigrateV15WorkspaceTo25)->Unit(benchmark::kMillisecond);

// The upgrade to version 19 alone, in memory: the pending services of the
// same 5000 servers' ports.
static void BM_ServiceStepOver5000Servers(benchmark::State& state)
{
    auto v18 = open_memory_database();
    check(v18 ? Status{} : fail(v18.error()));
    check(migrate_schema_until(v18->get(), std::nullopt, 15));
    add_servers(v18->get());
    // The servers go in at version 15 and pass through the steps up to 18, so the timed step finds
    // rows as an upgrade leaves them.
    check(migrate_schema_until(v18->get(), std::nullopt, 18));
    for (auto _ : state) {
        state.PauseTiming();
        // The timed step changes its database, so each round works on a new copy of v18.
        auto copy = open_memory_database();
        check(copy ? Status{} : fail(copy.error()));
        check(online_copy(v18->get(), copy->get(), BusyPolicy::FailAtOnce));
        state.ResumeTiming();
        if (!migrate_schema_until(copy->get(), std::nullopt, 19))
            state.SkipWithError("step failed");
        state.PauseTiming();
        // Closes the copy while the timer is paused; otherwise the end of the loop body would
        // close it on the clock.
        copy->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServiceStepOver5000Servers)->Unit(benchmark::kMillisecond);

static void BM_PlainCopyOfV15Workspace(benchmark::State& state)
{
    const Files& f = files();
    const fs::path target = f.dir / "plain15.db";
    for (auto _ : state) {
        state.PauseTiming();
        // Makes each round write a new file instead of overwriting the last; on the first round
        // there is nothing to remove, which is no error.
        fs::remove(target);
        state.ResumeTiming();
        plain_copy(f.v15, target);
    }
}
BENCHMARK(BM_PlainCopyOfV15Workspace)->Unit(benchmark::kMillisecond);

// The full backup, validation included.
static void BM_FullBackupOfV25Workspace(benchmark::State& state)
{
    const Files& f = files();
    // Opened once, outside the timing, so the rounds measure the backup alone on an already
    // upgraded workspace.
    auto ws = open_workspace_in(f.v25.parent_path());
    if (!ws) {
        state.SkipWithError("open failed");
        return;
    }
    const fs::path target = f.dir / "full.db";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
        auto r = backup_database_to_file(*ws, target);
        if (!r)
            state.SkipWithError("backup failed");
    }
}
BENCHMARK(BM_FullBackupOfV25Workspace)->Unit(benchmark::kMillisecond);

// The floor for the full backup: the same v25 file, but with opening and closing both connections
// inside the timed part.
static void BM_PlainCopyOfV25Workspace(benchmark::State& state)
{
    const Files& f = files();
    const fs::path target = f.dir / "plain25.db";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(target);
        state.ResumeTiming();
        plain_copy(f.v25, target);
    }
}
BENCHMARK(BM_PlainCopyOfV25Workspace)->Unit(benchmark::kMillisecond);
