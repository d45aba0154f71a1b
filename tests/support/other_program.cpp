#include "support/other_program.h"

#include "storage/workspace.h"

namespace pelvo::test {

Result<db::Connection> other_program_connection(const std::filesystem::path& file)
{
    auto conn = open_database_file(file, db::LockWait::BusyTimeout);
    if (!conn)
        return fail(conn.error());
    if (auto set = apply_connection_settings(conn->get()); !set)
        return fail(set.error());
    return conn;
}

}  // namespace pelvo::test
