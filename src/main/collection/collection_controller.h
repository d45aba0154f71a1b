#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include "host_collection/collection_review.h"
#include "main/window/workspace_cells.h"

namespace pelvo {

class AppWindowInterface;
namespace platform {
class FileChooser;
}

// The host collection import: the file, its review item by item and the
// apply. The preview of the open review lives here; the dialog holds nothing.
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

    // Until attached, the handlers do nothing.
    void attach(WorkspaceDb db, platform::FileChooser* files);
    // Reads the file and opens its review (what follows the file chooser).
    void openCollection(const std::filesystem::path& path);
    [[nodiscard]] const std::optional<CollectionPreview>& preview() const { return m_preview; }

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
    // Asks for a collection file, reads and matches it and opens the review.
    Q_INVOKABLE virtual void importHostCollection();
    // Shows the item at `collectionItemIndex`: its choices and its text.
    Q_INVOKABLE virtual void showCollectionItem();
    // Keeps the two check boxes as the choices of the item shown.
    Q_INVOKABLE virtual void storeCollectionChoices();
    Q_INVOKABLE virtual void applyCollectionImport();

signals:
    void collectionItemIndexChanged();
    void collectionItemsChanged();
    void collectionReviewOpenChanged();
    void collectionReviewTextChanged();
    void collectionReplaceFirstChanged();
    void collectionReplaceSecondChanged();

private:
    [[nodiscard]] bool sampleMode() const;
    // The index the dialog chose, negative as 0; none past the last item.
    [[nodiscard]] std::optional<std::size_t> chosenItem() const;

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    std::optional<CollectionPreview> m_preview;
    int m_collectionItemIndex{0};
    QStringList m_collectionItems;
    bool m_collectionReviewOpen{false};
    QString m_collectionReviewText;
    bool m_collectionReplaceFirst{false};
    bool m_collectionReplaceSecond{false};
};

}  // namespace pelvo
