#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

namespace pelvo {

class AppWindowInterface;

inline constexpr const char* kAppWindowUrl = "qrc:/qt/qml/Pelvo/shell/AppWindow.qml";

// Starts reading AppWindow.qml and the modules it imports on the engine's
// loading thread, so that work overlaps what start-up does before
// `await_app_window_types`. The loading thread stops at each module it
// imports until the toolkit's thread answers, which it does while it waits
// in `await_app_window_types`: start-up waits there before long work on
// that thread rather than after it.
void preload_app_window(QQmlApplicationEngine& engine);

// Waits until what `preload_app_window` started is read, answering the
// loading thread meanwhile; `load_app_window` then finds the types ready.
void await_app_window_types(QQmlApplicationEngine& engine);

// Starts reading the QML file of the page `page` (Pages) and the types it
// uses on the engine's loading thread, once the window's own types are
// read: the reading goes on while the session starts and the window is
// made, and the window's page slot finds them read or partly read. Nothing
// for a page the window makes no part for.
void preload_page(QQmlApplicationEngine& engine, int page);

// Loads AppWindow.qml with `window` as its required `app`. The window is
// created hidden; null when the component or its window cannot be made.
QQuickWindow* load_app_window(QQmlApplicationEngine& engine, AppWindowInterface& window);

}  // namespace pelvo
