#include "kit_accessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickitem_p.h>

#include <vector>

namespace pelvo::widgets {

namespace {

// The modal cards, the one shown last at the back.
std::vector<QPointer<QQuickItem>>& modalCards()
{
    static std::vector<QPointer<QQuickItem>> cards;
    return cards;
}

QQuickItem* shownModal(const QQuickWindow* window)
{
    const auto& cards = modalCards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        QQuickItem* card = *it;
        if (card && window && card->window() == window && card->isVisible())
            return card;
    }
    return nullptr;
}

// Whether a modal card of the item's window hides it: the card, what it
// holds and the items that hold it stay.
bool behindModal(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    if (!item)
        return false;
    QQuickItem* card = shownModal(item->window());
    return card && card != item && !card->isAncestorOf(item) && !item->isAncestorOf(card);
}

// The children of `a` that a shown modal card leaves (all of them without one).
template <typename Base>
QList<QAccessibleInterface*> shownChildren(const Base* a)
{
    QList<QAccessibleInterface*> out;
    for (int i = 0, n = a->Base::childCount(); i < n; ++i) {
        QAccessibleInterface* child = a->Base::child(i);
        if (child && !behindModal(child->object()))
            out.append(child);
    }
    return out;
}

template <typename Base>
bool anyModal(const Base* a)
{
    const QObject* object = a->object();
    if (const auto* window = qobject_cast<const QQuickWindow*>(object))
        return shownModal(window) != nullptr;
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item && shownModal(item->window()) != nullptr;
}

// The child lists of an accessible item or window less what a modal card hides.
template <typename Base>
class ModalAware : public Base
{
public:
    using Base::Base;

    int childCount() const override
    {
        return anyModal<Base>(this) ? int(shownChildren<Base>(this).size()) : Base::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!anyModal<Base>(this))
            return Base::child(index);
        const auto children = shownChildren<Base>(this);
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!anyModal<Base>(this))
            return Base::indexOfChild(child);
        return int(shownChildren<Base>(this).indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* found = Base::childAt(x, y);
        return found && behindModal(found->object()) ? nullptr : found;
    }
};

// The window's children changed for a screen reader.
void announceWindowChange(QQuickItem* card)
{
    if (QAccessible::isActive() && card && card->window()) {
        QAccessibleEvent event(card->window(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

class KitAccessibleWindow final : public ModalAware<QAccessibleQuickWindow>
{
public:
    explicit KitAccessibleWindow(QQuickWindow* window) : ModalAware<QAccessibleQuickWindow>(window) {}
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
        return QAccessibleQuickItem::text(kind);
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

}  // namespace

KitAccessible::KitAccessible(QObject* item) : QObject(item) {}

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
        // A card shown again rules over the cards shown before it.
        QObject::connect(card, &QQuickItem::visibleChanged, this, [this, card] {
            auto& all = modalCards();
            std::erase_if(all, [card](const QPointer<QQuickItem>& c) { return !c || c == card; });
            if (m_modal)
                all.emplace_back(card);
            announceWindowChange(card);
        });
    }
    emit modalChanged();
    announceWindowChange(card);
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
