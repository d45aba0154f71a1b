#include "process/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace pelvo {

std::optional<std::string> find_program(std::string_view name, std::string_view search_path)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    std::size_t start = 0;
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string_view::npos)
            end = search_path.size();
        const std::string_view directory = search_path.substr(start, end - start);
        start = end + 1;
        if (directory.empty() || directory.front() != '/')
            continue;
        std::string candidate(directory);
        if (candidate.back() != '/')
            candidate += '/';
        candidate += name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

const std::string& system_curl_path()
{
    static const std::string path = [] {
        const char* value = std::getenv("PATH");
        return find_program("curl", value ? value : "").value_or(std::string());
    }();
    return path;
}

std::vector<std::string> curl_arguments(std::vector<std::string> options)
{
    options.insert(options.begin(), {"--disable", "--globoff"});
    return options;
}

}  // namespace pelvo
