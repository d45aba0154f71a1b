/*
 * Turns stored work items into what a list shows: which rows pass a search, in what order they
 * stand, and the words each row displays. Searching has two steps, so that the lower-cased texts
 * can be made once per read and reused for each query; filter_work_items runs both in one call.
 * The pass flags and the sort order are positions into the caller's vector, not copies of its
 * items, so they hold only while that vector stays as it was. Nothing here keeps state between
 * calls.
 */
#include "main/work/work_orders.h"

#include <fmt/format.h>

#include <tuple>

#include "main/tables/merge_sort.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// What one row is compared by. Fields the chosen mode does not use stay at their defaults, and
// index carries the row's original position through the sort.
struct Keyed {
    std::string priority;
    std::string due;
    bool due_blank = false;
    std::string title;
    std::uint8_t status = 0;
    std::int64_t id = 0;
    std::size_t index = 0;
};

}  // namespace

WorkSearchTexts work_search_texts(const WorkItemRecord& row)
{
    return {text::unicode_lower(row.title), text::unicode_lower(row.owner), text::unicode_lower(row.notes)};
}

std::vector<bool> work_items_passing(const std::vector<WorkItemRecord>& rows,
                                     const std::vector<WorkSearchTexts>& texts, std::string_view query,
                                     std::int32_t kind_filter, std::int32_t status_filter)
{
    // Lower-cased like the stored texts, so case does not matter. A query of blanks trims to
    // nothing and then passes each row the two filters let through.
    const std::string needle = text::unicode_lower(text::trim(query));
    std::vector<bool> pass(rows.size(), false);
    // texts[i] must have been made from rows[i]. Rows beyond the end of a shorter texts stay
    // false.
    for (std::size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        const WorkItemRecord& r = rows[i];
        // Filters are the enum value plus one, leaving 0 for no filter: a filter of 3 keeps the
        // kind whose value is 2.
        if (kind_filter != 0 && kind_filter != static_cast<std::int32_t>(r.kind) + 1)
            continue;
        if (status_filter != 0 && status_filter != static_cast<std::int32_t>(r.status) + 1)
            continue;
        // Plain text, not a pattern: "%" or "_" in the search are themselves.
        const WorkSearchTexts& t = texts[i];
        pass[i] = needle.empty() || t.title.find(needle) != std::string::npos ||
                  t.owner.find(needle) != std::string::npos || t.notes.find(needle) != std::string::npos;
    }
    return pass;
}

std::vector<WorkItemRecord> filter_work_items(const std::vector<WorkItemRecord>& rows, std::string_view query,
                                              std::int32_t kind_filter, std::int32_t status_filter)
{
    std::vector<WorkSearchTexts> texts;
    texts.reserve(rows.size());
    for (const auto& r : rows)
        texts.push_back(work_search_texts(r));
    const std::vector<bool> pass = work_items_passing(rows, texts, query, kind_filter, status_filter);
    std::vector<WorkItemRecord> kept;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (pass[i])
            kept.push_back(rows[i]);
    return kept;
}

std::vector<std::size_t> work_row_order(const std::vector<WorkItemRecord>& rows, std::int32_t mode)
{
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A mode outside 1 to 4 keeps the incoming order.
    if (mode < 1 || mode > 4 || rows.size() < 2)
        return order;
    // Lower-case forms once per row, not once per comparison.
    std::vector<Keyed> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        Keyed k;
        k.title = text::unicode_lower(r.title);
        k.id = r.id;
        k.index = i;
        if (mode == 1)
            k.priority = text::unicode_lower(r.priority);
        if (mode == 2) {
            k.due = text::unicode_lower(r.due_at);
            // False sorts before true, so undated items come last; by the text alone an empty date
            // would come first.
            k.due_blank = text::trim(r.due_at).empty();
        }
        k.status = static_cast<std::uint8_t>(r.status);
        keys.push_back(std::move(k));
    }
    // Title, then id, settles ties. Priorities compare as text, so "P10" comes before "P2".
    auto less = [mode](const Keyed& a, const Keyed& b) {
        switch (mode) {
        case 1:
            return std::tie(a.priority, a.title, a.id) < std::tie(b.priority, b.title, b.id);
        case 2:
            return std::tie(a.due_blank, a.due, a.title, a.id) < std::tie(b.due_blank, b.due, b.title, b.id);
        case 3:
            return std::tie(a.status, a.title, a.id) < std::tie(b.status, b.title, b.id);
        default:
            return std::tie(a.title, a.id) < std::tie(b.title, b.id);
        }
    };
    merge_sort_stable(keys, less);
    // Titles "b", "a" in mode 4 give {1, 0}: each place names the row to show there.
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].index;
    return order;
}

std::string_view work_kind_label(WorkKind kind)
{
    switch (kind) {
    case WorkKind::Change: return "Change";
    case WorkKind::Task: return "Task";
    case WorkKind::Renewal: return "Renewal";
    case WorkKind::Incident: return "Incident";
    case WorkKind::Migration: return "Migration";
    case WorkKind::Launch: return "Launch";
    case WorkKind::Maintenance: return "Maintenance";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "Task";
}

std::string_view work_status_label(WorkStatus status)
{
    switch (status) {
    case WorkStatus::Inbox: return "Inbox";
    case WorkStatus::Planned: return "Planned";
    case WorkStatus::Ready: return "Ready";
    case WorkStatus::InProgress: return "In progress";
    case WorkStatus::Blocked: return "Blocked";
    case WorkStatus::Done: return "Done";
    case WorkStatus::Cancelled: return "Cancelled";
    }
    return "Inbox";
}

std::string_view due_state_label(DueState state)
{
    switch (state) {
    case DueState::Overdue: return "Overdue";
    case DueState::Today: return "Due today";
    case DueState::Soon: return "Due soon";
    case DueState::Scheduled: return "Scheduled";
    case DueState::Flexible: return "Flexible";
    case DueState::None: return "No due date";
    }
    return "No due date";
}

WorkRowData work_row_data_from_record(const WorkItemRecord& r)
{
    WorkRowData row;
    row.id = r.id;
    row.title = r.title;
    row.kind = work_kind_label(r.kind);
    row.status = work_status_label(r.status);
    row.priority = r.priority;
    row.owner = r.owner;
    row.due_at = r.due_at;
    row.due_state = due_state_label(r.due_state);
    // Two of five items done reads "2/5 checked".
    row.checklist = fmt::format("{}/{} checked", r.checklist_done, r.checklist_total);
    row.scope = fmt::format("{}P | {}S | {}A", r.project_count, r.server_count, r.asset_count);
    return row;
}

}  // namespace pelvo
