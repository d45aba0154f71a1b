/*
 * Gives QML tests a window whose handover and restore actions leave a trace instead of doing their
 * work. A call from QML lands in an overriding controller method, which builds a one-line entry
 * and hands it to its sink. The sink ends in the window's own list, which QML reads as a property
 * and hears about by signal. Both controllers write to that one list, so entries keep the order of
 * the calls across them.
 */
#pragma once

#include <QStringList>

#include <functional>

#include "call_log.h"
#include "main/handover/handover_controller.h"
#include "main/restore/restore_controller.h"
#include "test_window.h"

// The handover and restore controllers with their actions logged instead of
// carried out ("generate-handover"), for the two dialogs' tests.
class RecordingHandover final : public pelvo::HandoverController {
public:
    RecordingHandover(pelvo::AppWindowInterface& app, call_log::Sink sink) : HandoverController(app), m_sink(std::move(sink)) {}
    void openHandoverReview() override { m_sink(call_log::entry("open-handover-review")); }
    void generateHandover() override { m_sink(call_log::entry("generate-handover")); }
    void saveHandoverDocument() override { m_sink(call_log::entry("save-handover-document")); }

private:
    call_log::Sink m_sink;
};

class RecordingRestore final : public pelvo::RestoreController {
public:
    RecordingRestore(pelvo::AppWindowInterface& app, call_log::Sink sink) : RestoreController(app), m_sink(std::move(sink)) {}
    void saveFullBackup() override { m_sink(call_log::entry("save-full-backup")); }
    void chooseRestoreBackup() override { m_sink(call_log::entry("choose-restore-backup")); }
    void confirmRestoreBackup() override { m_sink(call_log::entry("confirm-restore-backup")); }

private:
    call_log::Sink m_sink;
};

class BackupTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit BackupTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, recorders()) {}

    [[nodiscard]] const QStringList& calls() const { return m_calls; }
    // showDocument is not overridden by the recording class, so the controller's own code takes
    // the text, passed on as UTF-8, and this call adds no entry itself.
    Q_INVOKABLE void setHandoverDocumentForTest(const QString& text) { handover()->showDocument(text.toStdString()); }
    Q_INVOKABLE void setHandoverBusyForTest(bool busy) { handover()->setHandoverBusy(busy); }
    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }

signals:
    void callsChanged();

protected:
    // For windows that record more controllers than these two.
    BackupTestWindow(QObject* parent, const std::function<void(Makers&, call_log::Sink)>& more)
        : TestWindowInterface(parent, recorders(more))
    {
    }

    // Appends before emitting, so a binding that reads the list again on the signal finds the new
    // entry. Repeated calls stay separate entries.
    void record(const QString& entry)
    {
        m_calls.append(entry);
        emit callsChanged();
    }

private:
    Makers recorders(const std::function<void(Makers&, call_log::Sink)>& more = {})
    {
        Makers make;
        // An empty function means no further controllers and is skipped. It runs before the two
        // assignments below, so a handover or restore maker set by it is replaced.
        if (more)
            more(make, [this](const QString& e) { record(e); });
        make.handover = [this](pelvo::AppWindowInterface& app) {
            return new RecordingHandover(app, [this](const QString& e) { record(e); });
        };
        make.restore = [this](pelvo::AppWindowInterface& app) {
            return new RecordingRestore(app, [this](const QString& e) { record(e); });
        };
        return make;
    }

    QStringList m_calls;
};
