#pragma once

// The two writers of the window's status line: message first, then the flag.

#include <chrono>
#include <string>
#include <string_view>

#include "storage/app_error.h"

namespace pelvo {

class AppWindowInterface;

void show_status(AppWindowInterface& window, std::string_view text);
void show_error_status(AppWindowInterface& window, const AppError& error);
void show_error_status(AppWindowInterface& window, const ValidationError& error);
// An error text of the controller's own, shown unchanged.
void show_error_message(AppWindowInterface& window, std::string_view text);
// A change that is stored: `done`, or, when what shows it could not be read
// again, "<done>, but it could not be read again: <error>" as an error.
// `then`, a sentence that follows, comes after that clause, which is the
// change's and not the sentence's.
void show_stored(AppWindowInterface& window, std::string_view done, const Status& reread,
                 std::string_view then = {});
// A list whose new view (a search, a filter) another program's lock
// refused: it keeps what it shows and says why, until `end_view_wait` once
// the view came. So too the asset details a worker reads under the lock,
// with their own words.
inline constexpr std::string_view kViewWaitsText =
    "The workspace is busy with another program; the list shows the results when it is done";
inline constexpr std::string_view kDetailsWaitText =
    "The workspace is busy with another program; the details show when it is done";
void show_view_waits(AppWindowInterface& window, std::string_view text = kViewWaitsText);
void end_view_wait(AppWindowInterface& window, std::string_view text = kViewWaitsText);
// That text, for a part of the window with a line of its own.
std::string stored_text(std::string_view done, const Status& reread, std::string_view then = {});
// The start-up notice: shown on every page, also those without a status
// line of their own, until the status line is written again.
void show_startup_notice(AppWindowInterface& window, std::string_view text, bool error);
// A confirmation: shown on every page like the notice, also where the page
// has no status line of its own, for `kConfirmationShownFor`; a page with a
// status line keeps showing it after that.
void show_confirmation(AppWindowInterface& window, std::string_view text);
inline constexpr std::chrono::milliseconds kConfirmationShownFor{4000};
// A call whose feature is not built yet says so instead of doing nothing:
// "<what> is not available in this version".
void show_unavailable(AppWindowInterface& window, std::string_view what);
// That wording, for a place that shows it (a page not built yet).
std::string unavailable_text(std::string_view what);

}  // namespace pelvo
