#include "main/controller/work_choice_handlers.h"

#include <optional>

#include "main/window/app_window.h"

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

void install_work_choice_handlers(AppWindowInterface& window)
{
    const WeakWindow weak = downgrade_app_window(window);
    auto* work = window.work();
    work->onToggleWorkProject(guarded(weak, [](AppWindowInterface& w, int id, bool checked) {
        if (auto n = toggle_choice(w.work()->workProjectChoices(), id, checked))
            w.work()->setWorkProjectSelectedCount(*n);
    }));
    work->onToggleWorkServer(guarded(weak, [](AppWindowInterface& w, int id, bool checked) {
        if (auto n = toggle_choice(w.work()->workServerChoices(), id, checked))
            w.work()->setWorkServerSelectedCount(*n);
    }));
    work->onToggleWorkAsset(guarded(weak, [](AppWindowInterface& w, int id, bool checked) {
        if (auto n = toggle_choice(w.work()->workAssetChoices(), id, checked))
            w.work()->setWorkAssetSelectedCount(*n);
    }));
}

}  // namespace pelvo
