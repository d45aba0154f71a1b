// Addresses found on pages: the public URL rules and link resolution.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/http_evidence.h"
#include "discovery/public_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)pelvo::validate_public_url(text);
    (void)pelvo::canonical_public_url(text);
    (void)pelvo::resolve_page_link("https://shop.example.com/a/b.html", text);
    (void)pelvo::extract_candidate_names(text, "example.com");
    return 0;
}
