#include <QQmlEngine>
#include <QtGlobal>
#include <QtQuickTest>
#include <QQuickStyle>

#include <cstdio>

#include "accessibility_probe.h"
#include "backup_window.h"
#include "collection_window.h"
#include "discovery_window.h"
#include "diagram_window.h"
#include "editor_window.h"
#include "key_repeat.h"
#include "map_window.h"
#include "overview_window.h"
#include "port_check_window.h"
#include "recording_window.h"
#include "settings_window.h"
#include "stored_session.h"
#include "test_window.h"
#include "work_window.h"

// Makes the program's QML module visible to every tst_*.qml.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle("Basic");
        qmlRegisterType<TestWindowInterface>("PelvoTest", 1, 0, "TestWindowInterface");
        qmlRegisterType<EditorTestWindow>("PelvoTest", 1, 0, "EditorTestWindow");
        qmlRegisterType<RecordingWindowInterface>("PelvoTest", 1, 0, "RecordingWindowInterface");
        qmlRegisterType<BackupTestWindow>("PelvoTest", 1, 0, "BackupTestWindow");
        qmlRegisterType<SettingsTestWindow>("PelvoTest", 1, 0, "SettingsTestWindow");
        qmlRegisterType<PortCheckTestWindow>("PelvoTest", 1, 0, "PortCheckTestWindow");
        qmlRegisterType<OverviewTestWindow>("PelvoTest", 1, 0, "OverviewTestWindow");
        qmlRegisterType<DiscoveryTestWindow>("PelvoTest", 1, 0, "DiscoveryTestWindow");
        qmlRegisterType<WorkTestWindow>("PelvoTest", 1, 0, "WorkTestWindow");
        qmlRegisterType<CollectionTestWindow>("PelvoTest", 1, 0, "CollectionTestWindow");
        qmlRegisterType<DiagramTestWindow>("PelvoTest", 1, 0, "DiagramTestWindow");
        qmlRegisterType<MapTestWindow>("PelvoTest", 1, 0, "MapTestWindow");
        qmlRegisterType<StoredSession>("PelvoTest", 1, 0, "StoredSession");
        qmlRegisterSingletonType<AccessibilityProbe>("PelvoTest", 1, 0, "AccessibilityProbe",
                                                     [](QQmlEngine*, QJSEngine*) -> QObject* { return new AccessibilityProbe; });
        qmlRegisterSingletonType<KeyRepeat>("PelvoTest", 1, 0, "KeyRepeat",
                                            [](QQmlEngine*, QJSEngine*) -> QObject* { return new KeyRepeat; });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath("qrc:/qt/qml");
        watchLeftMaking();
    }

private:
    static void watchLeftMaking();
};

namespace {

// Parts still being made when the test's engine went: printed after the
// last test, where no test's warning check sees it, so the run fails here.
bool g_leftMaking = false;
QtMessageHandler g_previousHandler = nullptr;

void noteLeftMaking(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("in the process of being created at engine destruction")))
        g_leftMaking = true;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

}  // namespace

// Installed over the test log's own handler, which it passes every message on to.
void Setup::watchLeftMaking()
{
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(noteLeftMaking);
}

int main(int argc, char** argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    const int failed = quick_test_main_with_setup(argc, argv, "pelvo", nullptr, &setup);
    if (failed == 0 && g_leftMaking) {
        std::fputs("FAIL: parts of a window were still being made when the test's engine went\n", stderr);
        return 1;
    }
    return failed;
}

#include "main.moc"
