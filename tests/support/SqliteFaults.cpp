/*
 * Registers an extra SQLite VFS as the process default, so files opened afterwards pass through it
 * to the system's "unix" VFS. Each open file is a small header followed by the real file's own
 * state, and the file functions step from the one to the other before they forward. Write and Sync
 * alone do more than forward: they consult the live SqliteFaults object through a global pointer,
 * to fail the write or to count and delay the sync. The constructor has to fill the layer before
 * registering it, and the destructor hands the default back.
 */
#include "tests/support/SqliteFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <thread>

namespace patrol::test {
namespace {

// Null while no SqliteFaults lives. Atomic, since SQLite may call Write and Sync from any thread.
std::atomic<SqliteFaults*> gFaults{nullptr};
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gLayer{};

// Our file: the real one follows right behind it in the same allocation.
struct LayerFile {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and Of casts it
    // straight back to LayerFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
LayerFile* Of(sqlite3_file* f) {
    return reinterpret_cast<LayerFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Of(f)->Real();
}

// The fault due on this write, if any.
int Injected() {
    SqliteFaults* faults = gFaults;
    if (!faults || faults->fault.load() == SqliteFaults::Fault::None) return SQLITE_OK;
    int left = faults->failuresLeft.load();
    if (left == 0) return SQLITE_OK;
    // A positive count is used up one by one: after FailWrites(DiskFull, 2) it goes 2, 1, 0 and
    // the third write passes. A negative count is never lowered, so it lasts until cleared.
    if (left > 0 && !faults->failuresLeft.compare_exchange_strong(left, left - 1)) return SQLITE_OK;
    ++faults->failed;
    if (faults->fault.load() == SqliteFaults::Fault::DiskFull) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    errno = EIO;
    return SQLITE_IOERR_WRITE;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Decided before the real call, so a failed write leaves no part of its data in the file.
    if (const int rc = Injected(); rc != SQLITE_OK) return rc;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // The sleep comes before the real sync and holds up only the calling thread.
    if (SqliteFaults* faults = gFaults) {
        ++faults->syncs;
        if (const int ms = faults->syncDelayMs.load(); ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and the Fetch and Unfetch slots may be used, which relies on the real file having
// them too.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    LayerFile* file = Of(f);
    file->base.pMethods = nullptr;
    // The name goes on unchanged because SQLite keeps URI parameters behind it in memory. The real
    // VFS gets gReal, not the layer's pointer, since it finds its own data in pAppData, which
    // gLayer leaves null.
    const int rc = gReal->xOpen(gReal, name, file->Real(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set; the real file's own failure needs none.
    if (file->Real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return gReal->xRandomness(gReal, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return gReal->xSleep(gReal, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return gReal->xCurrentTime(gReal, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return gReal->xGetLastError(gReal, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return gReal->xCurrentTimeInt64(gReal, out);
}

}  // namespace

SqliteFaults::SqliteFaults() {
    assert(!gFaults && "one SqliteFaults at a time");
    sqlite3_initialize();
    gReal = sqlite3_vfs_find("unix");
    gLayer = sqlite3_vfs{};
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    gLayer.iVersion = 2;
    // SQLite allocates this many bytes per file. With a header of 8 bytes and a real file of 120
    // it reserves 128, and the real one starts at byte 8.
    gLayer.szOsFile = static_cast<int>(sizeof(LayerFile)) + gReal->szOsFile;
    gLayer.mxPathname = gReal->mxPathname;
    gLayer.zName = "patrol-faults";
    gLayer.xOpen = Open;
    gLayer.xDelete = Delete;
    gLayer.xAccess = Access;
    gLayer.xFullPathname = FullPathname;
    gLayer.xRandomness = Randomness;
    gLayer.xSleep = Sleep;
    gLayer.xCurrentTime = CurrentTime;
    gLayer.xGetLastError = GetLastError;
    gLayer.xCurrentTimeInt64 = CurrentTimeInt64;
    gFaults = this;
    // SQLite keeps the pointer rather than a copy, hence the static gLayer. The 1 makes it the
    // default for connections that name no VFS.
    sqlite3_vfs_register(&gLayer, 1);
}

// Files still open through the layer keep forwarding, as gLayer, kMethods and gReal outlast the
// object and a null gFaults means no fault and no delay.
SqliteFaults::~SqliteFaults() {
    sqlite3_vfs_register(gReal, 1);
    sqlite3_vfs_unregister(&gLayer);
    gFaults = nullptr;
}

void SqliteFaults::FailWrites(Fault f, int count) {
    // The count goes first: starting from None, a concurrent write that sees the new fault also
    // finds its count, not a leftover zero that would let it pass.
    failuresLeft.store(count);
    fault.store(f);
}

}  // namespace patrol::test
