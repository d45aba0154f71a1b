#pragma once

// The entries of one topology read in one block, as the map keeps them
// between its builds: ids and kinds in rows of fixed size, the labels and
// details back to back in one text. An entry is made again when asked for.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "topology/topology_snapshot.h"

namespace pelvo {

class CompactEntries {
public:
    CompactEntries() = default;
    explicit CompactEntries(const std::vector<TopologyEntry>& entries);

    [[nodiscard]] std::size_t size() const { return m_rows.size(); }
    [[nodiscard]] bool empty() const { return m_rows.empty(); }
    [[nodiscard]] std::int64_t id(std::size_t i) const { return m_rows[i].id; }
    [[nodiscard]] std::string_view kind(std::size_t i) const;
    [[nodiscard]] std::string_view label(std::size_t i) const;
    [[nodiscard]] std::string_view detail(std::size_t i) const;
    [[nodiscard]] TopologyEntry entry(std::size_t i) const;
    // Every entry, in order; `out` is replaced.
    void expand_into(std::vector<TopologyEntry>& out) const;
    [[nodiscard]] std::vector<TopologyEntry> expand() const;

private:
    static constexpr std::uint8_t kOtherKind = 0xff;

    struct Row {
        std::int64_t id = 0;
        std::uint32_t label_end = 0;   // the label starts where the last detail ended
        std::uint32_t detail_end = 0;  // the detail starts where the label ended
    };
    std::vector<Row> m_rows;
    std::vector<std::uint8_t> m_kinds;  // in kResourceTypes, or kOtherKind
    // The kinds outside the fixed list, by row (none from a workspace read).
    std::vector<std::pair<std::size_t, std::string>> m_other_kinds;
    std::string m_texts;
};

}  // namespace pelvo
