#pragma once

#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>

// Key presses as a held key sends them, which QtTest's keyPress cannot:
// the repeats carry the auto-repeat flag.
class KeyRepeat : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // One press and `repeats` auto-repeated presses of `key` to the window
    // of `item` (the focused item gets them), then the release.
    Q_INVOKABLE void hold(QQuickItem* item, int key, int repeats) const
    {
        QQuickWindow* window = item ? item->window() : nullptr;
        if (!window)
            return;
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
            QGuiApplication::sendEvent(window, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QGuiApplication::sendEvent(window, &release);
    }
};
