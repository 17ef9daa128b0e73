#pragma once
// The engine's key-value preference store: 32-bit integers and texts under text keys, kept
// in one SQLite file. Every setter is durable when it returns true (write-ahead log, full
// sync), so a crash or power loss never loses an acknowledged write and never leaves a file
// that fails to open. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore {
 public:
  /// Opens or creates the store file. Never throws and never refuses: a file that fails to
  /// open or fails `PRAGMA quick_check` is set aside (renamed to "<file>.damaged-<stamp>",
  /// with its -wal/-shm files, and logged at warning level) and a fresh store is made. If
  /// even that fails, the store works without a file: getters give defaults and setters
  /// return false.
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
  /// another process ...) they log an error and return false, and the old value stays.
  bool setInt(std::string_view key, int32_t value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  const std::filesystem::path& file() const { return file_; }

 private:
  explicit PrefsStore(std::filesystem::path file);
  /// Opens, checks and prepares the file. On failure returns the SQLite code and sets `why`.
  int connect(std::string& why);
  void disconnect();
  bool run(sqlite3_stmt* stmt, const char* what, std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
