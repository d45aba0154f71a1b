#pragma once

// One page of the program's QML module in an offscreen window, on one
// engine for the whole run, rendered with the software renderer.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVariantMap>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace pelvo::bench {

inline void ensure_gui()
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

inline QQmlEngine& shared_engine()
{
    ensure_gui();
    static QQmlEngine* engine = [] {
        auto* e = new QQmlEngine;  // lives for the whole run
        e->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return e;
    }();
    return *engine;
}

struct PageWindow {
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    PageWindow(const char* url, const QVariantMap& properties, int width, int height)
    {
        QQmlComponent component(&shared_engine(), QUrl(QString::fromUtf8(url)));
        page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        window.resize(width, height);
        page->setSize(QSizeF(width, height));
        page->setParentItem(window.contentItem());
        window.show();
    }
    ~PageWindow() { page.reset(); }

    void render() { (void)window.grabWindow(); }
};

// Items under `item`, itself included.
inline int count_items(const QQuickItem* item)
{
    int n = 1;
    for (const QQuickItem* child : item->childItems())
        n += count_items(child);
    return n;
}

inline double median_of(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value at fraction `p` of the sorted values (0.9: the 90th percentile).
inline double percentile_of(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Each word typed one character after another and deleted again, as a
// user's keystrokes in a search field.
inline std::vector<QString> typed_and_deleted(std::initializer_list<const char*> words)
{
    std::vector<QString> typed;
    for (const char* word : words) {
        const QString w = QString::fromLatin1(word);
        for (qsizetype n = 1; n <= w.size(); ++n)
            typed.push_back(w.left(n));
        for (qsizetype n = w.size() - 1; n >= 0; --n)
            typed.push_back(w.left(n));
    }
    return typed;
}

inline double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median, 90th percentile and maximum of per-step times, as counters.
template <class State>
void report_spread(State& state, const std::vector<double>& ms, const char* prefix = "")
{
    const std::string p(prefix);
    state.counters[p + "median_ms"] = median_of(ms);
    state.counters[p + "p90_ms"] = percentile_of(ms, 0.9);
    state.counters[p + "max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

// Scrolls `view` (a ListView) down by `step` px per iteration, a page when
// `step` is 0, back to the top past the end, each step until its frame; the
// frames' spread as counters.
template <class State>
void scroll_frames(State& state, PageWindow& page, QQuickItem& view, double step)
{
    const double height = view.height();
    std::vector<double> ms;
    for (auto _ : state) {
        const double maximum = view.property("contentHeight").toDouble() - height;
        double next = view.property("contentY").toDouble() + (step > 0 ? step : height);
        if (next > maximum)
            next = 0;
        const auto start = std::chrono::steady_clock::now();
        view.setProperty("contentY", next);
        page.render();
        ms.push_back(ms_since(start));
    }
    report_spread(state, ms);
}

}  // namespace pelvo::bench
