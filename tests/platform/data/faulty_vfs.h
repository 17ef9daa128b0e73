#pragma once
// A SQLite VFS for tests that wraps the default one and fails chosen operations with a chosen
// code, to show how the progress store meets a full disk, I/O errors, locks and read-only
// files without needing the machine to be in that state. While it lives it is the default
// VFS of every new connection.

#include <sqlite3.h>

namespace testing_support {

class FaultyVfs {
 public:
  enum Op : unsigned {
    kRead = 1,
    kWrite = 2,      // writes, truncates and syncs of any file
    kLock = 4,       // taking a lock on the database
    kShm = 8,        // mapping the write-ahead log's shared memory
    kOpenAux = 16,   // opening the -wal, -shm or journal beside the database
    kOpenMain = 32,  // opening the database file itself
    kReadOnly = 64,  // the database file opens read-only (with no error)
  };
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  /// From now on the operations in `ops` fail with `code` (0 clears).
  void fail(unsigned ops, int code);
  /// How many operations failed since construction.
  int failures() const;
};

}  // namespace testing_support
