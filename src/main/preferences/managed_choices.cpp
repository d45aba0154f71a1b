/*
 * Fills the window's choice lists from the workspace database and stores the values a user adds or
 * removes. A new tag, environment, status or custom field is saved and the lists are then read
 * again through refresh_managed_choices, whereas priorities and media are normally patched in the
 * list already shown. Projects, operations, priorities and media are read together; when another
 * program's lock stops that read, a worker can take over and deliver to finishPlansRead. Tag
 * suggestions are only marked stale and read by the next getter call. The add and remove actions
 * do nothing until attach has supplied a database.
 */
#include "main/preferences/managed_choices.h"

#include "main/window/app_window.h"
#include "main/window/ui_posting.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "storage/choices.h"
#include "storage/custom_columns.h"
#include "storage/options.h"
#include "storage/projects.h"
#include "storage/text.h"
#include "storage/workspace.h"

namespace pelvo {

namespace {

// addPriorityOption takes only a label, so each priority it adds is stored with this colour.
constexpr const char* kNewPriorityColor = "#126a57";

// The first option marked as default wins, then the first of the list, then the fallback. With
// "Staging" and a default "Production" the result is "Production"; without a mark it is "Staging".
std::string default_label(const std::vector<ResourceOption>& options, const char* fallback)
{
    for (const auto& o : options)
        if (o.is_default)
            return o.label;
    return options.empty() ? std::string(fallback) : options.front().label;
}

QStringList labels_of(const std::vector<ResourceOption>& options)
{
    QStringList out;
    for (const auto& o : options)
        out.append(to_qstring(o.label));
    return out;
}

// Index 3 gives "url", while 0 and anything out of range, such as 7, give "text".
std::string_view custom_field_type(int index)
{
    switch (index) {
    case 1: return "number";
    case 2: return "date";
    case 3: return "url";
    case 4: return "boolean";
    default: return "text";
    }
}

// Ignores ASCII case, so "high" counts as listed once "High" is there and add_option does not
// store it again.
bool listed(const QStringList& list, const std::string& label)
{
    for (const QString& s : list)
        if (text::ascii_iequal(to_utf8(s), label))
            return true;
    return false;
}

// Adds a priority or media value; refusals and failures stay silent, the
// input keeps its text.
template <class Add>
void add_option(AppWindowInterface& w, const QString& label, const QStringList& (PreferencesController::*get)() const,
                void (PreferencesController::*set)(const QStringList&), void (PreferencesController::*clear_input)(const QString&),
                Add add)
{
    const std::string trimmed = text::trim(to_utf8(label));
    auto* prefs = w.preferences();
    // A copy, so the shown list changes only through the setter, and only after the value was
    // stored.
    QStringList list = (prefs->*get)();
    if (trimmed.empty() || listed(list, trimmed))
        return;
    if (!add(trimmed))
        return;
    list.append(to_qstring(trimmed));
    (prefs->*set)(list);
    (prefs->*clear_input)(QString());
}

// Removes the value at the index (a negative index is the first). The entry
// leaves the list only when exactly one stored row went; otherwise the list
// was stale and is read again. Refusals and failures stay silent.
template <class Remove, class Reload>
void remove_option(AppWindowInterface& w, int index, const QStringList& (PreferencesController::*get)() const,
                   void (PreferencesController::*set)(const QStringList&), Remove remove, Reload reload)
{
    auto* prefs = w.preferences();
    QStringList list = (prefs->*get)();
    // With three entries, index 3 is past the end and does nothing, while -1 stands for entry 0.
    const qsizetype i = index < 0 ? 0 : index;
    // The last value can never go.
    if (list.size() <= 1 || i >= list.size())
        return;
    auto removed = remove(to_utf8(list[i]));
    if (!removed)
        return;
    if (*removed != 1) {
        // If this read fails as well, the list shown stays as it was.
        if (auto labels = reload())
            (prefs->*set)(*labels);
        return;
    }
    list.removeAt(i);
    (prefs->*set)(list);
}

Result<QStringList> stored_priority_labels(sqlite3* db)
{
    auto priorities = list_priority_options(db);
    if (!priorities)
        return fail(priorities.error());
    QStringList labels;
    for (const auto& p : *priorities)
        labels.append(to_qstring(p.label));
    return labels;
}

Result<QStringList> stored_media_labels(sqlite3* db)
{
    auto media = list_media_options(db);
    if (!media)
        return fail(media.error());
    return to_qstring_list(*media);
}

}  // namespace

Status refresh_managed_choices(AppWindowInterface& window, sqlite3* db)
{
    // Environments and statuses are both read before the first setter, so a failure in either
    // changes nothing. The custom columns are read later: if they fail, these two lists and the
    // tag suggestions have already moved on.
    auto environments = list_resource_options(db, "environment");
    if (!environments)
        return fail(environments.error());
    auto statuses = list_resource_options(db, "status");
    if (!statuses)
        return fail(statuses.error());
    const QString env = to_qstring(default_label(*environments, "Production"));
    const QString status = to_qstring(default_label(*statuses, "Active"));
    auto* prefs = window.preferences();
    prefs->setEnvironmentChoices(labels_of(*environments));
    prefs->setStatusChoices(labels_of(*statuses));

    prefs->tagSuggestionsMoved(db);

    auto columns = list_custom_columns(db);
    if (!columns)
        return fail(columns.error());
    QStringList names;
    for (const auto& c : *columns)
        names.append(to_qstring(c.name));
    prefs->setCustomFieldChoices(names);

    // Id 0 means the form is for a new server, which starts with the defaults. A stored server
    // being edited keeps its own environment and status; the site form below follows the same
    // rule.
    if (window.servers()->editingServerId() == 0) {
        window.servers()->setServerEnvironment(env);
        window.servers()->setServerStatus(status);
    }
    if (window.sites()->editingSiteId() == 0) {
        window.sites()->setSiteEnvironment(env);
        window.sites()->setSiteStatus(status);
    }
    return {};
}

// Touches no window and uses only the connection it is given, which lets startPlansRead run it in
// a worker. Either all four lists come back or the first error does.
Result<ProjectsAndOptions> read_projects_and_options(sqlite3* db)
{
    auto projects = list_projects_with_plans(db);
    if (!projects)
        return fail(projects.error());
    auto operations = list_operations(db);
    if (!operations)
        return fail(operations.error());
    auto priorities = stored_priority_labels(db);
    if (!priorities)
        return fail(priorities.error());
    auto media = stored_media_labels(db);
    if (!media)
        return fail(media.error());

    ProjectsAndOptions out;
    // The rows are filled by position, so the values must follow the field order of ProjectRow and
    // OperationRow. They are all QStrings here, so two swapped values would still compile.
    for (const auto& p : *projects)
        out.projects.append(ProjectRow{to_qstring(p.description), to_qstring(p.launch_at), to_qstring(p.name),
                                       to_qstring(p.priority), to_qstring(p.start_at)});
    for (const auto& o : *operations)
        out.operations.append(
            OperationRow{to_qstring(o.channel), to_qstring(o.media), to_qstring(o.name), to_qstring(o.publish_at)});
    out.priorities = std::move(*priorities);
    out.media = std::move(*media);
    return out;
}

void show_projects_and_options(AppWindowInterface& window, ProjectsAndOptions read)
{
    auto* prefs = window.preferences();
    prefs->projectRows().resetRows(std::move(read.projects));
    prefs->operationRows().resetRows(std::move(read.operations));
    prefs->setPriorityOptions(read.priorities);
    prefs->setMediaOptions(read.media);
}

// Reads at once and returns any failure to the caller, a lock included. The fallback to a worker
// exists only in readProjectsAndOptions.
Status load_projects_and_options(AppWindowInterface& window, sqlite3* db)
{
    auto read = read_projects_and_options(db);
    if (!read)
        return fail(read.error());
    show_projects_and_options(window, std::move(*read));
    return {};
}

// Const to its callers, yet the first call after a stale mark reads the database, so the flag and
// the list have to be mutable members.
const QStringList& PreferencesController::tagSuggestions() const
{
    if (m_tagSuggestionsStale && m_db) {
        // Cleared before the read, so a failing read is not repeated on each call. The next
        // tagSuggestionsMoved sets it again.
        m_tagSuggestionsStale = false;
        // A failed read keeps the list it had, as a failed refresh did.
        if (auto tags = load_tag_catalog(m_db->db()))
            m_tagSuggestions = to_qstring_list(*tags);
    }
    return m_tagSuggestions;
}

void PreferencesController::tagSuggestionsMoved(sqlite3* db)
{
    // The lazy read goes through m_db, so it can't serve a change made on another connection. In
    // that case the tags are read from `db` right now.
    if (!m_db || m_db->db() != db) {
        if (auto tags = load_tag_catalog(db))
            setTagSuggestions(to_qstring_list(*tags));
        return;
    }
    // The signal went out when the mark was set. Three changes before the getter runs thus emit
    // one signal and cost one read.
    if (m_tagSuggestionsStale)
        return;
    // Must be set before the signal, because a directly connected receiver may call tagSuggestions
    // during the emit and has to find the list stale.
    m_tagSuggestionsStale = true;
    emit tagSuggestionsChanged();
}

void PreferencesController::attach(WorkspaceDb db)
{
    m_db = std::move(db);
    // A read still under way belongs to the database just replaced, and its lists must not show up
    // in the new one.
    m_plansReads.stop();
}

void PreferencesController::refreshProjectsAndOptions()
{
    if (auto r = readProjectsAndOptions(); !r)
        show_error_status(m_app, r.error());
}

Status PreferencesController::readProjectsAndOptions()
{
    // No database counts as success, and the lists stay as they are.
    if (!m_db)
        return {};
    sqlite3* db = m_db->db();
    // Tried here first. Only a busy error on a workspace with a path goes to a worker, and success
    // is then returned although the lists are still the old ones. If no worker starts, the busy
    // error itself is returned.
    auto read = read_projects_and_options(db);
    // What a worker is reading now would be older than this.
    m_plansReads.stop();
    // Another program's lock: the lists shown stay until a worker, which
    // waits for the lock, brings them.
    if (!read && db::is_busy(read.error()) && m_db->path && startPlansRead())
        return {};
    if (!read)
        return fail(read.error());
    show_projects_and_options(m_app, std::move(*read));
    return {};
}

bool PreferencesController::startPlansRead()
{
    auto started = m_plansReads.start<ProjectsAndOptions>(
        m_db, [](sqlite3* db, const db::ReadStamp&) { return read_projects_and_options(db); },
        [](AppWindowInterface& w, CameElsewhere<ProjectsAndOptions>& came) { w.preferences()->finishPlansRead(came); });
    // False both when the start failed and when it reports that nothing was started, so the caller
    // falls back to its own error in either case.
    return started && *started;
}

// A result is dropped, shown, or replaced by a new read. That new read goes through
// refreshProjectsAndOptions, which may start another worker if the lock is still held.
void PreferencesController::finishPlansRead(CameElsewhere<ProjectsAndOptions>& came)
{
    if (came.superseded || !m_db)
        return;
    if (came.read && came.current) {
        show_projects_and_options(m_app, std::move(*came.read));
        return;
    }
    // Written here meanwhile (or read under the lock), or failed: read here
    // without waiting, where the read says what failed.
    refreshProjectsAndOptions();
}

void PreferencesController::addTagSuggestion()
{
    const std::string raw = to_utf8(m_newTagSuggestion);
    // Trimming serves only the test for emptiness; save_managed_tag gets the text as typed.
    if (!m_db || text::trim(raw).empty())
        return;
    if (auto r = db::save_when_unlocked([&] { return save_managed_tag(m_db->db(), raw, "slate"); }); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    // The input is emptied only after the save, so a text that was refused stays there to be
    // corrected.
    setNewTagSuggestion({});
    show_stored(m_app, "Tag suggestion added", refresh_managed_choices(m_app, m_db->db()));
}

void PreferencesController::addManagedChoice(const QString& kind)
{
    // Picks which input is read and later cleared: anything but "status" uses the environment
    // input. The kind itself is stored unchanged, so it has to be one of the two that
    // refresh_managed_choices lists, "environment" or "status".
    const bool status = kind == QLatin1String("status");
    const std::string raw = to_utf8(status ? m_newStatusChoice : m_newEnvironmentChoice);
    if (!m_db || text::trim(raw).empty())
        return;
    const std::string kind_text = to_utf8(kind);
    if (auto r = db::save_when_unlocked([&] { return save_resource_option(m_db->db(), kind_text, raw, "neutral", "slate"); });
        !r) {
        show_error_status(m_app, r.error());
        return;
    }
    if (status)
        setNewStatusChoice({});
    else
        setNewEnvironmentChoice({});
    show_stored(m_app, "Managed choice added", refresh_managed_choices(m_app, m_db->db()));
}

void PreferencesController::addCustomField()
{
    if (!m_db)
        return;
    const std::string name = to_utf8(m_newCustomFieldName);
    const auto type = custom_field_type(m_newCustomFieldType);
    if (auto r = db::save_when_unlocked([&] { return save_custom_column(m_db->db(), name, type); }); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    setNewCustomFieldName({});
    // Both refreshes run even if the first fails, and the first failure is the one shown: the
    // second replaces `reread` only while that is still a success.
    Status reread = m_app.servers()->refreshIfRead();
    if (Status choices = refresh_managed_choices(m_app, m_db->db()); !choices && reread)
        reread = choices;
    show_stored(m_app, "Custom field added", reread);
}

void PreferencesController::addPriorityOption(const QString& label)
{
    if (!m_db)
        return;
    add_option(m_app, label, &PreferencesController::priorityOptions, &PreferencesController::setPriorityOptions,
               &PreferencesController::setNewPriorityOption, [&](const std::string& l) {
                   // has_value reduces the outcome to yes or no. The error is dropped here, which
                   // is what keeps a failed add silent.
                   return db::save_when_unlocked([&] { return add_priority_option(m_db->db(), l, kNewPriorityColor); })
                       .has_value();
               });
}

void PreferencesController::addMediaOption(const QString& label)
{
    if (!m_db)
        return;
    add_option(m_app, label, &PreferencesController::mediaOptions, &PreferencesController::setMediaOptions,
               &PreferencesController::setNewMediaOption, [&](const std::string& l) {
                   return db::save_when_unlocked([&] { return add_media_option(m_db->db(), l); }).has_value();
               });
}

void PreferencesController::removePriorityOption(int index)
{
    if (!m_db)
        return;
    // The index counts only within the list shown; the stored row is found by the label at that
    // place.
    remove_option(m_app, index, &PreferencesController::priorityOptions, &PreferencesController::setPriorityOptions,
                  [&](const std::string& l) {
                      return db::save_when_unlocked([&] { return remove_priority_option(m_db->db(), l); });
                  },
                  [&] { return stored_priority_labels(m_db->db()); });
}

void PreferencesController::removeMediaOption(int index)
{
    if (!m_db)
        return;
    // The first lambda deletes and answers with the number of rows removed. The second reads the
    // stored labels and runs only when that number is not 1.
    remove_option(m_app, index, &PreferencesController::mediaOptions, &PreferencesController::setMediaOptions,
                  [&](const std::string& l) {
                      return db::save_when_unlocked([&] { return remove_media_option(m_db->db(), l); });
                  },
                  [&] { return stored_media_labels(m_db->db()); });
}

}  // namespace pelvo
