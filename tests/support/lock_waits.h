#pragma once

// How long a thread waited for another connection's lock: SQLite waits in
// its busy handler by sleeping through the connection's file system layer,
// and from `watch_lock_waits` on, every connection opened after it sleeps
// through a layer that counts each thread's sleeps. What it counts is the
// wait the thread asked for, so a loaded machine cannot make it longer.

#include <cstdint>

namespace pelvo::test {

// Makes the counting layer the default for connections opened from now on
// (once per process; it stays for the process's life). False if SQLite
// refused it.
bool watch_lock_waits();

// The milliseconds the calling thread has waited for a lock so far.
std::int64_t lock_waited_ms();
// How many waits for a lock any thread has begun so far, and a wait until
// one begins after `begun` of them: another thread is then held up by the
// lock (false if none began within a minute).
std::int64_t lock_waits_begun();
bool wait_for_a_lock_wait_after(std::int64_t begun);

}  // namespace pelvo::test
