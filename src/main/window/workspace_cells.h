#pragma once

// Shared state of the handlers, created once by the program's start-up and
// used on the UI thread only.

#include <memory>
#include <optional>

#include "storage/workspace.h"

namespace pelvo {

// The active workspace. The demo swaps its whole `Workspace` in and out.
using WorkspaceDb = std::shared_ptr<Workspace>;
// The real workspace while the demo is open; empty otherwise.
using StashedWorkspace = std::shared_ptr<std::optional<Workspace>>;

}  // namespace pelvo
