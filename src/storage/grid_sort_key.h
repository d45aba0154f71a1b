#pragma once

namespace pelvo {

// The order of a generic grid: one column, ascending or descending.
struct GridSortKey {
    int column = 0;
    bool descending = false;

    bool operator==(const GridSortKey&) const = default;
};

}  // namespace pelvo
