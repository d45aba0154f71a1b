#include <QQmlEngine>
#include <QtQuickTest>
#include <QQuickStyle>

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
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath("qrc:/qt/qml"); }
};

QUICK_TEST_MAIN_WITH_SETUP(pelvo, Setup)

#include "main.moc"
