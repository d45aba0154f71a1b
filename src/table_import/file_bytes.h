#pragma once

#include <filesystem>
#include <string>

#include "table_import/import_table.h"

namespace pelvo {

// The whole file, at most `max_bytes` of it: a longer file is `TooLarge`
// (it may have grown since its size was read), a failure to open or read it
// `Read` with the system's reason.
TableResult<std::string> read_file_bytes(const std::filesystem::path& path, std::uint64_t max_bytes);

}  // namespace pelvo
