#include "table_import/import_table.h"

namespace pelvo {

std::string_view message_of(ImportFileErrorKind kind)
{
    switch (kind) {
    case ImportFileErrorKind::Read:
        return "Cannot read the selected file";
    case ImportFileErrorKind::Csv:
        return "Cannot parse the delimited file";
    case ImportFileErrorKind::Spreadsheet:
        return "Cannot parse the spreadsheet";
    case ImportFileErrorKind::UnsupportedFormat:
        return "Use an Excel, OpenDocument, CSV, or TSV file";
    case ImportFileErrorKind::TooLarge:
        return "The import file must be 20 MiB or smaller";
    case ImportFileErrorKind::MissingData:
        return "The import file needs a header row and at least one data row";
    case ImportFileErrorKind::TooManyColumns:
        return "The import can contain at most 100 columns";
    case ImportFileErrorKind::TooManyRows:
        return "The import can contain at most 10,000 rows";
    }
    return "Cannot parse the spreadsheet";
}

std::string_view ImportFileError::message() const { return message_of(kind); }

}  // namespace pelvo
