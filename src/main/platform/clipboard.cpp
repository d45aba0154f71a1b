/*
 * Copies, reads and clears text through Qt's clipboard, fetched anew by each call. Without a GUI
 * application, copying returns an error, reading returns nothing and clearing does nothing.
 */
#include "main/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pelvo::platform {

namespace {

QClipboard* system_clipboard()
{
    // The cast gives null both when no application exists and when it is a plain QCoreApplication,
    // which has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

std::expected<void, std::string> SystemClipboard::set_text(const std::string& text, bool secret)
{
    QClipboard* clipboard = system_clipboard();
    if (!clipboard)
        return std::unexpected(std::string("no clipboard is available"));
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(text));
    // The hint is a second format beside the text, so pasting still works.
    if (secret)
        mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    clipboard->setMimeData(mime);  // the clipboard takes ownership
    return {};
}

std::optional<std::string> SystemClipboard::text()
{
    QClipboard* clipboard = system_clipboard();
    if (!clipboard)
        return std::nullopt;
    const QMimeData* mime = clipboard->mimeData();
    // Content without text, such as a bare image, counts as nothing.
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text().toStdString();
}

void SystemClipboard::clear()
{
    if (QClipboard* clipboard = system_clipboard())
        clipboard->clear();
}

}  // namespace pelvo::platform
