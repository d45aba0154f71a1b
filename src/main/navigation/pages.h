#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The window's pages, by the number `app.navigation.currentPage` holds and
// the workspace stores (`Pages.Overview` in QML). There is no page 3.
class Pages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("only names the window's pages")

public:
    enum Page {
        Servers = 0,
        Sites = 1,
        Settings = 2,
        Services = 4,
        Domains = 5,
        Businesses = 6,
        AssetMap = 7,
        Overview = 8,
        Assets = 9,
        Projects = 10,
        Operations = 11,
        Work = 12,
        Reminders = 13,
    };
    Q_ENUM(Page)
};

}  // namespace pelvo
