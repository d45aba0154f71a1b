#include "kit_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>
#include <QVarLengthArray>
#include <QtQml/qqml.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

#include <algorithm>
#include <vector>

namespace pelvo::widgets {

namespace {

// The modal cards QML has made (KitAccessible.modal), in no order.
std::vector<QPointer<QQuickItem>>& modalCards()
{
    static std::vector<QPointer<QQuickItem>> cards;
    return cards;
}

using Chain = QVarLengthArray<const QQuickItem*, 32>;

// The item and the items that hold it, the window's content item last.
Chain holders(const QQuickItem* item)
{
    Chain chain;
    for (; item; item = item->parentItem())
        chain.append(item);
    return chain;
}

// Whether `a` is drawn over `b`: where their holders part, a's branch comes
// later in the paint order (a higher z, or the same z and a later child).
// An item that holds the other, or shares no holder with it, is not.
bool drawnOver(const QQuickItem* a, const QQuickItem* b)
{
    const Chain ca = holders(a);
    const Chain cb = holders(b);
    qsizetype i = ca.size() - 1;
    qsizetype j = cb.size() - 1;
    if (i < 0 || j < 0 || ca[i] != cb[j])
        return false;
    while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
        --i;
        --j;
    }
    if (i == 0 || j == 0)
        return false;
    const QList<QQuickItem*> order = QQuickItemPrivate::get(const_cast<QQuickItem*>(ca[i]))->paintOrderChildItems();
    return order.indexOf(const_cast<QQuickItem*>(ca[i - 1])) > order.indexOf(const_cast<QQuickItem*>(cb[j - 1]));
}

// The modal card shown on top in the window, if any: the one a user sees
// and works in.
QQuickItem* topModal(const QQuickWindow* window)
{
    if (!window)
        return nullptr;
    QQuickItem* top = nullptr;
    for (const QPointer<QQuickItem>& card : modalCards())
        if (card && card->window() == window && card->isVisible() && (!top || drawnOver(card, top)))
            top = card;
    return top;
}

// The window's status lines (KitAccessible.statusLine), in no order.
std::vector<QPointer<QQuickItem>>& statusLines()
{
    static std::vector<QPointer<QQuickItem>> lines;
    return lines;
}

// Whether the item is, holds or lies in one of its window's status lines
// (with `holding`, only whether it holds one).
bool onStatusLine(const QQuickItem* item, bool holding = false)
{
    for (const QPointer<QQuickItem>& line : statusLines())
        if (line && line->window() == item->window() &&
            (item->isAncestorOf(line) || (!holding && (line == item || line->isAncestorOf(item)))))
            return true;
    return false;
}

// Whether the page behind the window's top modal card holds the item: what
// the card holds, what holds the card and what is drawn over it (the lists,
// menus, tooltips and dialogs it opens) stay, and so do the window's status
// lines, where the dialog's outcomes show.
bool behindModal(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    if (!item)
        return false;
    const QQuickItem* card = topModal(item->window());
    return card && card != item && !card->isAncestorOf(item) && !item->isAncestorOf(card) &&
           !drawnOver(item, card) && !onStatusLine(item);
}

// Whether the page behind a modal card can be among the children of
// `object`: the window, and the items that hold the card or a status line.
bool holdsModal(const QObject* object)
{
    if (const auto* window = qobject_cast<const QQuickWindow*>(object))
        return topModal(window) != nullptr;
    const auto* item = qobject_cast<const QQuickItem*>(object);
    const QQuickItem* card = item ? topModal(item->window()) : nullptr;
    return card && (item->isAncestorOf(card) || onStatusLine(item, true));
}

// The accessible items under `item`, through those that are not, as Qt
// Quick lists a window's children.
void accessibleChildren(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item)
        return;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItemPrivate::get(child)->isAccessible)
            out.append(child);
        else
            accessibleChildren(child, out);
    }
}

// The name of a control of Qt Quick's own file dialog that the dialog
// leaves unnamed: its file-name field (a label beside it shows "File name"
// but does not name it), the icon-only button to the folder above and the
// typed location that replaces the folder buttons.
QString fileDialogControlName(const QQuickItem* item)
{
    if (item->objectName() == QLatin1String("fileNameTextField"))
        return QStringLiteral("File name");
    const QQuickItem* bar = item->parentItem();
    if (!bar || !bar->inherits("QQuickFolderBreadcrumbBar"))
        return {};
    if (qvariant_cast<QObject*>(bar->property("upButton")) == item)
        return QStringLiteral("Parent folder");
    if (qvariant_cast<QObject*>(bar->property("textField")) == item)
        return QStringLiteral("Location");
    return {};
}

// Qt Quick's child lists of a window or an item less the page behind a
// modal card, for walking down and for hit testing.
template <typename Base>
class ModalAware : public Base
{
public:
    using Base::Base;

    int childCount() const override
    {
        return holdsModal(this->object()) ? int(shown().size()) : Base::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!holdsModal(this->object()))
            return Base::child(index);
        const QList<QAccessibleInterface*> children = shown();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!holdsModal(this->object()))
            return Base::indexOfChild(child);
        return int(shown().indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* found = Base::childAt(x, y);
        return found && behindModal(found->object()) ? nullptr : found;
    }

private:
    // Read from the items in one pass: Qt's child(i) gathers the whole
    // list again for every index.
    QList<QAccessibleInterface*> shown() const
    {
        const QList<QQuickItem*> items = this->childItems();
        QList<QAccessibleInterface*> out;
        for (QQuickItem* item : std::as_const(items))
            if (!behindModal(item))
                if (QAccessibleInterface* c = QAccessible::queryAccessibleInterface(item))
                    out.append(c);
        return out;
    }
};

// The window's own answers, as Qt Quick gives them: its children are the
// accessible items under its content item.
class WindowAnswers : public QAccessibleObject
{
public:
    explicit WindowAnswers(QQuickWindow* window) : QAccessibleObject(window) {}

    [[nodiscard]] QList<QQuickItem*> childItems() const
    {
        QList<QQuickItem*> items;
        accessibleChildren(quickWindow()->contentItem(), items);
        return items;
    }
    int childCount() const override { return int(childItems().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QQuickItem*> items = childItems();
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(childItems().indexOf(qobject_cast<QQuickItem*>(child->object()))) : -1;
    }

    [[nodiscard]] QQuickWindow* quickWindow() const { return static_cast<QQuickWindow*>(object()); }
    QWindow* window() const override { return quickWindow(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (quickWindow() == QGuiApplication::focusWindow())
            s.active = true;
        if (!quickWindow()->isVisible())
            s.invisible = true;
        return s;
    }
    QRect rect() const override
    {
        const QQuickWindow* w = quickWindow();
        return {w->x(), w->y(), w->width(), w->height()};
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? quickWindow()->title() : QString();
    }
    QAccessibleInterface* focusChild() const override
    {
        QQuickItem* focused = quickWindow()->activeFocusItem();
        return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    }
    // The topmost child at the point, and what of it is there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* c = child(i);
            if (!c || c->state().invisible)
                continue;
            if (QAccessibleInterface* inner = c->childAt(x, y))
                return inner;
            if (c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }
};

class KitAccessibleWindow final : public ModalAware<WindowAnswers>
{
public:
    explicit KitAccessibleWindow(QQuickWindow* window) : ModalAware<WindowAnswers>(window) {}
};

// Qt Quick's own accessible item with the kit's answers on top.
class KitAccessibleItem final : public ModalAware<QAccessibleQuickItem>, public QAccessibleEditableTextInterface
{
public:
    explicit KitAccessibleItem(QQuickItem* item) : ModalAware<QAccessibleQuickItem>(item) {}

    [[nodiscard]] KitAccessible* kit() const { return KitAccessible::of(object()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        if (behindModal(object()))
            s.invisible = true;
        if (!item()->isEnabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        if (const KitAccessible* k = kit(); k && k->focused()) {
            s.focusable = true;
            s.focused = true;
        }
        if (const KitAccessible* k = kit(); k && k->expandable()) {
            s.expandable = true;
            s.hasPopup = true;
            s.expanded = k->expanded();
            s.collapsed = !k->expanded();
        }
        return s;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (const KitAccessible* k = kit(); kind == QAccessible::Value && k && k->hasValue())
            return k->value();
        QString text = QAccessibleQuickItem::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = fileDialogControlName(item());
        return text;
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (KitAccessible* k = kit(); kind == QAccessible::Value && k && k->editable()) {
            emit k->replaceTextAction(0, -1, text);
            return;
        }
        QAccessibleQuickItem::setText(kind, text);
    }

    // The click first, each action once.
    QStringList actionNames() const override
    {
        QStringList names;
        for (const QString& name : QAccessibleQuickItem::actionNames())
            if (!names.contains(name))
                names.append(name);
        const QString press = QAccessibleActionInterface::pressAction();
        if (names.removeOne(press))
            names.prepend(press);
        if (const KitAccessible* k = kit(); k && k->expandable()) {
            const QString expand = QAccessibleActionInterface::showMenuAction();
            names.removeOne(expand);
            names.insert(names.startsWith(press) ? 1 : 0, expand);
        }
        return names;
    }

    void doAction(const QString& name) override
    {
        if (KitAccessible* k = kit(); k && k->expandable() && name == QAccessibleActionInterface::showMenuAction()) {
            emit k->expandAction();
            return;
        }
        QAccessibleQuickItem::doAction(name);
    }

    // Qt Quick 6.4 leaves these empty; the kit's text items can select.
    void addSelection(int start, int end) override { select(start, end); }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            select(start, end);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            select(cursorPosition(), cursorPosition());
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (KitAccessible* k = kit(); k && k->editable())
            emit k->replaceTextAction(start, end, text);
    }

protected:
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        const KitAccessible* k = kit();
        if (type == QAccessible::EditableTextInterface)
            return k && k->editable() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
        // A value shown as text (a combo box's choice) can be read as text.
        if (type == QAccessible::TextInterface && k && k->hasValue())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }

private:
    void select(int start, int end)
    {
        const QMetaObject* meta = object()->metaObject();
        if (meta->indexOfMethod("select(int,int)") >= 0)
            QMetaObject::invokeMethod(object(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
};

QAccessibleInterface* kitAccessibleFactory(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<QQuickWindow*>(object))
        return new KitAccessibleWindow(window);
    // Pages keep the answer of Qt Quick Controls' own factory.
    if (!object || !object->isQuickItemType() || object->inherits("QQuickPage"))
        return nullptr;
    auto* item = static_cast<QQuickItem*>(object);
    if (!QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new KitAccessibleItem(item);
}

// Qt asks the factory installed last first, so ours goes after Qt Quick's
// (which its libraries install as they load), before any item is asked about.
void installFactory()
{
    QAccessible::removeFactory(kitAccessibleFactory);
    QAccessible::installFactory(kitAccessibleFactory);
}
Q_COREAPP_STARTUP_FUNCTION(installFactory)

void notify(QObject* object, QAccessibleEvent& event)
{
    if (QAccessible::isActive() && object)
        QAccessible::updateAccessibility(&event);
}

// The child list of a window or an item changed.
void reorder(QObject* node)
{
    QAccessibleEvent event(node, QAccessible::ObjectReorder);
    notify(node, event);
}

// The child lists of the accessible items holding `held` changed.
void reorderHolders(const QQuickItem* held)
{
    for (QQuickItem* holder = held ? held->parentItem() : nullptr; holder; holder = holder->parentItem())
        if (QQuickItemPrivate::get(holder)->isAccessible)
            reorder(holder);
}

// The top modal card each window last announced.
struct Announced {
    QPointer<QQuickWindow> window;
    QPointer<QQuickItem> card;
    bool hadCard = false;
};

// Tells assistive technology, once the cards have settled, of each window
// whose top modal card changed: a client reads its child lists again, so the
// page behind goes when a card shows and comes back when it goes.
void announceModals()
{
    static bool pending = false;
    if (pending || !qApp || QCoreApplication::closingDown())
        return;
    pending = true;
    QTimer::singleShot(0, qApp, [] {
        pending = false;
        static std::vector<Announced> announced;
        std::erase_if(announced, [](const Announced& a) { return !a.window; });
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            auto* window = qobject_cast<QQuickWindow*>(w);
            if (!window)
                continue;
            QQuickItem* card = topModal(window);
            auto it = std::find_if(announced.begin(), announced.end(),
                                   [window](const Announced& a) { return a.window == window; });
            if (it == announced.end())
                it = announced.insert(announced.end(), Announced{window, nullptr, false});
            if (it->card == card && it->hadCard == (card != nullptr))
                continue;
            const QPointer<QQuickItem> before = it->card;
            *it = Announced{window, card, card != nullptr};
            reorder(window);
            reorderHolders(before);
            reorderHolders(card);
            for (const QPointer<QQuickItem>& line : statusLines())
                if (line && line->window() == window)
                    reorderHolders(line);
        }
    });
}

}  // namespace

KitAccessible::KitAccessible(QObject* item) : QObject(item) {}

// A modal card goes with its attached object.
KitAccessible::~KitAccessible()
{
    if (m_modal)
        announceModals();
}

KitAccessible* KitAccessible::qmlAttachedProperties(QObject* item)
{
    return new KitAccessible(item);
}

KitAccessible* KitAccessible::of(QObject* item)
{
    return qobject_cast<KitAccessible*>(qmlAttachedPropertiesObject<KitAccessible>(item, false));
}

void KitAccessible::setValue(const QString& value)
{
    if (m_hasValue && value == m_value)
        return;
    m_value = value;
    m_hasValue = true;
    emit valueChanged();
    QAccessibleValueChangeEvent event(parent(), value);
    notify(parent(), event);
}

void KitAccessible::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(parent(), changed);
    notify(parent(), event);
}

void KitAccessible::setModal(bool modal)
{
    if (modal == m_modal)
        return;
    m_modal = modal;
    auto* card = qobject_cast<QQuickItem*>(parent());
    auto& cards = modalCards();
    std::erase_if(cards, [card](const QPointer<QQuickItem>& c) { return !c || c == card; });
    if (card && modal) {
        cards.emplace_back(card);
        connect(card, &QQuickItem::visibleChanged, this, &announceModals);
        connect(card, &QQuickItem::windowChanged, this, &announceModals);
    } else if (card) {
        disconnect(card, nullptr, this, nullptr);
    }
    emit modalChanged();
    announceModals();
}

void KitAccessible::setStatusLine(bool statusLine)
{
    if (statusLine == m_statusLine)
        return;
    m_statusLine = statusLine;
    auto* line = qobject_cast<QQuickItem*>(parent());
    auto& lines = statusLines();
    std::erase_if(lines, [line](const QPointer<QQuickItem>& l) { return !l || l == line; });
    if (line && statusLine)
        lines.emplace_back(line);
    emit statusLineChanged();
    announceModals();
}

void KitAccessible::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged();
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent event(parent(), changed);
    notify(parent(), event);
    // Qt announces the focus of the inner item, which is hidden; say it here.
    if (focused) {
        QAccessibleEvent moved(parent(), QAccessible::Focus);
        notify(parent(), moved);
    }
}

}  // namespace pelvo::widgets
