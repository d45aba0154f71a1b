#pragma once

#include <QAccessible>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Asks Qt's accessibility layer about an item exactly as an assistive
// technology bridge does, so QML tests can check what a screen reader sees
// and do what it can do.
class AccessibilityProbe : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QStringList actionNames(QObject* item) const
    {
        auto* action = iface(item) ? iface(item)->actionInterface() : nullptr;
        return action ? action->actionNames() : QStringList{};
    }

    Q_INVOKABLE void doAction(QObject* item, const QString& name) const
    {
        if (auto* action = iface(item) ? iface(item)->actionInterface() : nullptr)
            action->doAction(name);
    }

    // The default action: the first one, as AT-SPI offers it.
    Q_INVOKABLE void doDefaultAction(QObject* item) const
    {
        const QStringList names = actionNames(item);
        if (!names.isEmpty())
            doAction(item, names.front());
    }

    Q_INVOKABLE QString description(QObject* item) const
    {
        return iface(item) ? iface(item)->text(QAccessible::Description) : QString{};
    }

    Q_INVOKABLE QString name(QObject* item) const
    {
        return iface(item) ? iface(item)->text(QAccessible::Name) : QString{};
    }

    Q_INVOKABLE QString value(QObject* item) const
    {
        return iface(item) ? iface(item)->text(QAccessible::Value) : QString{};
    }

    // The whole text as the text interface reads it ("" without one).
    Q_INVOKABLE QString text(QObject* item) const
    {
        auto* text = iface(item) ? iface(item)->textInterface() : nullptr;
        return text ? text->text(0, text->characterCount()) : QString{};
    }

    Q_INVOKABLE bool hasEditableText(QObject* item) const
    {
        return iface(item) && iface(item)->editableTextInterface();
    }

    Q_INVOKABLE void replaceText(QObject* item, int start, int end, const QString& text) const
    {
        if (auto* edit = iface(item) ? iface(item)->editableTextInterface() : nullptr)
            edit->replaceText(start, end, text);
    }

    // AT-SPI's "set text contents": the whole text becomes `text`.
    Q_INVOKABLE void setTextContents(QObject* item, const QString& text) const
    {
        auto* edit = iface(item) ? iface(item)->editableTextInterface() : nullptr;
        auto* current = iface(item) ? iface(item)->textInterface() : nullptr;
        if (edit && current)
            edit->replaceText(0, current->characterCount(), text);
    }

    // The value as a whole (QAccessible::Value), as other bridges set it.
    Q_INVOKABLE void setValue(QObject* item, const QString& text) const
    {
        if (iface(item))
            iface(item)->setText(QAccessible::Value, text);
    }

    Q_INVOKABLE void setSelection(QObject* item, int start, int end) const
    {
        if (auto* text = iface(item) ? iface(item)->textInterface() : nullptr)
            text->setSelection(0, start, end);
    }

    Q_INVOKABLE QVariantMap states(QObject* item) const
    {
        if (!iface(item))
            return {};
        const QAccessible::State s = iface(item)->state();
        return {{"disabled", bool(s.disabled)},     {"focusable", bool(s.focusable)},
                {"expandable", bool(s.expandable)}, {"expanded", bool(s.expanded)},
                {"collapsed", bool(s.collapsed)},   {"hasPopup", bool(s.hasPopup)},
                {"focused", bool(s.focused)},       {"invisible", bool(s.invisible)}};
    }

    // Whether a hit test of a window or an item at the window point (x, y)
    // finds nothing, as a screen reader's "what is under the pointer" asks.
    Q_INVOKABLE bool nothingAt(QObject* object, int x, int y) const
    {
        QAccessibleInterface* a = iface(object);
        if (!a)
            return true;
        const QRect r = a->rect();
        return a->childAt(r.x() + x, r.y() + y) == nullptr;
    }

    // What a screen reader finds under an item: "role name" of each child,
    // with the children's own children in brackets.
    Q_INVOKABLE QStringList tree(QObject* item) const
    {
        QStringList out;
        if (QAccessibleInterface* a = iface(item)) {
            for (int i = 0; i < a->childCount(); ++i)
                out.append(describe(a->child(i)));
        }
        return out;
    }

private:
    static QString describe(QAccessibleInterface* a)
    {
        if (!a)
            return QStringLiteral("?");
        QString s = QString::number(int(a->role())) + QLatin1Char(' ') + a->text(QAccessible::Name);
        if (a->childCount() > 0) {
            QStringList parts;
            for (int i = 0; i < a->childCount(); ++i)
                parts.append(describe(a->child(i)));
            s += QStringLiteral(" [") + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        return s;
    }

    static QAccessibleInterface* iface(QObject* item) { return item ? QAccessible::queryAccessibleInterface(item) : nullptr; }
};
