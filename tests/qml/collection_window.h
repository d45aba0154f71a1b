#pragma once

#include <QStringList>

#include "main/collection/collection_controller.h"
#include "test_window.h"

// The collection area with its handlers logged instead of run: each entry
// names the call and the values it would read ("store 2 1 0": item 2, first
// box on, second off).
class LoggingCollection final : public pelvo::CollectionController {
public:
    using CollectionController::CollectionController;

    void importHostCollection() override { calls << QStringLiteral("import"); }
    void showCollectionItem() override { calls << QStringLiteral("show %1").arg(collectionItemIndex()); }
    void storeCollectionChoices() override
    {
        calls << QStringLiteral("store %1 %2 %3")
                     .arg(collectionItemIndex())
                     .arg(int(collectionReplaceFirst()))
                     .arg(int(collectionReplaceSecond()));
    }
    void applyCollectionImport() override { calls << QStringLiteral("apply"); }

    QStringList calls;
};

// The real window interface with the logging collection area and an open
// review of a host and two listeners.
class CollectionTestWindow : public TestWindowInterface {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls)

public:
    explicit CollectionTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent, loggers())
    {
        collection()->setCollectionItems({"Server", "TCP 22 \u2022 *", "TCP 443 \u2022 10.0.0.5"});
        collection()->setCollectionReviewText("web-1 (linux)\nServer name: New server");
        collection()->setCollectionReviewOpen(true);
    }

    [[nodiscard]] QStringList calls() { return static_cast<LoggingCollection*>(collection())->calls; }

private:
    static Makers loggers()
    {
        Makers make;
        make.collection = [](pelvo::AppWindowInterface& app) { return new LoggingCollection(app); };
        return make;
    }
};
