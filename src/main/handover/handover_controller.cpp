/*
 * Builds the handover document for the review dialog, previews it as it grows and saves it to a
 * file. A file-backed workspace is read on a worker thread that posts pieces and then a final
 * result to the window; the in-memory one is built on the calling thread and reports through the
 * same two methods. m_generation ties each result to its request, and a new request, a closed
 * dialog or a document shown directly raises it, so late posts no longer match. Saving needs busy
 * cleared and a document with text.
 */
#include "main/handover/handover_controller.h"

#include <QPointer>

#include <string>
#include <utility>

#include "main/platform/file_chooser.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/window/ui_posting.h"
#include "workspace/calendar_clock.h"
#include "workspace/handover_document.h"
#include "workspace/handover_review.h"

namespace pelvo {

HandoverController::HandoverController(AppWindowInterface& app)
    : QObject(&app), m_app(app), m_previewLines(new HandoverPreviewModel(this))
{
    // However the dialog closes (Cancel, Escape, a save), its build and
    // document go with it.
    connect(this, &HandoverController::handoverDialogOpenChanged, this, [this] {
        if (!m_handoverDialogOpen)
            dropBuilds();
    });
}

// Joining here means no build thread is still running when the members are destroyed.
HandoverController::~HandoverController() { m_workers.stop_and_join(); }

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
    // Open first: the dialog shows at once, busy until the document is built.
    setHandoverDialogOpen(true);
    generateHandover();
}

void HandoverController::generateHandover()
{
    if (!m_db)
        return;
    // Has to come before the lines below, as it clears the busy flag and the document. It also
    // raises the generation: after build 4 it goes to 5 and the new build runs as 6, so a queued
    // piece marked 4 is ignored.
    dropBuilds();
    const std::uint64_t generation = ++m_generation;
    HandoverOptions options;
    options.include_notes = m_handoverIncludeNotes;
    options.business_id = handover_business_at(to_utf8_list(m_handoverBusinessIds), m_handoverBusinessIndex);
    std::string now = m_clock->utc_now();
    setHandoverBusy(true);
    setDocument(std::make_shared<HandoverText>());
    if (!m_db->path) {
        // The in-memory sample has no file a second connection could open;
        // it is small enough to build here.
        auto built = write_handover_markdown(m_db->db(), options, now,
                                             [&](std::string piece) { showPiece(generation, piece); });
        finishBuild(generation, std::move(built));
        return;
    }
    // The worker's closure shares this flag, which keeps it alive while the build holds the raw
    // pointer in own.stop.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The body works on copies and a window handle, not on this controller, whose members are
    // touched only by the posted calls.
    const bool started = m_workers.start(generation, stop,
                    [weak = downgrade_app_window(m_app), database = *m_db->path, options, now = std::move(now), stop,
                     generation] {
                        HandoverOptions own = options;
                        own.stop = stop.get();
                        // Posted in order; dropped once the window is gone.
                        auto built = write_handover_file(database, own, now, [&weak, generation](std::string piece) {
                            post_to_window(weak, [generation, piece = std::move(piece)](AppWindowInterface& w) {
                                w.handover()->showPiece(generation, piece);
                            });
                        });
                        post_to_window(weak, [generation, built = std::move(built)](AppWindowInterface& w) {
                            w.handover()->finishBuild(generation, built);
                        });
                    });
    if (!started)
        finishBuild(generation, fail(AppError::refused("The handover document could not be built: no worker could be started.")));
}

void HandoverController::showPiece(std::uint64_t generation, std::string_view piece)
{
    // Given up: a newer request or a closed dialog decides what shows.
    if (generation != m_generation)
        return;
    m_previewLines->append(piece);
}

void HandoverController::finishBuild(std::uint64_t generation, Status built)
{
    // Joined before the generation check, because a build that was given up still has a thread to
    // collect. The in-memory build and a failed start also come through here, with no running
    // thread under their number.
    m_workers.join(generation);
    if (generation != m_generation)
        return;
    if (!built) {
        // The partial text goes before busy is cleared; the other way round, updateReady would
        // briefly offer an incomplete document for saving.
        setDocument(nullptr);
        setHandoverBusy(false);
        show_error_status(m_app, built.error());
        return;
    }
    setHandoverBusy(false);
}

// Stopping the workers isn't enough, since posts already queued still arrive; raising the
// generation makes showPiece and finishBuild ignore them.
void HandoverController::dropBuilds()
{
    m_workers.stop_all();
    ++m_generation;
    setHandoverBusy(false);
    setDocument(nullptr);
}

// Shows finished bytes in place of a build. dropBuilds leaves busy false, so text that isn't empty
// is ready as soon as it is set.
void HandoverController::showDocument(std::string bytes)
{
    ++m_generation;
    dropBuilds();
    setDocument(std::make_shared<HandoverText>(index_handover_text(std::move(bytes))));
}

void HandoverController::setHandoverBusy(bool v)
{
    assign_property(this, m_handoverBusy, v, &HandoverController::handoverBusyChanged);
    updateReady();
}

void HandoverController::setDocument(std::shared_ptr<HandoverText> document)
{
    m_previewLines->setDocument(std::move(document));
    updateReady();
}

// Ready follows from busy and the document, so both setters call this. showPiece needs no call:
// busy is still set while pieces arrive, and clearing it works out ready again.
void HandoverController::updateReady()
{
    const auto& document = m_previewLines->document();
    assign_property(this, m_handoverReady, !m_handoverBusy && document && !document->bytes.empty(),
                    &HandoverController::handoverReadyChanged);
}

// Null during a build, so writeDocument can't pick up a half-built text.
std::shared_ptr<const HandoverText> HandoverController::shownDocument() const
{
    return m_handoverBusy ? nullptr : m_previewLines->document();
}

void HandoverController::saveHandoverDocument()
{
    if (!m_files || !m_handoverDialogOpen || !handoverReady())
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.title = kHandoverSaveTitle;
    request.filter_name = kHandoverFilterName;
    request.filter_extension = kHandoverFilterExtension;
    request.suggested_name = kHandoverSuggestedName;
    // The document is only ever written to a new file.
    request.confirm_replace = false;
    // The QPointer covers a controller destroyed while the chooser was open; without a path
    // nothing is written.
    m_files->choose(request, [self = QPointer<HandoverController>(this)](std::optional<std::filesystem::path> path) {
        if (self && path)
            self->writeDocument(*path);
    });
}

void HandoverController::writeDocument(const std::filesystem::path& path)
{
    // The dialog may have closed or lost its document while the chooser was open.
    const auto document = shownDocument();
    if (!m_handoverDialogOpen || !document || document->bytes.empty())
        return;
    // The bytes the preview's lines are cut from.
    if (auto written = write_new_document(path, document->bytes); !written) {
        // The dialog and its document stay after a failed write, so saving can be tried again.
        show_error_status(m_app, written.error());
        return;
    }
    // Closing runs the constructor's handler, which drops the document, so it waits until the
    // bytes are written.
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
