// A sitemap document.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/sitemap_reader.h"

// Hands the raw bytes to the sitemap reader and drops the result; a run fails only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)pelvo::read_sitemap_locations(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
