#pragma once

#include <memory>

#include "main/window/app_window.h"
#include "main/window/status_line.h"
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
    // Start-up's wait for the frame that shows the restored page.
    Q_INVOKABLE void setStartupFramePendingForTest(bool pending) { navigation()->setStartupFramePending(pending); }
    Q_INVOKABLE void showStartupNoticeForTest(const QString& text, bool isError)
    {
        pelvo::show_startup_notice(*this, text.toStdString(), isError);
    }
    // A confirmation, ended by the event loop's timer as in the program.
    Q_INVOKABLE void showConfirmationForTest(const QString& text)
    {
        if (!platform().clock) {
            pelvo::PlatformServices services = platform();
            services.clock = std::make_shared<pelvo::platform::EventLoopClock>();
            attachPlatform(std::move(services));
        }
        pelvo::show_confirmation(*this, text.toStdString());
    }
    // A controller's request for a file to save; the answer, once given, is
    // the chosen path or "cancelled".
    Q_PROPERTY(QString fileAnswerForTest MEMBER m_fileAnswer NOTIFY fileAnswerForTestChanged)
    Q_INVOKABLE void chooseFileForTest(const QString& title, const QString& suggestedName)
    {
        m_fileAnswer.clear();
        pelvo::platform::FileRequest request;
        request.title = title.toStdString();
        request.filter_name = "Markdown";
        request.filter_extension = "md";
        request.suggested_name = suggestedName.toStdString();
        fileChooser()->choose(request, [this](std::optional<std::filesystem::path> chosen) {
            m_fileAnswer = chosen ? QString::fromStdString(chosen->string()) : QStringLiteral("cancelled");
            emit fileAnswerForTestChanged();
        });
    }

signals:
    void fileAnswerForTestChanged();

protected:
    TestWindowInterface(QObject* parent, const Makers& make) : pelvo::AppWindowInterface(parent, make)
    {
        setUp();
    }

public:
    // The bookmark list on the servers' workspace, for tests that save sites.
    Q_INVOKABLE void attachSitesForTest()
    {
        if (m_db)
            sites()->attach(m_db, nullptr);
    }

private:
    QString m_fileAnswer;
    pelvo::WorkspaceDb m_db;

    void setUp()
    {
        if (auto ws = pelvo::open_demo_database())
        {
            m_db = std::make_shared<pelvo::Workspace>(std::move(*ws));
            servers()->attach(m_db, nullptr);
            ports()->attach(m_db, pelvo::PlatformServices{});
            collection()->attach(m_db, fileChooser());
        }
    }
};
