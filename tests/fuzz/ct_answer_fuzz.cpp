// A certificate-transparency service's answer.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/ct_search.h"

// The names read are dropped; a run fails only if the reader crashes or a sanitizer stops it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)pelvo::read_ct_names(std::string_view(reinterpret_cast<const char*>(data), size), "example.com");
    return 0;
}
