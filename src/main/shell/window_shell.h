#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "main/shell/window_rules.h"
#include "main/shell/window_timers.h"
#include "main/window/app_window_interface.h"

namespace pelvo {

inline constexpr const char* kCloseWaitsForBackupText = "The window closes once the backup being written is finished";
inline constexpr const char* kCloseWaitsForRestoreText = "The window closes once the workspace is replaced";

// The main window's own behaviour over its interface object: the guarded
// navigation, the global search opener, the header caption, the window keys
// and the six timers. The
// window's QML creates one and gives it the interface object; QML binds to
// the derived values and forwards clicks and keys here.
class WindowShell : public QObject, private shell::TimerHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::AppWindowInterface* app READ app WRITE setApp NOTIFY appChanged)
    // The window whose key presses are watched for Ctrl+K before any text
    // field sees them (text fields would take it as "delete to end of line")
    // and for Tab while a focus trap is set; it also gets the program icon.
    Q_PROPERTY(QObject* keyWindow READ keyWindow WRITE setKeyWindow NOTIFY keyWindowChanged)
    // While set, Tab and Shift+Tab cycle inside this item (the top
    // whole-window dialog) instead of reaching the frame behind it.
    Q_PROPERTY(QQuickItem* focusTrap READ focusTrap WRITE setFocusTrap NOTIFY focusTrapChanged)
    Q_PROPERTY(QString pageCaption READ pageCaption NOTIFY derivedChanged)
    // The window shows the status line below the page area, since the page
    // shown has none of its own (errors and notices only: the start-up
    // notice, a confirmation for a few seconds).
    Q_PROPERTY(bool windowMessageShown READ windowMessageShown NOTIFY derivedChanged)
    Q_PROPERTY(bool assetsEntryActive READ assetsEntryActive NOTIFY derivedChanged)
    Q_PROPERTY(int baseFontSize READ baseFontSize NOTIFY derivedChanged)
    Q_PROPERTY(double tableRowHeight READ tableRowHeight NOTIFY derivedChanged)
    Q_PROPERTY(double controlRowHeight READ controlRowHeight NOTIFY derivedChanged)
    // The window was closed (hidden after it showed): what it still makes is
    // to be finished at once, before it goes. A close while a worker runs
    // what must not stop halfway (a backup the user asked for, a restore's
    // replacement of the file) is refused: the window says why on every page
    // and closes by itself once the work is done.
    Q_PROPERTY(bool windowEnding READ windowEnding NOTIFY windowEndingChanged)

public:
    explicit WindowShell(QObject* parent = nullptr);
    ~WindowShell() override;
    Q_DISABLE_COPY_MOVE(WindowShell)

    [[nodiscard]] AppWindowInterface* app() const { return m_app; }
    void setApp(AppWindowInterface* app);
    [[nodiscard]] QObject* keyWindow() const { return m_keyWindow; }
    void setKeyWindow(QObject* window);

    [[nodiscard]] QQuickItem* focusTrap() const { return m_focusTrap; }
    void setFocusTrap(QQuickItem* item);

    [[nodiscard]] QString pageCaption() const { return m_caption; }
    [[nodiscard]] bool windowMessageShown() const { return m_windowMessageShown; }
    [[nodiscard]] bool assetsEntryActive() const { return m_assetsEntryActive; }
    [[nodiscard]] int baseFontSize() const { return m_baseFontSize; }
    [[nodiscard]] bool windowEnding() const { return m_windowEnding; }
    [[nodiscard]] double tableRowHeight() const { return m_tableRowHeight; }
    [[nodiscard]] double controlRowHeight() const { return m_controlRowHeight; }

    // The one entry point of the window's own page navigation: nothing while
    // a blocking dialog or popup is open; else the asset details close, the
    // Assets group expands for an asset list page and `openPage` runs.
    Q_INVOKABLE void openPageUnlessDialogOpen(int page);
    // The sidebar's "Assets" entry: toggles the sub-navigation and shows the
    // assets view, unless a dialog or popup is open.
    Q_INVOKABLE void activateAssetsEntry();
    // "Search all assets" and Ctrl+K.
    Q_INVOKABLE void openSearch();
    // "Discover from URL" in the sample workspace: the guide closes, the
    // user's own workspace comes back, the overview shows (unless a dialog
    // blocks it) and the discovery part opens in any case.
    Q_INVOKABLE void discoverFromUrl();
    // The guide's other starting points, each closing the guide first:
    // the demo workspace; an empty server editor on the servers page; the
    // servers page (unless a dialog blocks it) and the server table import.
    Q_INVOKABLE void trySampleData();
    Q_INVOKABLE void addFirstServer();
    Q_INVOKABLE void importTable();
    // "Review all handover gaps": the directory lists exactly the assets with
    // gaps, on the assets view (unless a dialog blocks it), rebuilt in any case.
    Q_INVOKABLE void reviewHandoverGaps();
    // The getting-started checklist's page link; the settings page opens
    // 620 px down at "Backup and recovery", also later when a dialog
    // refuses the switch now.
    Q_INVOKABLE void goToPage(int page);
    // A key the focused element declined (Qt key code and modifiers);
    // returns whether the window took it.
    Q_INVOKABLE bool handleWindowKey(int key, int modifiers);
    // qrc URL of a component of the program's QML module ("servers/X.qml"),
    // or an empty URL while that component is not part of the program.
    Q_INVOKABLE QUrl componentUrl(const QString& path) const;
    // A part of the window asked for whose component is not part of the
    // program (or did not load): the status line says that `what` is not
    // available in this version.
    Q_INVOKABLE void sayUnavailable(const QString& what);
    // The same wording, for a page that shows it in place.
    Q_INVOKABLE QString unavailableText(const QString& what) const;

signals:
    void appChanged();
    void keyWindowChanged();
    void focusTrapChanged();
    void derivedChanged();
    void windowEndingChanged();
    // Escape closed the asset details: focus goes to "Search all assets".
    void searchButtonFocusRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectApp();
    void refreshDerived();

    // window_shell_focus_trap.cpp
    bool trapTab(bool forward);

    // window_shell_keys.cpp
    void holdClose();
    void closeWhenDone();

    // window_shell_timers.cpp
    void startTimers();

    [[nodiscard]] shell::NavigationBlockers navigationBlockers() const;
    [[nodiscard]] shell::SearchBlockers searchBlockers() const;

    // TimerHost (window_shell_timers.cpp)
    shell::TimerInputs timer_inputs() const override;
    void clear_directory_layout_dirty() override;
    void clear_directory_refresh_pending() override;
    void hide_account_fields() override;
    void save_directory_layout() override;
    void refresh_asset_directory() override;
    void poll_data_changes() override;

    QPointer<AppWindowInterface> m_app;
    QPointer<QObject> m_keyWindow;
    QPointer<QQuickItem> m_focusTrap;
    std::unique_ptr<shell::WindowTimers> m_timers;

    QString m_caption = QStringLiteral("OVERVIEW");
    bool m_pageEditorOpen = false;
    bool m_windowMessageShown = false;
    bool m_assetsEntryActive = false;
    int m_baseFontSize = 13;
    double m_tableRowHeight = 42;
    double m_controlRowHeight = 40;
    bool m_windowShown = false;
    bool m_windowEnding = false;
    // While a close waits for work to finish; not one of the shell's timers.
    QTimer m_closeHeld;
};

}  // namespace pelvo
