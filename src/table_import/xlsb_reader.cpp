#include "table_import/xlsb_reader.h"

namespace pelvo {

TableResult<ImportTable> parse_xlsb_table(std::string_view, const ReadLimits&)
{
    return table_error(ImportFileErrorKind::Spreadsheet, "format not read yet");
}

}  // namespace pelvo
