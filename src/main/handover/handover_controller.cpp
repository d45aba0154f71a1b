#include "main/handover/handover_controller.h"

#include <QPointer>

#include <string>
#include <utility>

#include "main/platform/file_chooser.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "workspace/calendar_clock.h"
#include "workspace/handover_document.h"
#include "workspace/handover_review.h"

namespace pelvo {

HandoverController::HandoverController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

HandoverController::~HandoverController() = default;

void HandoverController::attach(WorkspaceDb db, platform::FileChooser* files, std::shared_ptr<const CalendarClock> clock)
{
    m_db = std::move(db);
    m_files = files;
    m_clock = clock ? std::move(clock) : std::make_shared<SystemCalendarClock>();
}

void HandoverController::openHandoverReview()
{
    if (!m_db)
        return;
    setHandoverIncludeNotes(false);
    HandoverScopeChoices choices = load_handover_scope_choices(m_db->db());
    // Ids first: the scope choice reads its index against the labels, and
    // both lists must agree by the time it does.
    assign_property(this, m_handoverBusinessIds, to_qstring_list(choices.ids),
                    &HandoverController::handoverBusinessIdsChanged);
    assign_property(this, m_handoverBusinessChoices, to_qstring_list(choices.labels),
                    &HandoverController::handoverBusinessChoicesChanged);
    setHandoverBusinessIndex(0);
    generateHandover();
    setHandoverDialogOpen(true);
}

void HandoverController::generateHandover()
{
    if (!m_db)
        return;
    HandoverOptions options;
    options.include_notes = m_handoverIncludeNotes;
    options.business_id = handover_business_at(to_utf8_list(m_handoverBusinessIds), m_handoverBusinessIndex);
    auto document = build_handover_markdown(m_db->db(), options, m_clock->utc_now());
    if (!document) {
        setHandoverPreview({});
        show_error_status(m_app, document.error());
        return;
    }
    setHandoverPreview(to_qstring(*document));
}

void HandoverController::saveHandoverDocument()
{
    if (!m_files || !m_handoverDialogOpen || m_handoverPreview.isEmpty())
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.title = kHandoverSaveTitle;
    request.filter_name = kHandoverFilterName;
    request.filter_extension = kHandoverFilterExtension;
    request.suggested_name = kHandoverSuggestedName;
    // The document is only ever written to a new file.
    request.confirm_replace = false;
    m_files->choose(request, [self = QPointer<HandoverController>(this)](std::optional<std::filesystem::path> path) {
        if (self && path)
            self->writeDocument(*path);
    });
}

void HandoverController::writeDocument(const std::filesystem::path& path)
{
    // The dialog may have closed or lost its text while the chooser was open.
    if (!m_handoverDialogOpen || m_handoverPreview.isEmpty())
        return;
    if (auto written = write_new_document(path, to_utf8(m_handoverPreview)); !written) {
        show_error_status(m_app, written.error());
        return;
    }
    setHandoverDialogOpen(false);
    show_status(m_app, kHandoverSavedText);
}

QString HandoverController::gapSummaryText(int gapCount) const { return to_qstring(handover_gap_summary_text(gapCount)); }

QString HandoverController::gapCountLine(int shown, int gapCount) const
{
    return to_qstring(handover_gap_count_line(shown, gapCount));
}

QString HandoverController::allClearText() const { return to_qstring(kHandoverAllClearText); }

}  // namespace pelvo
