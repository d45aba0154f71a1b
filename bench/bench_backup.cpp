// Full backup and restore of the full workspace (bench/full_workspace.h),
// each against the copies and checks it cannot do without, timed in turn in
// one run so both meet the machine in the same state; read the ratios.
// - backup: save_full_backup from the file (as the worker does) against an
//   online copy of the file into a new file plus the database's own checks
//   every backup must pass (PRAGMA integrity_check and foreign_key_check on
//   the copy); aim: at most 1.2x;
// - restore: prepare_restore and apply_restore_to_file into a scratch
//   workspace against its copies (the source's bytes into a private file,
//   so that what is checked is what is restored; the live file into a new
//   pre-restore copy; the private file over the live content in place, which
//   journals the pages it replaces so that a failed copy rolls back) plus the
//   same checks of the private copy; aim: at most 1.3x.
// Medians of many rounds: a shared machine moves single rounds by a fifth.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "full_workspace.h"
#include "quick_page.h"
#include "storage/backup.h"
#include "storage/restore.h"
#include "storage/sqlite.h"
#include "workspace/full_backup.h"

namespace fs = std::filesystem;

namespace {

using pelvo::bench::full_workspace;

// Into a new file, or over the content of an existing database.
enum class Into { NewFile, ExistingDatabase };

void plain_copy(const fs::path& from, const fs::path& to, Into into = Into::NewFile)
{
    if (into == Into::NewFile)
        fs::remove(to);
    auto src = pelvo::open_read_only_database(from);
    auto dst = pelvo::open_database_file(to);
    if (!src || !dst || !pelvo::online_copy(src->get(), dst->get(), pelvo::BusyPolicy::FailAtOnce))
        std::abort();
}

// A closed file needs no snapshot: its bytes are the copy.
void file_copy(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void database_checks(const fs::path& file)
{
    auto db = pelvo::open_database_file(file);
    if (!db)
        std::abort();
    auto ok = pelvo::db::query_text(db->get(), "PRAGMA integrity_check");
    if (!ok || ok->value_or("") != "ok")
        std::abort();
    auto fk = pelvo::db::Statement::prepare(db->get(), "PRAGMA foreign_key_check");
    if (!fk)
        std::abort();
    auto violation = fk->step();
    if (!violation || *violation)
        std::abort();
}

void BM_FullBackupAgainstCopyAndCheck(benchmark::State& state)
{
    const fs::path live = *full_workspace().ws.path;
    const fs::path dir = full_workspace().dir / "bench-backup";
    fs::create_directories(dir);
    std::vector<double> base, backup;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        plain_copy(live, dir / "plain.db");
        database_checks(dir / "plain.db");
        base.push_back(pelvo::bench::ms_since(start));
        fs::remove(dir / "full.db");
        start = std::chrono::steady_clock::now();
        if (!pelvo::save_full_backup(live, dir / "full.db"))
            state.SkipWithError("backup failed");
        backup.push_back(pelvo::bench::ms_since(start));
    }
    const double b = pelvo::bench::median_of(base), f = pelvo::bench::median_of(backup);
    state.counters["copy_check_ms"] = b;
    state.counters["backup_ms"] = f;
    state.counters["ratio"] = f / b;
    fs::remove_all(dir);
}
BENCHMARK(BM_FullBackupAgainstCopyAndCheck)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_RestoreAgainstItsCopies(benchmark::State& state)
{
    const fs::path live = *full_workspace().ws.path;
    const fs::path dir = full_workspace().dir / "bench-restore";
    fs::create_directories(dir / "backups");
    const fs::path source = dir / "source.db";
    const fs::path target = dir / "pelvo.db";
    plain_copy(live, source);
    plain_copy(live, target);
    std::vector<double> base, restore;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        file_copy(source, dir / "backups" / "private.db");
        database_checks(dir / "backups" / "private.db");
        plain_copy(target, dir / "backups" / "pre.db");
        plain_copy(dir / "backups" / "private.db", target, Into::ExistingDatabase);
        base.push_back(pelvo::bench::ms_since(start));
        start = std::chrono::steady_clock::now();
        pelvo::RestoreTarget t{target, 4096};
        auto prepared = pelvo::prepare_restore(t, source);
        if (!prepared || !pelvo::apply_restore_to_file(target, std::move(*prepared)))
            state.SkipWithError("restore failed");
        restore.push_back(pelvo::bench::ms_since(start));
    }
    const double b = pelvo::bench::median_of(base), r = pelvo::bench::median_of(restore);
    state.counters["copies_check_ms"] = b;
    state.counters["restore_ms"] = r;
    state.counters["ratio"] = r / b;
    fs::remove_all(dir);
}
BENCHMARK(BM_RestoreAgainstItsCopies)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
