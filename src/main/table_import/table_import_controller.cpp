/*
 * Runs the import dialog: a worker reads the chosen file into a table with a suggested column
 * mapping, the user adjusts it, and a second job writes the rows to the workspace. Jobs answer
 * through post_to_window, in finishLoad or finishApply. Each job carries a generation number, and
 * dropWork raises the current one, so a late answer is recognised and ignored, except that a
 * committed import is still announced. The table sits in the server or site state between jobs and
 * belongs to the worker during an apply; a failed apply that still counts puts it back.
 */
#include "main/table_import/table_import_controller.h"

#include <QPointer>

#include <malloc.h>

#include <filesystem>
#include <utility>

#include "main/platform/file_chooser.h"
#include "main/preferences/preferences.h"
#include "main/servers/servers_controller.h"
#include "main/sites/sites_controller.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "storage/custom_columns.h"
#include "storage/workspace.h"
#include "table_import/csv_templates.h"
#include "table_import/table_apply.h"
#include "table_import/table_file.h"

namespace pelvo {

namespace {

// How often the dialog's progress line takes the worker's counts.
constexpr int kProgressIntervalMs = 100;

QList<ImportColumnRow> column_rows(const std::vector<ImportMappingRow>& built)
{
    QList<ImportColumnRow> rows;
    for (const auto& r : built)
        rows.append({to_outside_qstring(r.header), to_outside_qstring(r.sample), r.column, r.field, r.column});
    return rows;
}

QList<ImportColumnRow> column_rows(const ImportTable& table, const std::vector<unsigned>& mapping)
{
    return column_rows(build_import_mapping_rows(table, mapping));
}

// The worker's own connection to the workspace file, set up as the window's
// but holding what it writes until the commit, so the window's reads go on.
Result<db::Connection> open_apply_connection(const std::filesystem::path& database)
{
    auto conn = open_database_file(database, db::LockWait::BusyTimeout);
    if (!conn)
        return fail(conn.error());
    // On failure conn is destroyed by the return, so no caller gets a connection without the
    // long-write settings.
    if (auto r = apply_long_write_settings(conn->get()); !r)
        return fail(r.error());
    return conn;
}

// The apply's pages (all it wrote, held until the commit) go back to the
// system before the window reads the list again: freed on this thread they
// stayed in its heap and added to the read's peak.
void release_apply_connection(Result<db::Connection>& conn)
{
    // Assigning an empty connection destroys the old one here, before malloc_trim, which can
    // return only memory already freed. It also replaces a failed open's error, so the caller must
    // have taken that first.
    conn = db::Connection();
    malloc_trim(0);
}

}  // namespace

TableImportController::TableImportController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { showProgress(); });
    // However the dialog closes ("Cancel", Escape), the work in hand stops:
    // a load leaves nothing loaded, an apply stores nothing.
    connect(this, &TableImportController::importDialogOpenChanged, this, [this] {
        // Does nothing after a finished import: dropWork has already set the phase to Idle when
        // confirmImport closes the dialog. A table loaded but not applied then stays until
        // openImport clears it.
        if (!m_importDialogOpen && m_phase != Phase::Idle) {
            dropWork();
            unload();
        }
    });
}

// Waits for the workers while the other members still exist.
TableImportController::~TableImportController() { m_workers.stop_and_join(); }

// Must run before the dialog is opened, since openImport writes through m_server and m_site
// unchecked. Both are shared with the session's cells; `work` supplies the read and apply routines
// the jobs run.
void TableImportController::attach(WorkspaceDb db, platform::FileChooser* files,
                                   std::shared_ptr<ServerImportState> server, std::shared_ptr<SiteImportState> site,
                                   TableImportWork work)
{
    m_db = std::move(db);
    m_files = files;
    m_server = std::move(server);
    m_site = std::move(site);
    m_work = std::move(work);
}

// Ends any earlier job and starts `body` on a worker under a new generation. With the counter at
// 4, dropWork makes it 5 and the new job gets 6. False means no worker started and `body` never
// ran, so the caller must take back whatever it had handed over.
bool TableImportController::startJob(Phase phase,
                                     std::function<void(const std::shared_ptr<ImportProgress>&, std::uint64_t)> body)
{
    dropWork();
    const std::uint64_t generation = ++m_generation;
    // Shared by the window, the body and the worker's cancel flag. The flag is an aliasing
    // pointer, so holding it keeps the whole ImportProgress alive.
    auto progress = std::make_shared<ImportProgress>();
    m_progress = progress;
    // The destruction waits for the thread, so `this` outlives the body.
    if (!m_workers.start(generation, std::shared_ptr<std::atomic<bool>>(progress, &progress->cancel),
                         [body = std::move(body), progress, generation] { body(progress, generation); })) {
        m_progress.reset();
        setImportMessage(QStringLiteral("The import could not start: no worker could be started."));
        return false;
    }
    setPhase(phase);
    // Shows the first text at once instead of after the first timer interval; it needs m_progress
    // and the phase to be set already.
    showProgress();
    m_progressTimer.start();
    return true;
}

// Gives up the job in hand without waiting for it: the cancel flag asks the worker to stop, and
// the raised generation makes its answer stale. A job started as 6 meets a counter of 7 when it
// reports. It also tidies up after a job that has ended, and does no harm when none runs.
void TableImportController::dropWork()
{
    if (m_progress)
        m_progress->cancel.store(true);
    m_progress.reset();
    ++m_generation;
    m_progressTimer.stop();
    setPhase(Phase::Idle);
    setImportProgressText(QString());
}

void TableImportController::setPhase(Phase phase)
{
    // Taken before the phase changes, so that the signal goes out only when the answer flips; a
    // repeated dropWork, Idle to Idle, sends nothing.
    const bool was_busy = importBusy();
    m_phase = phase;
    if (importBusy() != was_busy)
        emit importBusyChanged();
}

void TableImportController::showProgress()
{
    if (!m_progress || m_phase == Phase::Idle)
        return;
    // Relaxed order is enough: the counts are only displayed, and no other data is read on the
    // strength of them.
    const auto done = static_cast<qulonglong>(m_progress->done.load(std::memory_order_relaxed));
    if (m_phase == Phase::Reading) {
        // One plural form, as the dialog's counter has.
        setImportProgressText(QStringLiteral("Reading\u2026 %1 rows").arg(done));
        return;
    }
    // The worker stores the total itself, so the call from startJob may still see the initial
    // value. Later ticks show, for instance, 1200 of 5000.
    const auto total = static_cast<qulonglong>(m_progress->total.load(std::memory_order_relaxed));
    setImportProgressText(QStringLiteral("Importing\u2026 %1 of %2").arg(done).arg(total));
}

void TableImportController::openServerImport() { openImport(false); }

void TableImportController::openSiteImport() { openImport(true); }

void TableImportController::openImport(bool sites)
{
    // A fresh import: no table of an earlier opening can be applied, and
    // no earlier load or apply still counts.
    dropWork();
    *m_server = {};
    *m_site = {};
    m_importMappingRows.clear();
    setImportMessage(QString());
    setImportTemplateMessage(QString());
    setImportFileLoaded(false);
    setImportSites(sites);
    setImportDefaultName(QString());
    setImportDefaultIpAddress(QString());
    setImportDefaultPort(QString());
    // A bookmark's environments are lower case where a server's are not.
    setImportDefaultEnvironment(sites ? QStringLiteral("production") : QStringLiteral("Production"));
    setImportDefaultStatus(QStringLiteral("Active"));
    setImportDefaultTags(sites ? QString() : QStringLiteral("imported"));
    // Last, so the dialog opens on the cleared state and the new defaults. The file path field
    // keeps what it held.
    setImportDialogOpen(true);
}

void TableImportController::chooseImportFile()
{
    if (!m_files)
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Open;
    request.filter_name = "Tables";
    request.filter_extension = "xlsx";
    request.more_extensions = {"xls", "xlsb", "ods", "csv", "tsv"};
    // The answer may come after this controller is gone, hence the QPointer. No path means that
    // nothing was chosen, and the field stays as it is.
    m_files->choose(request, [self = QPointer<TableImportController>(this)](std::optional<std::filesystem::path> path) {
        // Bytes that are not UTF-8 show as U+FFFD.
        if (self && path)
            self->setImportFilePath(QString::fromUtf8(path->native().data(),
                                                      static_cast<qsizetype>(path->native().size())));
    });
}

void TableImportController::setImportFilePath(const QString& value)
{
    // Setting the path it already has changes nothing, so a loaded table and a running job both
    // survive that.
    if (!assign_property(this, m_importFilePath, value, &TableImportController::importFilePathChanged))
        return;
    // The work in hand was for the file the field named before.
    if (m_phase != Phase::Idle) {
        dropWork();
        unload();
    } else if (m_importFileLoaded) {
        unload();
    }
}

// Clears the table and mapping of the kind the dialog shows now. It does not stop a job, so
// callers with one in hand call dropWork first; otherwise its answer would still count and fill
// the state again.
void TableImportController::unload()
{
    if (m_importSites)
        *m_site = {};
    else
        *m_server = {};
    setImportFileLoaded(false);
    setImportRowCount(0);
    m_importMappingRows.clear();
}

void TableImportController::showMapping(const std::vector<unsigned>& mapping, const ImportTable& table)
{
    m_importMappingRows.resetRows(column_rows(table, mapping));
}

void TableImportController::loadImportFile(const QString& path)
{
    setImportMessage(QString());
    setImportTemplateMessage(QString());
    // The earlier table goes now: only the newest file can be applied.
    dropWork();
    unload();
    // Copied into the job, so finishLoad can tell whether the dialog has since changed to the
    // other kind.
    const bool sites = m_importSites;
    ImportCustomColumns columns;
    if (!sites) {
        if (!m_db)
            return;
        // Read here because it uses the window's connection, which the worker must not share. The
        // same list serves the suggestion, the choice labels and later the resolving of the
        // fields, so the mapping's numbers keep their meaning throughout.
        auto listed = list_custom_columns(m_db->db());
        if (!listed) {
            setImportMessage(to_qstring(listed.error().message()));
            return;
        }
        columns = std::move(*listed);
    }
    (void)startJob(Phase::Reading, [weak = downgrade_app_window(m_app), read = m_work.read,
                              file = std::filesystem::path(to_utf8(path)), sites,
                              columns](const std::shared_ptr<ImportProgress>& progress, std::uint64_t generation) {
        // A plain pointer is enough: the job holds the shared progress until its body returns.
        ReadLimits limits;
        limits.progress = progress.get();
        // Held by pointer so that the posted callback carries no copy of the table. The mapping
        // and preview rows are built here too, which leaves the window's thread only their
        // conversion for display.
        auto loaded = std::make_shared<TableResult<LoadedTable>>([&]() -> TableResult<LoadedTable> {
            auto table = read(file, limits);
            if (!table)
                return std::unexpected(table.error());
            auto mapping = sites ? suggest_site_fields(table->headers) : suggest_server_mapping(*table, columns);
            auto rows = build_import_mapping_rows(*table, mapping);
            return LoadedTable{std::move(*table), std::move(mapping), std::move(rows)};
        }());
        post_to_window(weak, [generation, sites, columns, loaded](AppWindowInterface& w) {
            w.tableImport()->finishLoad(generation, sites, columns, std::move(*loaded));
        });
    });
}

void TableImportController::finishLoad(std::uint64_t generation, bool sites, ImportCustomColumns columns,
                                       TableResult<LoadedTable> loaded)
{
    // Comes before the check, so a worker whose answer is stale is joined as well.
    m_workers.join(generation);
    // Given up: a newer request, a new path or the closed dialog decides.
    if (generation != m_generation || sites != m_importSites)
        return;
    // Returns the phase to Idle, without which applyImport would refuse the loaded table.
    dropWork();
    if (!loaded) {
        unload();
        setImportMessage(to_qstring(loaded.error().message()));
        return;
    }
    // Counted now, because the table is moved into the state below.
    const int row_count = static_cast<int>(loaded->table.rows.size());
    m_importMappingRows.resetRows(column_rows(loaded->rows));
    if (sites) {
        setImportColumnChoices(to_qstring_list(site_field_labels()));
        *m_site = SiteImportState{std::move(loaded->mapping), std::move(loaded->table)};
    } else {
        // The labels are made before the columns are moved into the state on the next line.
        setImportColumnChoices(to_qstring_list(server_field_labels(columns)));
        *m_server = ServerImportState{std::move(loaded->mapping), std::move(columns), std::move(loaded->table)};
    }
    setImportRowCount(row_count);
    // Announced last, when the table, choices, mapping rows and row count are all in place.
    setImportFileLoaded(true);
}

// Replaces the choices made by hand with a fresh suggestion from the loaded table. Without a
// table, as while an apply holds it, nothing changes.
void TableImportController::suggestImportMapping()
{
    if (m_importSites) {
        if (!m_site->table)
            return;
        m_site->mapping = suggest_site_fields(m_site->table->headers);
        showMapping(m_site->mapping, *m_site->table);
    } else {
        if (!m_server->table)
            return;
        m_server->mapping = suggest_server_mapping(*m_server->table, m_server->custom_columns);
        showMapping(m_server->mapping, *m_server->table);
    }
    setImportMessage(QString());
}

void TableImportController::setImportMapping(int sourceColumn, int field)
{
    auto& mapping = m_importSites ? m_site->mapping : m_server->mapping;
    // Negative values become 0 before the conversion to unsigned, where -1 would wrap to a huge
    // number. A column past the end is ignored: with three columns, index 3 returns below.
    const auto column = static_cast<std::size_t>(std::max(sourceColumn, 0));
    const auto value = static_cast<unsigned>(std::max(field, 0));
    if (column >= mapping.size())
        return;
    mapping[column] = value;
    // The row shows the choice that will be applied; the index is checked
    // when the import runs.
    QList<ImportColumnRow> rows = m_importMappingRows.rows();
    // Matched by the row's own column number, not by its position in the list.
    for (auto& r : rows)
        if (r.column == static_cast<int>(column))
            r.field = static_cast<int>(value);
    m_importMappingRows.syncRows(std::move(rows));
}

void TableImportController::applyImport()
{
    // Refused while a file is being read or an apply runs, so a second request cannot cancel the
    // first through startJob.
    if (!m_db || m_phase != Phase::Idle)
        return;
    if (m_importSites)
        applySiteImport();
    else
        applyServerImport();
}

void TableImportController::applyServerImport()
{
    if (!m_server->table) {
        setImportMessage(QStringLiteral("Load a file before importing"));
        return;
    }
    // Every choice is resolved before any work starts, so a single invalid one stops the import
    // with nothing written.
    std::vector<ServerImportField> targets;
    for (std::size_t i = 0; i < m_server->mapping.size(); ++i) {
        auto f = resolve_server_import_field(&*m_server->table, m_server->custom_columns, i, m_server->mapping[i]);
        if (!f) {
            setImportMessage(QStringLiteral("A column mapping is no longer valid"));
            return;
        }
        targets.push_back(std::move(*f));
    }
    // Read at each apply, so the duplicate policy is the one stored now, not the one at the time
    // of loading. A failed read stops the import instead of falling back to some policy.
    const auto prefs = load_preferences(m_db->db());
    if (!prefs) {
        setImportMessage(to_qstring("Nothing was imported, because the settings could not be read: " +
                                    prefs.error().message()));
        return;
    }
    // Copies of the dialog's fields: edits made while the worker runs do not reach it.
    ServerImportDefaults defaults{
        .name = to_utf8(m_importDefaultName),
        .tags = to_utf8(m_importDefaultTags),
        .ip_address = to_utf8(m_importDefaultIpAddress),
        .ports = to_utf8(m_importDefaultPort),
        .environment = to_utf8(m_importDefaultEnvironment),
        .status = to_utf8(m_importDefaultStatus),
        .duplicate_policy = duplicate_policy_of(prefs->import_duplicate_policy),
    };
    runApply(false, m_server->table,
             [apply = m_work.servers, targets = std::move(targets), defaults = std::move(defaults)](
                 sqlite3* db, const ImportTable& table, ImportProgress* progress) {
                 return apply(db, table, targets, defaults, progress);
             });
}

void TableImportController::applySiteImport()
{
    if (!m_site->table) {
        setImportMessage(QStringLiteral("Load a file before importing"));
        return;
    }
    for (unsigned f : m_site->mapping) {
        // kSiteLastTarget itself is still a valid choice. Unlike the server fields, these numbers
        // need no resolving and go to the apply as they are.
        if (f > kSiteLastTarget) {
            setImportMessage(QStringLiteral("A column mapping is no longer valid"));
            return;
        }
    }
    const auto prefs = load_preferences(m_db->db());
    if (!prefs) {
        setImportMessage(to_qstring("Nothing was imported, because the settings could not be read: " +
                                    prefs.error().message()));
        return;
    }
    SiteImportDefaults defaults{
        .environment = to_utf8(m_importDefaultEnvironment),
        .status = to_utf8(m_importDefaultStatus),
        .purpose = {},
        .tags = to_utf8(m_importDefaultTags),
        .duplicate_policy = duplicate_policy_of(prefs->import_duplicate_policy),
    };
    // The mapping is copied, not moved, because a failed apply leaves the dialog open and the next
    // try needs it.
    runApply(true, m_site->table,
             [apply = m_work.sites, mapping = m_site->mapping, defaults = std::move(defaults)](
                 sqlite3* db, const ImportTable& table, ImportProgress* progress) {
                 return apply(db, table, mapping, defaults, progress);
             });
}

// Applies the table in `slot`, which must hold one; both callers check. A workspace with a file
// goes to a worker and is answered in finishApply, while one without is imported before this
// returns.
void TableImportController::runApply(bool sites, std::optional<ImportTable>& slot, ApplyBody apply)
{
    setImportMessage(QString());
    // `apply` must accept a null progress for this path. The table never leaves the slot here, so
    // a failure needs no handing back.
    if (!m_db->path) {
        // The in-memory sample has no file a second connection could open.
        auto imported = apply(m_db->db(), *slot, nullptr);
        if (!imported) {
            setImportMessage(to_qstring(imported.error().message()));
            return;
        }
        confirmImport(sites, *imported, true);
        return;
    }
    // The worker holds the table until it answers; a failure hands it back.
    auto table = std::make_shared<ImportTable>(std::move(*slot));
    // A moved-from optional still counts as filled. Without the reset, the callers' check for a
    // table would pass while the worker has it.
    slot.reset();
    const bool started = startJob(Phase::Applying, [weak = downgrade_app_window(m_app), apply = std::move(apply), database = *m_db->path,
                               table, sites](const std::shared_ptr<ImportProgress>& progress,
                                             std::uint64_t generation) mutable {
        // Set before the first row is applied, so the progress line gets its total early.
        progress->total.store(table->rows.size());
        auto conn = open_apply_connection(database);
        // The open's error is copied into the result here, before the release below overwrites
        // conn.
        auto imported = std::make_shared<Result<std::int64_t>>(
            conn ? apply(conn->get(), *table, progress.get()) : Result<std::int64_t>(fail(conn.error())));
        // Done before the answer is posted, because that answer makes the window read its list
        // again.
        release_apply_connection(conn);
        // A stored table goes here: giving back the pages of a large one
        // held the window's thread tens of milliseconds.
        std::shared_ptr<ImportTable> back = std::move(table);
        // After the move above, the job's own capture no longer owns the table, so this can free
        // it. On failure `back` travels on to finishApply.
        if (*imported)
            back.reset();
        post_to_window(weak, [generation, sites, back, imported](AppWindowInterface& w) {
            w.tableImport()->finishApply(generation, sites, back, std::move(*imported));
        });
    });
    // The body never ran, so the table is still whole and returns to its slot; the mapping was not
    // touched, and the user can try again.
    if (!started)
        slot = std::move(*table);
}

void TableImportController::finishApply(std::uint64_t generation, bool sites, std::shared_ptr<ImportTable> table,
                                        Result<std::int64_t> imported)
{
    m_workers.join(generation);
    // Must be settled before dropWork, which raises m_generation and would make every answer look
    // stale.
    const bool current = generation == m_generation;
    if (imported) {
        // Committed, even when given up a moment too late: the list shows it.
        if (current)
            dropWork();
        confirmImport(sites, *imported, current);
        return;
    }
    if (!current)
        return;  // stopped: its transaction rolled back
    // Ends the job before the table goes back, so the phase is Idle and applyImport accepts the
    // next try. The mapping was left in the state throughout.
    dropWork();
    // The table is back for another try with other choices.
    if (sites)
        m_site->table = std::move(*table);
    else
        m_server->table = std::move(*table);
    setImportMessage(to_qstring(imported.error().message()));
}

// Finishes a successful import. `sites` comes from the job, not from m_importSites, since after a
// late commit the dialog may be open for the other kind. The message and the list refresh happen
// either way.
void TableImportController::confirmImport(bool sites, std::int64_t imported, bool current)
{
    // A late commit leaves a dialog opened since as it is.
    if (current) {
        if (sites)
            *m_site = {};
        else
            *m_server = {};
        m_importMappingRows.clear();
        // The phase is Idle by now, so the constructor's close handler does not take this for a
        // cancelled job.
        setImportDialogOpen(false);
        setImportFileLoaded(false);
    }
    show_confirmation(m_app, "Imported " + std::to_string(imported) + (sites ? " sites" : " servers"));
    // Read on a worker: the reread of a list at the limits and the
    // dialog's closing held the window too long in one turn.
    if (sites)
        m_app.sites()->refreshIfReadElsewhere();
    else
        m_app.servers()->refreshIfReadElsewhere();
}

void TableImportController::saveCsvTemplate()
{
    if (!m_files)
        return;
    // Kept as a reference and used again when the chooser answers, so the template functions must
    // return objects that live that long.
    const CsvTemplate& chosen = m_importSites ? site_csv_template() : server_csv_template();
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.filter_name = "CSV";
    request.filter_extension = "csv";
    request.suggested_name = std::string(chosen.file_name);
    m_files->choose(request, [self = QPointer<TableImportController>(this),
                              &chosen](std::optional<std::filesystem::path> path) {
        if (!self || !path)
            return;
        // The dialog stays open over the page, so it says the outcome too.
        if (auto written = write_csv_template(*path, chosen.bytes); !written) {
            // The two messages exclude each other: a failure clears the earlier success text, and
            // a success clears the earlier error.
            self->setImportTemplateMessage(QString());
            self->setImportMessage(to_qstring(written.error().message()));
            show_error_status(self->m_app, written.error());
            return;
        }
        self->setImportMessage(QString());
        self->setImportTemplateMessage(to_qstring(chosen.saved_message));
        show_confirmation(self->m_app, chosen.saved_message);
    });
}

}  // namespace pelvo
