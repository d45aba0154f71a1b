#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

namespace pelvo {

class AppWindowInterface;

inline constexpr const char* kAppWindowUrl = "qrc:/qt/qml/Pelvo/shell/AppWindow.qml";

// Loads AppWindow.qml with `window` as its required `app`. The window is
// created hidden; null when the component or its window cannot be made.
QQuickWindow* load_app_window(QQmlApplicationEngine& engine, AppWindowInterface& window);

}  // namespace pelvo
