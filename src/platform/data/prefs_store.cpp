#include "platform/data/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/paths.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another connection's checkpoint, short enough not to freeze a frame
// for long when another process holds the file.
constexpr int kBusyTimeoutMs = 500;

fs::path withSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The files SQLite keeps beside a database. They belong to it: left behind, they would be
// replayed into whatever database next takes the name.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool anyCompanion(const fs::path& file) {
  for (const char* suffix : kCompanions)
    if (present(withSuffix(file, suffix))) return true;
  return false;
}

// Makes renames and creations in `dir` survive power loss.
void syncDir(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Only SQLite's own verdict on the file's contents sets a store aside. Everything else (a full
// disk, an I/O error, a lock held by another process, a read-only file or folder, no memory)
// is a condition of the machine that says nothing about the player's progress.
bool isDamage(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Runs a statement that yields at most one text row (pragmas).
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

int bindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, so an empty view still needs a real address.
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(st, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Returns a kept statement to its initial state so it holds no read snapshot or bindings.
struct ResetOnExit {
  sqlite3_stmt* st;
  ~ResetOnExit() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

// Renames the store and its companions to "<file>.damaged-<stamp>". Never deletes anything:
// when a file cannot be moved, returns false with `failure` set and the store must not be
// recreated under the name (a companion left behind would be replayed into it).
bool setAside(const fs::path& file, const std::string& why, std::string& failure) {
  const std::string base = file.string() + ".damaged-" + localStamp();
  fs::path dest = base;
  for (int n = 2; present(dest) || anyCompanion(dest); ++n) dest = base + "-" + std::to_string(n);

  std::vector<std::pair<fs::path, fs::path>> moves = {{file, dest}};
  for (const char* suffix : kCompanions)
    moves.emplace_back(withSuffix(file, suffix), withSuffix(dest, suffix));
  bool moved = true;
  for (const auto& [from, to] : moves) {
    if (!present(from)) continue;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) continue;
    failure = "it is damaged (" + why + ") but cannot be moved aside: " + from.string() + ": " +
              ec.message();
    moved = false;
    break;
  }
  syncDir(file.parent_path());
  if (moved)
    Log::warning("progress store ", file.string(), " is damaged (", why, "); set aside as ",
                 dest.string(), " and a fresh store made");
  return moved;
}

// A non-empty file that does not start like a database. Told apart before SQLite opens it,
// because SQLite would delete the file's -wal on closing and the evidence with it.
bool lacksDatabaseHeader(const fs::path& file) {
  static const char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
  std::ifstream in(file, std::ios::binary);
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  const std::streamsize got = in.gcount();
  return got > 0 && std::memcmp(head, kMagic, static_cast<size_t>(got)) != 0;
}

std::unique_ptr<PrefsStore>& sharedSlot() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

PrefsStore::~PrefsStore() {
  disconnect();
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(file));
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  // The file stays where it is and the next start tries again. A connection that can still
  // read is kept, so that the player sees their progress.
  auto unsaved = [&](const std::string& why, bool mayRead) {
    store->disconnect();
    if (mayRead) store->connectReadOnly();
    store->saving_ = false;
    Log::warning("progress store ", file.string(), ": progress is not being saved this run (", why,
                 "); the file is left as it is and tried again at the next start");
    return std::move(store);
  };

  std::string why;
  const bool existed = present(file);
  if (!existed && anyCompanion(file)) {
    if (!setAside(file, "journal files without their database", why)) return unsaved(why, false);
  } else if (existed && lacksDatabaseHeader(file)) {
    if (!setAside(file, "not a database file", why)) return unsaved(why, false);
  }

  int rc = store->connect(why);
  if (rc == SQLITE_OK) {
    if (!existed) syncDir(file.parent_path());
    if (sqlite3_db_readonly(store->db_, "main") == 1) return unsaved("the file is read-only", true);
    return store;
  }
  if (!isDamage(rc)) return unsaved(why, true);
  std::string failure;
  if (!setAside(file, why, failure)) return unsaved(failure, false);
  rc = store->connect(why);
  if (rc == SQLITE_OK) {
    syncDir(file.parent_path());
    return store;
  }
  return unsaved(why, false);
}

int PrefsStore::connect(std::string& why) {
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string text) {
    why = std::move(text);
    disconnect();
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  std::string result;
  rc = queryText(db_, "PRAGMA quick_check", result);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (result != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + result);

  // Table and statements before the journal switch, so that a file of some other program is
  // refused before anything in it has been changed.
  const char* setup =
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& [slot, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    // A plain error here is a table of the same name laid out differently: some other
    // program's file, which this store cannot use.
    if (rc == SQLITE_ERROR)
      return fail(SQLITE_NOTADB, std::string("not a progress store: ") + sqlite3_errmsg(db_));
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  }
#ifdef __EMSCRIPTEN__
  // A web page's files live in memory and are copied to the browser's storage between
  // transactions (see onCommitted), so a journal file would only ever be copied empty: the
  // journal is kept in memory, and the copy is always a whole committed database.
  const char* journal = "memory";
#else
  const char* journal = "wal";
#endif
  rc = queryText(db_, (std::string("PRAGMA journal_mode=") + journal).c_str(), result);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  // Without shared memory SQLite keeps its rollback journal; with full sync that is still
  // durable, only slower.
  if (result != journal)
    Log::warning("progress store ", file_.string(), ": journal mode ", journal,
                 " unavailable, using ", result);

  return SQLITE_OK;
}

void PrefsStore::connectReadOnly() {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    rc = sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1,
                            SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
  }
  if (rc == SQLITE_OK) {
    // One read proves the connection can serve the getters.
    bindText(select_, 1, "");
    rc = sqlite3_step(select_);
    sqlite3_reset(select_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  }
  disconnect();
}

void PrefsStore::disconnect() {
  for (sqlite3_stmt** st : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefsStore& PrefsStore::shared() {
  std::unique_ptr<PrefsStore>& store = sharedSlot();
  if (!store) store = open(Paths::dataDir() / "progress.db");
  return *store;
}

void PrefsStore::setShared(std::unique_ptr<PrefsStore> store) {
  sharedSlot() = std::move(store);
}

bool PrefsStore::hasKey(std::string_view key) {
  if (!db_) return false;
  ResetOnExit reset{select_};
  bindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    Log::error("progress store: reading '", key, "' failed: ", sqlite3_errmsg(db_));
  return false;
}

int32_t PrefsStore::getInt(std::string_view key, int32_t def) {
  if (!db_) return def;
  ResetOnExit reset{select_};
  bindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return def;
    sqlite3_int64 v = sqlite3_column_int64(select_, 0);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return def;
    return static_cast<int32_t>(v);
  }
  if (rc != SQLITE_DONE)
    Log::error("progress store: reading '", key, "' failed: ", sqlite3_errmsg(db_));
  return def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) {
  if (!db_) return std::string(def);
  ResetOnExit reset{select_};
  bindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::string(def);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    int bytes = sqlite3_column_bytes(select_, 0);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
  }
  if (rc != SQLITE_DONE)
    Log::error("progress store: reading '", key, "' failed: ", sqlite3_errmsg(db_));
  return std::string(def);
}

bool PrefsStore::run(sqlite3_stmt* stmt, const char* what, std::string_view key) {
  if (!saving_ || !stmt) {  // said once, when the store was opened
    transactionFailed_ = inTransaction_;
    return false;
  }
  ResetOnExit reset{stmt};
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && inTransaction_) transactionFailed_ = true;
  if (rc == SQLITE_DONE) {
    if (failing_) Log::info("progress store ", file_.string(), ": saving again");
    failing_ = false;
    if (!inTransaction_ && onCommitted) onCommitted();
    return true;
  }
  // One message for a run of failures (a full disk fails every write until space is freed).
  if (!failing_)
    Log::error("progress store ", file_.string(), ": ", what, " '", key,
               "' failed: ", sqlite3_errmsg(db_), "; progress is not being saved until it works");
  failing_ = true;
  return false;
}

bool PrefsStore::setInt(std::string_view key, int32_t value) {
  if (saving_) {
    bindText(upsert_, 1, key);
    sqlite3_bind_int64(upsert_, 2, value);
  }
  return run(upsert_, "writing", key);
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
  if (saving_) {
    bindText(upsert_, 1, key);
    bindText(upsert_, 2, value);
  }
  return run(upsert_, "writing", key);
}

bool PrefsStore::deleteKey(std::string_view key) {
  if (saving_) bindText(delete_, 1, key);
  return run(delete_, "deleting", key);
}

bool PrefsStore::deleteAll() {
  return run(deleteAll_, "deleting", "every key");
}

bool PrefsStore::transaction(const std::function<void()>& body) {
  if (inTransaction_) {
    body();
    return !transactionFailed_;
  }
  if (!saving_ || !db_) return false;
  // IMMEDIATE takes the write lock first, so that no other writer can slip in between the
  // transaction's reads and its writes.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (!failing_)
      Log::error("progress store ", file_.string(),
                 ": starting a transaction failed: ", sqlite3_errmsg(db_),
                 "; progress is not being saved until it works");
    failing_ = true;
    return false;
  }
  inTransaction_ = true;
  transactionFailed_ = false;
  auto rollBack = [this] {
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
  };
  try {
    body();
  } catch (...) {
    rollBack();
    throw;
  }
  if (transactionFailed_) {
    rollBack();
    return false;
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (!failing_)
      Log::error("progress store ", file_.string(),
                 ": committing a transaction failed: ", sqlite3_errmsg(db_),
                 "; progress is not being saved until it works");
    failing_ = true;
    rollBack();
    return false;
  }
  inTransaction_ = false;
  if (onCommitted) onCommitted();
  return true;
}

}  // namespace eng
