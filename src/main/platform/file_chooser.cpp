#include "main/platform/file_chooser.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace pelvo::platform {

namespace {

// The window the program's QML engine built: the dialog belongs to its engine
// and opens over it.
QQuickWindow* main_quick_window()
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(w);
        if (quick && qmlEngine(quick))
            return quick;
    }
    return nullptr;
}

// The user's documents folder, else the home folder: never wherever the
// program happened to be started.
QString start_folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

constexpr const char* kDialogSource = R"(import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.SaveFile
    acceptLabel: "Save"
})";

}  // namespace

// Hears the dialog's answer once, then removes the dialog and itself.
class SaveDialogRelay final : public QObject {
    Q_OBJECT

public:
    SaveDialogRelay(QObject* dialog, QObject* context, std::function<void(std::optional<std::filesystem::path>)> done)
        : QObject(dialog), m_dialog(dialog), m_context(context), m_done(std::move(done))
    {
    }

public slots:
    void accepted()
    {
        const QUrl url = m_dialog->property("selectedFile").toUrl();
        finish(url.isLocalFile() ? std::optional(std::filesystem::path(url.toLocalFile().toStdString()))
                                 : std::nullopt);
    }
    void rejected() { finish(std::nullopt); }

private:
    void finish(std::optional<std::filesystem::path> path)
    {
        auto done = std::move(m_done);
        m_done = nullptr;
        m_dialog->deleteLater();
        if (done && m_context)
            done(std::move(path));
    }

    QObject* m_dialog;
    QPointer<QObject> m_context;
    std::function<void(std::optional<std::filesystem::path>)> m_done;
};

void QuickFileChooser::choose_save_path(const SaveFileRequest& request, QObject* context,
                                        std::function<void(std::optional<std::filesystem::path>)> done)
{
    QQuickWindow* window = main_quick_window();
    QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
    if (!engine) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(engine);
    component.setData(kDialogSource, QUrl());
    const QString filter = QString::fromStdString(request.filter_name) + QStringLiteral(" (*.")
                           + QString::fromStdString(request.extension) + QLatin1Char(')');
    QObject* dialog = component.createWithInitialProperties({
        {QStringLiteral("parentWindow"), QVariant::fromValue(static_cast<QWindow*>(window))},
        {QStringLiteral("title"), QString::fromStdString(request.title)},
        {QStringLiteral("nameFilters"), QStringList{filter}},
        {QStringLiteral("defaultSuffix"), QString::fromStdString(request.extension)},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(start_folder())},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(start_folder() + QLatin1Char('/') +
                                                             QString::fromStdString(request.suggested_name))},
    });
    if (!dialog) {
        done(std::nullopt);
        return;
    }
    dialog->setParent(window);
    auto* relay = new SaveDialogRelay(dialog, context, std::move(done));
    QObject::connect(dialog, SIGNAL(accepted()), relay, SLOT(accepted()));
    QObject::connect(dialog, SIGNAL(rejected()), relay, SLOT(rejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

}  // namespace pelvo::platform

#include "file_chooser.moc"
