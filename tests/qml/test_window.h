#pragma once

#include "main/window/app_window.h"
#include "main/window/window_rules.h"

// The real window interface, creatable from QML so tests can hand one to
// AppWindow. It carries the window's own rules like the program's.
class TestWindowInterface : public pelvo::AppWindowInterface {
    Q_OBJECT

public:
    explicit TestWindowInterface(QObject* parent = nullptr) : pelvo::AppWindowInterface(parent)
    {
        pelvo::install_window_rules(*this);
    }
};
