#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

// The first executable `name` in the directories of `search_path` (a PATH
// value). Only absolute directories count: an empty, "." or other relative
// entry would pick up a program from the working directory.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

// The system curl, found once on the process's PATH; empty when missing.
const std::string& system_curl_path();

// The arguments of a curl run: "--disable" first (the user's curl
// configuration is never read), then "--globoff" (brackets and braces in an
// address are characters of it, not a range of addresses to fetch), then
// `options`.
std::vector<std::string> curl_arguments(std::vector<std::string> options);

}  // namespace pelvo
