#pragma once

// A restore's two halves as the restore page runs them, in one call, and a
// backup's checks as a restore runs them, for tests of what a restore
// refuses or keeps.

#include <filesystem>

#include "storage/restore.h"
#include "storage/workspace.h"

namespace pelvo::test {

// The checks of a restore of `source`, through its private copy; no
// workspace is read or written.
inline Status check_backup(const std::filesystem::path& source)
{
    auto prepared = prepare_restore(RestoreTarget{}, source);
    if (!prepared)
        return fail(prepared.error());
    return {};
}

// Prepares and applies a restore of `source` into `ws`.
inline Status restore_from(Workspace& ws, const std::filesystem::path& source)
{
    auto target = restore_target(ws);
    if (!target)
        return fail(target.error());
    auto prepared = prepare_restore(*target, source);
    if (!prepared)
        return fail(prepared.error());
    return apply_restore(ws, std::move(*prepared));
}

}  // namespace pelvo::test
