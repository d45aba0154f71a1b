/*
 * Holds the window's navigation state, such as the current page number and several open or
 * expanded flags, and forwards navigation requests from QML to handlers installed from C++. A
 * request and the resulting state are separate steps: an invokable method calls its slot, and the
 * state changes only when some code calls a setter. Setters skip equal values and emit after
 * storing, so bindings see the final value.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

// The flags do not exclude one another: opening the guide leaves discoveryOpen, assetsNavExpanded
// and the current page untouched.
class NavigationArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool sampleMode READ sampleMode WRITE setSampleMode NOTIFY sampleModeChanged)
    Q_PROPERTY(bool guideOpen READ guideOpen WRITE setGuideOpen NOTIFY guideOpenChanged)
    Q_PROPERTY(bool guideFinished READ guideFinished WRITE setGuideFinished NOTIFY guideFinishedChanged)
    Q_PROPERTY(bool assetsNavExpanded READ assetsNavExpanded WRITE setAssetsNavExpanded NOTIFY assetsNavExpandedChanged)
    // The overview's discovery part is open; kept across the sample workspace.
    Q_PROPERTY(bool discoveryOpen READ discoveryOpen WRITE setDiscoveryOpen NOTIFY discoveryOpenChanged)

public:
    explicit NavigationArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(NavigationArea)

    [[nodiscard]] int currentPage() const { return m_currentPage; }
    void setCurrentPage(int value)
    {
        // Writing the page that is already current is silent, so code that must react to a
        // repeated request for the same page cannot rely on currentPageChanged.
        if (m_currentPage == value)
            return;
        m_currentPage = value;
        emit currentPageChanged();
    }
    [[nodiscard]] bool sampleMode() const { return m_sampleMode; }
    // Only records the mode. The demo workspace slots are not invoked from here, so the code that
    // switches workspaces has to set this flag itself.
    void setSampleMode(bool value)
    {
        if (m_sampleMode == value)
            return;
        m_sampleMode = value;
        emit sampleModeChanged();
    }
    [[nodiscard]] bool guideOpen() const { return m_guideOpen; }
    void setGuideOpen(bool value)
    {
        if (m_guideOpen == value)
            return;
        m_guideOpen = value;
        emit guideOpenChanged();
    }
    [[nodiscard]] bool guideFinished() const { return m_guideFinished; }
    // Independent of guideOpen: marking the guide as finished does not close it.
    void setGuideFinished(bool value)
    {
        if (m_guideFinished == value)
            return;
        m_guideFinished = value;
        emit guideFinishedChanged();
    }
    [[nodiscard]] bool assetsNavExpanded() const { return m_assetsNavExpanded; }
    void setAssetsNavExpanded(bool value)
    {
        if (m_assetsNavExpanded == value)
            return;
        m_assetsNavExpanded = value;
        emit assetsNavExpandedChanged();
    }
    [[nodiscard]] bool discoveryOpen() const { return m_discoveryOpen; }
    void setDiscoveryOpen(bool value)
    {
        if (m_discoveryOpen == value)
            return;
        m_discoveryOpen = value;
        emit discoveryOpenChanged();
    }
    // open-demo-workspace; installed by on_open_demo_workspace
    Q_INVOKABLE void openDemoWorkspace() { m_openDemoWorkspace.invoke(); }
    void onOpenDemoWorkspace(Callback<>::Handler handler) { m_openDemoWorkspace.install(std::move(handler)); }
    // return-to-workspace; installed by on_return_to_workspace
    Q_INVOKABLE void returnToWorkspace() { m_returnToWorkspace.invoke(); }
    void onReturnToWorkspace(Callback<>::Handler handler) { m_returnToWorkspace.install(std::move(handler)); }
    // reset-demo-workspace; installed by on_reset_demo_workspace
    Q_INVOKABLE void resetDemoWorkspace() { m_resetDemoWorkspace.invoke(); }
    void onResetDemoWorkspace(Callback<>::Handler handler) { m_resetDemoWorkspace.install(std::move(handler)); }
    // open-page; installed by on_open_page
    Q_INVOKABLE void openPage(int page) { m_openPage.invoke(page); }
    // The page number goes to the handler without a range check, and currentPage stays as it is
    // unless the handler calls setCurrentPage. That gives the handler room to prepare a page or
    // refuse the request.
    void onOpenPage(Callback<int>::Handler handler) { m_openPage.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Unlike a table with one shared installer, each slot here names its own, so the second
        // text differs from entry to entry. The stored pointers are valid only while this object
        // lives.
        out.push_back({"open-demo-workspace", "on_open_demo_workspace", &m_openDemoWorkspace});
        out.push_back({"return-to-workspace", "on_return_to_workspace", &m_returnToWorkspace});
        out.push_back({"reset-demo-workspace", "on_reset_demo_workspace", &m_resetDemoWorkspace});
        out.push_back({"open-page", "on_open_page", &m_openPage});
    }

signals:
    void currentPageChanged();
    void sampleModeChanged();
    void guideOpenChanged();
    void guideFinishedChanged();
    void assetsNavExpandedChanged();
    void discoveryOpenChanged();

private:
    // Bindings read 8 until a page is set. A first write of 8 therefore emits nothing, while a
    // first write of 0 does.
    int m_currentPage{8};
    bool m_sampleMode{false};
    bool m_guideOpen{false};
    bool m_guideFinished{false};
    bool m_assetsNavExpanded{false};
    bool m_discoveryOpen{false};
    Callback<> m_openDemoWorkspace{this};
    Callback<> m_returnToWorkspace{this};
    Callback<> m_resetDemoWorkspace{this};
    // The only slot here with an argument; its int is the page number given to openPage.
    Callback<int> m_openPage{this};
};

}  // namespace pelvo
