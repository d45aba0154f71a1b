#pragma once

// The stored layout of the directory table: nine column widths and whether
// the columns share the table width.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kDirectoryColumnCount = 9;
inline constexpr std::array<float, kDirectoryColumnCount> kDefaultDirectoryWidths{180, 180, 100, 160, 120,
                                                                                  120, 140, 100, 100};
inline constexpr float kMinDirectoryWidth = 72;
inline constexpr float kMaxDirectoryWidth = 3000;
inline constexpr const char* kDirectoryLayoutKey = "workspace_directory_layout";

struct DirectoryLayout {
    std::vector<float> widths{kDefaultDirectoryWidths.begin(), kDefaultDirectoryWidths.end()};
    bool fit_columns = true;
    bool operator==(const DirectoryLayout&) const = default;
};

// Exactly nine widths, each within 72..3000: missing or non-finite entries
// take the default of their column, extra ones are dropped. What is saved
// therefore always restores.
std::vector<float> normalise_directory_widths(std::span<const float> widths);

// "[[180.0,...],true]" of the normalised widths.
std::string encode_directory_layout(std::span<const float> widths, bool fit_columns);
// The stored text, accepted only as two elements: nine finite numbers within
// 72..3000 and a boolean, with nothing but blanks after them.
std::optional<DirectoryLayout> decode_directory_layout(std::string_view text);

// Upserts the value only when it differs from the stored one.
Status save_directory_layout(sqlite3* db, std::span<const float> widths, bool fit_columns);
// The stored layout, or the defaults when nothing valid is stored. Never fails.
DirectoryLayout restore_directory_layout(sqlite3* db);

}  // namespace pelvo
