#pragma once

// Moves the calling test process into a network namespace of its own with
// only loopback up, so a test's servers and clients cannot reach anything
// else. Needs root (CI runs as root) or unprivileged user namespaces.

#include <optional>
#include <string>

namespace pelvo::test {

// Nothing on success, else why it was not possible (the test then skips).
std::optional<std::string> enter_private_network();

}  // namespace pelvo::test
