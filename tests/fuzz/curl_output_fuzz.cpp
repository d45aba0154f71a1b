// curl's output of one discovery fetch: response, marker, JSON metadata.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/curl_fetch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)pelvo::parse_curl_output(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
