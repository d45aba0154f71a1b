#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The window's record tables, by the number their copy and sort requests
// carry (`Tables.Servers` in QML).
class Tables : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("only names the window's tables")

public:
    enum Table {
        Businesses = 0,
        Services = 1,
        Domains = 2,
        Work = 3,
        AssetDirectory = 4,
        Servers = 5,
        Sites = 6,
    };
    Q_ENUM(Table)
};

}  // namespace pelvo
