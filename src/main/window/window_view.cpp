#include "main/window/window_view.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>

#include "main/window/app_window.h"

namespace pelvo {

void preload_app_window(QQmlApplicationEngine& engine)
{
    engine.addImportPath("qrc:/qt/qml");
    // Owned by the engine; only its loading matters.
    new QQmlComponent(&engine, QUrl(kAppWindowUrl), QQmlComponent::Asynchronous, &engine);
}

void preload_window_fonts()
{
    QFont font = QGuiApplication::font();
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        font.setWeight(weight);
        (void)QFontMetricsF(font).height();
    }
}

void await_app_window_types(QQmlApplicationEngine& engine)
{
    // A synchronous request for a file the loading thread is reading waits
    // for that reading; the loaded types stay with the engine.
    QQmlComponent ready(&engine, QUrl(kAppWindowUrl), QQmlComponent::PreferSynchronous);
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
