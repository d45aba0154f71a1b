#pragma once

// Resources of one topology read named by their place among its entries:
// the link editor's choices and the resource search's results. Their key
// and label texts are made when a view or a handler asks.

#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "topology/topology_snapshot.h"

namespace pelvo {

using SharedEntries = std::shared_ptr<const std::vector<TopologyEntry>>;

class EntryChoices {
public:
    EntryChoices() = default;
    // Every entry, in entry order.
    explicit EntryChoices(SharedEntries entries);
    // The entries at `positions`, in that order.
    EntryChoices(SharedEntries entries, std::vector<std::uint32_t> positions);

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    // "<type>:<id>" and "<type>: <label>" of the i-th resource.
    [[nodiscard]] std::string key(std::size_t i) const;
    [[nodiscard]] std::string label(std::size_t i) const;
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] QStringList labels() const;
    // The place of the resource with `key`, or -1.
    [[nodiscard]] int indexOf(std::string_view key) const;
    // Whether both name the same resources with the same labels in the same
    // order, i.e. their keys and labels read the same.
    [[nodiscard]] bool sameTexts(const EntryChoices& other) const;
    [[nodiscard]] const SharedEntries& entries() const { return m_entries; }

private:
    [[nodiscard]] std::size_t at(std::size_t i) const { return m_all ? i : m_positions[i]; }

    SharedEntries m_entries;
    std::vector<std::uint32_t> m_positions;
    bool m_all = true;
};

}  // namespace pelvo
