/*
 * Runs the import of a host collection file in two stages, review and apply. The chosen file is
 * read and matched against the workspace into a preview, while the properties carry the item
 * labels, the review text and two check boxes for one item at a time. showCollectionItem copies an
 * item's choices from the preview to the boxes and storeCollectionChoices copies them back, so the
 * boxes must be stored before the item index moves on. applyCollectionImport then hands the
 * preview with its choices to the database and refreshes the lists.
 */
#include "main/collection/collection_controller.h"

#include <QPointer>

#include <algorithm>

#include "host_collection/collection_apply.h"
#include "host_collection/collection_file.h"
#include "main/directory/directory_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/platform/file_chooser.h"
#include "main/records/records_controller.h"
#include "main/servers/servers_controller.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {

constexpr const char* kNotAppliedPrefix = "Import was not applied: ";
constexpr const char* kImportedText =
    "Collection imported. Existing fields were preserved unless selected; review proposed services.";

QString not_applied(const AppError& e) { return to_qstring(kNotAppliedPrefix + e.message()); }

}  // namespace

CollectionController::CollectionController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

// The chooser is kept as a plain pointer and not owned, so it must outlive its use by
// importHostCollection.
void CollectionController::attach(WorkspaceDb db, platform::FileChooser* files)
{
    m_db = std::move(db);
    m_files = files;
}

bool CollectionController::sampleMode() const { return m_app.navigation()->sampleMode(); }

// With 3 items, index -1 gives 0, 2 gives 2 and 3 gives none. No preview also gives none, so a
// caller that gets an index may read m_preview without another check.
std::optional<std::size_t> CollectionController::chosenItem() const
{
    if (!m_preview)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(std::max(m_collectionItemIndex, 0));
    if (index >= m_preview->item_count())
        return std::nullopt;
    return index;
}

void CollectionController::importHostCollection()
{
    if (sampleMode() || !m_db || !m_files)
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Open;
    request.title = "Import server collection";
    request.filter_name = "PELVO host collection";
    request.filter_extension = "json";
    // The dialog's patterns are case-sensitive here.
    request.more_extensions = {"JSON"};
    // The answer may come after this controller is gone; the QPointer is null by then and the
    // callback does nothing. An empty path changes nothing either.
    m_files->choose(request, [self = QPointer<CollectionController>(this)](std::optional<std::filesystem::path> path) {
        if (self && path)
            self->openCollection(*path);
    });
}

void CollectionController::openCollection(const std::filesystem::path& path)
{
    // The sample workspace may have opened while the chooser was shown.
    if (sampleMode() || !m_db)
        return;
    auto collection = read_host_collection(path);
    if (!collection) {
        show_error_status(m_app, collection.error());
        return;
    }
    auto preview = preview_host_collection(m_db->db(), std::move(*collection));
    if (!preview) {
        show_error_status(m_app, preview.error());
        return;
    }
    QStringList labels;
    for (const auto& label : collection_item_labels(preview->collection))
        labels.push_back(to_outside_qstring(label));
    setCollectionItems(labels);
    setCollectionItemIndex(0);
    setCollectionReplaceFirst(false);
    setCollectionReplaceSecond(false);
    auto text = build_collection_review_text(m_db->db(), *preview, 0);
    if (!text) {
        show_error_status(m_app, text.error());
        return;
    }
    setCollectionReviewText(to_outside_qstring(*text));
    // Stored before the review opens, because code that reacts to the open signal may ask for an
    // item of this preview.
    m_preview = std::move(*preview);
    setCollectionReviewOpen(true);
}

void CollectionController::showCollectionItem()
{
    const auto index = chosenItem();
    if (!index || !m_db)
        return;
    const ItemChoice choice = m_preview->choices[*index];
    setCollectionReplaceFirst(choice.replace_name);
    setCollectionReplaceSecond(choice.replace_version);
    auto text = build_collection_review_text(m_db->db(), *m_preview, *index);
    if (!text) {
        // The error replaces the text as well, so the previous item's text does not stay beside
        // this item's boxes.
        setCollectionReviewText(not_applied(text.error()));
        show_error_status(m_app, text.error());
        return;
    }
    setCollectionReviewText(to_outside_qstring(*text));
}

void CollectionController::storeCollectionChoices()
{
    const auto index = chosenItem();
    if (!index)
        return;
    // Filled by position: the first box is replace_name, the second replace_version, the mirror of
    // showCollectionItem.
    m_preview->choices[*index] = ItemChoice{m_collectionReplaceFirst, m_collectionReplaceSecond};
}

void CollectionController::applyCollectionImport()
{
    if (!m_collectionReviewOpen || sampleMode() || !m_preview || !m_db)
        return;
    // A reference into m_preview, so the reset has to wait until the apply has returned. After a
    // failed apply the preview is kept and the review stays open.
    const CollectionPreview& preview = *m_preview;
    if (auto applied = db::save_when_unlocked([&] { return apply_host_collection(m_db->db(), preview); }); !applied) {
        setCollectionReviewText(not_applied(applied.error()));
        show_error_status(m_app, applied.error());
        return;
    }
    // Committed: the review is over whatever the lists say next.
    m_preview.reset();
    setCollectionReviewOpen(false);
    m_app.directory()->refreshAssetDirectory();
    m_app.records()->refreshRecords();
    // The import is already committed here; a failed server refresh only shows its error in place
    // of the success message.
    if (auto r = m_app.servers()->refreshIfRead(); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    show_status(m_app, kImportedText);
}

}  // namespace pelvo
