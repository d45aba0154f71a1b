#pragma once

// The expiry review of a domain's reminder, and the reminders' "Review"
// that leads to it. QML calls the invokable methods
// (`app.expiry.reviewExpiry`); each is the whole handler. A verdict is dated
// by the directory's calendar, the one its reminders follow, and its
// outcome shows on the directory's message line.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "main/window/property.h"

namespace pelvo {

class AppWindowInterface;

class ExpiryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // The reminder under review ("domain:{id}:{date}"); empty while closed.
    Q_PROPERTY(QString expiryReviewKey MEMBER m_expiryReviewKey NOTIFY expiryReviewKeyChanged)

public:
    explicit ExpiryController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(ExpiryController)

    // A stored verdict closes the review, also when the directory cannot be
    // read again afterwards; a refused one keeps it open.
    // The verdict on the review shown (`expiryReviewKey`).
    Q_INVOKABLE virtual void reviewExpiry(int action);
    // A reminder's "Review": the work page for "work:{id}"; for
    // "domain:{id}:{date}" the domain's details and then the expiry review.
    Q_INVOKABLE virtual void openSearchResult(const QString& key);

    [[nodiscard]] const QString& expiryReviewKey() const { return m_expiryReviewKey; }
    void setExpiryReviewKey(const QString& v) { assign_property(this, m_expiryReviewKey, v, &ExpiryController::expiryReviewKeyChanged); }

signals:
    void expiryReviewKeyChanged();

private:
    AppWindowInterface& m_app;
    QString m_expiryReviewKey;
};

}  // namespace pelvo
