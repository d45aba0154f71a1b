#include "outside/outside_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <atomic>
#include <system_error>

#include "outside/outside_calls.h"

namespace pelvo {

namespace {

constexpr const char* kUnavailable = "The libraries for discovery, updates and imports could not be loaded: ";

std::atomic<OnceLoader*> g_replacement{nullptr};

// The running program's own DT_RUNPATH, read from its mapped dynamic
// section. The first object dl_iterate_phdr visits is the program.
std::string own_runpath()
{
    std::string runpath;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            const ElfW(Dyn)* dynamic = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
                    dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            if (!dynamic)
                return 1;
            ElfW(Addr) strings = 0;
            std::optional<ElfW(Xword)> entry;
            for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
                if (d->d_tag == DT_STRTAB)
                    strings = d->d_un.d_ptr;
                else if (d->d_tag == DT_RUNPATH)
                    entry = d->d_un.d_val;
            }
            const auto mapped = [info](ElfW(Addr) address) {
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const auto& segment = info->dlpi_phdr[i];
                    const ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
                    if (segment.p_type == PT_LOAD && address >= start && address < start + segment.p_memsz)
                        return true;
                }
                return false;
            };
            // The loader moves the table's addresses by the load bias on
            // most targets, not on all.
            if (strings && !mapped(strings))
                strings += info->dlpi_addr;
            if (!entry || !strings || !mapped(strings))
                return 1;
            *static_cast<std::string*>(out) = reinterpret_cast<const char*>(strings + *entry);
            return 1;
        },
        &runpath);
    return runpath;
}

std::filesystem::path program_folder()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

OnceLoader::OnceLoader(Load load) : m_load(std::move(load)) {}

Result<const OutsideCalls*> OnceLoader::get()
{
    std::call_once(m_once, [this] { m_result = m_load(); });
    return *m_result;
}

Result<const OutsideCalls*> load_outside_module(std::span<const std::filesystem::path> candidates)
{
    std::string why = std::string(kOutsideModuleName) + " was not found";
    bool tried = false;
    for (const auto& path : candidates) {
        // Never unloaded: its functions serve until the program ends.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = ::dlerror();
            std::error_code ignored;
            const bool present = std::filesystem::exists(path, ignored);
            if (!tried || present)
                why = error ? error : path.native() + ": cannot be opened";
            tried = true;
            if (present)
                break;
            continue;
        }
        const auto entry = reinterpret_cast<const OutsideCalls* (*)()>(::dlsym(module, kOutsideEntryName));
        if (!entry) {
            const char* error = ::dlerror();
            return fail(AppError::refused(kUnavailable + std::string(error ? error : kOutsideEntryName)));
        }
        const OutsideCalls* calls = entry();
        if (!calls || calls->version != kOutsideCallsVersion || calls->size != sizeof(OutsideCalls))
            return fail(AppError::refused(kUnavailable + path.native() + " belongs to another build"));
        return calls;
    }
    return fail(AppError::refused(kUnavailable + why));
}

std::vector<std::filesystem::path> expand_runpath(std::string_view runpath, const std::filesystem::path& origin)
{
    std::vector<std::filesystem::path> folders;
    while (!runpath.empty()) {
        const auto colon = runpath.find(':');
        std::string entry(runpath.substr(0, colon));
        runpath = colon == std::string_view::npos ? std::string_view() : runpath.substr(colon + 1);
        for (const std::string_view name : {"${ORIGIN}", "$ORIGIN"}) {
            for (auto at = entry.find(name); at != std::string::npos; at = entry.find(name, at))
                entry.replace(at, name.size(), origin.native()), at += origin.native().size();
        }
        if (entry.empty() || entry.front() != '/' || entry.find('$') != std::string::npos)
            continue;
        folders.emplace_back(entry);
    }
    return folders;
}

std::vector<std::filesystem::path> outside_module_candidates()
{
    const auto origin = program_folder();
    std::vector<std::filesystem::path> candidates;
    if (!origin.empty())
        for (const auto& folder : expand_runpath(own_runpath(), origin))
            candidates.push_back(folder / kOutsideModuleName);
    if (!origin.empty()) {
        candidates.push_back(origin / kOutsideModuleName);
#ifdef PELVO_OUTSIDE_INSTALLED
        candidates.push_back((origin / PELVO_OUTSIDE_INSTALLED / kOutsideModuleName).lexically_normal());
#endif
    }
    return candidates;
}

Result<const OutsideCalls*> outside_calls()
{
    if (OnceLoader* replacement = g_replacement.load(std::memory_order_acquire))
        return replacement->get();
    static OnceLoader loader([] {
        const auto candidates = outside_module_candidates();
        return load_outside_module(candidates);
    });
    return loader.get();
}

ScopedOutsideLoader::ScopedOutsideLoader(OnceLoader& loader)
    : m_previous(g_replacement.exchange(&loader, std::memory_order_acq_rel))
{
}

ScopedOutsideLoader::~ScopedOutsideLoader() { g_replacement.store(m_previous, std::memory_order_release); }

}  // namespace pelvo
