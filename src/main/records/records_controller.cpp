/*
 * Runs the services and domains page: it turns the stored inventory, the record form and the
 * filters into list models, and carries form actions to the database. ensureSource() keeps
 * prepared rows for the current database, read and kind; refresh() selects and sorts them and
 * fills the models. Actions return result values, which the two apply() overloads turn into form,
 * list and status changes. attach() must supply a database before db() is used. Two counters mark
 * age: m_generation for prepared rows and m_unlocks for revealed credentials, so that a late timer
 * can tell it is outdated.
 */
#include "main/records/records_controller.h"

#include <QThread>

#include <chrono>

#include <utility>

#include "main/navigation/page_table.h"
#include "main/navigation/pages.h"
#include "main/tables/window_tables.h"
#include "main/ports/hosting_details.h"
#include "main/responsibility/responsibility_info.h"
#include "main/window/app_window.h"
#include "main/window/copy_delays.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "operational/inventory_export.h"
#include "operational/inventory_view.h"
#include "operational/service_connection.h"

namespace pelvo {

namespace {

// How long unlocked credentials stay in the record form.
constexpr std::chrono::milliseconds kRelockDelay{30000};

InventoryCardRow card_row(const InventoryCard& c)
{
    InventoryCardRow r;
    r.hosts = to_qstring_list(c.hosts);
    r.title = to_qstring(c.title);
    r.detail = to_qstring(c.detail);
    r.summary = to_qstring(c.summary);
    r.notes = to_qstring(c.notes);
    r.tags = to_qstring(c.tags);
    r.updated = to_qstring(c.updated);
    r.verification = to_qstring(c.verification);
    r.id = c.id;
    r.kind = c.kind;
    r.hidden = c.hidden;
    r.pending = c.pending;
    r.verified = c.verified;
    return r;
}

// The braces follow the field order of RecordChoiceRow: id, label, selected. RecordChoice is
// filled label first, as addServiceRelation() does.
RecordChoiceRow choice_row(const RecordChoice& c)
{
    return {c.id, to_qstring(c.label), c.selected};
}

// Keeps the order of the source, so an index into the source vector names the same row in the
// result.
template <class Row, class From, class Convert>
QList<Row> rows_of(const std::vector<From>& from, Convert convert)
{
    QList<Row> rows;
    rows.reserve(static_cast<qsizetype>(from.size()));
    for (const From& f : from)
        rows.append(convert(f));
    return rows;
}

// Lists that only the view rebuilds: matched by id so a kept row keeps its
// place, unless the whole view changed.
template <class Row>
void put_rows(RowListModel<Row>& model, QList<Row> rows, RecordsController::ListChange change)
{
    // An empty model has no rows to match by id, so it is reset even when the view is the same.
    if (change == RecordsController::ListChange::NewView || model.size() == 0)
        model.resetRows(std::move(rows));
    else
        model.syncRows(std::move(rows));
}

}  // namespace

RecordsController::RecordsController(AppWindowInterface& app) : QObject(&app), m_app(app)
{
    // The caption is computed on request and not stored, so a change of protocol has to be passed
    // on as a change of the caption.
    connect(&m_recordForm, &RecordForm::protocolChanged, this, &RecordsController::connectionActionCaptionChanged);
    // The account section's switch belongs to the services and domains
    // pages: any other page closes it.
    NavigationController* navigation = m_app.navigation();
    connect(navigation, &NavigationController::currentPageChanged, this, [this, navigation] {
        if (!shows_records(navigation->currentPage()))
            setEditAccessAccount(false);
    });
}

void RecordsController::setEditAccessAccount(bool v)
{
    // Closing the section also withdraws the mark to remove the saved account. It goes first, so
    // listeners to the section's own signal find the mark already cleared.
    if (!v)
        setRemoveSavedAccount(false);
    assign_property(this, m_editAccessAccount, v, &RecordsController::editAccessAccountChanged);
}

void RecordsController::attach(WorkspaceDb db, PlatformServices services)
{
    m_db = std::move(db);
    m_services = std::move(services);
    // Both caches describe the earlier workspace. Comparing database pointers later would not be
    // enough, since a new connection can get the address of a closed one.
    m_source.reset();
    m_targetsFrom.reset();
}

// Needs an attached workspace; refreshWaitingView() checks m_db for this reason.
sqlite3* RecordsController::db() const { return m_db->db(); }

QString RecordsController::connectionActionCaption() const
{
    return to_qstring(connection_action_caption(connection_action_for(to_utf8(m_recordForm.protocol()))));
}

// Makes m_source match the current database, shared read and form kind, or returns the error.
// refresh() calls it before it touches any row.
Status RecordsController::ensureSource()
{
    sqlite3* db = this->db();
    // The read is the window's, shared with the directory; only what this
    // page makes of it is its own.
    const InventoryNeeds needs = inventoryNeeds(m_recordForm.kind());
    const int kind = *needs.record_kind;
    // The cache is asked even when m_source exists, because its generation number is what reveals
    // a newer read.
    auto reads = m_app.inventoryCache().refresh(db, needs);
    if (!reads)
        return fail(reads.error());
    const InventoryReads& shared = **reads;
    // All parts must match for reuse. Switching the form from services to domains under an
    // unchanged read still prepares new rows, since the kind differs.
    if (m_source && m_source->db == db && m_source->readGeneration == shared.generation && m_source->kind == kind)
        return {};
    // Prepared before the old source is dropped, so a failure here leaves m_source as it was.
    auto prepared = prepare_inventory_rows(shared.data, kind);
    if (!prepared)
        return fail(prepared.error());
    // The rows of the earlier read stay with the models until they move on.
    m_source.reset();
    Source source;
    source.db = db;
    source.readGeneration = shared.generation;
    source.kind = kind;
    // A plain pointer into the shared read, not a copy. It is followed only after ensureSource()
    // has compared the generation again.
    source.data = &shared.data;
    // Shared ownership lets the cells in the grid model keep these rows alive after m_source has
    // been replaced.
    source.prepared = std::make_shared<const InventoryRows>(std::move(*prepared));
    // This counter is separate from the read's own: it also moves when only the kind changes,
    // which makes refresh() rebuild the relation targets.
    source.generation = ++m_generation;
    m_source = std::move(source);
    return {};
}

// Rebuilds the page in steps: source, relations, selection, sort, models. The steps that can
// return an error come before the first model is written, so a failed refresh leaves the shown
// lists as they were.
Status RecordsController::refresh(ListChange change)
{
    if (auto r = ensureSource(); !r)
        return r;
    Source& src = *m_source;
    InventoryViewInput input;
    input.filter.kind = m_recordForm.kind();
    input.filter.search = to_utf8(m_recordSearchText);
    input.filter.server_filter_id = m_recordServerFilter;
    input.filter.show_hidden = m_showHiddenRecords;
    input.form_id = m_recordForm.id();
    input.service_sort = m_serviceGridSort;
    input.domain_sort = m_domainGridSort;
    input.host_choices_have_rows = m_recordHostChoices.size() > 0;
    input.with_choices = m_choicesWanted;
    // The chosen target is remembered by id, because its position may change. If index 2 holds id
    // 40, 40 goes into the view, and the index that comes back is set further down. An index
    // outside the list sends no id.
    if (m_relationTargetIndex >= 0 && m_relationTargetIndex < m_relationTargetChoices.size())
        input.relation_target_id = m_relationTargetChoices.at(m_relationTargetIndex).id;
    // The relations of the record in the form are few: read each time.
    std::vector<ServiceRelation> relations;
    if (input.form_id != 0) {
        auto listed = list_service_relations(db(), input.form_id);
        if (!listed)
            return fail(listed.error());
        relations = std::move(*listed);
    }

    const InventoryRows& prepared = *src.prepared;
    auto selected = select_inventory_rows(*src.data, prepared, input.filter);
    const bool services = input.filter.kind == kServiceKind;

    const auto cells = [&](std::size_t i) { return RecordCells{src.prepared, static_cast<std::uint32_t>(i)}; };
    // Each kind has its own sort. With none set, or a negative column, the rows stay in the order
    // of the selection.
    if (const auto sort = services ? input.service_sort : input.domain_sort; sort && sort->column >= 0) {
        const auto column = static_cast<std::size_t>(sort->column);
        // Sort keys are built on first use and kept per column. Sorting by column 3 first grows
        // the vector to 4 slots and fills just the last; reversing the direction reuses those
        // keys. They are dropped together with the source.
        if (src.sortKeys.size() <= column)
            src.sortKeys.resize(column + 1);
        if (!src.sortKeys[column])
            src.sortKeys[column] = grid_column_keys(prepared, column);
        sort_inventory_rows(selected, prepared, *src.sortKeys[column], sort->descending);
    }
    QList<RecordTableRow> grid;
    grid.reserve(static_cast<qsizetype>(selected.size()));
    // The grid gets the record id and a reference into the prepared rows, so no cell text is
    // converted here.
    for (std::size_t i : selected)
        grid.append({prepared.entry(i).id, cells(i)});
    put_rows(m_recordGridRows, std::move(grid), change);

    const InventoryView view = build_inventory_view_extras(*src.data, relations, input);
    // The user's check marks survive refreshes: the view builds the host
    // choices only when the form asked for new ones.
    if (view.host_choices)
        m_recordHostChoices.resetRows(rows_of<RecordChoiceRow>(*view.host_choices, choice_row));
    // The targets follow the records and the form only.
    const std::pair targetsFrom{src.generation, input.form_id};
    // Skipped while both the prepared rows and the form's record are unchanged. With {5, 12}
    // remembered, a new search keeps the targets, while opening record 13 rebuilds them.
    if (input.with_choices && m_targetsFrom != targetsFrom) {
        QList<RecordChoiceRow> targets = rows_of<RecordChoiceRow>(view.relation_targets, choice_row);
        // The labels are the targets' own (shared) strings.
        QStringList labels;
        labels.reserve(targets.size());
        for (const auto& t : targets)
            labels.append(t.label);
        put_rows(m_relationTargetChoices, std::move(targets), ListChange::SameView);
        assign_property(this, m_relationTargetLabels, labels, &RecordsController::relationTargetLabelsChanged);
        // Remembered after the rows and labels are both in place, so the pair describes what is
        // shown.
        m_targetsFrom = targetsFrom;
    }
    // Set after the targets, because the index refers to the list just written.
    setRelationTargetIndex(view.relation_target_index);
    put_rows(m_serviceRelationRows, rows_of<InventoryCardRow>(view.relation_rows, card_row), ListChange::SameView);
    assign_property(this, m_recordServerFilterLabel, to_qstring(view.server_filter_label),
                    &RecordsController::recordServerFilterLabelChanged);
    assign_property(this, m_recordHidden, view.form_record_hidden, &RecordsController::recordHiddenChanged);
    return {};
}

void RecordsController::wantChoices()
{
    // Choices stay wanted once asked for, so later calls do nothing.
    if (m_choicesWanted)
        return;
    m_choicesWanted = true;
    // A view was made without them: make them now, for the same form.
    if (m_source)
        (void)refreshOrReport(ListChange::SameView);
}

bool RecordsController::refreshOrWait(ListChange change)
{
    // The callback takes its change from m_viewWait instead of capturing the one passed in here,
    // so a retry can supply its own.
    return m_viewWait.read(m_app, change, [this](ListChange c) { return refresh(c); });
}

void RecordsController::refreshWaitingView()
{
    if (m_db)
        m_viewWait.retry(m_app, [this](ListChange c) { return refresh(c); });
}

Status RecordsController::rereadStored(ListChange change)
{
    return m_viewWait.reread(change, [this](ListChange c) { return refresh(c); });
}

bool RecordsController::refreshOrReport(ListChange change)
{
    // Runs the refresh directly, without m_viewWait, and puts a failure in the status line.
    if (auto r = refresh(change); !r) {
        show_error_status(m_app, r.error());
        return false;
    }
    return true;
}

void RecordsController::resetFormInputs()
{
    // Nothing of an earlier form's account may stay behind: the wait of an
    // earlier unlock ends with it.
    ++m_unlocks;
    m_revealed = {};
    setAccountUsername({});
    setAccountPassword({});
    setShowAccountFields(false);
    setRemoveSavedAccount(false);
    setRelationTargetIndex(0);
    setRelationNotes({});
    // Empty host choices tell the next refresh that the view has no check marks to keep. It must
    // therefore run after this reset.
    m_recordHostChoices.clear();
}

// The order matters: inputs are reset, the form and context are filled, and then the lists are
// read, because refresh() takes the kind and id from the form. The returned Status tells whether
// the reads worked; an action error is shown but still returns success.
Status RecordsController::apply(const RecordActionResult& result, ListChange change)
{
    if (result.reset_form_inputs)
        resetFormInputs();
    if (result.drop_account_edit) {
        clearAccountFields();
        setEditAccessAccount(false);
    }
    // Compared before assign() overwrites the old kind.
    const bool kind_changed = result.form && result.form->kind != m_recordForm.kind();
    if (result.form) {
        // A form that arrives replaces the one whose read had failed, so the block on saving ends
        // here.
        m_recordRead.clear();
        m_recordForm.assign(*result.form);
    }
    if (result.context)
        m_recordContext.assign(responsibility_info_from_context(*result.context));
    // A form of the other kind shows other rows altogether.
    if (kind_changed)
        change = ListChange::NewView;
    // After a stored change the list follows the store, if need be at the
    // change check's tick; a failed read of the record comes first.
    Status reread = result.reread;
    if (result.refresh) {
        Status listed = result.stored.empty() ? refresh(change) : rereadStored(change);
        // The list's outcome counts only if the record itself was read, so the first failure is
        // the one reported.
        if (reread)
            reread = std::move(listed);
    }
    if (!reread) {
        // What was stored says so, with what failed after it.
        const std::string& done = result.status.empty() ? result.stored : result.status;
        if (!done.empty() && !result.is_error)
            show_stored(m_app, done, reread);
        else
            show_error_status(m_app, reread.error());
        return reread;
    }
    if (!result.status.empty()) {
        if (result.is_error)
            show_error_message(m_app, result.status);
        else
            show_status(m_app, result.status);
    }
    return {};
}

void RecordsController::apply(const RelationActionResult& result, std::string_view done)
{
    if (result.is_error) {
        show_error_message(m_app, result.status);
        return;
    }
    // The relation is stored: a failed rebuild must not show as its failure.
    const Status reread = result.refresh ? rereadStored(ListChange::SameView) : Status{};
    // Cleared even when the reread failed, because the relation is already stored and its note is
    // no longer pending.
    if (result.clear_notes)
        setRelationNotes({});
    if (!reread)
        show_stored(m_app, done, reread);
    else if (!result.status.empty())
        show_status(m_app, result.status);
}

void RecordsController::newRecord(int kind)
{
    // Blanked up front, since apply() leaves the status line alone when the result has no text.
    show_status(m_app, "");
    resetRecordForm(kind);
}

void RecordsController::resetRecordForm(int kind) { apply(new_record(kind)); }

void RecordsController::openRecord(qint64 recordId)
{
    show_status(m_app, "");
    RecordActionResult opened = open_record(db(), recordId);
    if (opened.read_error) {
        // Nothing of the record shown before stands in for this one, and
        // the empty form saves nothing in its place.
        (void)apply(new_record(m_recordForm.kind()));
        // hold() has to follow apply(), which clears m_recordRead when it takes in a form. In the
        // other order the failed read would be forgotten.
        show_error_message(m_app, m_recordRead.hold("record", *opened.read_error));
        return;
    }
    // The host choices went with the earlier form's inputs: unread, a save
    // would store the record with no hosting servers.
    if (Status shown = apply(opened); !shown && opened.form)
        show_error_message(m_app, m_recordRead.hold("record's hosting servers", shown.error()));
}

// Returns true when the action must stop, with the reason already shown. Saving and marking as
// checked ask this first, so a form that was not fully read cannot overwrite the stored record.
bool RecordsController::refusedUnread()
{
    if (!m_recordRead.held())
        return false;
    show_error_message(m_app, m_recordRead.refusal());
    return true;
}

void RecordsController::viewRecord(qint64 recordId)
{
    auto text = build_hosting_details(db(), recordId);
    if (!text) {
        show_error_status(m_app, text.error());
        return;
    }
    // The text first: the popup opens on the new text, never the old one.
    setHostingServerDetails(to_qstring(*text));
    setHostingServerDialogOpen(true);
}

AccountFields RecordsController::accountFields() const
{
    return {to_utf8(m_accountUsername), to_utf8(m_accountPassword), m_showAccountFields, m_removeSavedAccount};
}

// The counterpart of accountFields(); a default AccountFields is how clearAccountFields() empties
// them.
void RecordsController::setAccountFields(const AccountFields& fields)
{
    setAccountUsername(to_qstring(fields.username));
    setAccountPassword(to_qstring(fields.password));
    setShowAccountFields(fields.show_fields);
    setRemoveSavedAccount(fields.remove_saved);
}

void RecordsController::saveRecord()
{
    if (refusedUnread())
        return;
    SaveRecordInput input;
    input.form = m_recordForm.snapshot();
    // The hosting servers come from the check marks in the choice list, not from the form, which
    // is why that list must have been read before a save.
    for (const RecordChoiceRow& c : recordHostChoices().rows())
        if (c.selected)
            input.hosting_server_ids.push_back(c.id);
    input.context = m_recordContext.snapshot();
    input.account = accountFields();
    apply(save_record(db(), input));
}

void RecordsController::setRecordHidden(qint64 recordId, bool hidden)
{
    // Acts on the given row's id, which need not be the record in the form; the form adds just the
    // kind.
    apply(set_record_hidden(db(), recordId, hidden, m_recordForm.kind()));
}

void RecordsController::markRecordChecked()
{
    if (refusedUnread())
        return;
    apply(mark_record_checked(db(), m_recordForm.id()));
}

void RecordsController::refreshRecords()
{
    // Asked for by the user or after a switch of workspace: read again.
    m_source.reset();
    refreshOrReport(ListChange::SameView);
}

void RecordsController::searchRecords(const QString& text)
{
    setRecordSearchText(text);
    // Matched by id: rows that stay keep their items and the scroll place.
    refreshOrWait(ListChange::SameView);
}

void RecordsController::filterRecordsByServer(int serverId)
{
    // A negative id is stored as 0, so -1 from the window becomes 0.
    setRecordServerFilter(serverId < 0 ? 0 : serverId);
    refreshOrWait(ListChange::NewView);
}

void RecordsController::setShowHiddenRecords(bool show)
{
    assign_property(this, m_showHiddenRecords, show, &RecordsController::showHiddenRecordsChanged);
    // Showing or hiding these records changes the whole list, so it is reset instead of matched by
    // id.
    refreshOrWait(ListChange::NewView);
}

void RecordsController::sortRecords(int table, int column, bool descending)
{
    // Valid columns run from 0 to kGridSortColumns - 1; others are ignored and the present sort
    // stays.
    if (column < 0 || column >= kGridSortColumns)
        return;
    const GridSortKey key{column, descending};
    // The two tables keep separate sorts, so sorting one does not disturb the other. An unknown
    // table number returns without a refresh.
    if (table == Tables::Services)
        assign_property(this, m_serviceGridSort, std::optional(key), &RecordsController::serviceGridSortChanged);
    else if (table == 2)
        assign_property(this, m_domainGridSort, std::optional(key), &RecordsController::domainGridSortChanged);
    else
        return;
    refreshOrWait(ListChange::SameView);
}

void RecordsController::showRecords(int serverId)
{
    // Only the window's own thread may change what the window shows.
    if (QThread::currentThread() != thread())
        return;
    clearAccountFields();
    // The filter is set before the new form is applied, so the refresh inside apply() already uses
    // it.
    setRecordServerFilter(serverId < 0 ? 0 : serverId);
    m_app.navigation()->setCurrentPage(Pages::Services);
    apply(new_record(kServiceKind), ListChange::NewView);
}

void RecordsController::clearAccountFields()
{
    // Moving the counter makes a pending relock a no-op, so it cannot touch what is typed
    // afterwards. Unlike resetFormInputs(), this leaves the relation inputs and host choices
    // alone.
    ++m_unlocks;
    m_revealed = {};
    setAccountFields({});
}

void RecordsController::addServiceRelation()
{
    std::vector<RecordChoice> targets;
    targets.reserve(static_cast<std::size_t>(relationTargetChoices().size()));
    // The targets are passed on in model order, because m_relationTargetIndex is a position in
    // that list.
    for (const RecordChoiceRow& c : m_relationTargetChoices.rows())
        targets.push_back({to_utf8(c.label), c.id, c.selected});
    apply(add_relation(db(), targets, m_relationTargetIndex, m_recordForm.id(), m_relationKindIndex,
                       to_utf8(m_relationNotes)),
          "Relation saved");
}

void RecordsController::deleteServiceRelation(qint64 relationId)
{
    apply(delete_relation(db(), relationId, m_recordForm.id()), "Relation deleted");
}

void RecordsController::unlockCredentials()
{
    const std::int64_t id = m_recordForm.id();
    auto revealed = db::save_when_unlocked([&] { return unlock_credentials(db(), id); });
    if (!revealed) {
        show_error_status(m_app, revealed.error());
        return;
    }
    // Both texts are shown before the struct is moved into m_revealed, where relock() later finds
    // what had been revealed.
    setAccountUsername(to_qstring(revealed->username));
    setAccountPassword(to_qstring(revealed->password));
    m_revealed = std::move(*revealed);
    // The number ties the timer to this unlock. If unlock 1 happens at 0 s and unlock 2 at 20 s,
    // the timer at 30 s carries 1 and does nothing; the one at 50 s carries 2 and relocks.
    const std::uint64_t unlock = ++m_unlocks;
    if (m_services.clock)
        m_services.clock->call_after(kRelockDelay, this, [this, unlock] { relock(unlock); });
    show_status(m_app, kCredentialsUnlockedText);
}

void RecordsController::relock(std::uint64_t unlock)
{
    if (unlock != m_unlocks)
        return;
    // Works from the current fields as well as the revealed ones, so the result can take account
    // of edits made meanwhile. m_revealed is emptied only afterwards, since it is an input here.
    setAccountFields(relock_revealed_credentials(accountFields(), m_revealed));
    m_revealed = {};
}

void RecordsController::copyCredential(bool password)
{
    const QString& shown = password ? m_accountPassword : m_accountUsername;
    if (shown.isEmpty()) {
        show_error_message(m_app, "Unlock or enter credentials first");
        return;
    }
    if (!m_services.clipboard) {
        show_error_message(m_app, "Clipboard is unavailable");
        return;
    }
    std::string text = to_utf8(shown);
    if (!m_services.clipboard->set_text(text, true)) {
        show_error_message(m_app, "Clipboard is unavailable");
        return;
    }
    show_status(m_app, "Copied; clipboard clears after 30 seconds if unchanged (clipboard history may retain a copy)");
    // Clears only what was copied: a later copy by the user stays.
    if (m_services.clock)
        m_services.clock->call_after(kCredentialClearDelay, this,
                                     [clipboard = m_services.clipboard, text = std::move(text)] {
                                         // If "a" was copied here and the clipboard holds "b" by
                                         // now, the comparison fails and "b" stays.
                                         if (clipboard->text() == text)
                                             clipboard->clear();
                                     });
}

void RecordsController::openServiceConnection()
{
    auto target = service_connection_for_record(db(), m_recordForm.id());
    if (!target) {
        show_error_status(m_app, target.error());
        return;
    }
    // A target that is not a URL cannot be opened in a browser, so its text is copied through the
    // window instead.
    if (!target->is_url()) {
        m_app.copyText(to_qstring(target->text), QString::fromUtf8(kServiceConnectionLabel));
        return;
    }
    // A missing browser service and a failed open end in the same message.
    if (!m_services.browser || !m_services.browser->open(target->text))
        show_error_message(m_app, kBrowserOpenFailedText);
}

void RecordsController::exportInventoryCsv()
{
    // Tests hand in their own chooser; the program asks through the window's dialog.
    platform::FileChooser* files = m_services.files ? m_services.files.get() : m_app.fileChooser();
    platform::FileRequest request{platform::FileRequest::Mode::Save, "Export CSV", "CSV", "csv", kInventoryExportFileName};
    // The answer may come after the controller is gone, so the QPointer is tested before any
    // member is used.
    files->choose(request, [this, guard = QPointer<RecordsController>(this)](std::optional<std::filesystem::path> path) {
        if (!guard || !path)
            return;  // cancelled: nothing to say
        // The filter is built when the path arrives, so the export follows the kind, search and
        // filters of that moment. These are the same four values refresh() selects by; the grid's
        // sort is not passed.
        InventoryFilter filter;
        filter.kind = m_recordForm.kind();
        filter.search = to_utf8(m_recordSearchText);
        filter.server_filter_id = m_recordServerFilter;
        filter.show_hidden = m_showHiddenRecords;
        auto written = export_inventory_csv(db(), *path, filter);
        if (!written) {
            show_error_status(m_app, written.error());
            return;
        }
        // The pages have no status line of their own outside the editor.
        show_confirmation(m_app, inventory_export_status(*written));
    });
}

}  // namespace pelvo
