// The "zorv_faulty" VFS: every call goes to the default VFS; writes, syncs and truncates
// are counted, and the chosen one fails instead.
#include "support/fault_vfs.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zorv::test {

namespace {

// Our file object; the default VFS's own file object follows it in the same allocation.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs{};
std::atomic<int> g_count{0};
std::atomic<int> g_failAt{0}; // the count value that fails; 0: none pending
std::atomic<int> g_errcode{SQLITE_IOERR_WRITE};
std::atomic<int> g_failures{0};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}
const sqlite3_io_methods* methods(sqlite3_file* file) {
    return real(file)->pMethods;
}

// Counts one write, sync or truncate; returns the error to inject, or SQLITE_OK.
int countOperation() {
    const int number = ++g_count;
    int target = number;
    if (g_failAt.compare_exchange_strong(target, 0)) {
        ++g_failures;
        return g_errcode.load();
    }
    return SQLITE_OK;
}

int faultClose(sqlite3_file* f) {
    return methods(f)->xClose(real(f));
}
int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return methods(f)->xRead(real(f), buffer, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    const int injected = countOperation();
    return injected != SQLITE_OK ? injected : methods(f)->xWrite(real(f), buffer, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int injected = countOperation();
    return injected != SQLITE_OK ? injected : methods(f)->xTruncate(real(f), size);
}
int faultSync(sqlite3_file* f, int flags) {
    const int injected = countOperation();
    return injected != SQLITE_OK ? injected : methods(f)->xSync(real(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return methods(f)->xFileSize(real(f), size);
}
int faultLock(sqlite3_file* f, int level) {
    return methods(f)->xLock(real(f), level);
}
int faultUnlock(sqlite3_file* f, int level) {
    return methods(f)->xUnlock(real(f), level);
}
int faultCheckReservedLock(sqlite3_file* f, int* out) {
    return methods(f)->xCheckReservedLock(real(f), out);
}
int faultFileControl(sqlite3_file* f, int op, void* arg) {
    return methods(f)->xFileControl(real(f), op, arg);
}
int faultSectorSize(sqlite3_file* f) {
    return methods(f)->xSectorSize(real(f));
}
int faultDeviceCharacteristics(sqlite3_file* f) {
    return methods(f)->xDeviceCharacteristics(real(f));
}
int faultShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return methods(f)->xShmMap(real(f), page, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return methods(f)->xShmLock(real(f), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* f) {
    methods(f)->xShmBarrier(real(f));
}
int faultShmUnmap(sqlite3_file* f, int deleteFlag) {
    return methods(f)->xShmUnmap(real(f), deleteFlag);
}
int faultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return methods(f)->xFetch(real(f), offset, amount, out);
}
int faultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return methods(f)->xUnfetch(real(f), offset, page);
}

constexpr sqlite3_io_methods ioMethods(int version) {
    return {version,
            faultClose,
            faultRead,
            faultWrite,
            faultTruncate,
            faultSync,
            faultFileSize,
            faultLock,
            faultUnlock,
            faultCheckReservedLock,
            faultFileControl,
            faultSectorSize,
            faultDeviceCharacteristics,
            faultShmMap,
            faultShmLock,
            faultShmBarrier,
            faultShmUnmap,
            faultFetch,
            faultUnfetch};
}

// One table per method version, so SQLite never calls a method the real file lacks.
const sqlite3_io_methods g_methods[3] = {ioMethods(1), ioMethods(2), ioMethods(3)};

int faultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* fault = reinterpret_cast<FaultFile*>(file);
    fault->real = reinterpret_cast<sqlite3_file*>(fault + 1);
    fault->real->pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, fault->real, flags, outFlags);
    const sqlite3_io_methods* inner = fault->real->pMethods;
    file->pMethods = inner ? &g_methods[std::clamp(inner->iVersion, 1, 3) - 1] : nullptr;
    return rc;
}

int faultDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_base->xDelete(g_base, name, syncDir);
}
int faultAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_base->xAccess(g_base, name, flags, out);
}
int faultFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_base->xFullPathname(g_base, name, size, out);
}
void* faultDlOpen(sqlite3_vfs*, const char* name) {
    return g_base->xDlOpen(g_base, name);
}
void faultDlError(sqlite3_vfs*, int size, char* out) {
    g_base->xDlError(g_base, size, out);
}
void (*faultDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_base->xDlSym(g_base, handle, symbol);
}
void faultDlClose(sqlite3_vfs*, void* handle) {
    g_base->xDlClose(g_base, handle);
}
int faultRandomness(sqlite3_vfs*, int size, char* out) {
    return g_base->xRandomness(g_base, size, out);
}
int faultSleep(sqlite3_vfs*, int microseconds) {
    return g_base->xSleep(g_base, microseconds);
}
int faultCurrentTime(sqlite3_vfs*, double* out) {
    return g_base->xCurrentTime(g_base, out);
}
int faultGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_base->xGetLastError(g_base, size, out);
}
int faultCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_base->xCurrentTimeInt64(g_base, out);
}
int faultSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return g_base->xSetSystemCall(g_base, name, call);
}
sqlite3_syscall_ptr faultGetSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xGetSystemCall(g_base, name);
}
const char* faultNextSystemCall(sqlite3_vfs*, const char* name) {
    return g_base->xNextSystemCall(g_base, name);
}

void registerVfs() {
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs.iVersion = 3;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = FaultVfs::kName;
    g_vfs.xOpen = faultOpen;
    g_vfs.xDelete = faultDelete;
    g_vfs.xAccess = faultAccess;
    g_vfs.xFullPathname = faultFullPathname;
    g_vfs.xDlOpen = faultDlOpen;
    g_vfs.xDlError = faultDlError;
    g_vfs.xDlSym = faultDlSym;
    g_vfs.xDlClose = faultDlClose;
    g_vfs.xRandomness = faultRandomness;
    g_vfs.xSleep = faultSleep;
    g_vfs.xCurrentTime = faultCurrentTime;
    g_vfs.xGetLastError = faultGetLastError;
    g_vfs.xCurrentTimeInt64 = faultCurrentTimeInt64;
    g_vfs.xSetSystemCall = faultSetSystemCall;
    g_vfs.xGetSystemCall = faultGetSystemCall;
    g_vfs.xNextSystemCall = faultNextSystemCall;
    sqlite3_vfs_register(&g_vfs, 0);
}

} // namespace

void FaultVfs::install() {
    static std::once_flag once;
    std::call_once(once, registerVfs);
}

void FaultVfs::failAfter(int nth, int errcode) {
    g_errcode = errcode;
    g_failAt = nth > 0 ? g_count.load() + nth : 0;
}

void FaultVfs::reset() {
    g_failAt = 0;
    g_count = 0;
    g_failures = 0;
}

int FaultVfs::operationCount() {
    return g_count.load();
}

int FaultVfs::failureCount() {
    return g_failures.load();
}

} // namespace zorv::test
