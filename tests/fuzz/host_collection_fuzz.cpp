// The host collection reader with arbitrary files; whatever it accepts must
// write back to a text that reads as the same collection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host_collection/collection_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto collection = pelvo::parse_host_collection(bytes);
    if (!collection)
        return 0;
    auto text = pelvo::serialize_collection(*collection);
    if (!text)
        std::abort();
    auto again = pelvo::parse_host_collection(*text);
    if (!again || !(*again == *collection))
        std::abort();
    return 0;
}
