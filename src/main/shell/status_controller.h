#pragma once

// The window's status line and the short copy confirmation. The controller
// writes them (show_status, show_error_status, the copy handlers); QML only
// shows them, so they are read-only there. `statusIsNotice` marks a text
// every page shows, also one without a status line of its own: the start-up
// notice until the line is written again, a confirmation for a few seconds,
// a list's view that another program's lock holds until it came.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "main/window/property.h"

namespace pelvo {

class StatusController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY statusIsErrorChanged)
    Q_PROPERTY(bool statusIsNotice READ statusIsNotice NOTIFY statusIsNoticeChanged)
    Q_PROPERTY(QString copyFeedback READ copyFeedback NOTIFY copyFeedbackChanged)

public:
    using QObject::QObject;
    Q_DISABLE_COPY_MOVE(StatusController)

    [[nodiscard]] const QString& statusMessage() const { return m_statusMessage; }
    [[nodiscard]] bool statusIsError() const { return m_statusIsError; }
    [[nodiscard]] bool statusIsNotice() const { return m_statusIsNotice; }
    [[nodiscard]] const QString& copyFeedback() const { return m_copyFeedback; }

    // Any other text ends the notice.
    void setStatusMessage(const QString& v)
    {
        ++m_writes;
        if (v != m_statusMessage)
            setStatusIsNotice(false);
        assign_property(this, m_statusMessage, v, &StatusController::statusMessageChanged);
    }
    void setStatusIsNotice(bool v) { assign_property(this, m_statusIsNotice, v, &StatusController::statusIsNoticeChanged); }
    void setStatusIsError(bool v) { assign_property(this, m_statusIsError, v, &StatusController::statusIsErrorChanged); }
    void setCopyFeedback(const QString& v) { assign_property(this, m_copyFeedback, v, &StatusController::copyFeedbackChanged); }
    // Counts the writes of the line, so the delayed end of a confirmation
    // leaves alone a line written again since, even with the same text.
    [[nodiscard]] quint64 writes() const { return m_writes; }

signals:
    void statusMessageChanged();
    void statusIsErrorChanged();
    void statusIsNoticeChanged();
    void copyFeedbackChanged();

private:
    QString m_statusMessage;
    bool m_statusIsError = false;
    bool m_statusIsNotice = false;
    QString m_copyFeedback;
    quint64 m_writes = 0;
};

}  // namespace pelvo
