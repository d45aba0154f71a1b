#pragma once

// Asking the user for a file to save to or to open. The controllers see only
// `FileChooser`; the window answers through a QtQuick.Dialogs file dialog
// (FileChooserBridge below and ui/shell/FileChooserHost.qml), tests through
// a double that answers at once.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelvo::platform {

struct FileRequest {
    enum class Mode { Save, Open };
    Mode mode = Mode::Save;
    std::string title;
    std::string filter_name;       // "Markdown"
    std::string filter_extension;  // "md", without the dot
    std::string suggested_name;    // empty: none
    // A save to a file that exists asks first; off for writers that never
    // replace a file.
    bool confirm_replace = true;
    std::vector<std::string> more_extensions;  // further ones of the filter
};

// The chosen file, or none when the user cancelled.
using FileChosen = std::function<void(std::optional<std::filesystem::path>)>;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Calls `done` once, on the UI thread, when the user has chosen or
    // cancelled; possibly before returning.
    virtual void choose(const FileRequest& request, FileChosen done) = 0;
};

// A local file URL as a path, byte for byte as the file system names it.
std::optional<std::filesystem::path> local_path(const QUrl& url);

// The file the save dialog answered, shown in `folder`. The dialog joins
// what was typed in its name field to the folder as it stands, so a full
// path typed there comes as "<folder>//<path>": that path is the file.
std::optional<std::filesystem::path> chosen_path(const QUrl& file, const QUrl& folder);

}  // namespace pelvo::platform

namespace pelvo {

// The window's file chooser: holds one request at a time for the QML file
// dialog to show. A new request cancels one still open.
class FileChooserBridge final : public QObject, public platform::FileChooser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool chooserOpen READ chooserOpen NOTIFY requestChanged)
    Q_PROPERTY(bool saveMode READ saveMode NOTIFY requestChanged)
    Q_PROPERTY(QString chooserTitle READ chooserTitle NOTIFY requestChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY requestChanged)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix NOTIFY requestChanged)
    // Where the dialog starts, with the suggested name filled in for a save.
    Q_PROPERTY(QUrl startFolder READ startFolder NOTIFY requestChanged)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY requestChanged)
    // Bumped with every request, so the dialog host builds a fresh dialog.
    Q_PROPERTY(int requestSerial READ requestSerial NOTIFY requestChanged)
    // The chosen file exists: the window asks before it is replaced.
    Q_PROPERTY(bool replaceQuestionOpen READ replaceQuestionOpen NOTIFY requestChanged)
    Q_PROPERTY(QString replaceFilePath READ replaceFilePath NOTIFY requestChanged)

public:
    explicit FileChooserBridge(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(FileChooserBridge)

    void choose(const platform::FileRequest& request, platform::FileChosen done) override;

    // The dialog's answers: the file, and the folder it showed.
    Q_INVOKABLE void accept(const QUrl& url, const QUrl& folder = QUrl());
    Q_INVOKABLE void cancel();
    // The answers to the replace question: replace the file, or choose again.
    Q_INVOKABLE void confirmReplace();
    Q_INVOKABLE void declineReplace();

    [[nodiscard]] bool chooserOpen() const { return static_cast<bool>(m_done); }
    [[nodiscard]] bool saveMode() const { return m_request.mode == platform::FileRequest::Mode::Save; }
    [[nodiscard]] QString chooserTitle() const;
    [[nodiscard]] QStringList nameFilters() const;
    [[nodiscard]] QString defaultSuffix() const;
    [[nodiscard]] QUrl startFolder() const;
    [[nodiscard]] QUrl suggestedFile() const;
    [[nodiscard]] int requestSerial() const { return m_serial; }
    [[nodiscard]] bool replaceQuestionOpen() const { return m_replacePath.has_value(); }
    [[nodiscard]] QString replaceFilePath() const;

signals:
    void requestChanged();

private:
    // Ends the open request with `chosen`.
    void finish(std::optional<std::filesystem::path> chosen);

    platform::FileRequest m_request;
    platform::FileChosen m_done;
    std::optional<std::filesystem::path> m_replacePath;
    int m_serial = 0;
};

}  // namespace pelvo
