#pragma once

// The two fixed vocabularies of work items and their stored texts. The order
// of the enumerators is the order the status sort uses.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pelvo {

enum class WorkStatus : std::uint8_t {
    Inbox,
    Planned,
    Ready,
    InProgress,
    Blocked,
    Done,
    Cancelled,
};

enum class WorkKind : std::uint8_t {
    Change,
    Task,
    Renewal,
    Incident,
    Migration,
    Launch,
    Maintenance,
};

// The text the `work_items` table holds for the value.
std::string_view work_status_text(WorkStatus status);
std::string_view work_kind_text(WorkKind kind);

// Every stored text, in the order of the enumerators.
std::span<const std::string_view> work_status_texts();
std::span<const std::string_view> work_kind_texts();

// Exact, case-sensitive match on the whole text; nothing for any other text.
std::optional<WorkStatus> parse_work_status(std::string_view text);
std::optional<WorkKind> parse_work_kind(std::string_view text);

}  // namespace pelvo
