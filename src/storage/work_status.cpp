/*
 * Translates work statuses and kinds to their stored texts and back through two constant tables,
 * in which an enumerator's numeric value is its index. Both directions share the same table, so
 * the enumerators in the header and the entries here must change together and keep the same order.
 */
#include "storage/work_status.h"

#include <algorithm>
#include <array>

namespace pelvo {

namespace {

// Indexed by the enumerators.
constexpr std::array<std::string_view, 7> kStatuses{
    "inbox", "planned", "ready", "in_progress", "blocked", "done", "cancelled",
};

constexpr std::array<std::string_view, 7> kKinds{
    "change", "task", "renewal", "incident", "migration", "launch", "maintenance",
};

template <class E, std::size_t N>
std::string_view text_of(const std::array<std::string_view, N>& table, E value)
{
    const auto i = static_cast<std::size_t>(value);
    // A value cast from a number outside the table gives an empty view instead of reading past the
    // end.
    return i < N ? table[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> value_of(const std::array<std::string_view, N>& table, std::string_view text)
{
    const auto at = std::find(table.begin(), table.end(), text);
    if (at == table.end())
        return std::nullopt;
    // The position found is the enumerator's value: "ready" sits at index 2, which becomes
    // WorkStatus::Ready.
    return static_cast<E>(at - table.begin());
}

}  // namespace

std::string_view work_status_text(WorkStatus status) { return text_of(kStatuses, status); }
std::string_view work_kind_text(WorkKind kind) { return text_of(kKinds, kind); }
std::span<const std::string_view> work_status_texts() { return kStatuses; }
std::span<const std::string_view> work_kind_texts() { return kKinds; }
std::optional<WorkStatus> parse_work_status(std::string_view text) { return value_of<WorkStatus>(kStatuses, text); }
std::optional<WorkKind> parse_work_kind(std::string_view text) { return value_of<WorkKind>(kKinds, text); }

}  // namespace pelvo
