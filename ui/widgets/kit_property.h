#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How the kit's controls change their own public state on a user's choice:
//
//     KitProperty.write(root, "checked", !root.checked)
//
// An assignment in QML would drop the binding the control's owner gave the
// property (`checked: page.filterOn`), and the control would stop following
// the owner's value from then on. Written this way, the control shows the
// choice at once and the owner's binding stays: its next change takes over,
// as with Qt Quick's own controls.
namespace pelvo::widgets {

class KitProperty final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitProperty)
    QML_ELEMENT
    QML_SINGLETON

public:
    KitProperty() = default;

    // False when the item has no such writable property or refuses the value.
    Q_INVOKABLE static bool write(QObject* item, const QString& name, const QVariant& value);
};

}  // namespace pelvo::widgets
