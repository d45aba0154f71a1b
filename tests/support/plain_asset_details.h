#pragma once

// One asset's details built the plain way: every source of the whole
// workspace read anew, then the panel built from them. The held and the
// one-asset reads are checked against it, and the details bench compares
// with it.

#include <string_view>

#include "support/summary_rows.h"
#include "workspace/asset_details.h"

namespace pelvo::test {

// `utc_now` decides whether a check is due.
inline Result<AssetDetails> plain_asset_details(sqlite3* db, std::string_view key, std::string_view utc_now)
{
    auto sources = read_asset_sources(db, utc_now);
    if (!sources)
        return fail(sources.error());
    const AssetSummaryList summaries = build_asset_summaries(*sources);
    return build_asset_details(db, {summaries, sources->servers, sources->inventory, sources->contexts}, key);
}

}  // namespace pelvo::test
