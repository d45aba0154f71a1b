#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The count texts of the views ("1 record", "3 records"), by the same rule
// as the controllers' own.
namespace pelvo::widgets {

class CountText final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(CountText)

public:
    using QObject::QObject;

    Q_INVOKABLE static QString counted(double count, const QString& one, const QString& many);
};

}  // namespace pelvo::widgets
