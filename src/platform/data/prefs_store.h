#pragma once
// The engine's key-value preference store: 32-bit integers and texts under text keys, kept
// in one SQLite file. Every setter is durable when it returns true (write-ahead log, full
// sync), so a crash or power loss never loses an acknowledged write and never leaves a file
// that fails to open. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore {
 public:
  /// Opens or creates the store file. Never throws and never refuses. Only a file that SQLite
  /// finds is not a database or is corrupt (or that fails `PRAGMA quick_check`) is set aside:
  /// renamed to "<file>.damaged-<stamp>" with its -wal/-shm files, logged at warning level,
  /// and a fresh store made. Anything else (a full disk, an I/O error, a lock, a read-only
  /// file or folder, a damaged file that cannot be renamed) leaves the file as it is: the
  /// store then logs one warning and runs without saving (getters read the file where they
  /// still can, else give defaults; setters return false), and the next open tries again.
  /// Nothing is ever deleted.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);

  /// The store the game uses; opened lazily at Paths::dataDir()/"progress.db" unless
  /// setShared was called.
  static PrefsStore& shared();
  /// For tests and app start; null resets to the lazy default.
  static void setShared(std::unique_ptr<PrefsStore> store);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool hasKey(std::string_view key);
  /// A key holding text (or anything but an integer in range) reads as `def`.
  int32_t getInt(std::string_view key, int32_t def);
  /// A key holding an integer reads as `def`.
  std::string getString(std::string_view key, std::string_view def);

  /// Setters return true once the change is on disk; on failure (disk full, lock held by
  /// another process ...) they return false and the old value stays. The first failure of a
  /// run of them is logged as an error.
  bool setInt(std::string_view key, int32_t value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  /// Runs `body` as one transaction: every change it makes through this store is on disk
  /// together when this returns true, or none is (a failed write, an exception from `body`,
  /// a store that is not saving) and every key reads as before. Inside `body` the getters
  /// see its own changes and a setter's true means "part of the transaction". A call made
  /// inside `body` joins the running transaction. The exception, if any, is rethrown.
  bool transaction(const std::function<void()>& body);

  const std::filesystem::path& file() const { return file_; }

  /// Called after each change is committed to the file (a setter outside a transaction, or
  /// a whole transaction), before the setter or transaction returns: where the file is not
  /// yet on lasting storage (a web page's memory), this starts copying it there.
  std::function<void()> onCommitted;

 private:
  explicit PrefsStore(std::filesystem::path file);
  /// Opens, checks and prepares the file. On failure returns the SQLite code and sets `why`.
  int connect(std::string& why);
  /// For a store that cannot be written: a connection for the getters only, or none.
  void connectReadOnly();
  void disconnect();
  bool run(sqlite3_stmt* stmt, const char* what, std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool saving_ = true;    // false once open() found the file cannot be written this run
  bool failing_ = false;  // the last write failed (logged once)
  bool inTransaction_ = false;
  bool transactionFailed_ = false;  // a write of the running transaction failed
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
