/*
 * Holds the state of a host collection review and forwards its four actions to C++ handlers. The
 * list of items, the chosen index, the review text and the two replace flags are plain properties
 * that both sides can read and write. The actions carry no arguments, so whatever a handler needs
 * has to be in the properties, or known to it, before the action is called. The properties do not
 * influence one another: opening the review or replacing the list resets nothing else.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

class CollectionArea final : public QObject {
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
    explicit CollectionArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(CollectionArea)

    [[nodiscard]] int collectionItemIndex() const { return m_collectionItemIndex; }
    // The index is not checked against the list, so a reader has to test it before use. Writing
    // the index already held emits nothing, even if the list behind it has changed.
    void setCollectionItemIndex(int value)
    {
        if (m_collectionItemIndex == value)
            return;
        m_collectionItemIndex = value;
        emit collectionItemIndexChanged();
    }
    [[nodiscard]] const QStringList& collectionItems() const { return m_collectionItems; }
    // Lists are compared by content and order, so an equal list built anew does not make the view
    // reload. The index stays as it was: with index 4 and a new list of two items, it points past
    // the end until it is set again.
    void setCollectionItems(const QStringList& value)
    {
        if (m_collectionItems == value)
            return;
        m_collectionItems = value;
        emit collectionItemsChanged();
    }
    [[nodiscard]] bool collectionReviewOpen() const { return m_collectionReviewOpen; }
    // Only shows or hides the review. Text, list and flags keep their values after closing, so the
    // next review starts with them unless they are set first.
    void setCollectionReviewOpen(bool value)
    {
        if (m_collectionReviewOpen == value)
            return;
        m_collectionReviewOpen = value;
        emit collectionReviewOpenChanged();
    }
    [[nodiscard]] const QString& collectionReviewText() const { return m_collectionReviewText; }
    void setCollectionReviewText(const QString& value)
    {
        if (m_collectionReviewText == value)
            return;
        m_collectionReviewText = value;
        emit collectionReviewTextChanged();
    }
    [[nodiscard]] bool collectionReplaceFirst() const { return m_collectionReplaceFirst; }
    // Independent of the second flag, so all four combinations are possible.
    void setCollectionReplaceFirst(bool value)
    {
        if (m_collectionReplaceFirst == value)
            return;
        m_collectionReplaceFirst = value;
        emit collectionReplaceFirstChanged();
    }
    [[nodiscard]] bool collectionReplaceSecond() const { return m_collectionReplaceSecond; }
    void setCollectionReplaceSecond(bool value)
    {
        if (m_collectionReplaceSecond == value)
            return;
        m_collectionReplaceSecond = value;
        emit collectionReplaceSecondChanged();
    }
    // apply-collection-import; installed by wire_host_collection_callbacks
    Q_INVOKABLE void applyCollectionImport() { m_applyCollectionImport.invoke(); }
    // The handler gets no arguments and has to take the replace choices from the object's state at
    // the time of the call.
    void onApplyCollectionImport(Callback<>::Handler handler) { m_applyCollectionImport.install(std::move(handler)); }
    // import-host-collection; installed by wire_host_collection_callbacks
    Q_INVOKABLE void importHostCollection() { m_importHostCollection.invoke(); }
    void onImportHostCollection(Callback<>::Handler handler) { m_importHostCollection.install(std::move(handler)); }
    // store-collection-choices; installed by wire_host_collection_callbacks
    Q_INVOKABLE void storeCollectionChoices() { m_storeCollectionChoices.invoke(); }
    // Changing a flag does not store anything by itself; the choices reach the handler only
    // through this separate call.
    void onStoreCollectionChoices(Callback<>::Handler handler) { m_storeCollectionChoices.install(std::move(handler)); }
    // show-collection-item; installed by wire_host_collection_callbacks
    Q_INVOKABLE void showCollectionItem() { m_showCollectionItem.invoke(); }
    // The call does not say which item is meant, so collectionItemIndex has to be written before
    // it and not after.
    void onShowCollectionItem(Callback<>::Handler handler) { m_showCollectionItem.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Entries are appended to what the vector already holds, so several objects can fill the
        // same one. A new slot has to be added here too, or it will be missing from the collected
        // table.
        out.push_back({"apply-collection-import", "wire_host_collection_callbacks", &m_applyCollectionImport});
        out.push_back({"import-host-collection", "wire_host_collection_callbacks", &m_importHostCollection});
        out.push_back({"store-collection-choices", "wire_host_collection_callbacks", &m_storeCollectionChoices});
        out.push_back({"show-collection-item", "wire_host_collection_callbacks", &m_showCollectionItem});
    }

signals:
    void collectionItemIndexChanged();
    void collectionItemsChanged();
    void collectionReviewOpenChanged();
    void collectionReviewTextChanged();
    void collectionReplaceFirstChanged();
    void collectionReplaceSecondChanged();

private:
    // Index 0 goes with an empty list at the start, so it does not prove that an item exists.
    int m_collectionItemIndex{0};
    QStringList m_collectionItems;
    bool m_collectionReviewOpen{false};
    QString m_collectionReviewText;
    // Both replace flags start false, so replacing has to be switched on explicitly.
    bool m_collectionReplaceFirst{false};
    bool m_collectionReplaceSecond{false};
    Callback<> m_applyCollectionImport{this};
    Callback<> m_importHostCollection{this};
    Callback<> m_storeCollectionChoices{this};
    Callback<> m_showCollectionItem{this};
};

}  // namespace pelvo
