// The stored queue of event reports, read and written back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/update_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto events = pelvo::read_update_events(std::string_view(reinterpret_cast<const char*>(data), size));
    if (auto text = pelvo::serialize_update_events(events))
        if (pelvo::read_update_events(*text) != events)
            __builtin_trap();
    return 0;
}
