/*
 * Runs the work page: the list of items in two views, the editor for one item, and the ticks that
 * make up its scope. The list is read once and kept with a database stamp and the day; filtering
 * and sorting then work on indexes into that read until the stamp or the day moves. Choosing an
 * item fills the editor, then the scope, the impact review and the checklist, the last two through
 * their own controllers. Writes go to storage first and are followed by a reread of the list and,
 * where needed, of the item. When an item is only partly read the editor is emptied, because a
 * later save stores whatever fields and ticks it holds.
 */
#include "main/work/work_controller.h"

#include <QHash>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "main/tables/grid_rows.h"
#include "main/tables/grid_sort.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/work/work_orders.h"
#include "main/work/work_page_read.h"
#include "main/work/work_rows.h"
#include "storage/work_impact.h"
#include "storage/work_items.h"
#include "storage/work_readiness.h"
#include "storage/work_save.h"
#include "storage/work_scope.h"
#include "storage/work_status.h"

namespace pelvo {

namespace {

constexpr const char* kWorkGoneText = "Work item is archived already or no longer exists";

constexpr const char* kNewItemHint = "Add a project or resource scope";
constexpr const char* kReviewScope = "Review scope";

// Ticks the first entry with the id and returns the new number of ticked
// entries; nothing when no entry has the id.
template <class Choice>
std::optional<int> toggle_choice(RowListModel<Choice>& model, qint64 id, bool checked)
{
    // Stops at the first match, so a second entry with the same id would keep its tick. The count
    // is taken afresh over all rows, not adjusted by one, and stays right when the entry already
    // had the requested state.
    for (int i = 0; i < model.size(); ++i) {
        if (model.at(i).id != id)
            continue;
        Choice row = model.at(i);
        row.selected = checked;
        // Only the choice type for resources has an origin; for projects and servers this block is
        // compiled out.
        if constexpr (requires { row.origin; }) {
            // A resource ticked by hand counts as direct scope; unticking
            // keeps whatever origin it had.
            if (checked && row.origin.isEmpty())
                row.origin = QStringLiteral("direct");
        }
        model.setRow(i, std::move(row));
        int count = 0;
        for (const Choice& c : model.rows())
            count += c.selected ? 1 : 0;
        return count;
    }
    return std::nullopt;
}

template <class Choice>
std::vector<std::int64_t> ticked_ids(const RowListModel<Choice>& model)
{
    // The ids come out in row order. An empty model gives an empty selection.
    std::vector<std::int64_t> ids;
    for (const Choice& c : model.rows())
        if (c.selected)
            ids.push_back(c.id);
    return ids;
}

template <class Choice>
int ticked_count(const QList<Choice>& rows)
{
    int n = 0;
    for (const Choice& c : rows)
        n += c.selected ? 1 : 0;
    return n;
}

QString next_step_label(ReadinessStep step)
{
    switch (step) {
    case ReadinessStep::Scope: return QString::fromLatin1(kReviewScope);
    case ReadinessStep::Impact: return QStringLiteral("Review impact");
    case ReadinessStep::Owner: return QStringLiteral("Add owner");
    case ReadinessStep::DueDate: return QStringLiteral("Add due date");
    case ReadinessStep::None: break;
    }
    return {};
}

int next_step_code(ReadinessStep step)
{
    // The page gets this number as `scopeHintLevel`. `ImpactController::showAllImpactSuggestions`
    // reacts to 1 and 2 in the same sense, so the two sets of numbers have to change together.
    switch (step) {
    case ReadinessStep::Scope: return 1;
    case ReadinessStep::Impact: return 2;
    case ReadinessStep::Owner: return 3;
    case ReadinessStep::DueDate: return 4;
    case ReadinessStep::None: break;
    }
    return 0;
}

// Brings `model` to the rows of `read` that pass, in `order`. While it
// shows `shown` of the same read in the same order, rows are only taken out
// and put in; else the whole pick is matched by id.
template <class Row>
void show_passing(RowListModel<Row>& model, const QList<Row>& read, const std::vector<std::size_t>& order,
                  std::optional<std::vector<bool>>& shown, std::vector<bool> pass)
{
    // `pass` and `shown` are indexed like `read`, not like the model. The size check guards
    // against a model whose rows no longer match what `shown` claims.
    if (shown && *shown == pass && std::count(pass.begin(), pass.end(), true) == model.size())
        return;
    if (shown) {
        // `keep` has one flag for each row now in the model, `stays` one for each row wanted next.
        // With order 0, 1, 2, shown {yes, no, yes} and pass {yes, yes, no}, `keep` becomes {yes,
        // no}, `stays` {yes, no}, and `next` holds an empty row for 0 and the real row 1.
        std::vector<bool> keep, stays;
        QList<Row> next;
        for (std::size_t i : order) {
            if ((*shown)[i])
                keep.push_back(pass[i]);
            if (pass[i]) {
                stays.push_back((*shown)[i]);
                // A staying row is already in the model, so an empty one holds its place and
                // spares the copy.
                next.append((*shown)[i] ? Row{} : read[static_cast<qsizetype>(i)]);
            }
        }
        // When the model refuses the pick, control falls through to the full comparison below.
        if (model.pickRows(keep, std::move(next), stays)) {
            shown = std::move(pass);
            return;
        }
    }
    QList<Row> rows;
    for (std::size_t i : order)
        if (pass[i])
            rows.append(read[static_cast<qsizetype>(i)]);
    // Also the path after a new read or a new order, when `shown` was reset because its flags no
    // longer describe the model.
    model.syncRows(std::move(rows));
    shown = std::move(pass);
}

// "a, b, or c".
std::string either_of(std::span<const std::string_view> words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // One word stands alone, two give "a, or b", and three give "a, b, or c".
        if (i > 0)
            out += i + 1 == words.size() ? ", or " : ", ";
        out += words[i];
    }
    return out;
}

template <class Enum, class Text>
QStringList texts_of(std::size_t count, Text text)
{
    QStringList out;
    // The texts follow the enum values from 0 up, so a position in the returned list equals the
    // enum value that `showInEditor` casts to an index.
    for (std::size_t i = 0; i < count; ++i)
        out.append(to_qstring(text(static_cast<Enum>(i))));
    return out;
}

}  // namespace

WorkController::WorkController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

QStringList WorkController::workKindWords()
{
    return texts_of<WorkKind>(work_kind_texts().size(), work_kind_text);
}

QStringList WorkController::workKindLabels()
{
    return texts_of<WorkKind>(work_kind_texts().size(), work_kind_label);
}

QStringList WorkController::workStatusWords()
{
    return texts_of<WorkStatus>(work_status_texts().size(), work_status_text);
}

QStringList WorkController::workStatusLabels()
{
    return texts_of<WorkStatus>(work_status_texts().size(), work_status_label);
}

void WorkController::attach(WorkspaceDb db, std::shared_ptr<WorkListState> list)
{
    m_db = std::move(db);
    // A null list keeps the present filter and sort state.
    if (list)
        m_list = std::move(list);
    // The stamp belongs to the workspace used before; without it the next refresh has to read the
    // list anew.
    m_listStamp.reset();
}

sqlite3* WorkController::db() const { return m_db->db(); }

Status WorkController::readListIfMoved()
{
    std::string day = m_listClock.local_today();
    // The list is read for a given day, so it goes stale at midnight even when the database has
    // not changed. A kept read is reused only if both the day and the stamp still hold.
    if (m_listStamp && day == m_listDay) {
        auto moved = db::moved_since(db(), *m_listStamp);
        if (!moved)
            return fail(moved.error());
        if (!*moved)
            return {};
    }
    auto read = read_work_list(db(), std::move(day));
    if (!read)
        return fail(read.error());
    keepList(std::move(*read));
    return {};
}

void WorkController::keepList(WorkListRead read)
{
    // Items, texts, rows and grid rows run in parallel: one index means the same item in all four.
    // They are therefore replaced together.
    m_listItems = std::move(read.items);
    m_listStamp = std::move(read.stamp);
    m_listDay = std::move(read.day);
    m_listTexts = std::move(read.texts);
    m_listRows = std::move(read.rows);
    m_listGridRows = std::move(read.grid_rows);
    // The orders and shown flags hold indexes into the old read and would point at the wrong
    // items, so they are all forgotten here.
    m_listOrderMode.reset();
    m_gridOrderFor.reset();
    m_listShown.reset();
    m_gridShown.reset();
}

Result<bool> WorkController::pageCurrent() const
{
    // Without a workspace there is nothing to read, which counts as current.
    if (!attached())
        return true;
    // An editor not yet started, a list never read or a list of another day each call for a new
    // read, without asking the database.
    if (!m_editorRead || !m_listStamp || m_listDay != m_listClock.local_today())
        return false;
    auto moved = db::moved_since(db(), *m_listStamp);
    if (!moved)
        return fail(moved.error());
    return !*moved;
}

std::string WorkController::listDay() const { return m_listClock.local_today(); }

Status WorkController::takePageRead(WorkPageRead read)
{
    // A new stamp is taken over the same tables through `db()`, as later `moved_since` calls
    // compare against that handle. It comes first, so a failure leaves the present list untouched.
    // `db()` is used unchecked here: `attach` must have been called.
    auto stamp = db::stamp_tables(db(), read.list.stamp.tables());
    if (!stamp)
        return fail(stamp.error());
    read.list.stamp = std::move(*stamp);
    keepList(std::move(read.list));
    // The scope that came with the read is used only if the editor was not started yet; otherwise
    // it would wipe what is being edited.
    if (read.scope && !m_editorRead)
        resetEditor(&*read.scope);
    return {};
}

void WorkController::orderList()
{
    const std::int32_t mode = m_list->sort_mode;
    if (m_listOrderMode != mode) {
        m_listOrder = work_row_order(m_listItems, mode);
        m_listOrderMode = mode;
        // The grid order starts from the list order, so a new list order makes it stale too.
        m_gridOrderFor.reset();
        m_listShown.reset();
    }
    // The grid depends on both the sort mode and its own column. While the pair is unchanged, the
    // order and the shown flags stay usable.
    const std::pair<std::int32_t, int> gridFor{mode, m_workGridSortColumn};
    if (m_gridOrderFor == gridFor)
        return;
    m_gridOrderFor = gridFor;
    m_gridShown.reset();
    const auto key = grid_sort_key(m_workGridSortColumn);
    // A column without a sort key leaves the grid in the list's order.
    if (!key) {
        m_gridOrder = m_listOrder;
        return;
    }
    QList<GridRow> rows;
    rows.reserve(static_cast<qsizetype>(m_listOrder.size()));
    for (std::size_t i : m_listOrder)
        rows.append(m_listGridRows[static_cast<qsizetype>(i)]);
    rows = sort_grid_rows(std::move(rows), *key);
    // Sorting works on rows, but `show_passing` needs indexes, so the ids are mapped back. If ids
    // 7, 9, 4 sit at indexes 0, 1, 2 and sort as 4, 7, 9, the grid order is 2, 0, 1.
    QHash<qint64, std::size_t> position;
    position.reserve(static_cast<qsizetype>(m_listItems.size()));
    for (std::size_t i = 0; i < m_listItems.size(); ++i)
        position.insert(m_listItems[i].id, i);
    m_gridOrder.clear();
    m_gridOrder.reserve(static_cast<std::size_t>(rows.size()));
    for (const GridRow& row : rows)
        m_gridOrder.push_back(position.value(row.id));
}

Status WorkController::refreshList()
{
    if (!attached())
        return {};
    if (auto r = readListIfMoved(); !r)
        return r;
    // Must run before `show_passing`, which walks the orders and relies on the shown flags being
    // reset when an order changed.
    orderList();
    // The flags are indexed by item and do not depend on order, so one pass serves both views.
    const std::vector<bool> pass =
        work_items_passing(m_listItems, m_listTexts, m_list->query, m_list->kind_filter, m_list->status_filter);
    show_passing(m_workRows, m_listRows, m_listOrder, m_listShown, pass);
    show_passing(m_workGridRows, m_listGridRows, m_gridOrder, m_gridShown, pass);
    return {};
}

void WorkController::filterWork()
{
    // `refreshList` takes its filters and sort mode from the shared `m_list`, not from the page's
    // properties, so they are copied over first.
    m_list->query = to_utf8(m_workSearchText);
    m_list->kind_filter = m_workKindFilter;
    m_list->status_filter = m_workStatusFilter;
    m_list->sort_mode = m_workSort;
    // Under another program's lock the list stays as it was and says why.
    m_viewWait.read(m_app, OneView::NewView, [this](OneView) { return refreshList(); });
}

void WorkController::refreshWaitingView()
{
    if (attached())
        m_viewWait.retry(m_app, [this](OneView) { return refreshList(); });
}

Status WorkController::showPage()
{
    if (!attached())
        return {};
    // Coming back to the page keeps a started editor with its unsaved input; only the list is
    // refreshed.
    if (!m_editorRead)
        refreshWork();
    return refreshList();
}

void WorkController::refreshWork() { resetEditor(nullptr); }

void WorkController::resetEditor(const NewWorkScope* read)
{
    // Lifts the refusal to save that a failed `selectWork` left behind.
    m_itemRead.clear();
    resetFields();
    // Nothing of the item shown before carries over: its ticks would be
    // saved with the new item, its impact would offer actions on nothing.
    if (read) {
        // This branch mirrors `loadScope(0)` with lists already read. Showing id 0 with default
        // preferences empties the review, and that path cannot fail.
        showScope(read->choices, read->assets);
        (void)m_app.impact()->show(0, {});
    } else if (!attached() || !loadScope(0)) {
        clearScope();
    }
}

void WorkController::dropEditor()
{
    // Unlike `resetEditor` this reads nothing and leaves `m_itemRead` alone, so a save held back
    // after a failed read stays held back.
    resetFields();
    clearScope();
}

void WorkController::resetFields()
{
    // Without a workspace the editor does not count as started, and `showPage` will try again once
    // one is attached.
    m_editorRead = attached();
    setSelectedWorkId(0);
    set(m_workTitle, QString(), &WorkController::workTitleChanged);
    set(m_workKind, QStringLiteral("change"), &WorkController::workKindChanged);
    set(m_workKindIndex, 0, &WorkController::workKindIndexChanged);
    set(m_workStatus, QStringLiteral("inbox"), &WorkController::workStatusChanged);
    set(m_workStatusIndex, 0, &WorkController::workStatusIndexChanged);
    set(m_workPriority, QStringLiteral("P2"), &WorkController::workPriorityChanged);
    set(m_workOwner, QString(), &WorkController::workOwnerChanged);
    set(m_workStart, QString(), &WorkController::workStartChanged);
    set(m_workDue, QString(), &WorkController::workDueChanged);
    set(m_workNotes, QString(), &WorkController::workNotesChanged);
    // The steps belong to the item that is leaving the editor, so they go together with the typed
    // step and the open dialog.
    m_app.checklist()->clear();
    set(m_scopeHintText, QString::fromLatin1(kNewItemHint), &WorkController::scopeHintTextChanged);
    set(m_scopeHintVisible, true, &WorkController::scopeHintVisibleChanged);
    set(m_scopeHintLevel, 1, &WorkController::scopeHintLevelChanged);
    set(m_scopeHintAction, QString::fromLatin1(kReviewScope), &WorkController::scopeHintActionChanged);
}

void WorkController::showInEditor(const WorkItemRecord& item)
{
    // The id is set before the rest. The scope counts set below come from the record; `showScope`
    // replaces them with counts of the ticked entries once the lists are read.
    setSelectedWorkId(item.id);
    set(m_workTitle, to_qstring(item.title), &WorkController::workTitleChanged);
    set(m_workKind, to_qstring(work_kind_text(item.kind)), &WorkController::workKindChanged);
    set(m_workKindIndex, static_cast<int>(item.kind), &WorkController::workKindIndexChanged);
    set(m_workStatus, to_qstring(work_status_text(item.status)), &WorkController::workStatusChanged);
    set(m_workStatusIndex, static_cast<int>(item.status), &WorkController::workStatusIndexChanged);
    set(m_workPriority, to_qstring(item.priority), &WorkController::workPriorityChanged);
    set(m_workOwner, to_qstring(item.owner), &WorkController::workOwnerChanged);
    set(m_workStart, to_qstring(item.start_at), &WorkController::workStartChanged);
    set(m_workDue, to_qstring(item.due_at), &WorkController::workDueChanged);
    set(m_workNotes, to_qstring(item.notes), &WorkController::workNotesChanged);
    set(m_workProjectSelectedCount, count_as_int(item.project_count), &WorkController::workProjectSelectedCountChanged);
    set(m_workServerSelectedCount, count_as_int(item.server_count), &WorkController::workServerSelectedCountChanged);
    set(m_workAssetSelectedCount, count_as_int(item.asset_count), &WorkController::workAssetSelectedCountChanged);
}

void WorkController::showScope(const WorkScopeChoices& choices, const std::vector<AssetScopeChoice>& assets)
{
    QList<WorkProjectChoice> projects;
    for (const auto& c : choices.projects)
        projects.append({to_qstring(c.label), c.id, c.selected});
    QList<WorkServerChoice> servers;
    for (const auto& c : choices.servers)
        servers.append({to_qstring(c.label), c.id, c.selected});
    QList<WorkAssetChoice> resources;
    for (const auto& c : assets)
        resources.append({to_qstring(c.label), to_qstring(c.origin), c.id, c.selected});
    set(m_workProjectSelectedCount, ticked_count(projects), &WorkController::workProjectSelectedCountChanged);
    set(m_workServerSelectedCount, ticked_count(servers), &WorkController::workServerSelectedCountChanged);
    set(m_workAssetSelectedCount, ticked_count(resources), &WorkController::workAssetSelectedCountChanged);
    // The counts above are taken while the lists are still local, because these calls move them
    // into the models.
    m_workProjectChoices.resetRows(std::move(projects));
    m_workServerChoices.resetRows(std::move(servers));
    m_workAssetChoices.resetRows(std::move(resources));
}

Status WorkController::loadScope(qint64 workId)
{
    auto choices = list_work_scope_choices(db(), workId);
    if (!choices)
        return fail(choices.error());
    WorkImpactPreferences prefs;
    // A new item has no stored preferences and keeps the defaults.
    if (workId > 0) {
        auto stored = load_work_impact_preferences(db(), workId);
        if (!stored)
            return fail(stored.error());
        prefs = *stored;
    }
    auto assets = list_work_asset_choices(db(), workId);
    if (!assets)
        return fail(assets.error());
    // From here on the page changes, so an error further down leaves it half updated. Callers
    // therefore empty the scope or the whole editor when this method fails.
    showScope(*choices, *assets);
    // An id of 0 ends here: there is no stored item to assess, and the hint set by `resetFields`
    // stays.
    if (auto r = m_app.impact()->show(workId, prefs); !r || workId <= 0)
        return r;
    auto readiness = assess_work_readiness(db(), workId);
    if (!readiness)
        return fail(readiness.error());
    // Two warnings "A" and "B" become "A · B". Without warnings this default text is set, but the
    // hint is hidden.
    std::string text = "Scope looks ready for review";
    if (!readiness->warnings.empty()) {
        text.clear();
        for (const auto& w : readiness->warnings)
            text += (text.empty() ? "" : " · ") + w;
    }
    set(m_scopeHintText, to_qstring(text), &WorkController::scopeHintTextChanged);
    set(m_scopeHintVisible, !readiness->warnings.empty(), &WorkController::scopeHintVisibleChanged);
    set(m_scopeHintLevel, next_step_code(readiness->next_step), &WorkController::scopeHintLevelChanged);
    set(m_scopeHintAction, next_step_label(readiness->next_step), &WorkController::scopeHintActionChanged);
    return {};
}

void WorkController::clearScope()
{
    m_workProjectChoices.clear();
    m_workServerChoices.clear();
    m_workAssetChoices.clear();
    set(m_workProjectSelectedCount, 0, &WorkController::workProjectSelectedCountChanged);
    set(m_workServerSelectedCount, 0, &WorkController::workServerSelectedCountChanged);
    set(m_workAssetSelectedCount, 0, &WorkController::workAssetSelectedCountChanged);
    m_app.impact()->clear();
}

Result<bool> WorkController::reloadItem(qint64 workId, bool withChecklist)
{
    auto item = find_active_work_item(db(), workId);
    // Emptied even though nothing new was shown yet: what the editor holds can no longer be
    // checked against storage.
    if (!item) {
        dropEditor();
        return fail(item.error());
    }
    // An id with no active item is not an error. The caller gets false and the editor is not
    // touched.
    if (!*item)
        return false;
    showInEditor(**item);
    Status scope = loadScope(workId);
    // The steps are read even if the scope failed; when both fail, the scope's error is the one
    // returned.
    Status steps = withChecklist ? m_app.checklist()->refresh(workId) : Status{};
    if (!scope || !steps) {
        // Half of it read: the rest is still the item shown before.
        dropEditor();
        return fail(!scope ? scope.error() : steps.error());
    }
    return true;
}

Status WorkController::rereadScope()
{
    // Called by the impact review after a decision. Typed fields such as title and notes stay,
    // while the ticks are replaced by the stored ones.
    const qint64 id = m_selectedWorkId;
    if (!attached() || id <= 0)
        return {};
    if (auto r = loadScope(id); !r) {
        // Ticks left from before the change would undo it at the next save.
        dropEditor();
        return r;
    }
    return {};
}

void WorkController::selectWork(qint64 workId)
{
    if (!attached() || workId <= 0)
        return;
    auto r = reloadItem(workId, true);
    // `reloadItem` has emptied the editor by now. The hold makes `saveWork` refuse until an item
    // is read successfully or a new one is started.
    if (!r)
        show_error_message(m_app, m_itemRead.hold("work item", r.error()));
    else if (*r)
        m_itemRead.clear();
}

void WorkController::saveWork()
{
    if (!attached())
        return;
    // The emptied editor has id 0, so without this check the save would create a new item instead
    // of changing the one that was chosen.
    if (m_itemRead.held()) {
        show_error_message(m_app, m_itemRead.refusal());
        return;
    }
    const qint64 id = m_selectedWorkId;
    // Kind and status are checked before anything is written. Spaces around the word are accepted:
    // " change " is parsed as "change".
    auto parsed_kind = parse_work_kind(to_utf8(m_workKind.trimmed()));
    if (!parsed_kind) {
        show_error_message(m_app, "Type must be " + either_of(work_kind_texts()));
        return;
    }
    auto parsed_status = parse_work_status(to_utf8(m_workStatus.trimmed()));
    if (!parsed_status) {
        show_error_message(m_app, "Status must be " + either_of(work_status_texts()));
        return;
    }
    WorkItemInput input;
    input.title = to_utf8(m_workTitle);
    input.priority = to_utf8(m_workPriority);
    input.owner = to_utf8(m_workOwner);
    input.start_at = to_utf8(m_workStart);
    input.due_at = to_utf8(m_workDue);
    input.notes = to_utf8(m_workNotes);
    input.kind = *parsed_kind;
    input.status = *parsed_status;
    // The ticks are the whole scope to be saved, not a list of changes, so the three models must
    // belong to the item in the editor.
    const WorkScopeSelection scope{ticked_ids(m_workProjectChoices), ticked_ids(m_workServerChoices),
                                   ticked_ids(m_workAssetChoices)};
    // An id of 0 means a new item. The result is the stored item's id, which the reload below
    // selects, so that a second save updates this item and does not add another.
    auto saved = db::save_when_unlocked([&] { return save_work_with_scope(db(), id > 0, id, input, scope); });
    if (!saved) {
        show_error_status(m_app, saved.error());
        return;
    }
    // The item is stored; a failed read of it afterwards is said, not
    // passed over as if the page showed what was saved.
    Status reread = refreshList();
    // The item is reloaded even if the list failed, but its error is used only when the list gave
    // none.
    if (auto item = reloadItem(*saved, true); !item && reread)
        reread = fail(item.error());
    show_stored(m_app, "Work saved", reread);
}

void WorkController::archiveWork(qint64 workId)
{
    if (!attached())
        return;
    // There are three outcomes: an error when the write failed, false when no item was there to
    // archive, and true when it was archived.
    auto archived = db::save_when_unlocked([&] { return archive_work_item(db(), workId); });
    if (!archived) {
        show_error_status(m_app, archived.error());
        return;
    }
    Status listed = refreshList();
    // The editor offers no scope until the next item is chosen or started.
    if (*archived || m_selectedWorkId == workId)
        dropEditor();
    if (!*archived) {
        // Nothing was archived: the list has dropped a row it still showed.
        show_error_message(m_app, kWorkGoneText);
        return;
    }
    // The item is archived; a failed read of the list afterwards is said.
    if (!listed) {
        show_error_message(m_app, "Work archived, but the list could not be read again: " + listed.error().message());
        return;
    }
    show_status(m_app, "Work archived");
}

void WorkController::setWorkStatus(qint64 workId, const QString& status)
{
    if (!attached())
        return;
    // An unknown word is refused before any write. Unlike in `saveWork`, the text is not trimmed
    // first.
    auto parsed = parse_work_status(to_utf8(status));
    if (!parsed) {
        show_error_message(m_app, "Unknown Work status");
        return;
    }
    if (auto r = db::save_when_unlocked([&] { return set_work_status(db(), workId, *parsed); }); !r) {
        if (r.error().kind != ErrorKind::Conflict) {
            show_error_status(m_app, r.error());
            return;
        }
        // Nothing was changed: the item was archived or removed elsewhere.
        (void)refreshList();
        show_error_message(m_app, kWorkGoneText);
        return;
    }
    // The status is stored; a failed read of it afterwards is said.
    const std::string done = fmt::format("Work marked {}", work_status_label(*parsed));
    Status reread = refreshList();
    // Only an item open in the editor is read again; for another one a plain true stands in, so no
    // error arises. The checklist is left out because a status change does not alter its steps.
    if (auto item = m_selectedWorkId == workId ? reloadItem(workId, false) : Result<bool>(true); !item && reread)
        reread = fail(item.error());
    show_stored(m_app, done, reread);
}

void WorkController::toggleWorkProject(qint64 id, bool checked)
{
    // Ticks change only the model and the count; nothing is stored until `saveWork`. An unknown id
    // returns nothing and leaves the count as it was.
    if (auto n = toggle_choice(m_workProjectChoices, id, checked))
        set(m_workProjectSelectedCount, *n, &WorkController::workProjectSelectedCountChanged);
}

void WorkController::toggleWorkServer(qint64 id, bool checked)
{
    if (auto n = toggle_choice(m_workServerChoices, id, checked))
        set(m_workServerSelectedCount, *n, &WorkController::workServerSelectedCountChanged);
}

void WorkController::toggleWorkAsset(qint64 id, bool checked)
{
    if (auto n = toggle_choice(m_workAssetChoices, id, checked))
        set(m_workAssetSelectedCount, *n, &WorkController::workAssetSelectedCountChanged);
}

}  // namespace pelvo
