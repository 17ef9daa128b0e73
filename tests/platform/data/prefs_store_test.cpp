/*
 * Runs PrefsStore against real SQLite files: typed values, reopening, damaged files, faults of the
 * machine, transactions and killed writers. The fixture gives a test an empty folder; the test
 * opens a store on a path in it and judges the result by return values, by the messages a
 * LogCapture has gathered and by the files left in the folder. Faults come from a FaultyVfs, a
 * second SQLite connection, a file size limit or SIGKILL. Order matters throughout: a capture is
 * made before the open whose messages it counts, and a store is closed first where a test needs
 * its log folded back into the main file.
 */
#include "platform/data/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/data/faulty_vfs.h"
#include "platform/data/paths.h"

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::PrefsStore;

namespace {

// The folder carries the running test's name, so tests of this suite do not meet each other's
// files under the common data folder.
class PrefsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = eng::Paths::dataDir() /
          (std::string("prefs-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a store here, and the test would open it as
    // existing progress.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "store.db";
  }
  // Runs after the test body has returned, so stores held in its local variables are already
  // closed when their files go.
  void TearDown() override { fs::remove_all(dir); }

  // Matches on the middle of the name, so a set-aside "-wal" or "-shm" companion is listed beside
  // the main file. A caller that wants the main file has to filter by suffix.
  std::vector<fs::path> setAsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".damaged-") != std::string::npos)
        out.push_back(e.path());
    return out;
  }

  // Opening for both reading and writing keeps the bytes already there, so part of a file can be
  // overwritten at an offset. That mode fails on a missing file, and the second open, for writing
  // alone, then creates it.
  static void writeBytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) f.open(p, std::ios::binary | std::ios::out);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
  // Only a path: SetUp does not create the file, so the first open in a test starts a new store
  // unless the test has put something there.
  fs::path file;
};

TEST_F(PrefsStoreTest, ValuesRoundTripAndReadTheDefaultForTheOtherType) {
  auto store = PrefsStore::open(file);
  // The explicit length keeps all three bytes; built from the literal alone, the string would end
  // at the zero byte and hold just "a".
  const std::string nul("a\0b", 3);
  const struct {
    std::string key;
    int32_t number;
    std::string text;
  } cases[] = {
      {"plain", 42, "hello"},
      {"", -1, ""},  // empty key and empty text are values like any other
      {"k'; DROP TABLE prefs; --", std::numeric_limits<int32_t>::min(), "x'); DELETE FROM prefs;"},
      {"levelStar_0_1", std::numeric_limits<int32_t>::max(), "\xe6\xb0\xb4 caf\xc3\xa9"},
      {nul, 7, nul},
  };
  // Each key holds an int first and then a text, so one pass shows both types and the change from
  // one to the other under the same key.
  for (const auto& c : cases) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_FALSE(store->hasKey(c.key));
    ASSERT_TRUE(store->setInt(c.key, c.number));
    EXPECT_TRUE(store->hasKey(c.key));
    EXPECT_EQ(store->getInt(c.key, 99), c.number);
    EXPECT_EQ(store->getString(c.key, "def"), "def");  // an int is not text

    ASSERT_TRUE(store->setString(c.key, c.text));  // replaces the int
    EXPECT_EQ(store->getString(c.key, "def"), c.text);
    EXPECT_EQ(store->getInt(c.key, 99), 99);  // text is not an int, even "5"-like text
  }
  // The default of -3 cannot be confused with 5, so a store that parsed the text as a number would
  // be noticed.
  ASSERT_TRUE(store->setString("digits", "5"));
  EXPECT_EQ(store->getInt("digits", -3), -3);
  EXPECT_EQ(store->getInt("missing", 11), 11);
  EXPECT_EQ(store->getString("missing", "d"), "d");
  // Keys are bound, not spliced: every earlier key is still there.
  for (const auto& c : cases) EXPECT_TRUE(store->hasKey(c.key)) << c.key;
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store->setInt("a", 1));
  ASSERT_TRUE(store->setString("b", "two"));
  ASSERT_TRUE(store->setInt("c", 3));

  EXPECT_TRUE(store->deleteKey("a"));
  // Success means that the key is absent afterwards, not that a row was removed.
  EXPECT_TRUE(store->deleteKey("never-there"));
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getInt("a", -1), -1);
  EXPECT_EQ(store->getString("b", ""), "two");

  EXPECT_TRUE(store->deleteAll());
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_FALSE(store->hasKey("c"));
  EXPECT_TRUE(store->setInt("c", 4));  // still usable afterwards
  // Closed before the checks below, so that they read what reached the disk. Each of those opens
  // is a temporary that closes at the end of its own statement.
  store.reset();
  EXPECT_EQ(PrefsStore::open(file)->getInt("c", 0), 4);
  EXPECT_FALSE(PrefsStore::open(file)->hasKey("b"));
}

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopenThroughTheWriteAheadLog) {
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store->setInt("coin", 250));
    ASSERT_TRUE(store->setString("manStyle", "3"));
    // Must be checked while the store is open: SQLite removes the log when the last connection
    // closes cleanly.
    EXPECT_TRUE(fs::exists(file.string() + "-wal"));  // commits go to the log
  }
  // Made after the first store has closed, so it holds the messages of the reopening alone.
  LogCapture log;
  auto store = PrefsStore::open(file);
  EXPECT_EQ(store->getInt("coin", 0), 250);
  EXPECT_EQ(store->getString("manStyle", "0"), "3");
  EXPECT_EQ(store->file(), file);
  EXPECT_FALSE(log.contains("progress store", LogLevel::Warning)) << log.all();
  EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(PrefsStoreTest, DamagedFileIsSetAsideAndAFreshStoreOpens) {
  const struct {
    const char* name;
    // Builds the damaged file at the given path in a folder that has just been emptied.
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"garbage bytes",
       [](const fs::path& p) {
         // Repeated bytes lack the header that SQLite expects at the start of a database. This is
         // also the case that leaves a log beside the file, so it tests that the two are moved
         // together.
         writeBytes(p, std::string(5000, '\x5a'));
         writeBytes(fs::path(p.string() + "-wal"), "not a log");
       }},
      {"a page overwritten (fails quick_check)",
       [](const fs::path& p) {
         {
           // The inner scope closes the store, which brings the rows from the log into the main
           // file before that file is overwritten.
           auto store = PrefsStore::open(p);
           for (int i = 0; i < 300; ++i)
             ASSERT_TRUE(store->setString("key" + std::to_string(i), std::string(200, 'v')));
         }
         // The bytes written below cover offsets 8192 to 12287, so a file longer than 16384 bytes
         // has them well inside. The start of the file stays intact, and the damage shows only
         // when the content is checked.
         ASSERT_GT(fs::file_size(p), 4u * 4096);
         writeBytes(p, std::string(4096, '\xab'), 2 * 4096);
       }},
      {"another program's table",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         // The file is a sound database; only the columns of its prefs table differ from the ones
         // the store works with.
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a INTEGER)", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, and files set aside by the case before would be taken for this
    // one's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.damage(file);
    // A failed ASSERT inside the lambda leaves only the lambda, so the test has to be stopped
    // here.
    if (testing::Test::HasFatalFailure()) return;
    // Taken before the open, since the store may rename and replace the file from then on.
    const std::string damagedBytes = readBytes(file);
    const bool hadLog = fs::exists(file.string() + "-wal");

    LogCapture log;
    auto store = PrefsStore::open(file);
    const auto aside = setAsideFiles();
    ASSERT_FALSE(aside.empty());
    // The main file is the one with neither companion suffix; its name is then the base for
    // finding the log that was moved with it.
    fs::path main;
    for (const auto& p : aside)
      if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) main = p;
    ASSERT_FALSE(main.empty()) << "the store file itself was not set aside";
    EXPECT_EQ(main.parent_path(), dir);
    EXPECT_TRUE(
        std::regex_match(main.filename().string(), std::regex(R"(store\.db\.damaged-\d{8}-\d{6})")))
        << main;
    EXPECT_TRUE(readBytes(main) == damagedBytes);           // kept as it was, for a look later
    EXPECT_EQ(fs::exists(main.string() + "-wal"), hadLog);  // the log goes with its file
    EXPECT_TRUE(log.contains(file.string(), LogLevel::Warning)) << log.all();
    // The warning names both the old path and the new one, so a user can find the file again.
    EXPECT_TRUE(log.contains(main.string(), LogLevel::Warning)) << log.all();

    EXPECT_FALSE(store->hasKey("key1"));
    EXPECT_EQ(store->getInt("coin", 5), 5);
    EXPECT_TRUE(store->setInt("coin", 6));
    store.reset();

    // The replacement must be sound itself: a second open finds the 6 and has nothing to report as
    // damaged.
    LogCapture again;
    EXPECT_EQ(PrefsStore::open(file)->getInt("coin", 0), 6);
    EXPECT_FALSE(again.contains("damaged")) << again.all();
  }
}

TEST_F(PrefsStoreTest, LogLeftWithoutItsDatabaseIsNotReplayedIntoAFreshStore) {
  const fs::path wal = file.string() + "-wal";
  const fs::path kept = dir / "kept-wal";
  {
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store->setInt("coin", 77));
    // Closing the store would fold the commit into the database and remove the log, so the copy
    // has to be made while it is open.
    fs::copy_file(wal, kept);  // the log while it still holds the commit
  }
  // Leaves a log with a commit in it and no database beside it.
  fs::remove(file);
  fs::rename(kept, wal);

  LogCapture log;
  auto store = PrefsStore::open(file);
  // The 77 exists only in the orphaned log, so finding the key would mean that the log had been
  // replayed.
  EXPECT_FALSE(store->hasKey("coin"));
  EXPECT_TRUE(log.contains("set aside", LogLevel::Warning)) << log.all();
  EXPECT_TRUE(store->setInt("coin", 1));
}

TEST_F(PrefsStoreTest, UnusableLocationGivesDefaultsAndOneWarningThatNothingIsSaved) {
  // A regular file in the place of a folder blocks the path for every user, including root, whom
  // permission bits would not stop.
  writeBytes(dir / "blocker", "a file where a folder should be");
  LogCapture log;
  auto store = PrefsStore::open(dir / "blocker" / "progress.db");
  // A failed open still gives an object, so callers can read defaults and need no null check.
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log.contains("progress is not being saved", LogLevel::Warning)) << log.all();
  EXPECT_TRUE(log.contains((dir / "blocker").string())) << log.all();
  EXPECT_EQ(store->getInt("coin", 3), 3);
  EXPECT_EQ(store->getString("manStyle", "0"), "0");
  EXPECT_FALSE(store->hasKey("coin"));
  EXPECT_FALSE(store->setInt("coin", 1));
  EXPECT_FALSE(store->setString("manStyle", "2"));
  EXPECT_FALSE(store->deleteAll());
  EXPECT_EQ(log.count("progress store"), 1) << log.all();  // the one warning, not one a write
}

// Conditions of the machine, not of the file: the store is kept where it is, the run goes on
// without saving after one warning, and the next start finds the progress again.
TEST_F(PrefsStoreTest, MachineConditionsKeepTheStoreAndRunWithoutSaving) {
  using testing_support::FaultyVfs;
  const struct {
    const char* name;
    // A bit mask: several operations can fail together, as writes and shared memory do in the full
    // disk case.
    unsigned ops;
    int code;
    bool readable;  // whether the kept progress still shows during the run
    // A piece of text the log has to contain, so that the user is told the actual reason.
    const char* why;
  } cases[] = {
      {"disk full", FaultyVfs::kWrite | FaultyVfs::kShm, SQLITE_FULL, false, "full"},
      {"no room for the shared memory", FaultyVfs::kShm, SQLITE_IOERR_SHMSIZE, false, "I/O"},
      {"read error", FaultyVfs::kRead, SQLITE_IOERR_READ, false, "I/O"},
      {"held by another process", FaultyVfs::kLock, SQLITE_BUSY, false, "locked"},
      {"read-only file", FaultyVfs::kReadOnly, 1, true, "read-only"},
      {"read-only folder", FaultyVfs::kOpenAux, SQLITE_CANTOPEN, false, "open"},
      {"file cannot be opened", FaultyVfs::kOpenMain, SQLITE_CANTOPEN, false, "open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // This store is a temporary and closes at the end of the statement, so the 5 is in the main
    // file before the bytes are read and before any fault is set.
    ASSERT_TRUE(PrefsStore::open(file)->setInt("coin", 5));
    const std::string bytes = readBytes(file);
    {
      // Declared before the store and therefore destroyed after it, so the store closes while its
      // faulty file layer still exists.
      FaultyVfs vfs;
      vfs.fail(c.ops, c.code);
      LogCapture log;
      auto store = PrefsStore::open(file);
      // Without this a case could pass merely because the fault was never reached.
      EXPECT_GT(vfs.failures(), 0);
      EXPECT_TRUE(setAsideFiles().empty());
      EXPECT_TRUE(readBytes(file) == bytes) << "the store file was changed";
      EXPECT_EQ(log.count("progress is not being saved"), 1) << log.all();
      EXPECT_TRUE(log.contains(file.string(), LogLevel::Warning)) << log.all();
      EXPECT_TRUE(log.contains(c.why)) << log.all();
      EXPECT_FALSE(log.contains("damaged")) << log.all();
      // With the read-only file the stored 5 can still be read; in the other cases the default of
      // -1 comes back.
      EXPECT_EQ(store->getInt("coin", -1), c.readable ? 5 : -1);
      EXPECT_FALSE(store->setInt("coin", 6));
      EXPECT_FALSE(store->deleteKey("coin"));
      EXPECT_FALSE(store->transaction([&] { store->setInt("coin", 6); }));
      // Counted again after the refused writes: they must add no message to the one given at the
      // open.
      EXPECT_EQ(log.count("progress store"), 1) << log.all();
    }
    // The faults ended with the block above, so this open stands for the next start of the
    // program: the 5 is there and can be changed again.
    LogCapture log;
    auto store = PrefsStore::open(file);
    EXPECT_EQ(store->getInt("coin", -1), 5);
    EXPECT_TRUE(store->setInt("coin", 7));
    EXPECT_FALSE(log.contains("progress store", LogLevel::Warning)) << log.all();
  }
}

// The same with a real limit: a process that may not grow any file cannot make the shared
// memory file that the write-ahead log needs ("disk I/O error"), exactly as on a full disk.
TEST_F(PrefsStoreTest, NoRoomToGrowFilesAtOpenKeepsTheStore) {
  ASSERT_TRUE(PrefsStore::open(file)->setInt("coin", 5));
  // The child's open then has to create and grow this file, which is the step the limit forbids.
  ASSERT_FALSE(fs::exists(file.string() + "-shm"));
  // The limit binds only the child, so the parent can still examine the files and open the store
  // normally. The child reports by exit code: 0 as expected, 1 wrong behaviour, 2 limit not set.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // the store has to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(2);
    LogCapture log;
    auto store = PrefsStore::open(file);
    const bool told = log.count("progress is not being saved") == 1;
    // _exit skips the destructors and exit handlers that the child has inherited from the test
    // program.
    _exit(told && !store->setInt("coin", 6) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(setAsideFiles().empty());
  EXPECT_EQ(PrefsStore::open(file)->getInt("coin", -1), 5);
}

// A damaged store that cannot be renamed (here: the new name would be too long for the file
// system) stays where it is, untouched.
TEST_F(PrefsStoreTest, DamagedStoreThatCannotBeMovedAsideIsKept) {
  // The name has 243 characters and leaves room for "-wal". The set-aside suffix adds 24, for a
  // total of 267, above the usual limit of 255 for one name.
  file = dir / (std::string(240, 'p') + ".db");
  const std::string garbage(5000, '\x5a');
  writeBytes(file, garbage);
  LogCapture log;
  auto store = PrefsStore::open(file);
  EXPECT_TRUE(readBytes(file) == garbage) << "the store file was changed";
  EXPECT_TRUE(setAsideFiles().empty());
  EXPECT_TRUE(log.contains("progress is not being saved", LogLevel::Warning)) << log.all();
  // When renaming fails, removing the file is no substitute, as it would destroy what might still
  // be recovered.
  EXPECT_FALSE(log.contains("deleting")) << log.all();
  EXPECT_FALSE(store->setInt("coin", 1));
  EXPECT_TRUE(readBytes(file) == garbage) << "the store file was changed";
}

TEST_F(PrefsStoreTest, SetterFailsWhileAnotherConnectionHoldsTheWriteLock) {
  auto store = PrefsStore::open(file);
  ASSERT_TRUE(store->setInt("coin", 10));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, without needing a change to write, and holds it until the
  // ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(store->setInt("coin", 11));
    EXPECT_TRUE(log.contains("coin", LogLevel::Error)) << log.all();
    EXPECT_EQ(store->getInt("coin", 0), 10);  // readers are not blocked by the writer
    EXPECT_FALSE(store->setString("manStyle", "2"));
    EXPECT_EQ(log.count("progress store"), 1) << log.all();  // one message for the run of them
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The refusals were temporary: the same store writes again as soon as the lock is free, without
  // being reopened.
  EXPECT_TRUE(store->setInt("coin", 12));
  EXPECT_EQ(store->getInt("coin", 0), 12);
}

// One transaction: every change of its body is on disk, or none is, however it ends; and
// the store goes on working afterwards.
TEST_F(PrefsStoreTest, ATransactionStoresAllOfItsChangesOrNone) {
  using testing_support::FaultyVfs;
  // The ways a transaction can end: normally, by an exception from its body, by writes failing
  // partway, or by a lock that prevents it from starting.
  enum class End { Completes, Throws, DiskFull, Locked };
  for (End end : {End::Completes, End::Throws, End::DiskFull, End::Locked}) {
    SCOPED_TRACE("end " + std::to_string(static_cast<int>(end)));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Present in each case but without faults until the body sets one; it is declared before the
    // store so that it outlives it.
    FaultyVfs vfs;
    auto store = PrefsStore::open(file);
    ASSERT_TRUE(store->setInt("coin", 100));
    ASSERT_TRUE(store->setString("unlockedMans", "0"));
    sqlite3* other = nullptr;
    // The lock is taken before the transaction starts, so the body must not run at all and ran
    // stays false.
    if (end == End::Locked) {
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    bool ran = false, threw = false, stored = false;
    LogCapture log;
    try {
      stored = store->transaction([&] {
        ran = true;
        // 100 - 40 gives 60, which must be back at 100 later if the transaction fails. The body
        // ignores what its setters return, so the transaction has to notice a failure by itself.
        store->setInt("coin", store->getInt("coin", 0) - 40);
        EXPECT_EQ(store->getInt("coin", 0), 60) << "the body reads its own change";
        // A transaction inside one joins it.
        EXPECT_TRUE(store->transaction([&] { store->setString("unlockedMans", "0.3"); }));
        // Thrown after the inner transaction has reported success, so the rollback has to undo
        // that joined change too. The exception must also reach the caller.
        if (end == End::Throws) throw std::runtime_error("no such skin");
        // Writes fail only from here on, with two changes already made in the body; those have to
        // vanish as well.
        if (end == End::DiskFull) vfs.fail(FaultyVfs::kWrite, SQLITE_FULL);
        store->setInt("DailyRewardClaimCount", 1);
      });
    } catch (const std::runtime_error&) {
      threw = true;
    }
    // The fault and the foreign lock are both lifted before the checks, which need a store that
    // can work again.
    vfs.fail(0, 0);
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    const bool whole = end == End::Completes;
    EXPECT_EQ(stored, whole);
    EXPECT_EQ(threw, end == End::Throws);
    EXPECT_EQ(ran, end != End::Locked);
    if (end == End::DiskFull || end == End::Locked) {
      EXPECT_TRUE(log.contains(file.string(), LogLevel::Error)) << log.all();
    }
    // The first pass asks the store that ran the transaction, the second a newly opened one, so a
    // difference between its view and the disk would show.
    for (int reopened = 0; reopened < 2; ++reopened) {
      SCOPED_TRACE(reopened ? "reopened" : "the same store");
      EXPECT_EQ(store->getInt("coin", 0), whole ? 60 : 100);
      EXPECT_EQ(store->getString("unlockedMans", ""), whole ? "0.3" : "0");
      EXPECT_EQ(store->hasKey("DailyRewardClaimCount"), whole);
      if (!reopened) {
        // Succeeds only if the earlier transaction, however it ended, is no longer open.
        EXPECT_TRUE(store->transaction([&] { store->setInt("HintCount", 2); }));
        // The new store is opened before the assignment closes the old one, so two connections
        // exist for a moment.
        store = PrefsStore::open(file);
      }
    }
    EXPECT_EQ(store->getInt("HintCount", 0), 2);
  }
}

TEST_F(PrefsStoreTest, SharedStoreIsProgressDbInTheDataFolderUntilReplaced) {
  // Drops a shared store that an earlier test in this process may have left.
  PrefsStore::setShared(nullptr);
  EXPECT_EQ(PrefsStore::shared().file(), eng::Paths::dataDir() / "progress.db");
  EXPECT_EQ(&PrefsStore::shared(), &PrefsStore::shared());

  auto mine = PrefsStore::open(file);
  // The move gives up ownership, so the plain pointer is kept for comparing addresses; it is valid
  // until the shared store is replaced.
  PrefsStore* raw = mine.get();
  PrefsStore::setShared(std::move(mine));
  EXPECT_EQ(&PrefsStore::shared(), raw);
  PrefsStore::shared().setInt("coin", 5);
  EXPECT_EQ(PrefsStore::open(file)->getInt("coin", 0), 5);

  // Releases the store on this test's file before TearDown removes the folder. The next check
  // makes the default store again, hence the last reset.
  PrefsStore::setShared(nullptr);
  EXPECT_EQ(PrefsStore::shared().file(), eng::Paths::dataDir() / "progress.db");
  PrefsStore::setShared(nullptr);
}

// A writer killed at random moments, over and over: every reopen must succeed without
// setting anything aside, and must hold every value whose setter had returned.
TEST_F(PrefsStoreTest, KilledWriterNeverLosesAnAcknowledgedWrite) {
  // Differs from run to run; the trace prints it with a failure so that the same delays can be
  // drawn again.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterUs(0, 8000);

  constexpr int kRounds = 250;
  // Carried from round to round, so a value lost in a later round is noticed even if that round
  // acknowledged nothing.
  int32_t floor = 0;  // the value the store held after the previous round
  int roundsWithAcks = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = PrefsStore::open(file);
      int32_t v = store->getInt("counter", 0);
      for (;;) {
        ++v;
        if (!store->setInt("counter", v)) _exit(3);
        // Sent only after the setter has returned, so a number in the pipe is a promise that the
        // value is stored. A write this small to a pipe is never split.
        if (write(fds[1], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(4);
      }
    }
    // With this copy of the write end open, the draining loop below would never see the end of the
    // pipe.
    close(fds[1]);
    int32_t acked = -1;
    // Every fifth round kills early, often while the store is still being opened; the others
    // wait for the first write, so that machines of any speed are killed mid-writing.
    if (round % 5 != 0 && read(fds[0], &acked, sizeof acked) != static_cast<ssize_t>(sizeof acked))
      acked = -1;
    // Waits up to 8000 microseconds, or up to 2000 in the rounds that kill early.
    usleep(static_cast<useconds_t>(round % 5 == 0 ? killAfterUs(rng) / 4 : killAfterUs(rng)));
    // SIGKILL cannot be caught, so no destructor closes the store, and the next open has to
    // recover from whatever is on disk.
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Reads what the writer sent before it died; the last number is the highest acknowledged one.
    for (int32_t v; read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) acked = v;
    close(fds[0]);
    // A writer that exits by itself was refused by the store (3) or by the pipe (4), and the round
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, exit " << WEXITSTATUS(status);
    if (acked >= 0) ++roundsWithAcks;

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_FALSE(log.contains("progress store", LogLevel::Warning)) << log.all();
    // With floor 40 and acked 43, the store must hold 43 or 44. With nothing acknowledged, acked
    // is -1 and the floor decides: 40 or 41.
    const int32_t mustHave = std::max(floor, acked);
    const int32_t v = store->getInt("counter", 0);  // missing: nothing written yet
    // At most the one write in flight at the kill may have landed on top.
    ASSERT_GE(v, mustHave);
    ASSERT_LE(v, mustHave + 1);
    floor = v;
  }
  EXPECT_TRUE(setAsideFiles().empty());
  std::printf("[          ] %d rounds, %d killed while writing, final value %d\n", kRounds,
              roundsWithAcks, floor);
}

}  // namespace
