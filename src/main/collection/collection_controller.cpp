#include "main/collection/collection_controller.h"

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {
constexpr std::string_view kCollection = "Importing a host collection";
}  // namespace

CollectionController::CollectionController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void CollectionController::importHostCollection() { show_unavailable(m_app, kCollection); }

void CollectionController::showCollectionItem() { show_unavailable(m_app, kCollection); }

void CollectionController::storeCollectionChoices() { show_unavailable(m_app, kCollection); }

void CollectionController::applyCollectionImport() { show_unavailable(m_app, kCollection); }

}  // namespace pelvo
