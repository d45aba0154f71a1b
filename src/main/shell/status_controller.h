#pragma once

// The window's status line and the short copy confirmation. The controller
// writes them (show_status, show_error_status, the copy handlers); QML only
// shows them, so they are read-only there.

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
    Q_PROPERTY(QString copyFeedback READ copyFeedback NOTIFY copyFeedbackChanged)

public:
    using QObject::QObject;
    Q_DISABLE_COPY_MOVE(StatusController)

    [[nodiscard]] const QString& statusMessage() const { return m_statusMessage; }
    [[nodiscard]] bool statusIsError() const { return m_statusIsError; }
    [[nodiscard]] const QString& copyFeedback() const { return m_copyFeedback; }

    void setStatusMessage(const QString& v) { assign_property(this, m_statusMessage, v, &StatusController::statusMessageChanged); }
    void setStatusIsError(bool v) { assign_property(this, m_statusIsError, v, &StatusController::statusIsErrorChanged); }
    void setCopyFeedback(const QString& v) { assign_property(this, m_copyFeedback, v, &StatusController::copyFeedbackChanged); }

signals:
    void statusMessageChanged();
    void statusIsErrorChanged();
    void copyFeedbackChanged();

private:
    QString m_statusMessage;
    bool m_statusIsError = false;
    QString m_copyFeedback;
};

}  // namespace pelvo
