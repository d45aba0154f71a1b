/*
 * Builds the JSON with ordered_json so that "headers" is written before "rows", and returns it as
 * a single line without indentation.
 */
#include "table_import/table_json.h"

#include <nlohmann/json.hpp>

namespace pelvo {

std::string table_json(const TableResult<ImportTable>& result)
{
    nlohmann::ordered_json out;
    if (!result) {
        out["error"] = std::string(result.error().message());
    } else {
        out["headers"] = result->headers;
        // Created before the loop, so a table with no rows still gets an empty array.
        auto& rows = out["rows"] = nlohmann::ordered_json::array();
        for (const ImportRow row : result->rows) {
            auto& cells = rows.emplace_back(nlohmann::ordered_json::array());
            for (const std::string_view c : row)
                cells.emplace_back(c);
        }
    }
    // Texts that are not UTF-8 never reach here: the readers refuse them.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace pelvo
