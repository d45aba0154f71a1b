#pragma once

// Moves the calling process into a mount namespace of its own, where it may
// bind-mount folders without touching the machine's mounts. Needs root or
// unprivileged user namespaces; the process must hold one thread, so tests
// call it in a child they fork.

#include <optional>
#include <string>

namespace pelvo::test {

// Nothing on success, else why it was not possible (the test then skips).
std::optional<std::string> enter_private_mounts();

}  // namespace pelvo::test
