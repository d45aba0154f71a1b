#pragma once

#include <memory>

#include "main/window/app_window.h"
#include "storage/workspace.h"

// The real window interface, creatable from QML so tests can hand one to
// AppWindow. It works on an empty in-memory workspace.
class TestWindowInterface : public pelvo::AppWindowInterface {
    Q_OBJECT

public:
    explicit TestWindowInterface(QObject* parent = nullptr) : pelvo::AppWindowInterface(parent) { setUp(); }

    // The status line and copy confirmation as the controller would write them.
    Q_INVOKABLE void setStatusMessageForTest(const QString& text) { status()->setStatusMessage(text); }
    Q_INVOKABLE void setStatusErrorForTest(bool isError) { status()->setStatusIsError(isError); }
    Q_INVOKABLE void setCopyFeedbackForTest(const QString& text) { status()->setCopyFeedback(text); }

protected:
    TestWindowInterface(QObject* parent, const Makers& make) : pelvo::AppWindowInterface(parent, make)
    {
        setUp();
    }

private:
    void setUp()
    {
        if (auto ws = pelvo::open_demo_database())
        {
            auto db = std::make_shared<pelvo::Workspace>(std::move(*ws));
            servers()->attach(db, nullptr);
            ports()->attach(db, pelvo::PlatformServices{});
        }
    }
};
