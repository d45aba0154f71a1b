#pragma once

// Three-way comparisons of the list sorts. Each one is a total order, so any
// sort algorithm stays well defined whatever mix of texts it meets; where a
// rule compares "as numbers when both are numbers, else as text", the kinds
// are ranked first so the order stays transitive.

#include <cstdint>
#include <string>
#include <string_view>

namespace pelvo::sorting {

// A to Z folded, then bytes; a prefix comes first.
int compare_text_ignoring_ascii_case(std::string_view a, std::string_view b);

// IPv4 addresses (by value), then IPv6 addresses (by their groups), then
// anything else as text ignoring ASCII case. Texts are read untrimmed.
int compare_addresses(std::string_view a, std::string_view b);

// The first port of a ports text: the piece before the first ASCII comma,
// trimmed, read with an optional "+"; anything else counts as 65535.
std::uint16_t first_port_key(std::string_view ports);

// Custom values: trimmed texts that read as finite numbers come first, by
// value (-0 before +0); the others follow as untrimmed text ignoring ASCII case.
int compare_custom_values(std::string_view a, std::string_view b);

// Grid cells: unsigned 32-bit numbers (optional "+") compare as numbers, other
// cells by their Unicode lower-case form. Numbers sit as one block between the
// texts that sort before ":" (empty, signs, digits first) and those after it
// (letters and the rest), which keeps -5, 10, abc and 4294967296 before 5.
int compare_grid_cells(std::string_view a, std::string_view b);

// A grid cell made ready for many comparisons (a sort over kept rows): the
// same order as compare_grid_cells, without lower-casing at each one.
struct GridCellKey {
    std::string lower;  // empty for a number
    std::uint32_t number = 0;
    int rank = 0;  // 0 texts before ":", 1 numbers, 2 texts from ":" on
};
GridCellKey grid_cell_key(std::string_view cell);
int compare_grid_cell_keys(const GridCellKey& a, const GridCellKey& b);

}  // namespace pelvo::sorting
