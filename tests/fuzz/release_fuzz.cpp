// The release reader with arbitrary feeds and cached copies.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/release.h"

// Parses the input as a release feed and, if that succeeds, validates each listed package against
// that release's version. The same raw bytes go to the version parser, and results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto release = pelvo::parse_release(bytes, "https://updates.test");
    if (release)
        for (const auto& p : release->packages)
            (void)pelvo::validate_package(p, release->version, "https://updates.test");
    (void)pelvo::parse_version(bytes);
    return 0;
}
