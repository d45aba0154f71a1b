/*
 * Composes status texts and writes them to the window's status controller. The writers all go
 * through write_status, which sets the text and the error flag and clears the notice flag; those
 * whose text must show on every page raise the notice flag afterwards. stored_text and
 * unavailable_text only build strings, so another part of the window can show the same wording.
 */
#include "main/window/status_line.h"

#include "main/window/app_window.h"
#include "main/window/qt_text.h"

namespace pelvo {

namespace {

void write_status(AppWindowInterface& window, std::string_view text, bool error)
{
    window.status()->setStatusMessage(to_qstring(text));
    window.status()->setStatusIsError(error);
    // Cleared on each write, so an ordinary message ends an earlier notice, and a caller that
    // wants the flag must set it after this call.
    window.status()->setStatusIsNotice(false);
}

}  // namespace

void show_status(AppWindowInterface& window, std::string_view text) { write_status(window, text, false); }

void show_error_status(AppWindowInterface& window, const AppError& error) { write_status(window, error.message(), true); }

void show_error_status(AppWindowInterface& window, const ValidationError& error)
{
    write_status(window, error.message, true);
}

void show_error_message(AppWindowInterface& window, std::string_view text) { write_status(window, text, true); }

std::string stored_text(std::string_view done, const Status& reread, std::string_view then)
{
    std::string text;
    if (reread) {
        text = done;
    } else {
        // One sentence: a text that ends one goes on after it.
        if (done.ends_with('.'))
            done.remove_suffix(1);
        // With done "Saved." and the error "disk full" this gives "Saved, but it could not be read
        // again: disk full".
        text = std::string(done) + ", but it could not be read again: " + reread.error().message();
    }
    if (then.empty())
        return text;
    if (!text.ends_with('.'))
        text += '.';
    return text + ' ' + std::string(then);
}

void show_stored(AppWindowInterface& window, std::string_view done, const Status& reread, std::string_view then)
{
    // A failed reread colours the whole line as an error, even though the change itself is stored.
    write_status(window, stored_text(done, reread, then), !reread);
}

void show_view_waits(AppWindowInterface& window, std::string_view text)
{
    write_status(window, text, false);
    // Said on every page, also one without a status line of its own (the
    // lists that wait mostly have none), until the line is written again.
    window.status()->setStatusIsNotice(true);
}

void end_view_wait(AppWindowInterface& window, std::string_view text)
{
    // Only its own words: whatever was said since stays.
    if (window.status()->statusMessage() == to_qstring(text))
        write_status(window, {}, false);
}

void show_startup_notice(AppWindowInterface& window, std::string_view text, bool error)
{
    write_status(window, text, error);
    window.status()->setStatusIsNotice(true);
}

void show_confirmation(AppWindowInterface& window, std::string_view text)
{
    write_status(window, text, false);
    StatusController* status = window.status();
    status->setStatusIsNotice(true);
    const auto& clock = window.platform().clock;
    if (!clock)
        return;
    // The count is taken after the writes above. If it has moved when the timer fires, a newer
    // message owns the line and its notice flag is left alone. The text itself stays either way.
    clock->call_after(kConfirmationShownFor, status, [status, written = status->writes()] {
        if (status->writes() == written)
            status->setStatusIsNotice(false);
    });
}

std::string unavailable_text(std::string_view what) { return std::string(what) + " is not available in this version"; }

void show_unavailable(AppWindowInterface& window, std::string_view what)
{
    write_status(window, unavailable_text(what), true);
}

}  // namespace pelvo
