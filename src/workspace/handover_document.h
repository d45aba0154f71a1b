#pragma once

// The Markdown handover document: every visible asset, or one business and
// what it leads to, with contacts, checks, type facts, relationships, a
// checklist and the open handover gaps. Reads only; holds no credentials.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/row_records.h"
#include "workspace/asset_summaries.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kHandoverBusinessMissingText = "Selected business is hidden or missing";
inline constexpr const char* kOmittedFromExportText = "Omitted from this export";
inline constexpr const char* kHandoverStoppedText = "The handover document was not finished";

struct HandoverOptions {
    // Purpose, free-form notes, document links, information sources and link
    // notes. Without them server names do not fall back to note texts either.
    bool include_notes = false;
    std::optional<std::int64_t> business_id;  // none: every visible asset
    // Set from another thread to give the build up; it then fails.
    const std::atomic<bool>* stop = nullptr;
};

// Takes the document a piece at a time as it is written: each piece is
// whole lines, and the pieces in order are the document.
using HandoverSink = std::function<void(std::string piece)>;

// Writes the document to `sink` as it goes: its opening lines before
// anything is read, its first sections once written, then the rest. `utc_now`
// (YYYY-MM-DD HH:MM:SS) is printed as the generation time and decides which
// checks are due. On a failure the pieces given so far are no document.
Status write_handover_markdown(sqlite3* db, const HandoverOptions& options, std::string_view utc_now,
                               const HandoverSink& sink);

// The summaries a business-scoped document exports, in summary order: the
// business and whatever its outgoing links reach through visible assets,
// never entering another business. Refuses a business that is not among
// the summaries.
Result<AssetSummaryList> select_handover_scope(const AssetSummaryList& summaries,
                                               const std::vector<ResourceLink>& links, std::int64_t business_id);

}  // namespace pelvo
