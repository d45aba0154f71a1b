#include "main/map/map_controller.h"

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {
constexpr std::string_view kMap = "The asset map";
}  // namespace

MapController::MapController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void MapController::reloadMap() { emit requested(QStringLiteral("reloadMap")); }

void MapController::selectBusiness(int businessId)
{
    emit requested(QStringLiteral("selectBusiness %1").arg(businessId));
    show_unavailable(m_app, kMap);
}

void MapController::openMapNode(const QString& kind, int id)
{
    emit requested(QStringLiteral("openMapNode %1 %2").arg(kind).arg(id));
    show_unavailable(m_app, kMap);
}

void MapController::focusMapResource(int kind, const QString& key)
{
    emit requested(QStringLiteral("focusMapResource %1 %2").arg(kind).arg(key));
    show_unavailable(m_app, kMap);
}

}  // namespace pelvo
