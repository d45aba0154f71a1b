#pragma once

// The handover review dialog: the scope and notes choices, the generated
// Markdown preview and saving it to a new file. QML calls the invokable
// methods (`app.handover.generateHandover()`); each is the whole handler.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>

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
    // Empty after a failed generation: there is nothing to save then.
    Q_PROPERTY(QString handoverPreview READ handoverPreview NOTIFY handoverPreviewChanged)
    Q_PROPERTY(QString allClearText READ allClearText CONSTANT)

public:
    explicit HandoverController(AppWindowInterface& app);
    ~HandoverController() override;
    Q_DISABLE_COPY_MOVE(HandoverController)

    // The workspace, where files are chosen and the clock that stamps the
    // document. Without a clock the wall clock is used.
    void attach(WorkspaceDb db, platform::FileChooser* files, std::shared_ptr<const CalendarClock> clock = {});

    // Resets the choices, fills the scope list, generates and then opens.
    Q_INVOKABLE virtual void openHandoverReview();
    // The document for the chosen scope and notes choice into the preview.
    Q_INVOKABLE virtual void generateHandover();
    // Asks for a new file and writes the preview to it.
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
    [[nodiscard]] const QString& handoverPreview() const { return m_handoverPreview; }

    void setHandoverBusinessIndex(int v) { assign_property(this, m_handoverBusinessIndex, v, &HandoverController::handoverBusinessIndexChanged); }
    void setHandoverIncludeNotes(bool v) { assign_property(this, m_handoverIncludeNotes, v, &HandoverController::handoverIncludeNotesChanged); }
    void setHandoverDialogOpen(bool v) { assign_property(this, m_handoverDialogOpen, v, &HandoverController::handoverDialogOpenChanged); }
    void setHandoverPreview(const QString& v) { assign_property(this, m_handoverPreview, v, &HandoverController::handoverPreviewChanged); }

signals:
    void handoverBusinessChoicesChanged();
    void handoverBusinessIdsChanged();
    void handoverBusinessIndexChanged();
    void handoverIncludeNotesChanged();
    void handoverDialogOpenChanged();
    void handoverPreviewChanged();

private:
    // Writes the preview to `path` (a new file) and reports the outcome.
    void writeDocument(const std::filesystem::path& path);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    std::shared_ptr<const CalendarClock> m_clock;

    QStringList m_handoverBusinessChoices;
    QStringList m_handoverBusinessIds;
    int m_handoverBusinessIndex = 0;
    bool m_handoverIncludeNotes = false;
    bool m_handoverDialogOpen = false;
    QString m_handoverPreview;
};

}  // namespace pelvo
