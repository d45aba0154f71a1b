#pragma once

// The handover review dialog: the scope and notes choices, the generated
// Markdown preview and saving it to a new file. QML calls the invokable
// methods (`app.handover.generateHandover()`); each is the whole handler.
// A workspace file's document is built on a worker thread with a connection
// of its own and shows as it is written; only the newest request's document
// is ever shown, and only a finished one can be saved.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "storage/app_error.h"

#include "main/handover/handover_preview_model.h"
#include "main/window/joined_workers.h"
#include "main/window/property.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;
class CalendarClock;

namespace platform {
class FileChooser;
}

class HandoverController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // Parallel lists: "All visible assets" with an empty id, then each
    // active business by name with its id in decimal.
    Q_PROPERTY(QStringList handoverBusinessChoices MEMBER m_handoverBusinessChoices NOTIFY handoverBusinessChoicesChanged)
    Q_PROPERTY(QStringList handoverBusinessIds MEMBER m_handoverBusinessIds NOTIFY handoverBusinessIdsChanged)
    Q_PROPERTY(int handoverBusinessIndex MEMBER m_handoverBusinessIndex NOTIFY handoverBusinessIndexChanged)
    Q_PROPERTY(bool handoverIncludeNotes MEMBER m_handoverIncludeNotes NOTIFY handoverIncludeNotesChanged)
    Q_PROPERTY(bool handoverDialogOpen MEMBER m_handoverDialogOpen NOTIFY handoverDialogOpenChanged)
    // The document's lines for the preview: those written so far while it
    // is being built, none after a failed build (there is nothing to save then).
    Q_PROPERTY(pelvo::HandoverPreviewModel* handoverPreviewLines READ handoverPreviewLines CONSTANT)
    // A finished, non-empty document is shown and can be saved.
    Q_PROPERTY(bool handoverReady READ handoverReady NOTIFY handoverReadyChanged)
    // A document is being built for the current choices.
    Q_PROPERTY(bool handoverBusy READ handoverBusy NOTIFY handoverBusyChanged)
    Q_PROPERTY(QString allClearText READ allClearText CONSTANT)

public:
    explicit HandoverController(AppWindowInterface& app);
    // Stops and waits for the builds still running.
    ~HandoverController() override;
    Q_DISABLE_COPY_MOVE(HandoverController)

    // The workspace, where files are chosen and the clock that stamps the
    // document. Without a clock the wall clock is used.
    void attach(WorkspaceDb db, platform::FileChooser* files, std::shared_ptr<const CalendarClock> clock = {});

    // Resets the choices, fills the scope list, opens and starts the build.
    Q_INVOKABLE virtual void openHandoverReview();
    // Builds the document for the chosen scope and notes choice into the
    // preview; an earlier build still running is given up.
    Q_INVOKABLE virtual void generateHandover();
    // Asks for a new file and writes the shown document to it.
    Q_INVOKABLE virtual void saveHandoverDocument();

    // The gap panel's texts.
    Q_INVOKABLE QString gapSummaryText(int gapCount) const;
    Q_INVOKABLE QString gapCountLine(int shown, int gapCount) const;
    [[nodiscard]] QString allClearText() const;

    [[nodiscard]] const QStringList& handoverBusinessChoices() const { return m_handoverBusinessChoices; }
    [[nodiscard]] const QStringList& handoverBusinessIds() const { return m_handoverBusinessIds; }
    [[nodiscard]] int handoverBusinessIndex() const { return m_handoverBusinessIndex; }
    [[nodiscard]] bool handoverIncludeNotes() const { return m_handoverIncludeNotes; }
    [[nodiscard]] bool handoverDialogOpen() const { return m_handoverDialogOpen; }
    [[nodiscard]] HandoverPreviewModel* handoverPreviewLines() const { return m_previewLines; }
    [[nodiscard]] bool handoverReady() const { return m_handoverReady; }
    [[nodiscard]] bool handoverBusy() const { return m_handoverBusy; }
    // The shown document once finished (none while building or after a failure).
    [[nodiscard]] std::shared_ptr<const HandoverText> shownDocument() const;
    // Shows `bytes` as the document, as a finished build does.
    void showDocument(std::string bytes);

    void setHandoverBusinessIndex(int v) { assign_property(this, m_handoverBusinessIndex, v, &HandoverController::handoverBusinessIndexChanged); }
    void setHandoverIncludeNotes(bool v) { assign_property(this, m_handoverIncludeNotes, v, &HandoverController::handoverIncludeNotesChanged); }
    void setHandoverDialogOpen(bool v) { assign_property(this, m_handoverDialogOpen, v, &HandoverController::handoverDialogOpenChanged); }
    void setHandoverBusy(bool v);

signals:
    void handoverBusinessChoicesChanged();
    void handoverBusinessIdsChanged();
    void handoverBusinessIndexChanged();
    void handoverIncludeNotesChanged();
    void handoverDialogOpenChanged();
    void handoverReadyChanged();
    void handoverBusyChanged();

private:
    // Writes the shown document to `path` (a new file) and reports the outcome.
    void writeDocument(const std::filesystem::path& path);
    // More of a build's document; only the newest build's shows.
    void showPiece(std::uint64_t generation, std::string_view piece);
    // A build has ended; only the newest one's outcome counts.
    void finishBuild(std::uint64_t generation, Status built);
    void setDocument(std::shared_ptr<HandoverText> document);
    // Tells QML when being ready to save moved.
    void updateReady();
    // Gives up the running builds and what they would show.
    void dropBuilds();

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    std::shared_ptr<const CalendarClock> m_clock;

    QStringList m_handoverBusinessChoices;
    QStringList m_handoverBusinessIds;
    int m_handoverBusinessIndex = 0;
    bool m_handoverIncludeNotes = false;
    bool m_handoverDialogOpen = false;
    bool m_handoverBusy = false;
    bool m_handoverReady = false;
    HandoverPreviewModel* m_previewLines = nullptr;
    // Counts the requests: a build's result shows only while it is the newest.
    std::uint64_t m_generation = 0;
    JoinedWorkers m_workers;
};

}  // namespace pelvo
