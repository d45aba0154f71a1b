/*
 * Checks the window's properties through Qt's meta-object system and through typed accessors. A
 * generic walk collects the window's objects, then writes each writable property first its own
 * value and then a different one, counting notify signals, so a newly declared property is covered
 * without a new case. The other tests go by name: a table of starting values, whole structures
 * copied into forms, and setters for what QML may only read. Each test builds its own window, so
 * it starts from new objects.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>

#include "main/window/app_window.h"

using namespace pelvo;

namespace {

// The areas and structured values reachable from the root, by QML name.
std::vector<std::pair<std::string, QObject*>> surface_objects(AppWindowInterface& window)
{
    std::vector<std::pair<std::string, QObject*>> out;
    const QMetaObject* meta = window.metaObject();
    // Starting at propertyOffset() leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QObject* area = meta->property(i).read(&window).value<QObject*>();
        // Added before the null check, so a property that holds no object still reaches the test,
        // which fails on it by name instead of passing over it.
        out.emplace_back(meta->property(i).name(), area);
        if (!area)
            continue;
        const QMetaObject* am = area->metaObject();
        // Goes one level down only: an area's constant object properties are listed as
        // "area.property", but their own sub-objects are not followed.
        for (int j = am->propertyOffset(); j < am->propertyCount(); ++j) {
            const QMetaProperty p = am->property(j);
            // Constant object pointers are sub-objects; other constants are plain values.
            if (p.isConstant() && p.metaType().flags().testFlag(QMetaType::PointerToQObject))
                out.emplace_back(std::string(meta->property(i).name()) + "." + p.name(), p.read(area).value<QObject*>());
        }
    }
    return out;
}

// Gives a value of the same type that is sure to differ from the one passed in, so writing it must
// count as a change: 7 becomes 8, "ab" becomes "abx". The argument itself is left as it was.
QVariant different_value(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
        return v.toInt() + 1;
    case QMetaType::Bool:
        return !v.toBool();
    case QMetaType::LongLong:
        // The step lies above the low 32 bits: 5 becomes 1099511627781, whose low half is still 5.
        // A property that narrowed the value to 32 bits would see no change and fail the test.
        return v.toLongLong() + (qint64{1} << 40);
    case QMetaType::Double:
        // A whole step: record ids reach QML as numbers and hold whole values only.
        return v.toDouble() + 1.0;
    case QMetaType::QString:
        return v.toString() + QStringLiteral("x");
    case QMetaType::QStringList:
        return v.toStringList() << QStringLiteral("x");
    default:
        // A list of reals has no built-in type id to use as a case label, so it is recognised by
        // conversion.
        if (v.canConvert<QList<qreal>>()) {
            auto list = v.value<QList<qreal>>();
            list.append(1.0);
            return QVariant::fromValue(list);
        }
        // An invalid value stops the calling test with the type's name; a property of a new type
        // needs its own case above.
        return {};
    }
}

}  // namespace

TEST(WindowProperties, EveryPropertyNotifiesOnARealChangeOnly)
{
    auto window = new_app_window();
    int checked = 0;
    for (const auto& [name, object] : surface_objects(*window)) {
        SCOPED_TRACE(name);
        ASSERT_NE(object, nullptr);
        const QMetaObject* meta = object->metaObject();
        // Item models report their contents through their own row and data signals, which are not
        // counted here.
        if (meta->inherits(&QAbstractItemModel::staticMetaObject))
            continue;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.isConstant())
                continue;
            SCOPED_TRACE(p.name());
            // Asked before the writable check, so read-only properties must have a notify signal
            // too.
            ASSERT_TRUE(p.hasNotifySignal());
            // Texts the controller owns are read-only to QML.
            if (!p.isWritable())
                continue;
            const QVariant before = p.read(object);
            // An enum's variant carries the enum's own type, which the switch does not list, so
            // its number is raised by one instead: 0 becomes 1. The property has to accept that
            // next number.
            const QVariant next = p.isEnumType() ? QVariant(p.read(object).toInt() + 1) : different_value(before);
            ASSERT_TRUE(next.isValid()) << p.typeName();

            // One spy counts across both writes, so the total has to be 0 after the first and 1
            // after the second.
            QSignalSpy spy(object, p.notifySignal());
            ASSERT_TRUE(p.write(object, before));
            EXPECT_EQ(spy.count(), 0) << "same value must not notify";
            ASSERT_TRUE(p.write(object, next));
            EXPECT_EQ(spy.count(), 1);
            // Enums are read back as int because the value written was an int; other types compare
            // as they are. The new value stays in the object while the remaining properties are
            // checked.
            EXPECT_EQ(p.isEnumType() ? QVariant(p.read(object).toInt()) : p.read(object), next);
            ++checked;
        }
    }
    // The walk reached the window's properties (an empty surface passes every check).
    EXPECT_GT(checked, 0);
}

// Pins what a new window shows before anything is loaded into it or set on it.
TEST(WindowProperties, StartingValues)
{
    auto w = new_app_window();
    // Variants let numbers, texts, switches and lists share one table.
    struct Case {
        const char* name;
        QVariant actual;
        QVariant expected;
    };
    // The getters all run while the table is built, before the first comparison. Expected values
    // must have the getter's kind of type: discovery-run-label is the text "0", not a number. The
    // seven server column widths add up to 1040, the figure expected for server-columns-width, so
    // those two rows have to stay in step.
    const Case cases[] = {
        {"current-page", w->navigation()->currentPage(), 8},
        {"backup-retention", w->preferences()->backupRetention(), 7},
        {"font-size-step", w->preferences()->fontSizeStep(), 2},
        {"table-density", w->preferences()->tableDensity(), 1},
        {"show-cell-tooltips", w->preferences()->showCellTooltips(), true},
        {"environment-choices", w->preferences()->environmentChoices(),
         QStringList{"Production", "Staging", "Development", "Test", "Local"}},
        {"status-choices", w->preferences()->statusChoices(),
         QStringList{"Active", "Maintenance", "Attention", "Offline", "Planned", "Retired"}},
        {"server-environment", w->servers()->serverEnvironment(), "Production"},
        {"server-status", w->servers()->serverStatus(), "Active"},
        {"server-column-widths", QVariant::fromValue(w->servers()->serverColumnWidths()),
         QVariant::fromValue(QList<qreal>{160, 140, 110, 130, 110, 220, 170})},
        {"server-columns-width", w->servers()->serverColumnsWidth(), 1040.0},
        {"server-table-width", w->servers()->serverTableWidth(), 816.0},
        {"site-column-widths", QVariant::fromValue(w->sites()->siteColumnWidths()),
         QVariant::fromValue(QList<qreal>{180, 260, 140, 120, 220, 180})},
        {"site-table-width", w->sites()->siteTableWidth(), 1288.0},
        {"edit-cell-column", w->cellEdit()->editCellColumn(), -1},
        {"port-check-ports", w->portCheck()->portCheckPorts(), "22,80,443"},
        {"port-check-message", w->portCheck()->portCheckMessage(),
         "Only check machines you own or have permission to inspect."},
        {"domain-grid-sort-column", w->records()->domainGridSortColumn(), -1},
        {"service-grid-sort-column", w->records()->serviceGridSortColumn(), -1},
        {"record-server-filter-label", w->records()->recordServerFilterLabel(), "All servers"},
        {"map-grid-sort-column", w->map()->mapGridSortColumn(), -1},
        {"map-height", w->map()->mapHeight(), 400.0},
        {"map-page-count", w->map()->mapPageCount(), 1},
        {"discovery-run-label", w->discovery()->discoveryRunLabel(), "0"},
        {"import-default-port", w->tableImport()->importDefaultPort(), "443"},
        {"import-default-tags", w->tableImport()->importDefaultTags(), "imported"},
        {"update-check-status", w->updates()->updateCheckStatus(),
         "Check for a new version when you choose. No automatic installation."},
        {"update-status-text", w->updates()->updateStatusText(),
         "Download the verified package here, then install and restart PELVO."},
        {"work-kind", w->work()->workKind(), "change"},
        {"work-priority", w->work()->workPriority(), "P2"},
        {"work-status", w->work()->workStatus(), "inbox"},
        {"work-grid-sort-column", w->work()->workGridSortColumn(), -1},
        {"impact-depth", w->impact()->impactDepth(), 1},
        {"directory-column-widths", QVariant::fromValue(w->directory()->directoryColumnWidths()),
         QVariant::fromValue(QList<qreal>{180, 180, 100, 160, 120, 120, 140, 100, 100})},
        {"directory-layout-flag", w->directory()->directoryLayoutFlag(), true},
        {"directory-sort-column", w->directory()->directorySortColumn(), -1},
        {"port-check-permission", w->portCheck()->portCheckPermission(), false},
        {"directory-layout-dirty", w->directory()->directoryLayoutDirty(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so one wrong default does not hide the rows after it.
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(WindowProperties, StructuredValuesCopyWholeAndNotifyPerField)
{
    auto w = new_app_window();
    ResponsibilityInfo info;
    info.owner = "Ops team";
    info.documentation = "https://wiki.example/db";
    info.documentation_state = 3;
    info.check_status = "Not checked";
    // Both spies are attached before assign(). The source field is left at its default, so a form
    // that signalled every field on each copy would fail on the second spy.
    QSignalSpy owner(w->servers()->serverContext(), &ResponsibilityForm::ownerChanged);
    QSignalSpy source(w->servers()->serverContext(), &ResponsibilityForm::sourceChanged);
    w->servers()->serverContext()->assign(info);
    EXPECT_EQ(w->servers()->serverContext()->snapshot(), info);
    EXPECT_EQ(owner.count(), 1);
    EXPECT_EQ(source.count(), 0);
    // The three contexts are separate values.
    EXPECT_EQ(w->records()->recordContext()->snapshot(), ResponsibilityInfo{});
    EXPECT_EQ(w->map()->businessContext()->snapshot(), ResponsibilityInfo{});

    // Sets members of the nested details as well as the form's own, so the comparison covers both
    // levels.
    InventoryRecordForm form;
    form.details.name = "mail";
    form.kind = 1;
    form.id = 42;
    form.details.pending_confirmation = true;
    w->records()->recordForm()->assign(form);
    EXPECT_EQ(w->records()->recordForm()->snapshot(), form);
}

// The texts QML may not write still notify, once per real change, when the
// controller writes them.
TEST(WindowProperties, ControllerOwnedTextsNotifyOnARealChangeOnly)
{
    auto w = new_app_window();
    auto* status = w->status();
    QSignalSpy message(status, &StatusController::statusMessageChanged);
    QSignalSpy error(status, &StatusController::statusIsErrorChanged);
    QSignalSpy feedback(status, &StatusController::copyFeedbackChanged);
    QSignalSpy dialog(w->ports(), &PortsController::portsDialogMessageChanged);
    // The second round repeats the same values and must stay silent: two calls to each setter, one
    // signal. The first round counts only because each value differs from the one a new window
    // starts with.
    for (int i = 0; i < 2; ++i) {
        status->setStatusMessage("Server saved");
        status->setStatusIsError(true);
        status->setCopyFeedback("Copied");
        w->ports()->setPortsDialogMessage("Keep at least one port for this server.");
    }
    EXPECT_EQ(message.count(), 1);
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(feedback.count(), 1);
    EXPECT_EQ(dialog.count(), 1);
}
