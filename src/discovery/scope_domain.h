#pragma once

#include <string>
#include <string_view>

namespace pelvo {

// The registrable domain of a host under the public-suffix list (ICANN and
// private rules), or the host itself when it is a suffix.
std::string scope_domain(std::string_view host);

}  // namespace pelvo
