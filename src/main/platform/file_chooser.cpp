#include "main/platform/file_chooser.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <sys/stat.h>

#include <utility>

#include "main/window/qt_text.h"

namespace pelvo::platform {

std::optional<std::filesystem::path> local_path(const QUrl& url)
{
    // Qt 6.4's own save dialog answers a typed file name with a bare
    // absolute path, without the file scheme.
    const bool bare = url.scheme().isEmpty() && url.host().isEmpty() && url.path().startsWith(QLatin1Char('/'));
    if (!url.isLocalFile() && !bare)
        return std::nullopt;
    const QString local = bare ? url.path() : url.toLocalFile();
    if (local.isEmpty())
        return std::nullopt;
    // The file system's own bytes, never a display text of them.
    const QByteArray bytes = QFile::encodeName(local);
    return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<std::filesystem::path> chosen_path(const QUrl& file, const QUrl& folder)
{
    auto path = local_path(file);
    const auto shown = folder.isEmpty() ? std::nullopt : local_path(folder);
    if (!path || !shown)
        return path;
    std::string prefix = shown->native();
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    prefix += '/';
    const std::string& joined = path->native();
    if (joined.size() > prefix.size() && joined.starts_with(prefix) && joined[prefix.size()] == '/')
        return std::filesystem::path(joined.substr(prefix.size()));
    return path;
}

}  // namespace pelvo::platform

namespace pelvo {

void FileChooserBridge::choose(const platform::FileRequest& request, platform::FileChosen done)
{
    if (m_done)
        finish(std::nullopt);
    m_replacePath.reset();
    m_request = request;
    m_done = std::move(done);
    ++m_serial;
    emit requestChanged();
}

// The answer ends the request, which removes the dialog: never inside the
// dialog's own signal, so it is taken from the event loop.
void FileChooserBridge::accept(const QUrl& url, const QUrl& folder)
{
    QTimer::singleShot(0, this, [this, serial = m_serial, path = platform::chosen_path(url, folder)] {
        if (serial != m_serial)
            return;
        // A link counts as there too: the write would replace what it names.
        struct stat st {};
        if (path && saveMode() && m_request.confirm_replace && ::lstat(path->c_str(), &st) == 0) {
            m_replacePath = path;
            emit requestChanged();
            return;
        }
        finish(path);
    });
}

void FileChooserBridge::confirmReplace()
{
    QTimer::singleShot(0, this, [this, serial = m_serial] {
        if (serial == m_serial && m_replacePath)
            finish(std::exchange(m_replacePath, std::nullopt));
    });
}

void FileChooserBridge::declineReplace()
{
    QTimer::singleShot(0, this, [this, serial = m_serial] {
        if (serial != m_serial || !m_replacePath)
            return;
        // Back to the dialog, a fresh one, for another name.
        m_replacePath.reset();
        ++m_serial;
        emit requestChanged();
    });
}

QString FileChooserBridge::replaceFilePath() const
{
    return m_replacePath ? QFile::decodeName(QByteArray::fromStdString(m_replacePath->native())) : QString();
}

void FileChooserBridge::cancel()
{
    QTimer::singleShot(0, this, [this, serial = m_serial] {
        if (serial == m_serial)
            finish(std::nullopt);
    });
}

void FileChooserBridge::finish(std::optional<std::filesystem::path> chosen)
{
    if (!m_done)
        return;
    // The request is over before its answer runs, which may ask again.
    platform::FileChosen done = std::exchange(m_done, {});
    m_replacePath.reset();
    emit requestChanged();
    done(std::move(chosen));
}

QString FileChooserBridge::chooserTitle() const { return to_qstring(m_request.title); }

QStringList FileChooserBridge::nameFilters() const
{
    if (m_request.filter_extension.empty())
        return {};
    std::string patterns = "*." + m_request.filter_extension;
    for (const auto& e : m_request.more_extensions)
        patterns += " *." + e;
    return {to_qstring(m_request.filter_name + " (" + patterns + ")")};
}

QString FileChooserBridge::defaultSuffix() const { return to_qstring(m_request.filter_extension); }

QUrl FileChooserBridge::startFolder() const { return QUrl::fromLocalFile(QDir::homePath()); }

QUrl FileChooserBridge::suggestedFile() const
{
    if (m_request.suggested_name.empty())
        return {};
    return QUrl::fromLocalFile(QDir(QDir::homePath()).filePath(to_qstring(m_request.suggested_name)));
}

}  // namespace pelvo
