#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QTimer>
#include <QStringList>

#include <functional>

#include "main/navigation/demo_workspace.h"
#include "main/navigation/pages.h"
#include "main/window/read_elsewhere.h"
#include "main/window/workspace_cells.h"
#include "main/work/work_page_read.h"
#include "operational/inventory_cache.h"
#include "reminders/reminders.h"
#include "workspace/asset_directory.h"
#include "storage/change_detector.h"
#include "topology/topology_snapshot.h"

namespace pelvo {

class AppWindowInterface;

// What a worker brings for the pages that show the inventory: the shared
// read (none where the window's was current), and the directory's summaries
// built of it.
struct InventoryWorkerRead {
    std::optional<InventoryCache> cache;
    std::optional<BuiltDirectory> directory;
    // With the directory's: what its reminders read besides the summaries.
    std::optional<StampedReminderSources> reminders;
    // Without `cache`: the generation of the window's read they were built of.
    std::uint64_t built_from = 0;
};

// The page the window shows and the switch between the real workspace and
// the demo. The invokable methods are the handlers (`app.navigation.openPage`).
class NavigationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool sampleMode READ sampleMode WRITE setSampleMode NOTIFY sampleModeChanged)
    Q_PROPERTY(bool guideOpen READ guideOpen WRITE setGuideOpen NOTIFY guideOpenChanged)
    Q_PROPERTY(bool assetsNavExpanded READ assetsNavExpanded WRITE setAssetsNavExpanded NOTIFY assetsNavExpandedChanged)
    // The overview's discovery part is open; kept across the sample workspace.
    Q_PROPERTY(bool discoveryOpen READ discoveryOpen WRITE setDiscoveryOpen NOTIFY discoveryOpenChanged)
    // The page's lists are not read yet: the page restored at start-up until
    // finishPageLoad (right after the window's first frame), or any page
    // while its worker's read runs.
    Q_PROPERTY(bool pageLoading READ pageLoading NOTIFY pageLoadingChanged)
    // What the loading area says: "Loading…"; after a second under another
    // program's lock, that the page shows once the workspace is free.
    Q_PROPERTY(QString pageLoadingText READ pageLoadingText NOTIFY pageLoadingTextChanged)
    // Start-up has made the window and not yet drawn the frame that shows
    // the restored page (with its lists). A part of a page that frame
    // cannot show, below the view, waits for it: it is made right after.
    // False at any other time, so a page opened later is made whole.
    Q_PROPERTY(bool startupFramePending READ startupFramePending NOTIFY startupFramePendingChanged)
    // The component the page area shows (its path in the program's module):
    // the current page's, or none while that page's lists are read.
    Q_PROPERTY(QString pageComponent READ pageComponent NOTIFY pageComponentChanged)
    // Every page component once, in the page table's order: a page slot each.
    Q_PROPERTY(QStringList pageComponents READ pageComponents CONSTANT)
    // Where `pageComponent` is in `pageComponents`; -1 while none shows.
    Q_PROPERTY(int pageComponentIndex READ pageComponentIndex NOTIFY pageComponentChanged)

public:
    explicit NavigationController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(NavigationController)

    [[nodiscard]] int currentPage() const { return m_currentPage; }
    void setCurrentPage(int value) { assign_property(this, m_currentPage, value, &NavigationController::currentPageChanged); }
    [[nodiscard]] bool sampleMode() const { return m_sampleMode; }
    void setSampleMode(bool value) { assign_property(this, m_sampleMode, value, &NavigationController::sampleModeChanged); }
    [[nodiscard]] bool guideOpen() const { return m_guideOpen; }
    void setGuideOpen(bool value) { assign_property(this, m_guideOpen, value, &NavigationController::guideOpenChanged); }
    [[nodiscard]] bool assetsNavExpanded() const { return m_assetsNavExpanded; }
    void setAssetsNavExpanded(bool value) { assign_property(this, m_assetsNavExpanded, value, &NavigationController::assetsNavExpandedChanged); }
    [[nodiscard]] bool discoveryOpen() const { return m_discoveryOpen; }
    void setDiscoveryOpen(bool value) { assign_property(this, m_discoveryOpen, value, &NavigationController::discoveryOpenChanged); }
    [[nodiscard]] bool pageLoading() const { return m_pageLoading; }
    [[nodiscard]] const QString& pageLoadingText() const { return m_pageLoadingText; }
    static constexpr const char16_t* kLoadingText = u"Loading\u2026";
    static constexpr const char16_t* kLoadingLockedText =
        u"The workspace is in use by another program; this page shows when it is free";
    [[nodiscard]] bool startupFramePending() const { return m_startupFramePending; }
    void setStartupFramePending(bool value)
    {
        assign_property(this, m_startupFramePending, value, &NavigationController::startupFramePendingChanged);
    }
    [[nodiscard]] QString pageComponent() const { return m_pageComponent; }
    // Whether the pages shown by this component are made over several
    // frames (when the window does not need them at once).
    Q_INVOKABLE bool componentMadeInSteps(const QString& component) const;
    [[nodiscard]] QStringList pageComponents() const;
    [[nodiscard]] int pageComponentIndex() const { return int(pageComponents().indexOf(m_pageComponent)); }
    // The feature a component's slot names when it cannot be loaded: that of
    // `page` when the component shows it, else of the first page it shows.
    Q_INVOKABLE QString pageFeature(const QString& component, int page) const;
    void attach(WorkspaceDb db) { m_db = std::move(db); }
    // The demo's cells and its seed; `reloadOther` rebuilds views built
    // elsewhere after a switch and may be empty.
    void attachDemo(DemoCells cells, DemoSeeder seed, std::function<void(AppWindowInterface&)> reloadOther = {});

    // Reads every view of workspace data again (after the workspace's content
    // was replaced underneath them). Does nothing before attachDemo.
    void reloadWorkspaceViews();

    // Parks the real workspace and opens an in-memory one with sample data.
    Q_INVOKABLE virtual void openDemoWorkspace();
    // Closes the demo (its data is gone) and brings the real workspace back.
    Q_INVOKABLE virtual void returnToWorkspace();
    // Seeds the open demo again; never reaches the real workspace.
    Q_INVOKABLE virtual void resetDemoWorkspace();
    // Stores the page, shows it and loads what it shows. Only on the
    // window's thread. A page whose share of the inventory is not read yet
    // is left loading (pageLoading) while a worker reads it on a connection
    // of its own, and loads when the read comes.
    Q_INVOKABLE virtual void openPage(int page);
    // Start-up: stores and shows the page like openPage, but a page whose
    // lists take a while to read is left loading (pageLoading) for
    // finishPageLoad, so the window can show first.
    void restorePage(int page);
    // Reads what the restored page shows, as openPage reads a page: on a
    // worker when what it shows is not current here, the page loading until
    // it comes. Keeps the status line as it is. `listsRead` runs between
    // the read and the page's making. False, and nothing done, when the
    // restored page no longer waits (another page was opened since).
    bool finishPageLoad(std::function<void()> listsRead = {});
    // The global search's share of the inventory, read as a page's first
    // read is: true while a worker brings it (started now or already
    // running), and the directory refreshes when it comes if the search is
    // still open; false when the window's own is up to date or cannot be
    // read elsewhere (the caller reads it here).
    bool readSearchInventory();
    // Whether another program's lock holds up the window's check of the
    // inventory, asked without waiting: a read on a worker waits for it.
    bool inventoryLocked();
    // The same for the once-a-second check that found the directory's
    // tables moved (another connection's import): the directory is rebuilt
    // when the read comes.
    bool readPolledInventory();
    // The same, joining a read that runs (the change check's, the search's,
    // the read ahead, a loading directory page's) but starting none.
    bool joinPolledInventory();
    // Once start-up is done: the search's share of the inventory read on a
    // worker while nothing else reads, so that the first search from a page
    // that lists none of it does not wait for it. A search or check asked
    // meanwhile takes this read for its own; a newer read gives it up.
    void readInventoryAhead();
    // A page's lists that its own controller read on a worker came: the
    // page loads if it is still the one loading; `read` false: the read
    // failed and said so, and the page shows without loading.
    void listsReadElsewhere(int page, bool read = true);

signals:
    void currentPageChanged();
    void sampleModeChanged();
    void guideOpenChanged();
    void assetsNavExpandedChanged();
    void discoveryOpenChanged();
    void pageLoadingChanged();
    void pageLoadingTextChanged();
    void startupFramePendingChanged();
    void pageComponentChanged();

private:
    // The page's lists are being read, or came; the loading area's words follow.
    void setPageLoading(bool loading);
    void sayWhyStillLoading();
    // Remembers the page in the workspace; true when an error was shown.
    bool storePage(int page);
    // Follows the current page and its loading.
    void updatePageComponent();
    // Stores the page and shows it; true when an error was shown.
    bool showPage(int page);
    // Loads what the page shows; an error met on the way is shown and noted.
    void loadPage(int page, bool& error_shown);
    // The worker's read the page's row names, when what it shows is not
    // current here; false when none started (the page then loads at once).
    bool startPageRead(int page);
    // A page's read on a worker (`m_reads`): `read(db)` there, then `finish`
    // here with what came. False when none could start (the page then
    // reads here).
    template <class T>
    using FinishRead = void (NavigationController::*)(CameElsewhere<T>&);
    template <class T, class Read>
    bool startRead(Read read, FinishRead<T> finish);
    // The worker's read of the inventory the page shows, when the window's
    // own is not up to date for it; false when there is none to start (the
    // page then loads at once). A directory page's read builds the
    // directory's summaries too, with search texts as `texts` says.
    bool startInventoryRead(int page, SearchTexts texts = SearchTexts::WhenSearched);
    bool startInventoryRead(InventoryNeeds needs, std::optional<SearchTexts> directory);
    // The directory's summaries of the window's current read, built on a
    // worker with their search texts; false when they are current.
    bool startDirectoryBuild();
    // On the window's thread, with what the worker read: kept unless the
    // workspace moved since the read began (then read again), and the page
    // still loading loads.
    void finishInventoryRead(CameElsewhere<InventoryWorkerRead>& came);
    // The same for the work page's items and its editor's choice lists.
    bool startWorkRead(int page);
    void finishWorkRead(CameElsewhere<WorkPageRead>& came);
    // The same for the map pages' snapshot.
    bool startMapRead(int page);
    void finishMapRead(CameElsewhere<TopologySnapshot>& came);
    // Whether a worker's read stands for the window's: current, and `take`
    // kept it. Another program's lock met on the way counts as moved.
    bool keptRead(bool current, const std::function<Status()>& take);
    // The page that was loading loads what it shows (unless its read
    // failed) and says it opened; a failed read says what failed.
    void finishPageRead(bool read);
    template <class T>
    void finishPageRead(const Result<T>& read);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    DemoCells m_demo;
    DemoSeeder m_seed;
    std::function<void(AppWindowInterface&)> m_reloadOther;
    int m_currentPage{Pages::Overview};
    bool m_sampleMode{false};
    bool m_guideOpen{false};
    bool m_assetsNavExpanded{false};
    bool m_discoveryOpen{false};
    bool m_pageLoading{false};
    QString m_pageLoadingText{QString::fromUtf16(kLoadingText)};
    // A second into a page's load: whether another program's lock holds it.
    QTimer m_loadingWhy;
    bool m_startupFramePending{false};
    // The restored page waits for finishPageLoad, and what runs once its
    // lists are read.
    bool m_restoredWaits{false};
    std::function<void()> m_listsRead;
    QString m_pageComponent;
    // The inventory read the search waits for; 0 for none.
    ReadTicket m_searchRead;
    // The inventory read the change check waits for; 0 for none.
    ReadTicket m_pollRead;
    // The read ahead of any search while it runs; 0 for none.
    ReadTicket m_aheadRead;
    // Last: the readers are joined before anything they post to goes.
    ReadElsewhere m_reads;
};

}  // namespace pelvo
