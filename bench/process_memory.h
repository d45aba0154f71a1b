#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace pelvo::bench {

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double status_bytes(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(key) && line.size() > std::strlen(key) && line[std::strlen(key)] == ':')
            return std::strtod(line.c_str() + std::strlen(key) + 1, nullptr) * 1024;
    return 0;
}

}  // namespace pelvo::bench
