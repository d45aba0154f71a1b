#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// The host collection import and its review.
class CollectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int collectionItemIndex READ collectionItemIndex WRITE setCollectionItemIndex NOTIFY collectionItemIndexChanged)
    Q_PROPERTY(QStringList collectionItems READ collectionItems WRITE setCollectionItems NOTIFY collectionItemsChanged)
    Q_PROPERTY(bool collectionReviewOpen READ collectionReviewOpen WRITE setCollectionReviewOpen NOTIFY collectionReviewOpenChanged)
    Q_PROPERTY(QString collectionReviewText READ collectionReviewText WRITE setCollectionReviewText NOTIFY collectionReviewTextChanged)
    Q_PROPERTY(bool collectionReplaceFirst READ collectionReplaceFirst WRITE setCollectionReplaceFirst NOTIFY collectionReplaceFirstChanged)
    Q_PROPERTY(bool collectionReplaceSecond READ collectionReplaceSecond WRITE setCollectionReplaceSecond NOTIFY collectionReplaceSecondChanged)

public:
    explicit CollectionController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(CollectionController)

    [[nodiscard]] int collectionItemIndex() const { return m_collectionItemIndex; }
    void setCollectionItemIndex(int value) { assign_property(this, m_collectionItemIndex, value, &CollectionController::collectionItemIndexChanged); }
    [[nodiscard]] const QStringList& collectionItems() const { return m_collectionItems; }
    void setCollectionItems(const QStringList& value) { assign_property(this, m_collectionItems, value, &CollectionController::collectionItemsChanged); }
    [[nodiscard]] bool collectionReviewOpen() const { return m_collectionReviewOpen; }
    void setCollectionReviewOpen(bool value) { assign_property(this, m_collectionReviewOpen, value, &CollectionController::collectionReviewOpenChanged); }
    [[nodiscard]] const QString& collectionReviewText() const { return m_collectionReviewText; }
    void setCollectionReviewText(const QString& value) { assign_property(this, m_collectionReviewText, value, &CollectionController::collectionReviewTextChanged); }
    [[nodiscard]] bool collectionReplaceFirst() const { return m_collectionReplaceFirst; }
    void setCollectionReplaceFirst(bool value) { assign_property(this, m_collectionReplaceFirst, value, &CollectionController::collectionReplaceFirstChanged); }
    [[nodiscard]] bool collectionReplaceSecond() const { return m_collectionReplaceSecond; }
    void setCollectionReplaceSecond(bool value) { assign_property(this, m_collectionReplaceSecond, value, &CollectionController::collectionReplaceSecondChanged); }
    // The host collection import is not built yet: each call says so on
    // the status line.
    Q_INVOKABLE void importHostCollection();
    Q_INVOKABLE void showCollectionItem();
    Q_INVOKABLE void storeCollectionChoices();
    Q_INVOKABLE void applyCollectionImport();

signals:
    void collectionItemIndexChanged();
    void collectionItemsChanged();
    void collectionReviewOpenChanged();
    void collectionReviewTextChanged();
    void collectionReplaceFirstChanged();
    void collectionReplaceSecondChanged();

private:
    AppWindowInterface& m_app;
    int m_collectionItemIndex{0};
    QStringList m_collectionItems;
    bool m_collectionReviewOpen{false};
    QString m_collectionReviewText;
    bool m_collectionReplaceFirst{false};
    bool m_collectionReplaceSecond{false};
};

}  // namespace pelvo
