#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "main/window/joined_workers.h"
#include "main/window/workspace_cells.h"
#include "storage/change_detector.h"
#include "storage/workspace.h"

namespace pelvo {

class AppWindowInterface;
class ReadElsewhere;

// A read an owner started, kept to ask its cycle later whether that read is
// still the one to come: only the cycle can tell, so a read a newer one
// replaced, or one that came, is never taken for one running.
class ReadTicket {
public:
    ReadTicket() = default;

private:
    friend class ReadElsewhere;
    explicit ReadTicket(std::uint64_t generation) : m_generation(generation) {}
    std::uint64_t m_generation = 0;
};

// What an owner's read on a worker brought back, on the window's thread.
template <class T>
struct CameElsewhere {
    std::uint64_t generation = 0;
    Result<T> read;
    // The owner read here since, or gave the read up: its own read stands.
    bool superseded = false;
    // Read, and nothing moved on the window's connection since the read
    // began: it stands for a read made there. Another program's lock met
    // meanwhile counts as moved.
    bool current = false;
};

// An owner's reads of the workspace file on a worker, which waits another
// program's lock out off the window's thread: the stamp it is taken against,
// a newer read stopping the older one's wait, and on return the join, the
// drop of a read a newer one replaced and the moved-since test. The owner
// supplies only its read and what it does with what came.
class ReadElsewhere {
public:
    // The owner's cycle, found again through the window when a read comes.
    using Find = ReadElsewhere& (*)(AppWindowInterface&);
    template <class T>
    using Took = std::function<void(AppWindowInterface&, CameElsewhere<T>&)>;

    ReadElsewhere(AppWindowInterface& app, Find find) : m_app(app), m_find(find) {}

    // Runs `read(db, before)` on a read-only connection of its own, `before`
    // being the window's stamp from before it began, then `took` with what
    // came, unless a newer read replaced it. False when no thread could
    // start; the stamp's failure when it could not be taken.
    template <class T, class Read>
    Result<bool> start(const WorkspaceDb& ws, Read read, Took<T> took)
    {
        auto before = db::stamp_before_read_elsewhere(ws->db());
        if (!before)
            return fail(before.error());
        // The older read's wait for a lock is given up; its result is dropped.
        m_workers.stop_all();
        const std::uint64_t generation = ++m_latest;
        auto stop = std::make_shared<std::atomic<bool>>(false);
        m_db = ws;
        m_running = generation;
        m_started = generation;
        const bool started = startWorker(
            generation, stop,
            [find = m_find, file = *ws->path, read = std::move(read), before = std::move(*before), generation,
             took = std::move(took), stop]() -> Posted {
                auto made = read_file_until_unlocked(*stop, file, [&](sqlite3* db) -> Result<T> { return read(db, before); });
                auto result = std::make_shared<Result<T>>(std::move(made));
                return [find, generation, before, result, took](AppWindowInterface& w) {
                    find(w).came(w, generation, before, std::move(*result), took);
                };
            });
        if (!started)
            m_running = 0;
        return started;
    }

    // The owner read here: a read still coming stands for nothing newer.
    void readHere() { ++m_latest; }
    // The same, and the reads running give their waits up.
    void stop()
    {
        m_workers.stop_all();
        ++m_latest;
    }
    // The last read started (none before the first).
    [[nodiscard]] ReadTicket lastStarted() const { return ReadTicket(m_started); }
    // Whether that read is still to come and stands: none a newer one replaced.
    [[nodiscard]] bool coming(const ReadTicket& read) const
    {
        return read.m_generation != 0 && read.m_generation == m_running;
    }
    // Whether what came is that read.
    template <class T>
    [[nodiscard]] static bool brought(const ReadTicket& read, const CameElsewhere<T>& came)
    {
        return read.m_generation != 0 && read.m_generation == came.generation;
    }
    [[nodiscard]] bool idle() const { return m_workers.idle(); }

private:
    // What a worker hands the window when its read is done.
    using Posted = std::function<void(AppWindowInterface&)>;
    // Runs `work` on a worker and posts what it returns to the window.
    bool startWorker(std::uint64_t generation, std::shared_ptr<std::atomic<bool>> stop, std::function<Posted()> work);

    template <class T>
    void came(AppWindowInterface& w, std::uint64_t generation, const db::ReadStamp& before, Result<T> read,
              const Took<T>& took)
    {
        m_workers.join(generation);
        // A newer read replaced it, and is the one the owner hears of.
        if (generation != m_running)
            return;
        m_running = 0;
        CameElsewhere<T> out{generation, std::move(read)};
        const WorkspaceDb ws = std::exchange(m_db, {}).lock();
        out.superseded = generation != m_latest || !ws;
        if (!out.superseded && out.read) {
            auto moved = db::moved_since(ws->db(), before);
            out.current = moved && !*moved;
        }
        took(w, out);
    }

    AppWindowInterface& m_app;
    Find m_find;
    std::weak_ptr<Workspace> m_db;  // the running read's
    std::uint64_t m_latest = 0;
    std::uint64_t m_running = 0;
    std::uint64_t m_started = 0;
    // Last: the workers are joined before anything they use goes.
    JoinedWorkers m_workers;
};

}  // namespace pelvo
