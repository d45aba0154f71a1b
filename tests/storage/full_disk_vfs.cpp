/*
 * Puts a thin layer over SQLite's default file system so that a test can make writes fail as on a
 * full disk. The constructor copies the default VFS, swaps in its own open call and registers the
 * copy as the new default. From then on shim_open wraps each real file, and the shim calls pass
 * their work on to it, except for writes to a file marked full. The VFS structures and the folder
 * are globals, so only one FullDiskVfs may live at a time: a second would take the shim itself for
 * the real VFS.
 */
#include "full_disk_vfs.h"

#include <sqlite3.h>

#include <string>

namespace pelvo::test {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_full{};
std::string g_folder;

// The real file follows this header in the same allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool full;
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int shim_close(sqlite3_file* f)
{
    sqlite3_file* r = real_of(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int shim_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return real_of(f)->pMethods->xRead(real_of(f), buf, n, off);
}
int shim_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    // Refused before the real file is touched, so no part of the data lands; reads, truncation and
    // syncs still go through.
    if (reinterpret_cast<ShimFile*>(f)->full)
        return SQLITE_FULL;
    return real_of(f)->pMethods->xWrite(real_of(f), buf, n, off);
}
int shim_truncate(sqlite3_file* f, sqlite3_int64 size) { return real_of(f)->pMethods->xTruncate(real_of(f), size); }
int shim_sync(sqlite3_file* f, int flags) { return real_of(f)->pMethods->xSync(real_of(f), flags); }
int shim_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int shim_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int shim_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int shim_check(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int shim_control(sqlite3_file* f, int op, void* arg) { return real_of(f)->pMethods->xFileControl(real_of(f), op, arg); }
int shim_sector(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int shim_device(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }

// Version 1 methods: no shared memory and no memory map, which rollback
// journals do not need.
const sqlite3_io_methods g_methods = {1,           shim_close,  shim_read,   shim_write,  shim_truncate,
                                      shim_sync,   shim_size,   shim_lock,   shim_unlock, shim_check,
                                      shim_control, shim_sector, shim_device, nullptr,     nullptr,
                                      nullptr,     nullptr,     nullptr,     nullptr};

int shim_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
    if (rc != SQLITE_OK) {
        file->pMethods = nullptr;
        return rc;
    }
    // Decided once, at open. SQLite passes a null name for unnamed temporary files, so those are
    // not marked full.
    shim->full = name && std::string(name).starts_with(g_folder);
    file->pMethods = &g_methods;
    return SQLITE_OK;
}

}  // namespace

FullDiskVfs::FullDiskVfs(const std::filesystem::path& folder)
{
    g_real = sqlite3_vfs_find(nullptr);
    g_full = *g_real;
    g_full.iVersion = 1;
    g_full.zName = "pelvo-test-full-disk";
    // SQLite allocates this many bytes per open file. Without room for both parts the real xOpen
    // would write past the allocation.
    g_full.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_full.xOpen = shim_open;
    // SQLite hands xOpen full path names, so the folder must be absolute for the text comparison
    // in shim_open to match.
    g_folder = std::filesystem::absolute(folder).string();
    sqlite3_vfs_register(&g_full, 1);
}

FullDiskVfs::~FullDiskVfs()
{
    sqlite3_vfs_unregister(&g_full);
    // Registering again with 1 makes the real VFS the default once more, whatever other VFS is in
    // SQLite's list.
    sqlite3_vfs_register(g_real, 1);
}

}  // namespace pelvo::test
