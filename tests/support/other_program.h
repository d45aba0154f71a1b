#pragma once

// Another program's connection to a workspace file, as the tests stand one
// beside the window: it waits for a lock the busy timeout, as a program
// does, and has the program's own connection settings.

#include <filesystem>

#include "storage/app_error.h"
#include "storage/sqlite.h"

namespace pelvo::test {

Result<db::Connection> other_program_connection(const std::filesystem::path& file);

}  // namespace pelvo::test
