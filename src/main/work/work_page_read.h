#pragma once

// What the work page reads when it shows, made on any thread with a
// connection of its own: the items with the texts a search looks in and
// their rows, and the editor's choice lists for a new item.

#include <QList>

#include <optional>
#include <string>
#include <vector>

#include "main/window/rows.h"
#include "main/work/work_orders.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/sqlite.h"
#include "storage/work_items.h"
#include "storage/work_scope.h"

struct sqlite3;

namespace pelvo {

struct WorkListRead {
    std::string day;  // the local day the due buckets were made for
    db::ReadStamp stamp;
    std::vector<WorkItemRecord> items;
    std::vector<WorkSearchTexts> texts;
    QList<WorkRow> rows;
    QList<GridRow> grid_rows;
};

struct NewWorkScope {
    WorkScopeChoices choices;
    std::vector<AssetScopeChoice> assets;
};

struct WorkPageRead {
    WorkListRead list;
    std::optional<NewWorkScope> scope;  // when asked for
};

Result<WorkListRead> read_work_list(sqlite3* db, std::string day);
Result<NewWorkScope> read_new_work_scope(sqlite3* db);
Result<WorkPageRead> read_work_page(sqlite3* db, std::string day, bool with_scope);

}  // namespace pelvo
