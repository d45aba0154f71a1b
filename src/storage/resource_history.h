#pragma once

// The history rows the schema's triggers write for every resource.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/sqlite.h"

struct sqlite3;

namespace pelvo {

struct HistoryLine {
    std::string occurred_at;
    std::string action;
    std::string summary;
};

// The last 100 history entries of one resource, newest first.
Result<std::vector<HistoryLine>> list_resource_history(sqlite3* db, std::string_view resource_type,
                                                       std::int64_t resource_id);

// The newest entries of one resource after another through one prepared
// statement, for callers that walk every resource (the handover document).
class RecentHistoryReader {
public:
    static Result<RecentHistoryReader> prepare(sqlite3* db);
    // At most `limit` entries of the resource, newest first.
    Result<std::vector<HistoryLine>> read(std::string_view resource_type, std::int64_t resource_id, int limit);

private:
    explicit RecentHistoryReader(db::Statement st) : m_st(std::move(st)) {}
    db::Statement m_st;
};

}  // namespace pelvo
