#pragma once

// Ready-made CSV files whose headers the mapping suggestions recognise, so a
// filled-in template maps itself.

#include <filesystem>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

struct CsvTemplate {
    std::string_view file_name;  // offered in the save dialog
    std::string_view bytes;
    std::string_view saved_message;
};

const CsvTemplate& server_csv_template();
const CsvTemplate& site_csv_template();

// Refuses a destination that reaches the workspace's own files
// (check_write_destination), then writes the bytes through a private temporary file beside the target and a
// rename, so the target is the whole template or what it was. The file is
// readable by its owner only. The error carries the system's reason as text.
Status write_csv_template(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pelvo
