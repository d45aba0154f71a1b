// curl's printed answer (body, line feed, status) and sha256sum's output.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/package_verify.h"
#include "updates/update_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)pelvo::read_update_response(bytes, false);
    (void)pelvo::read_update_response(bytes, true);
    (void)pelvo::checksum_word(bytes);
    return 0;
}
