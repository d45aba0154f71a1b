#include "kit_accessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QtQml/qqml.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace pelvo::widgets {

namespace {

// Qt Quick's own accessible item with the kit's answers on top.
class KitAccessibleItem final : public QAccessibleQuickItem, public QAccessibleEditableTextInterface
{
public:
    explicit KitAccessibleItem(QQuickItem* item) : QAccessibleQuickItem(item) {}

    [[nodiscard]] KitAccessible* kit() const { return KitAccessible::of(object()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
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
