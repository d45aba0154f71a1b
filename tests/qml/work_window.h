/*
 * Builds a window whose work, checklist, impact and preferences controllers log the page's calls
 * as lines of text. The makers returned by recorders() create the logging subclasses, and their
 * shared sink appends to the window's `calls` list and emits callsChanged, so a QML test can read
 * one list in call order. Calls that belong to the window itself, copying cells and sorting, are
 * appended to the same list directly. Since the logged calls mostly load nothing, tests fill the
 * lists through the set...ForTest methods, which turn plain objects into model rows.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "call_log.h"
#include "main/preferences/preferences_controller.h"
#include "main/work/checklist_controller.h"
#include "main/work/impact_controller.h"
#include "main/work/work_controller.h"
#include "test_window.h"

// The work area with every call of the work page logged instead of carried
// out, except "+  New work", which still empties the editor.
class RecordingWork final : public pelvo::WorkController {
public:
    RecordingWork(pelvo::AppWindowInterface& app, call_log::Sink sink) : WorkController(app), m_sink(std::move(sink)) {}

    void refreshWork() override
    {
        log("refresh-work");
        // Unlike the other overrides here, this one still runs the base method. The entry is
        // written first, so any override the base calls in turn is logged after it.
        WorkController::refreshWork();
    }
    void filterWork() override
    {
        // The filter values are not arguments but properties the page writes before it calls, so
        // the entry proves they were set in time. They are read by name: an unknown name gives an
        // invalid QVariant, logged as empty text or 0.
        log("filter-work", property("workSearchText").toString(), property("workKindFilter").toInt(),
            property("workStatusFilter").toInt(), property("workSort").toInt());
    }
    // The base is not called, so the editor and selectedWorkId() stay as they were after a click
    // on a row.
    void selectWork(qint64 id) override { log("select-work", id); }
    // What the editor holds when it saves.
    void saveWork() override
    {
        log("save-work", selectedWorkId(), workTitle(), workKind(), workStatus(), workPriority(), workOwner(),
            workStart(), workDue(), workNotes());
    }
    void archiveWork(qint64 id) override { log("archive-work", id); }
    void setWorkStatus(qint64 id, const QString& status) override { log("set-work-status", id, status); }
    void toggleWorkProject(qint64 id, bool checked) override { log("toggle-work-project", id, checked); }
    void toggleWorkServer(qint64 id, bool checked) override { log("toggle-work-server", id, checked); }
    void toggleWorkAsset(qint64 id, bool checked) override { log("toggle-work-asset", id, checked); }

private:
    // Takes any number of arguments, so each override passes its own straight on. The sink gets a
    // finished text and keeps no reference to the arguments.
    template <class... Args>
    void log(const char* name, const Args&... args)
    {
        m_sink(call_log::entry(name, args...));
    }
    call_log::Sink m_sink;
};

// The checklist dialog's calls logged instead of carried out.
class RecordingChecklist final : public pelvo::ChecklistController {
public:
    RecordingChecklist(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : ChecklistController(app), m_sink(std::move(sink))
    {
    }

    void openChecklist() override { m_sink(call_log::entry("open-checklist")); }
    void addChecklistItem(qint64 id) override
    {
        // The new item's text lives in a property of the controller, not in the call, so it is
        // added to the entry here.
        m_sink(call_log::entry("add-checklist-item", id, property("newChecklistItem").toString()));
    }
    void setChecklistItemDone(qint64 id, bool done) override
    {
        m_sink(call_log::entry("set-checklist-item-done", id, done));
    }
    void moveChecklistItem(qint64 id, int direction) override
    {
        m_sink(call_log::entry("move-checklist-item", id, direction));
    }
    void deleteChecklistItem(qint64 id) override { m_sink(call_log::entry("delete-checklist-item", id)); }

private:
    call_log::Sink m_sink;
};

// The impact review's calls logged instead of carried out.
class RecordingImpact final : public pelvo::ImpactController {
public:
    RecordingImpact(pelvo::AppWindowInterface& app, call_log::Sink sink) : ImpactController(app), m_sink(std::move(sink))
    {
    }

    // The choice shown as the controller shows it, the save logged.
    void setImpactDepth(int depth) override
    {
        // The property is set before the entry is logged, so whoever reacts to the log already
        // finds the new depth. Without this line the page's choice would not move, as the base
        // method that normally does it is not called.
        setProperty("impactDepth", depth);
        m_sink(call_log::entry("set-impact-depth", depth));
    }
    void setImpactFilter(int filter) override
    {
        setProperty("impactFilter", filter);
        m_sink(call_log::entry("set-impact-filter", filter));
    }
    void showAllImpactSuggestions(int step) override { m_sink(call_log::entry("show-all-impact-suggestions", step)); }
    void ignoreImpact(qint64 id) override { m_sink(call_log::entry("ignore-impact", id)); }
    void addImpactToScope(qint64 id) override { m_sink(call_log::entry("add-impact-to-scope", id)); }
    void addImpactsToScope() override
    {
        // Logs the depth and filter the controller holds, which the two setters above keep up to
        // date: with depth 2 and filter 1 the entry reads "add-impacts-to-scope 2 1".
        m_sink(call_log::entry("add-impacts-to-scope", impactDepth(), impactFilter()));
    }
    void restoreIgnoredImpacts() override { m_sink(call_log::entry("restore-ignored-impacts")); }

private:
    call_log::Sink m_sink;
};

// The priority and media values' calls of the projects and operations pages.
class RecordingValues final : public pelvo::PreferencesController {
public:
    RecordingValues(pelvo::AppWindowInterface& app, call_log::Sink sink)
        : PreferencesController(app), m_sink(std::move(sink))
    {
    }
    void addPriorityOption(const QString& label) override { m_sink(call_log::entry("add-priority-option", label)); }
    void removePriorityOption(int index) override { m_sink(call_log::entry("remove-priority-option", index)); }
    void addMediaOption(const QString& label) override { m_sink(call_log::entry("add-media-option", label)); }
    void removeMediaOption(int index) override { m_sink(call_log::entry("remove-media-option", index)); }

private:
    call_log::Sink m_sink;
};

// A window whose work area records the page's calls; the lists are filled
// from plain objects.
class WorkTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)

public:
    explicit WorkTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, recorders())
    {
        // The values a new workspace starts with, which the editor offers.
        preferences()->setPriorityOptions({"P0", "P1", "P2", "P3"});
    }

    // A method of the window and not of a controller, so no maker can replace it; it writes to the
    // list itself.
    void copyTableCells(int table, qint64 row, int column) override
    {
        m_calls.append(call_log::entry("copy-table-cells", table, row, column));
        emit callsChanged();
    }
    void sortTable(int table, int column, bool descending) override
    {
        m_calls.append(call_log::entry("sort-table", table, column, descending));
        emit callsChanged();
    }

    [[nodiscard]] const QStringList& calls() const { return m_calls; }
    // Emits the signal even when the list was already empty, so bindings on `calls` are read again
    // either way.
    Q_INVOKABLE void clearCalls()
    {
        m_calls.clear();
        emit callsChanged();
    }
    // Replaces the work list with rows given as plain objects, by id as a
    // filter does when `byId`.
    Q_INVOKABLE void setWorkRowsForTest(const QVariantList& rows, bool byId = false)
    {
        QList<pelvo::WorkRow> list;
        QList<pelvo::GridRow> grid;
        for (const QVariant& v : rows) {
            // A key the test leaves out gives an invalid QVariant, which becomes 0, false or empty
            // text. A test therefore names only the values it cares about, but rows without an id
            // would all get id 0.
            const QVariantMap m = v.toMap();
            // The values are matched to the fields by position, and most are strings, so two in
            // the wrong order would still compile and show up in each other's column. The last two
            // texts are the same for every row.
            pelvo::WorkRow r{m.value("id").toLongLong(), m.value("title").toString(), m.value("kind").toString(),
                             m.value("status").toString(),  m.value("priority").toString(), m.value("owner").toString(),
                             m.value("due").toString(),     m.value("dueState").toString(), "0/3 checked",
                             "0P | 0S | 0A"};
            // The grid shows the same record in another order: owner comes before status and
            // priority here, but after them in the row above. Both lists must be filled in the
            // same loop so that their rows line up by index and id.
            grid.append({r.id, {r.title, r.kind, r.owner, r.status, r.priority, r.dueAt}});
            list.append(r);
        }
        // syncRows reports only the rows that differ, so a view can keep its place; resetRows
        // tells the view to start over.
        if (byId)
            work()->workRows().syncRows(list);
        else
            work()->workRows().resetRows(list);
        // The grid is reset in both cases; `byId` affects only the list above.
        work()->workGridRows().resetRows(grid);
    }
    Q_INVOKABLE void setChecklistRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::ChecklistRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            // The title comes before the id here, the other way round from the work rows; the
            // order follows the fields of ChecklistRow.
            list.append({m.value("title").toString(), m.value("id").toLongLong(), m.value("done").toBool()});
        }
        checklist()->checklistRows().resetRows(list);
    }
    Q_INVOKABLE void setProjectRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::ProjectRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            // Five strings in a row, so the compiler cannot notice a swap: description, launch,
            // name, priority, start.
            list.append({m.value("description").toString(), m.value("launchAt").toString(),
                         m.value("name").toString(), m.value("priority").toString(), m.value("startAt").toString()});
        }
        preferences()->projectRows().resetRows(list);
    }
    Q_INVOKABLE void setImpactRowsForTest(const QVariantList& rows)
    {
        QList<pelvo::ImpactRow> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            // The distance text is the same for every row, whatever depth the test has chosen.
            list.append({m.value("id").toLongLong(), m.value("kind").toString(), m.value("label").toString(),
                         "within 1 relationship hop"});
        }
        impact()->impactRows().resetRows(list);
    }
    Q_INVOKABLE void setAssetChoicesForTest(const QVariantList& rows)
    {
        QList<pelvo::WorkAssetChoice> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            // `selected` sets the tick the row starts with; a later click is only logged by
            // toggleWorkAsset and does not change it there.
            list.append({m.value("label").toString(), m.value("origin").toString(), m.value("id").toLongLong(),
                         m.value("selected").toBool()});
        }
        work()->workAssetChoices().resetRows(list);
    }
    Q_INVOKABLE void setProjectChoicesForTest(const QVariantList& rows)
    {
        QList<pelvo::WorkProjectChoice> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            list.append({m.value("label").toString(), m.value("id").toLongLong(), m.value("selected").toBool()});
        }
        work()->workProjectChoices().resetRows(list);
    }
    Q_INVOKABLE void setServerChoicesForTest(const QVariantList& rows)
    {
        QList<pelvo::WorkServerChoice> list;
        for (const QVariant& v : rows) {
            const QVariantMap m = v.toMap();
            list.append({m.value("label").toString(), m.value("id").toLongLong(), m.value("selected").toBool()});
        }
        work()->workServerChoices().resetRows(list);
    }

signals:
    void callsChanged();

private:
    Makers recorders()
    {
        Makers make;
        // One sink serves all four controllers. It captures the window, and the makers below copy
        // it, because this local object is gone once the function returns.
        auto sink = [this](const QString& e) {
            m_calls.append(e);
            emit callsChanged();
        };
        make.work = [sink](pelvo::AppWindowInterface& app) { return new RecordingWork(app, sink); };
        make.checklist = [sink](pelvo::AppWindowInterface& app) { return new RecordingChecklist(app, sink); };
        make.impact = [sink](pelvo::AppWindowInterface& app) { return new RecordingImpact(app, sink); };
        make.preferences = [sink](pelvo::AppWindowInterface& app) { return new RecordingValues(app, sink); };
        return make;
    }

    QStringList m_calls;
};
