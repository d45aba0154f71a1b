#include "main/window/window_view.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>

#include "main/navigation/page_table.h"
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

void preload_page(QQmlApplicationEngine& engine, int page)
{
    const PageRow* row = page_row(page);
    if (!row)
        return;
    const QString url = QStringLiteral("qrc:/qt/qml/Pelvo/")
        + QString::fromLatin1(row->component.data(), qsizetype(row->component.size()));
    if (!QFile::exists(url.mid(3)))
        return;
    // Owned by the engine; only its loading matters.
    new QQmlComponent(&engine, QUrl(url), QQmlComponent::Asynchronous, &engine);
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
