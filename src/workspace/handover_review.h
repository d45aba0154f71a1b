#pragma once

// What the handover review dialog and its controller need besides the
// document itself: the scope choices, the chosen business, the texts, and
// writing the reviewed text to a new file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "workspace/handover_document.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kHandoverAllAssetsLabel = "All visible assets";
inline constexpr const char* kHandoverSaveTitle = "Save reviewed handover document";
inline constexpr const char* kHandoverFilterName = "Markdown";
inline constexpr const char* kHandoverFilterExtension = "md";
inline constexpr const char* kHandoverSuggestedName = "pelvo-handover.md";
inline constexpr const char* kHandoverSavedText = "Reviewed handover document saved. Store and share it with care.";
inline constexpr const char* kHandoverNewFilenamePrefix = "Choose a new filename: ";
inline constexpr const char* kHandoverAllClearText =
    "Every visible asset has a contact, purpose or runbook, and a recent check.";

// Parallel lists of the scope choice: "All visible assets" with an empty id,
// then each active business by name with its id in decimal. A failed read
// leaves only the first entry.
struct HandoverScopeChoices {
    std::vector<std::string> labels;
    std::vector<std::string> ids;
};
HandoverScopeChoices load_handover_scope_choices(sqlite3* db);

// The business chosen at `index` (negative counts as 0); none for the
// first entry, an index past the end or an entry that is not a whole signed
// 64-bit decimal.
std::optional<std::int64_t> handover_business_at(const std::vector<std::string>& ids, int index);

// "{count} assets have missing or older information. These are documentation checks, not outage alerts."
std::string handover_gap_summary_text(int gap_count);
// "Showing {shown} of {gap_count} assets that need review."
std::string handover_gap_count_line(int shown, int gap_count);

// A document and where each of its lines starts: the preview shows it line
// by line and the saved file gets exactly `bytes`, so joining the lines with
// line feeds (and one after the last when `bytes` ends with one) gives
// `bytes` back.
struct HandoverText {
    std::string bytes;
    std::vector<std::size_t> line_starts;  // a final line feed starts no line

    [[nodiscard]] std::size_t line_count() const { return line_starts.size(); }
    // Line `i` without its line feed.
    [[nodiscard]] std::string_view line(std::size_t i) const;
    // Adds `piece` at the end; a last line without its line feed goes on in it.
    void append(std::string_view piece);
};
HandoverText index_handover_text(std::string bytes);

// The document written on a read-only connection of its own to the
// workspace file `database`, for a worker thread; `sink` takes it as
// `write_handover_markdown` gives it.
Status write_handover_file(const std::filesystem::path& database, const HandoverOptions& options,
                           std::string_view utc_now, const HandoverSink& sink);

// Creates `path` as a new private file (never replacing one) and writes
// `text`. A file this call created is removed again when writing fails.
// Refusal: "Choose a new filename: " and the system's description; a path
// reaching the workspace's own files is refused by the shared check.
Status write_new_document(const std::filesystem::path& path, std::string_view text);

}  // namespace pelvo
