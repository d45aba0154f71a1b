#include "main/work/work_page_read.h"

#include "main/work/work_rows.h"

namespace pelvo {

Result<WorkListRead> read_work_list(sqlite3* db, std::string day)
{
    WorkListRead read;
    read.day = std::move(day);
    db::ReadScope scope(db);
    auto items = list_work_items(db);
    if (!items)
        return fail(items.error());
    auto stamp = scope.finish();
    if (!stamp)
        return fail(stamp.error());
    read.items = std::move(*items);
    read.stamp = std::move(*stamp);
    read.texts.reserve(read.items.size());
    read.rows.reserve(static_cast<qsizetype>(read.items.size()));
    read.grid_rows.reserve(static_cast<qsizetype>(read.items.size()));
    for (const WorkItemRecord& item : read.items) {
        read.texts.push_back(work_search_texts(item));
        WorkRow row = work_row_from_record(item);
        read.grid_rows.append(GridRow{row.id, {row.title, row.kind, row.owner, row.status, row.priority, row.dueAt}});
        read.rows.append(std::move(row));
    }
    return read;
}

Result<NewWorkScope> read_new_work_scope(sqlite3* db)
{
    auto choices = list_work_scope_choices(db, 0);
    if (!choices)
        return fail(choices.error());
    auto assets = list_work_asset_choices(db, 0);
    if (!assets)
        return fail(assets.error());
    return NewWorkScope{std::move(*choices), std::move(*assets)};
}

Result<WorkPageRead> read_work_page(sqlite3* db, std::string day, bool with_scope)
{
    WorkPageRead read;
    auto list = read_work_list(db, std::move(day));
    if (!list)
        return fail(list.error());
    read.list = std::move(*list);
    if (with_scope) {
        auto scope = read_new_work_scope(db);
        if (!scope)
            return fail(scope.error());
        read.scope = std::move(*scope);
    }
    return read;
}

}  // namespace pelvo
