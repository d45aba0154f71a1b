#include "main/work/work_controller.h"

#include <optional>

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {

// Ticks the first entry with the id and returns the new number of ticked
// entries; nothing when no entry has the id.
template <class Choice>
std::optional<int> toggle_choice(RowListModel<Choice>& model, int id, bool checked)
{
    for (int i = 0; i < model.size(); ++i) {
        if (model.at(i).id != id)
            continue;
        Choice row = model.at(i);
        row.selected = checked;
        if constexpr (requires { row.origin; }) {
            // A resource ticked by hand counts as direct scope; unticking
            // keeps whatever origin it had.
            if (checked && row.origin.isEmpty())
                row.origin = QStringLiteral("direct");
        }
        model.setRow(i, std::move(row));
        int count = 0;
        for (const Choice& c : model.rows())
            count += c.selected ? 1 : 0;
        return count;
    }
    return std::nullopt;
}

}  // namespace

WorkController::WorkController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void WorkController::refreshWork()
{
    setSelectedWorkId(0);
    writeWorkStatus(QStringLiteral("inbox"));
    setWorkKind(QStringLiteral("change"));
    setWorkPriority(QStringLiteral("P2"));
    setWorkTitle(QString());
    m_workProjectChoices.clear();
    m_workServerChoices.clear();
    m_workAssetChoices.clear();
    setWorkProjectSelectedCount(0);
    setWorkServerSelectedCount(0);
    setWorkAssetSelectedCount(0);
    m_checklistRows.clear();
    setChecklistDialogOpen(false);
    setScopeHintText(QStringLiteral("Add a project or resource scope"));
    setScopeHintVisible(true);
    setScopeHintLevel(1);
    setScopeHintAction(QStringLiteral("Review scope"));
}

void WorkController::selectWork(int workId)
{
    emit requested(QStringLiteral("selectWork %1").arg(workId));
    show_unavailable(m_app, "The work page");
}

void WorkController::toggleWorkProject(int id, bool checked)
{
    if (auto n = toggle_choice(m_workProjectChoices, id, checked))
        setWorkProjectSelectedCount(*n);
}

void WorkController::toggleWorkServer(int id, bool checked)
{
    if (auto n = toggle_choice(m_workServerChoices, id, checked))
        setWorkServerSelectedCount(*n);
}

void WorkController::toggleWorkAsset(int id, bool checked)
{
    if (auto n = toggle_choice(m_workAssetChoices, id, checked))
        setWorkAssetSelectedCount(*n);
}

}  // namespace pelvo
