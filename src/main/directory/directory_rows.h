#pragma once

// The rows of the asset directory's table. The summaries are views into the
// shared inventory read, which moves on when any page reads it again, so
// each row owns a copy of its seven cells (one text, kept alive by the row)
// and makes Qt strings of them only when a view asks. A row that stays
// keeps only its own cells, never a whole earlier read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "main/tables/kept_cells.h"
#include "workspace/asset_directory.h"
#include "workspace/summary_table.h"

namespace pelvo {

struct DirectoryRowCells {
    std::string texts;  // the cells back to back
    std::array<std::uint32_t, kDirectoryColumns> ends{};

    static std::shared_ptr<const DirectoryRowCells> of(const AssetSummaryView& s)
    {
        auto cells = std::make_shared<DirectoryRowCells>();
        std::size_t bytes = 0;
        for (std::size_t c = 0; c < kDirectoryColumns; ++c)
            bytes += directory_cell(s, c).size();
        cells->texts.reserve(bytes);
        for (std::size_t c = 0; c < kDirectoryColumns; ++c) {
            cells->texts += directory_cell(s, c);
            cells->ends[c] = static_cast<std::uint32_t>(cells->texts.size());
        }
        return cells;
    }
    [[nodiscard]] std::string_view cell(std::size_t column) const
    {
        if (column >= kDirectoryColumns)
            return {};
        const std::size_t start = column == 0 ? 0 : ends[column - 1];
        return std::string_view(texts).substr(start, ends[column] - start);
    }
};

template <>
struct GridCellsOf<DirectoryRowCells> {
    static constexpr std::size_t kColumns = kDirectoryColumns;
    // A pointer, so reading a row copies nothing.
    static const DirectoryRowCells* row(const DirectoryRowCells& cells, std::uint32_t) { return &cells; }
    static std::string_view cell(const DirectoryRowCells* cells, std::size_t column) { return cells->cell(column); }
};

using DirectoryCells = KeptCells<DirectoryRowCells>;

// One line of the directory table: its grid id and its seven cells.
using DirectoryGridRow = KeptGridRow<DirectoryRowCells>;

}  // namespace pelvo
