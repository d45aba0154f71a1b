#include "storage/work_status.h"

#include <array>
#include <utility>

namespace pelvo {

namespace {

constexpr std::array<std::pair<WorkStatus, std::string_view>, 7> kStatuses{{
    {WorkStatus::Inbox, "inbox"},
    {WorkStatus::Planned, "planned"},
    {WorkStatus::Ready, "ready"},
    {WorkStatus::InProgress, "in_progress"},
    {WorkStatus::Blocked, "blocked"},
    {WorkStatus::Done, "done"},
    {WorkStatus::Cancelled, "cancelled"},
}};

constexpr std::array<std::pair<WorkKind, std::string_view>, 7> kKinds{{
    {WorkKind::Change, "change"},
    {WorkKind::Task, "task"},
    {WorkKind::Renewal, "renewal"},
    {WorkKind::Incident, "incident"},
    {WorkKind::Migration, "migration"},
    {WorkKind::Launch, "launch"},
    {WorkKind::Maintenance, "maintenance"},
}};

template <class E, std::size_t N>
std::string_view text_of(const std::array<std::pair<E, std::string_view>, N>& table, E value)
{
    for (const auto& [v, t] : table)
        if (v == value)
            return t;
    return {};
}

template <class E, std::size_t N>
std::optional<E> value_of(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text)
{
    for (const auto& [v, t] : table)
        if (t == text)
            return v;
    return std::nullopt;
}

}  // namespace

std::string_view work_status_text(WorkStatus status) { return text_of(kStatuses, status); }
std::string_view work_kind_text(WorkKind kind) { return text_of(kKinds, kind); }
std::optional<WorkStatus> parse_work_status(std::string_view text) { return value_of(kStatuses, text); }
std::optional<WorkKind> parse_work_kind(std::string_view text) { return value_of(kKinds, text); }

}  // namespace pelvo
