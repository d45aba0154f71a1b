#include "main/window/window_view.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>

#include "main/navigation/pages.h"
#include "main/window/app_window.h"

namespace pelvo {

void preload_app_window(QQmlApplicationEngine& engine)
{
    engine.addImportPath("qrc:/qt/qml");
    // Owned by the engine; only its loading matters.
    new QQmlComponent(&engine, QUrl(kAppWindowUrl), QQmlComponent::Asynchronous, &engine);
}

void await_app_window_types(QQmlApplicationEngine& engine)
{
    // A synchronous request for a file the loading thread is reading waits
    // for that reading; the loaded types stay with the engine.
    QQmlComponent ready(&engine, QUrl(kAppWindowUrl), QQmlComponent::PreferSynchronous);
}

namespace {

// The file the window's page slot loads for a page (AppWindow.qml).
const char* page_component(int page)
{
    switch (page) {
    case Pages::Servers: return "qrc:/qt/qml/Pelvo/servers/ServerListPage.qml";
    case Pages::Sites: return "qrc:/qt/qml/Pelvo/sites/SiteListPage.qml";
    case Pages::Settings: return "qrc:/qt/qml/Pelvo/settings/SettingsPage.qml";
    case Pages::Services:
    case Pages::Domains: return "qrc:/qt/qml/Pelvo/shell/RecordsPageHost.qml";
    case Pages::Businesses:
    case Pages::AssetMap: return "qrc:/qt/qml/Pelvo/shell/MapPageHost.qml";
    case Pages::Overview:
    case Pages::Assets:
    case Pages::Reminders: return "qrc:/qt/qml/Pelvo/shell/AssetsPageHost.qml";
    case Pages::Projects: return "qrc:/qt/qml/Pelvo/work/ProjectsPanel.qml";
    case Pages::Operations: return "qrc:/qt/qml/Pelvo/work/OperationsPanel.qml";
    case Pages::Work: return "qrc:/qt/qml/Pelvo/work/WorkPage.qml";
    default: return nullptr;
    }
}

}  // namespace

void preload_page(QQmlApplicationEngine& engine, int page)
{
    const char* url = page_component(page);
    if (!url || !QFile::exists(QString::fromLatin1(url + 3)))
        return;
    // Owned by the engine; only its loading matters.
    new QQmlComponent(&engine, QUrl(QString::fromLatin1(url)), QQmlComponent::Asynchronous, &engine);
}

QQuickWindow* load_app_window(QQmlApplicationEngine& engine, AppWindowInterface& window)
{
    engine.addImportPath("qrc:/qt/qml");
    engine.setInitialProperties({{"app", QVariant::fromValue(&window)}});
    engine.load(QUrl(kAppWindowUrl));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

}  // namespace pelvo
