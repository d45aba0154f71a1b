#include <QQmlEngine>
#include <QtQuickTest>

// Makes the program's QML module visible to every tst_*.qml.
class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath("qrc:/qt/qml"); }
};

QUICK_TEST_MAIN_WITH_SETUP(pelvo, Setup)

#include "main.moc"
