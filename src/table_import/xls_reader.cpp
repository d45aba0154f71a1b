#include "table_import/xls_reader.h"

namespace pelvo {

TableResult<ImportTable> parse_xls_table(std::string_view, const ReadLimits&)
{
    return table_error(ImportFileErrorKind::Spreadsheet, "format not read yet");
}

}  // namespace pelvo
