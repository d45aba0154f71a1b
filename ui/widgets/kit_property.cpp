#include "kit_property.h"

#include <QMetaProperty>

namespace pelvo::widgets {

bool KitProperty::write(QObject* item, const QString& name, const QVariant& value)
{
    if (!item)
        return false;
    const QMetaObject* meta = item->metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    if (index < 0)
        return false;
    // A meta-object write, unlike a QML assignment, leaves a binding in place.
    const QMetaProperty property = meta->property(index);
    return property.isWritable() && property.write(item, value);
}

}  // namespace pelvo::widgets
