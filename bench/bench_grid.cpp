// The data grid with 50 and with 5000 rows: time to the first frame and to
// scroll one page. With the rows virtualised both sizes should stay close.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QVariantList>
#include <QVariantMap>

#include <QSGRendererInterface>

#include <memory>


namespace {

// One application for the whole run, shared with the other Qt benchmarks.
void ensure_app()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pelvo_bench";
    static char* argv[] = {name, nullptr};
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    new QGuiApplication(argc, argv);  // lives for the whole run
    QQuickStyle::setStyle("Basic");
}

QVariantList make_rows(int count)
{
    QVariantList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append(QVariantMap{
            {"id", i + 1},
            {"cells", QStringList{QStringLiteral("host-%1").arg(i), QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256),
                                  QStringLiteral("vm"), QStringLiteral("web"), QStringLiteral("Production"),
                                  QStringLiteral("ops@example.invalid"), QStringLiteral("2026-01-01")}},
        });
    }
    return rows;
}

// One grid in an offscreen window.
struct GridWindow {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> grid;
    QObject* view = nullptr;

    explicit GridWindow(const QVariantList& rows)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Pelvo
            DataGrid {
                width: 1200
                height: 760
                columns: ["Name", "Address / host", "Type", "Purpose", "Environment", "Contact", "Last checked"]
            })",
                          QUrl());
        grid.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!grid)
            qFatal("%s", qPrintable(component.errorString()));
        window.resize(1200, 760);
        grid->setParentItem(window.contentItem());
        grid->setProperty("rows", rows);
        view = grid->findChild<QObject*>(QStringLiteral("rowsView"));
        window.show();
    }

    void render() { window.grabWindow(); }
};

void BM_GridFirstFrame(benchmark::State& state)
{
    ensure_app();
    const QVariantList rows = make_rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GridWindow w(rows);
        w.render();
    }
}
BENCHMARK(BM_GridFirstFrame)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GridScrollOnePage(benchmark::State& state)
{
    ensure_app();
    GridWindow w(make_rows(static_cast<int>(state.range(0))));
    w.render();
    const double page = w.view->property("height").toDouble();
    for (auto _ : state) {
        const double maximum = w.view->property("contentHeight").toDouble() - page;
        double next = w.view->property("contentY").toDouble() + page;
        if (next > maximum)
            next = 0;
        w.view->setProperty("contentY", next);
        w.render();
    }
}
BENCHMARK(BM_GridScrollOnePage)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
