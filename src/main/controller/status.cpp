/*
 * Writes the status line's text and error flag together, so an ordinary message also clears the
 * flag left by an earlier failure.
 */
#include "main/controller/status.h"

#include "main/window/app_window.h"

namespace pelvo {

namespace {

void write_status(AppWindowInterface& window, std::string_view text, bool error)
{
    auto* status = window.status();
    // The size is passed along because a string_view need not end in a zero byte.
    status->setStatusMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    status->setStatusIsError(error);
}

}  // namespace

void show_status(AppWindowInterface& window, std::string_view text) { write_status(window, text, false); }

void show_error_status(AppWindowInterface& window, const AppError& error)
{
    write_status(window, error.message(), true);
}

void show_error_status(AppWindowInterface& window, const ValidationError& error)
{
    write_status(window, error.message, true);
}

}  // namespace pelvo
