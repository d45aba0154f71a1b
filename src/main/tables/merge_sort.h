#pragma once

// A stable merge sort that stays inside the array whatever the comparator
// says. Some table orders (numbers against texts, addresses against other
// texts) are not strict weak orders, which std::sort may not be given.

#include <cstddef>
#include <utility>
#include <vector>

namespace pelvo {

// `less(a, b)` true when a must come before b.
template <class T, class Less>
void merge_sort_stable(std::vector<T>& items, Less less)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    std::vector<T> buffer;
    buffer.reserve(n);
    // Bottom-up: runs of width 1, 2, 4 ... merged from `items` into `buffer`
    // and swapped back, so every index stays within [0, n).
    for (std::size_t width = 1; width < n; width *= 2) {
        buffer.clear();
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            std::size_t mid = std::min(lo + width, n);
            std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            while (i < mid && j < hi) {
                // Take from the right run only when it is strictly before.
                if (less(items[j], items[i]))
                    buffer.push_back(std::move(items[j++]));
                else
                    buffer.push_back(std::move(items[i++]));
            }
            while (i < mid)
                buffer.push_back(std::move(items[i++]));
            while (j < hi)
                buffer.push_back(std::move(items[j++]));
        }
        items.swap(buffer);
    }
}

}  // namespace pelvo
