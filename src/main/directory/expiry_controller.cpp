/*
 * Stores the verdict on the reminder under review and opens what a reminder points to.
 * openSearchResult sets the key that reviewExpiry later reads, and a verdict that is not stored
 * leaves that key in place.
 */
#include "main/directory/expiry_controller.h"

#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "reminders/reminders.h"
#include "storage/workspace_page.h"

namespace pelvo {

ExpiryController::ExpiryController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void ExpiryController::reviewExpiry(int action)
{
    const QString key = m_expiryReviewKey;
    DirectoryController& directory = *m_app.directory();
    sqlite3* db = directory.workspaceDb();
    if (db == nullptr)
        return;
    const std::string reviewed = to_utf8(key);
    if (auto r = db::save_when_unlocked([&] { return record_reminder_review(db, reviewed, action, directory.calendar()); });
        !r) {
        directory.showOutcome(r);
        return;
    }
    setExpiryReviewKey(QString());
    directory.showOutcome(directory.refresh(false));
}

void ExpiryController::openSearchResult(const QString& key)
{
    const auto parsed = parse_reminder_key(to_utf8(key));
    if (!parsed)
        return;
    if (parsed->kind == ReminderKey::Kind::Work) {
        m_app.navigation()->openPage(Pages::Work);
        m_app.work()->selectWork(parsed->id);
        return;
    }
    // For "domain:7:{date}" the asset selected is "domain:7", while the review keeps the whole
    // key, date included. A key that does not parse has already returned without changing
    // anything.
    m_app.directory()->selectAsset(QStringLiteral("domain:") + QString::number(parsed->id));
    setExpiryReviewKey(key);
}

}  // namespace pelvo
