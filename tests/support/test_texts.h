#pragma once

// Small text helpers the tests of every area share (an area's test sources
// compile together, so each helper is written once, here).

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelvo::test {

inline std::string repeat(std::string_view unit, std::size_t n)
{
    std::string s;
    s.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        s += unit;
    return s;
}

inline std::string qstd(const QString& s) { return s.toStdString(); }

}  // namespace pelvo::test
