/*
 * Keeps one thread per job and a process-wide list of the objects owning them. A job enters its
 * owner's list once its thread has started and leaves it only after a join. Neither list has a
 * lock, so these calls belong on one thread.
 */
#include "main/window/joined_workers.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace pelvo {

namespace {

std::vector<JoinedWorkers*>& every_owner()
{
    static std::vector<JoinedWorkers*> owners;
    return owners;
}

}  // namespace

JoinedWorkers::JoinedWorkers() { every_owner().push_back(this); }

JoinedWorkers::~JoinedWorkers()
{
    stop_and_join();
    std::erase(every_owner(), this);
}

void JoinedWorkers::stop_and_join_every()
{
    for (JoinedWorkers* owner : every_owner())
        owner->stop_and_join();
}

bool JoinedWorkers::finishing_anywhere()
{
    return std::ranges::any_of(every_owner(), [](const JoinedWorkers* owner) {
        return std::ranges::any_of(owner->m_jobs, [](const Job& job) { return !job.stop; });
    });
}

bool JoinedWorkers::start(std::uint64_t generation, std::shared_ptr<std::atomic<bool>> stop,
                          std::function<void()> body)
{
    Job job;
    job.generation = generation;
    job.stop = std::move(stop);
    try {
        job.thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        // The job was not listed yet, so idle() is unaffected.
        return false;
    }
    m_jobs.push_back(std::move(job));
    return true;
}

void JoinedWorkers::stop_all()
{
    for (Job& job : m_jobs)
        if (job.stop)
            job.stop->store(true);
}

void JoinedWorkers::join(std::uint64_t generation)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        if (it->generation != generation)
            continue;
        // Destroying a joinable std::thread ends the program, so the join comes before the erase.
        if (it->thread.joinable())
            it->thread.join();
        m_jobs.erase(it);
        return;
    }
}

void JoinedWorkers::stop_and_join()
{
    // Raising every flag before the first join lets the workers wind down together, not one after
    // another.
    stop_all();
    for (Job& job : m_jobs)
        if (job.thread.joinable())
            job.thread.join();
    m_jobs.clear();
}

}  // namespace pelvo
