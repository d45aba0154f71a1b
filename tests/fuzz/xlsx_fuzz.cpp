// libFuzzer target: the xlsx reader on arbitrary bytes. Built with
// -DPELVO_FUZZ=ON under clang; seeded from tests/table_import/fixtures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table_import/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller caps than the program's keep each run short; the code paths
    // are the same.
    pelvo::ReadLimits limits;
    limits.max_entry_bytes = 16u << 20;
    limits.max_total_bytes = 32u << 20;
    (void)pelvo::parse_table_bytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                   pelvo::TableFormat::Xlsx, limits);
    return 0;
}
