#pragma once

// Ticking projects, servers and resources in the work editor. Only the
// window's lists change; saving the work item stores the ticks.

namespace pelvo {

class AppWindowInterface;

// toggle-work-project, toggle-work-server, toggle-work-asset. The first
// argument is the entry's id, not its row.
void install_work_choice_handlers(AppWindowInterface& window);

}  // namespace pelvo
