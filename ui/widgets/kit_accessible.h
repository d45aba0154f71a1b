#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the kit's controls tell assistive technology beyond Qt Quick's own
// `Accessible` answers, attached to the item that carries the accessible role:
//
//     KitAccessible.value: root.currentValue      // the value a combo box shows
//     KitAccessible.expandable: true              // a list opens from it
//     KitAccessible.expanded: box.popup.visible
//     KitAccessible.onExpandAction: box.popup.open()
//     KitAccessible.editable: true                // text can be set from outside
//     KitAccessible.onReplaceTextAction: (start, end, text) => root.replaceText(start, end, text)
//     KitAccessible.focused: field.activeFocus       // the keyboard is in an inner item hidden from it
//     KitAccessible.modal: true                   // a modal dialog's card (ModalCard)
//     KitAccessible.statusLine: true              // shows the window's status message
//
// While a modal card shows, the page behind it is hidden from assistive
// technology: the window and the items that hold the card list as children
// only the card, what holds it and what is drawn over it, so the dialog and
// the lists, menus, tooltips and dialogs it opens stay; the page comes back
// when the card goes. Of several cards shown, the one drawn on top rules.
// The status lines stay too: a dialog's outcomes show there.
//
// Every Qt Quick item also answers with the click (Press) as its first, default
// action, once: Qt 6.4 lists SetFocus before an item's own press handler and
// repeats Press on buttons. A disabled item reports itself disabled.
namespace pelvo::widgets {

class KitAccessible final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitAccessible)
    QML_ELEMENT
    QML_UNCREATABLE("KitAccessible is an attached property of the kit's items")
    QML_ATTACHED(pelvo::widgets::KitAccessible)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool expandable MEMBER m_expandable NOTIFY expandableChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool editable MEMBER m_editable NOTIFY editableChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool modal READ modal WRITE setModal NOTIFY modalChanged)
    Q_PROPERTY(bool statusLine READ statusLine WRITE setStatusLine NOTIFY statusLineChanged)

public:
    explicit KitAccessible(QObject* item);
    ~KitAccessible() override;

    static KitAccessible* qmlAttachedProperties(QObject* item);
    // The attached object of `item`, if QML created one.
    static KitAccessible* of(QObject* item);

    [[nodiscard]] QString value() const { return m_value; }
    void setValue(const QString& value);
    [[nodiscard]] bool hasValue() const { return m_hasValue; }
    [[nodiscard]] bool expandable() const { return m_expandable; }
    [[nodiscard]] bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    [[nodiscard]] bool editable() const { return m_editable; }
    [[nodiscard]] bool focused() const { return m_focused; }
    void setFocused(bool focused);
    [[nodiscard]] bool modal() const { return m_modal; }
    void setModal(bool modal);
    [[nodiscard]] bool statusLine() const { return m_statusLine; }
    void setStatusLine(bool statusLine);

signals:
    void valueChanged();
    void expandableChanged();
    void expandedChanged();
    void editableChanged();
    void focusedChanged();
    void modalChanged();
    void statusLineChanged();
    // Open the list (the expand action).
    void expandAction();
    // Replace the characters [start, end) with `text`; an end of -1 means the end of the text.
    void replaceTextAction(int start, int end, const QString& text);

private:
    QString m_value;
    bool m_hasValue = false;
    bool m_expandable = false;
    bool m_expanded = false;
    bool m_editable = false;
    bool m_focused = false;
    bool m_modal = false;
    bool m_statusLine = false;
};

}  // namespace pelvo::widgets
