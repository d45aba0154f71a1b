/*
 * Runs the work on a worker thread and posts the function it returns to the window, through a
 * handle taken before the start.
 */
#include "main/window/read_elsewhere.h"

#include "main/window/ui_posting.h"

namespace pelvo {

bool ReadElsewhere::startWorker(std::uint64_t generation, std::shared_ptr<std::atomic<bool>> stop,
                                std::function<Posted()> work)
{
    return m_workers.start(generation, std::move(stop),
                           [weak = downgrade_app_window(m_app), work = std::move(work)] { post_to_window(weak, work()); });
}

}  // namespace pelvo
