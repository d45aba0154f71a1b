#pragma once

// The window's close while a worker runs what must not stop halfway (a
// backup the user asked for, a restore's replacement of the file): the
// window stays, says why on every page, and closes by itself once the work
// is done. The program's end waits for such work too (`JoinedWorkers`);
// this keeps the window on the screen meanwhile instead of gone and silent.

#include <QObject>
#include <QTimer>

class QWindow;

namespace pelvo {

class AppWindowInterface;

inline constexpr const char* kCloseWaitsForBackupText =
    "The window closes once the backup being written is finished";
inline constexpr const char* kCloseWaitsForRestoreText = "The window closes once the workspace is replaced";

class CloseWaits : public QObject {
public:
    // Watches `window`'s close requests; a child of the window.
    CloseWaits(QWindow& window, AppWindowInterface& app);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWhenDone();

    QWindow& m_window;
    AppWindowInterface& m_app;
    QTimer m_poll;
};

}  // namespace pelvo
