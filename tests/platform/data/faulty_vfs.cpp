/*
 * Passes SQLite's file and system calls on to the default VFS, and answers chosen ones with an
 * error instead. The constructor registers the wrapper as default, xOpen gives each opened file
 * the kMethods table, and those methods ask failing() before they forward. Everything shares the
 * one global state g, so only one FaultyVfs may live at a time. It has to exist before a
 * connection is opened, since a connection picks its VFS then, and has to outlive that connection.
 */
#include "platform/data/faulty_vfs.h"

#include <cstring>

namespace testing_support {
namespace {

struct State {
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  // Bits of FaultyVfs::Op. They have no effect while code is SQLITE_OK.
  unsigned ops = 0;
  int code = SQLITE_OK;
  // Counts read-only openings as well, though those return no error.
  int failures = 0;
} g;

// Our file: SQLite allocates szOsFile bytes; the real file follows our header.
struct File {
  // Must stay the first member: SQLite hands back a pointer to it, and as() casts that to the
  // whole File.
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* as(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}

// Decides and counts in one step, so ask once per call. With kWrite | kLock set (2 + 4 = 6), a
// sync tests 6 & 2 and fails, while a read tests 6 & 1 and goes through.
bool failing(unsigned op) {
  if (!(g.ops & op) || g.code == SQLITE_OK) return false;
  ++g.failures;
  return true;
}

int xClose(sqlite3_file* f) {
  return as(f)->real()->pMethods->xClose(as(f)->real());
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  if (failing(FaultyVfs::kRead)) return g.code;
  return as(f)->real()->pMethods->xRead(as(f)->real(), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (failing(FaultyVfs::kWrite)) return g.code;
  return as(f)->real()->pMethods->xWrite(as(f)->real(), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (failing(FaultyVfs::kWrite)) return g.code;
  return as(f)->real()->pMethods->xTruncate(as(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) {
  if (failing(FaultyVfs::kWrite)) return g.code;
  return as(f)->real()->pMethods->xSync(as(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return as(f)->real()->pMethods->xFileSize(as(f)->real(), size);
}
int xLock(sqlite3_file* f, int level) {
  if (failing(FaultyVfs::kLock)) return g.code;
  return as(f)->real()->pMethods->xLock(as(f)->real(), level);
}
// Never made to fail, so a lock taken earlier can still be let go while kLock is failing.
int xUnlock(sqlite3_file* f, int level) {
  return as(f)->real()->pMethods->xUnlock(as(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
  return as(f)->real()->pMethods->xCheckReservedLock(as(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
  return as(f)->real()->pMethods->xFileControl(as(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
  return as(f)->real()->pMethods->xSectorSize(as(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
  return as(f)->real()->pMethods->xDeviceCharacteristics(as(f)->real());
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (failing(FaultyVfs::kShm)) return g.code;
  return as(f)->real()->pMethods->xShmMap(as(f)->real(), page, size, extend, out);
}
// Locks in shared memory are always forwarded; kLock covers xLock alone.
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return as(f)->real()->pMethods->xShmLock(as(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
  as(f)->real()->pMethods->xShmBarrier(as(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
  return as(f)->real()->pMethods->xShmUnmap(as(f)->real(), deleteFlag);
}

// Version 2: no memory-mapped reads, so every read goes through xRead.
const sqlite3_io_methods kMethods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  // SQLite calls xClose only on a file whose pMethods is set. Clearing it first keeps a failed
  // open from closing a real file that was never opened.
  f->pMethods = nullptr;
  const bool main = flags & SQLITE_OPEN_MAIN_DB;
  if (failing(main ? FaultyVfs::kOpenMain : FaultyVfs::kOpenAux)) return g.code;
  // The code is not returned here, but it must be nonzero for the read-only opening to take
  // effect.
  if (main && (g.ops & FaultyVfs::kReadOnly) && g.code != SQLITE_OK) {
    ++g.failures;
    // Read-write and create are taken out before read-only goes in, as SQLite allows only one
    // access mode. Flags 0x106 become 0x101, with the main-database bit kept.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  int rc = g.real->xOpen(g.real, name, as(f)->real(), flags, outFlags);
  if (rc == SQLITE_OK) f->pMethods = &kMethods;
  return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return g.real->xDelete(g.real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g.real->xAccess(g.real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g.real->xFullPathname(g.real, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
  return g.real->xRandomness(g.real, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
  return g.real->xSleep(g.real, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
  return g.real->xCurrentTime(g.real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
  // A VFS may leave this method null, so it is checked before the call.
  return g.real->xGetLastError ? g.real->xGetLastError(g.real, n, out) : 0;
}

}  // namespace

FaultyVfs::FaultyVfs() {
  sqlite3_initialize();
  g = State{};
  // Looked up before the wrapper is registered. Afterwards the default would be the wrapper
  // itself, and each call would forward to itself without end.
  g.real = sqlite3_vfs_find(nullptr);
  g.vfs.iVersion = 1;
  // SQLite allocates this many bytes per open file, so it has to cover our header and the real
  // VFS's own file behind it.
  g.vfs.szOsFile = static_cast<int>(sizeof(File)) + g.real->szOsFile;
  g.vfs.mxPathname = g.real->mxPathname;
  g.vfs.zName = "douse-faulty";
  g.vfs.xOpen = xOpen;
  g.vfs.xDelete = xDelete;
  g.vfs.xAccess = xAccess;
  g.vfs.xFullPathname = xFullPathname;
  g.vfs.xDlOpen = nullptr;
  g.vfs.xRandomness = xRandomness;
  g.vfs.xSleep = xSleep;
  g.vfs.xCurrentTime = xCurrentTime;
  g.vfs.xGetLastError = xGetLastError;
  sqlite3_vfs_register(&g.vfs, 1);
}

FaultyVfs::~FaultyVfs() {
  sqlite3_vfs_unregister(&g.vfs);
  // Registering a VFS that is already known only makes it the default again.
  sqlite3_vfs_register(g.real, 1);
}

// Takes effect from the next call, also for files already open. The failure count runs on.
void FaultyVfs::fail(unsigned ops, int code) {
  g.ops = ops;
  g.code = code;
}

int FaultyVfs::failures() const {
  return g.failures;
}

}  // namespace testing_support
