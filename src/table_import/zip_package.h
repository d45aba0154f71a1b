#pragma once

// The zip container of xlsx, xlsb and ods files, read from memory. Entries
// are inflated in chunks as they are read; inflation is capped per entry and
// over the whole read, whatever sizes the container claims.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "table_import/import_table.h"

struct zip;

namespace pelvo {

class ZipPackage {
public:
    // Open failures are `Spreadsheet`.
    static TableResult<ZipPackage> open(std::string_view bytes, const ReadLimits& limits);

    ZipPackage(ZipPackage&&) noexcept;
    ZipPackage& operator=(ZipPackage&&) noexcept;
    ~ZipPackage();

    [[nodiscard]] bool has(const std::string& name) const;

    // Inflates the entry and hands each chunk to `sink`, which answers false
    // when it wants no more; a sink's error ends the reading with that error.
    // A missing entry, a damaged stream or too many inflated bytes are
    // `Spreadsheet`.
    using Sink = std::function<TableResult<bool>(std::string_view chunk)>;
    TableResult<void> stream(const std::string& name, const Sink& sink);

    // The whole entry, for the small parts (workbook, relationships).
    TableResult<std::string> read(const std::string& name);

private:
    struct State;
    explicit ZipPackage(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A part name resolved against the folder of the part that refers to it
// ("xl/" + "worksheets/sheet1.xml"); a target starting with "/" is from the
// package's root. A path that climbs above the root is refused.
std::optional<std::string> resolve_part_name(std::string_view base_folder, std::string_view target);

class XmlHandler;

// Streams an XML part of the package through `handler`.
TableResult<void> parse_xml_part(ZipPackage& package, const std::string& name, XmlHandler& handler,
                                 const ReadLimits& limits);

}  // namespace pelvo
