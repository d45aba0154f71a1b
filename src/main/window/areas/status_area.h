/*
 * Keeps a status message, its error flag and a separate copy feedback text, and offers all three
 * to QML as writable properties. A write goes through a setter, which stores the value and then
 * emits the matching signal so that bindings read it again. Message and flag are set
 * independently, so a caller that changes one has to see to the other.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

class StatusArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(QString copyFeedback READ copyFeedback WRITE setCopyFeedback NOTIFY copyFeedbackChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError WRITE setStatusIsError NOTIFY statusIsErrorChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY statusMessageChanged)

public:
    explicit StatusArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(StatusArea)

    [[nodiscard]] const QString& copyFeedback() const { return m_copyFeedback; }
    void setCopyFeedback(const QString& value)
    {
        // A null QString equals an empty one, so writing "" to the untouched field ends here
        // without a signal.
        if (m_copyFeedback == value)
            return;
        m_copyFeedback = value;
        emit copyFeedbackChanged();
    }
    [[nodiscard]] bool statusIsError() const { return m_statusIsError; }
    void setStatusIsError(bool value)
    {
        if (m_statusIsError == value)
            return;
        m_statusIsError = value;
        emit statusIsErrorChanged();
    }
    [[nodiscard]] const QString& statusMessage() const { return m_statusMessage; }
    void setStatusMessage(const QString& value)
    {
        // Writing the same message twice signals once. A caller that wants a repeat noticed has to
        // clear the text in between.
        if (m_statusMessage == value)
            return;
        m_statusMessage = value;
        emit statusMessageChanged();
    }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        (void)out;
    }

signals:
    void copyFeedbackChanged();
    void statusIsErrorChanged();
    void statusMessageChanged();

private:
    QString m_copyFeedback;
    bool m_statusIsError{false};
    QString m_statusMessage;
};

}  // namespace pelvo
