#pragma once

// Loads the module of the libraries that only discovery, updates, host
// collections and table imports use (outside/outside_calls.h) the first
// time one of them asks, from whichever thread, and keeps it: a start maps
// none of them, and every later call goes straight through the table.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "storage/app_error.h"

namespace pelvo {

struct OutsideCalls;

inline constexpr const char* kOutsideModuleName = "libpelvo_outside.so";

// The module's calls, loaded on the first call; an error (shown as it
// stands) when it cannot be loaded, which every later call repeats.
Result<const OutsideCalls*> outside_calls();

// Runs its load once, whichever threads ask at the same time, and answers
// every call with that outcome.
class OnceLoader {
public:
    using Load = std::function<Result<const OutsideCalls*>()>;
    explicit OnceLoader(Load load);
    Result<const OutsideCalls*> get();

private:
    std::once_flag m_once;
    Load m_load;
    std::optional<Result<const OutsideCalls*>> m_result;
};

// Opens the first of `candidates` that can be opened and takes its entry.
// A file that is there but does not load is the answer: the next
// candidates are not tried. The error says why, in the loader's words.
Result<const OutsideCalls*> load_outside_module(std::span<const std::filesystem::path> candidates);

// Where the module may be: each folder of the running program's RUNPATH
// (the build's tests and benches), $ORIGIN standing for the program's own
// folder; then that folder itself (the program in the build tree); then the
// installed library folder relative to it. Never a folder from the
// environment or the workspace.
std::vector<std::filesystem::path> outside_module_candidates();

// The program's RUNPATH entries with $ORIGIN replaced; relative ones and
// those naming other variables are left out.
std::vector<std::filesystem::path> expand_runpath(std::string_view runpath, const std::filesystem::path& origin);

// While one lives, `outside_calls()` answers through its loader (tests).
class ScopedOutsideLoader {
public:
    explicit ScopedOutsideLoader(OnceLoader& loader);
    ~ScopedOutsideLoader();
    ScopedOutsideLoader(const ScopedOutsideLoader&) = delete;
    ScopedOutsideLoader& operator=(const ScopedOutsideLoader&) = delete;

private:
    OnceLoader* m_previous;
};

}  // namespace pelvo
