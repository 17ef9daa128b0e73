// The "Loader" scene against a real HTTP server on the loopback address: what the cache
// holds afterwards and when "Home" opens, for each way a download can end.

#include "config/remote_config_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/settings.h"
#include "core/file_helper.h"
#include "core/path_helper.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/net/local_http_server.h"
#include "platform/net/reachability.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "test_support.h"

namespace douse {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LocalHttpServer;

// The two texts differ in max_drag and "from", so a look at the cache tells whether it was seeded
// from the shipped copy or left as it was.
const std::string kShipped = R"({"max_drag": 31, "from": "shipped"})";
const std::string kOld = R"({"max_drag": 25, "from": "an earlier run"})";
// One frame in game seconds. The tolerances are counted in it: 3 * kFrame is 0.05 s.
constexpr double kFrame = 1.0 / 60.0;

// Gives each test a small world of its own: two scenes, a shipped configuration, a network that
// counts as reachable, no flags and no cache file. A test changes what it needs, calls startLoader
// and then runUntilHome, and judges by the cache and by `loads`, which holds the name and game
// time of each scene load.
class LoaderTest : public testing_support::EngineTest {
 protected:
  LoaderTest() {
    writeLoaderScene(false);
    assets.write("Scenes/Home.json", R"({"objects": [{"name": "HomeMarker"}]})");
    assets.write("RemoteConfig.json", kShipped);
    eng::Reachability::setOverride(true);
    eng::setGameFlags({});
    fs::remove(cacheFile());
    // The listener captures `this`, so it has to be removed before the fixture goes away.
    listener_ = eng::SceneManager::addSceneLoadedListener([this](const std::string& name) {
      loads.push_back({name, eng::Time::time()});
    });
  }
  // Flags, settings and the reachability override are set through static calls and would otherwise
  // reach the next test.
  ~LoaderTest() override {
    eng::SceneManager::removeSceneLoadedListener(listener_);
    eng::Reachability::setOverride(std::nullopt);
    eng::setGameFlags({});
    Settings::reload();
    fs::remove(cacheFile());
  }

  // Call it before startLoader, because the scene text is what that load reads.
  void writeLoaderScene(bool goOffline) {
    assets.write("Scenes/Loader.json",
                 std::string(R"({"objects": [{"name": "Loader", "components": {)") +
                     R"("RemoteConfigLoader": {"goOffline": )" + (goOffline ? "true" : "false") +
                     "}}}]}");
  }
  static const std::string& cacheFile() { return PathHelper::CACHE_REMOTE_CONFIG_FILE(); }
  static std::optional<std::string> cache() { return FileHelper::readAllText(cacheFile()); }
  // Shows at most the start of what the cache holds (it may be a large body).
  static testing::AssertionResult cacheHolds(const std::string& want) {
    std::optional<std::string> got = cache();
    // An absent file is an empty optional, which equals no string, not even "". A missing cache
    // therefore never passes for an empty one.
    if (got == want) return testing::AssertionSuccess();
    if (!got) return testing::AssertionFailure() << "there is no cache file";
    return testing::AssertionFailure()
           << "the cache holds \"" << got->substr(0, 80) << (got->size() > 80 ? "...\"" : "\"");
  }
  static void writeCache(const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the loader starts. Binary mode keeps the bytes as given.
    std::ofstream(cacheFile(), std::ios::binary) << text;
  }
  // The loader adds the object name to this address, so the server sees
  // "/bucket/RemoteConfig.json".
  static void pointAt(const LocalHttpServer& server) {
    Settings::set("remoteConfigBucket", server.url("/bucket"));
  }

  // Loads the scene and runs the frame in which the loader starts.
  void startLoader() {
    ASSERT_TRUE(eng::SceneManager::loadScene("Loader"));
    // The first frame completes the scene change, which the next check confirms; the second lets
    // the loader start. A failed ASSERT leaves only this helper, and the calling test runs on.
    frames(1);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Loader");
    frames(1);
  }
  double sinceLoader() const { return eng::Time::time() - loaderAt(); }
  // Takes the first "Loader" entry. A test that loads the scene several times must clear `loads`
  // before each run, or times are measured from the first one.
  double loaderAt() const {
    for (const auto& l : loads)
      if (l.name == "Loader") return l.time;
    return -1;
  }
  // Counts every opening, so that a second one, by the fallback after an answer already opened
  // "Home", is noticed.
  int homeLoads() const {
    int n = 0;
    for (const auto& l : loads) n += l.name == "Home";
    return n;
  }
  /// Game seconds from the loader's scene load to the first "Home" load; -1 if none.
  double homeAt() const {
    // When runUntilHome gives up at its limit nothing is reported there; the -1 from here then
    // fails a lower bound such as 0.0.
    for (const auto& l : loads)
      if (l.name == "Home") return l.time - loaderAt();
    return -1;
  }
  /// Steps frames until "Home" opens or `limit` game seconds have passed. While a request
  /// is out each frame also waits a little real time, so that a local answer arrives well
  /// within the fallback's 10 s of game time.
  void runUntilHome(double limit, bool waitForAnswers = true) {
    while (homeLoads() == 0 && sinceLoader() < limit) {
      frames(1);
      // At 1/60 s a frame, the 10 s up to the fallback are 600 frames, so these waits give a local
      // server at least 0.6 s of real time. Once no request is pending the loop runs at full
      // speed.
      if (waitForAnswers && eng::Http::instance().pendingCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  static size_t longestLine(const eng::LogCapture& log) {
    std::istringstream in(log.all());
    size_t longest = 0;
    for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
    return longest;
  }

  struct Load {
    std::string name;
    double time;
  };
  std::vector<Load> loads;
  testing_support::TempAssets assets;
  int listener_ = 0;
};

TEST_F(LoaderTest, ASuccessfulDownloadReplacesTheCacheAndOpensHomeWhenItArrives) {
  const std::string fresh = R"({"max_drag": 40, "timeGold_count": 6})";
  LocalHttpServer server({200, fresh});
  // The server keeps its answer back until release, which lets the test choose the game time at
  // which it arrives.
  server.hold();
  pointAt(server);
  eng::LogCapture log;
  startLoader();
  // Makes sure the request is really out before game time moves on; otherwise the 3 s could pass
  // with nothing in flight.
  ASSERT_TRUE(server.waitForRequests(1));
  while (sinceLoader() < 3.0) frames(1);
  EXPECT_EQ(homeLoads(), 0);
  EXPECT_TRUE(cacheHolds(kShipped)) << "seeded before the download";

  server.release();
  runUntilHome(9.0);
  // The answer is let go at about 3.0 s, so opening within the next half second shows that its
  // arrival decided, not the fallback at 10 s.
  EXPECT_GE(homeAt(), 3.0);
  EXPECT_LT(homeAt(), 3.5);
  EXPECT_TRUE(cacheHolds(fresh));
  EXPECT_TRUE(log.contains("Downloaded json text " + fresh)) << log.all();
  EXPECT_THAT(server.paths(), ElementsAre("/bucket/RemoteConfig.json"));

  // Home opened after 3 s, so 9 more take the clock past 12 s. A fallback that was still armed
  // would have made homeLoads 2.
  seconds(9);  // past the fallback's 10 s
  EXPECT_EQ(homeLoads(), 1);
  EXPECT_EQ(eng::SceneManager::activeSceneName(), "Home");
  EXPECT_FALSE(RemoteConfigLoader::Instance) << "the loader went with its scene";
}

TEST_F(LoaderTest, AFailedDownloadKeepsTheCacheAndHomeOpensAtTheFallback) {
  // 2005 bytes, well over the 512 that may be logged.
  const std::string longBody = "boom " + std::string(2000, 'x');
  // Two kinds of failure: an HTTP error status, and a 200 whose body cannot be used. The last body
  // is well-formed JSON of 71680 letters plus 11 other characters, so only its size, above 65536,
  // can rule it out.
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    const char* logged;
  } cases[] = {
      {"404", {404, "no such object"}, "HTTP error 404: no such object"},
      {"500 with a long body", {500, longBody}, "HTTP error 500: boom xxx"},
      {"captive portal page",
       {200, "<html><body>Sign in to the Wi-Fi</body></html>", "text/html"},
       "not a configuration"},
      {"JSON that is not an object", {200, "[1, 2, 3]"}, "not a configuration"},
      {"empty body", {200, ""}, "not a configuration"},
      {"body over 64 KiB",
       {200, R"({"pad": ")" + std::string(70 * 1024, 'p') + "\"}"},
       "larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the second case would find the first one's "Home" at once and runUntilHome
    // would not step at all.
    loads.clear();
    // An earlier run's text, different from the shipped copy, so that seeding over an existing
    // cache would show as well.
    writeCache(kOld);
    LocalHttpServer server(c.reply);
    pointAt(server);
    eng::LogCapture log;
    startLoader();
    // The limit lies 2 s beyond the fallback, so a Home that opens late is still recorded and
    // fails the upper bound with a real time.
    runUntilHome(12.0);
    EXPECT_GE(homeAt(), RemoteConfigLoader::kFallbackSeconds);
    EXPECT_LT(homeAt(), RemoteConfigLoader::kFallbackSeconds + 3 * kFrame);
    EXPECT_TRUE(cacheHolds(kOld));
    // A failed download is not tried again while the loader waits for its fallback.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(log.contains(c.logged, eng::LogLevel::Error)) << log.all();
    // 700 leaves room for the 512 bytes and the text in front of them; the 2005-byte body logged
    // whole would exceed it.
    EXPECT_LT(longestLine(log), 700u) << "no more than 512 bytes of a body are logged";
    seconds(2);
    EXPECT_EQ(homeLoads(), 1);
  }
}

TEST_F(LoaderTest, NoServerAtAllIsADownloadErrorToo) {
  // Nothing listens on this port, so the failure is one of connecting, without any HTTP status.
  Settings::set("remoteConfigBucket",
                "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/bucket");
  writeCache(kOld);
  eng::LogCapture log;
  startLoader();
  runUntilHome(12.0);
  EXPECT_GE(homeAt(), RemoteConfigLoader::kFallbackSeconds);
  EXPECT_LT(homeAt(), RemoteConfigLoader::kFallbackSeconds + 3 * kFrame);
  EXPECT_TRUE(cacheHolds(kOld));
  // The wording comes from the network layer, so either the address or "onnect" will do; the
  // missing first letter lets it match "Connect" and "connect".
  EXPECT_TRUE(log.contains("127.0.0.1", eng::LogLevel::Error) ||
              log.contains("onnect", eng::LogLevel::Error))
      << log.all();
}

TEST_F(LoaderTest, AnAnswerSlowerThanTheFallbackChangesNothing) {
  LocalHttpServer server({200, R"({"max_drag": 99})"});
  // With the answer held back, the order of events is certain: it cannot reach the loader before
  // the fallback.
  server.hold();
  pointAt(server);
  writeCache(kOld);
  eng::LogCapture log;
  startLoader();
  ASSERT_TRUE(server.waitForRequests(1));
  runUntilHome(12.0, false);  // game time runs far ahead of the server's real time
  EXPECT_GE(homeAt(), RemoteConfigLoader::kFallbackSeconds);
  EXPECT_LT(homeAt(), RemoteConfigLoader::kFallbackSeconds + 3 * kFrame);
  EXPECT_EQ(server.replied(), 0) << "the answer really came after Home opened";

  server.release();
  ASSERT_TRUE(server.waitForReplies(1));
  // Thirty frames with 2 ms each give the late answer at least 60 ms to be delivered, if anyone
  // were still listening. Only then do the checks below mean something.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(cacheHolds(kOld));
  EXPECT_EQ(homeLoads(), 1);
  EXPECT_FALSE(log.contains("Downloaded json text"));
  EXPECT_EQ(eng::Http::instance().pendingCount(), 0u) << "the request went with the loader";
}

// Headless, frames wait for answers in flight (the app sets this for --headless): an answer
// slower than the fallback's 10 s of game time still decides, and at the same frame each run.
TEST_F(LoaderTest, HeadlessRunsWaitForTheAnswerAndOpenHomeAtTheSameFrameEachTime) {
  eng::Http::setAwaitAnswers(true);  // this engine's client is made by the first request
  // The setting is static, so it is put back by a destructor, which also runs when the test is
  // left early.
  struct Off {
    ~Off() { eng::Http::setAwaitAnswers(false); }
  } off;
  const std::string fresh = R"({"max_drag": 40, "from": "the server"})";
  std::vector<double> homes;
  // Real milliseconds, and not in rising order. If waiting real time leaked into game time, the
  // three openings would differ.
  for (int delayMs : {50, 400, 250}) {
    SCOPED_TRACE(delayMs);
    LocalHttpServer server({200, fresh});
    server.hold();
    pointAt(server);
    writeCache(kOld);
    // Delays the answer from a second thread, since the frames on this one block until it comes.
    // release is called even if no request arrived, so the server is not left holding. The thread
    // uses `server` by reference and must be joined before the round ends.
    std::thread late([&] {
      if (server.waitForRequests(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      server.release();
    });
    loads.clear();
    startLoader();
    runUntilHome(12.0, false);
    late.join();
    EXPECT_TRUE(cacheHolds(fresh));
    homes.push_back(homeAt());
  }
  EXPECT_GE(homes[0], 0);
  EXPECT_LT(homes[0], RemoteConfigLoader::kFallbackSeconds);
  // The times are differences of a running clock, so exact equality could fail on rounding. Half a
  // frame allows for that, yet still catches a shift of one frame.
  EXPECT_NEAR(homes[1], homes[0], kFrame / 2) << "the same frame";
  EXPECT_NEAR(homes[2], homes[0], kFrame / 2) << "the same frame";
}

TEST_F(LoaderTest, FirstStartWithoutNetworkSeedsTheCacheAndOpensHomeAtOnce) {
  LocalHttpServer server({200, R"({"max_drag": 99})"});
  pointAt(server);
  // The server would answer with max_drag 99, so a download made in spite of this would show both
  // in the cache and in the request count.
  eng::Reachability::setOverride(false);
  startLoader();
  runUntilHome(12.0);
  EXPECT_GE(homeAt(), 0.0);
  EXPECT_LT(homeAt(), 3 * kFrame);
  EXPECT_TRUE(cacheHolds(kShipped));
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(LoaderTest, OfflineSkipsTheDownloadButStillSeedsTheCache) {
  for (bool byFlag : {false, true}) {
    SCOPED_TRACE(byFlag ? "--offline" : "goOffline");
    loads.clear();
    fs::remove(cacheFile());
    // Each pass turns on one switch alone: first goOffline in the scene with no flag, then the
    // flag with goOffline false. Either has to be enough by itself.
    writeLoaderScene(!byFlag);
    eng::setGameFlags(byFlag ? std::vector<std::string>{"--offline"} : std::vector<std::string>{});
    LocalHttpServer server({200, R"({"max_drag": 99})"});
    pointAt(server);
    eng::LogCapture log;
    startLoader();
    runUntilHome(12.0);
    EXPECT_GE(homeAt(), 0.0);
    EXPECT_LT(homeAt(), 3 * kFrame);
    EXPECT_TRUE(cacheHolds(kShipped));
    // Ten more frames after Home opened, so a request sent late would be counted too.
    frames(10);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(log.contains("offline")) << log.all();
  }
}

TEST_F(LoaderTest, NoUsableBucketOpensHomeAtOnce) {
  // An empty setting is a plain choice to have no bucket and is only noted; an address of the
  // wrong kind is a mistake and gets a warning. Both open Home without waiting for the fallback.
  struct Case {
    const char* bucket;
    eng::LogLevel level;  // of the one line that says so
    const char* says;
  } cases[] = {{"", eng::LogLevel::Info, "no bucket address is set"},
               {"ftp://storage.example/b", eng::LogLevel::Warning, "not an http(s) address"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bucket);
    loads.clear();
    writeCache(kOld);
    Settings::set("remoteConfigBucket", c.bucket);
    eng::LogCapture log;
    startLoader();
    runUntilHome(12.0);
    EXPECT_GE(homeAt(), 0.0);
    EXPECT_LT(homeAt(), 3 * kFrame);
    EXPECT_TRUE(cacheHolds(kOld));
    EXPECT_EQ(log.count(c.says), 1) << log.all();
    EXPECT_TRUE(log.contains(c.says, c.level)) << log.all();
    // Looks for the same words at Warning level, to show that an unset bucket does not raise an
    // alarm.
    if (c.level == eng::LogLevel::Info) {
      EXPECT_FALSE(log.contains(c.says, eng::LogLevel::Warning)) << log.all();
    }
    // The empty text occurs in any line, so this asks that nothing at all was logged as an error.
    EXPECT_FALSE(log.contains("", eng::LogLevel::Error)) << log.all();
  }
}

TEST_F(LoaderTest, TheConfigUrlFlagDownloadsFromItsAddressInsteadOfTheBucket) {
  const std::string fresh = R"({"max_drag": 42, "from": "the flag's address"})";
  LocalHttpServer server({200, fresh});
  // With no bucket set, the flag's address is the only place the new text can come from.
  Settings::set("remoteConfigBucket", "");
  eng::Reachability::setOverride(false);  // a server on this machine needs no outside network
  eng::setGameFlags({"--config-url"}, {{"--config-url", server.url("/mine/config.json")}});
  startLoader();
  runUntilHome(12.0);
  EXPECT_GE(homeAt(), 0.0);
  EXPECT_LT(homeAt(), RemoteConfigLoader::kFallbackSeconds) << "on the answer, not the fallback";
  EXPECT_THAT(server.paths(), ElementsAre("/mine/config.json"));
  EXPECT_TRUE(cacheHolds(fresh));
}

TEST_F(LoaderTest, AConfigUrlThatIsNoHttpAddressIsOneErrorAndHomeOpensAtOnce) {
  // The bucket is usable here on purpose: a loader that fell back to it after the bad flag would
  // show a request and put 99 in the cache.
  LocalHttpServer server({200, R"({"max_drag": 99})"});
  pointAt(server);  // not used instead
  eng::setGameFlags({"--config-url"}, {{"--config-url", "file:///etc/passwd"}});
  writeCache(kOld);
  eng::LogCapture log;
  startLoader();
  runUntilHome(12.0);
  EXPECT_LT(homeAt(), 3 * kFrame);
  EXPECT_TRUE(cacheHolds(kOld));
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(log.count("--config-url \"file:///etc/passwd\" is not an http(s) address"), 1)
      << log.all();
}

TEST_F(LoaderTest, AMissingShippedCopyIsLoggedAndHomeStillOpens) {
  // The fixture's constructor wrote this file, so it has to be removed before the loader starts.
  // With the network off as well, nothing can fill the cache.
  fs::remove(assets.dir() / "RemoteConfig.json");
  eng::Reachability::setOverride(false);
  eng::LogCapture log;
  startLoader();
  runUntilHome(12.0);
  EXPECT_LT(homeAt(), 3 * kFrame);
  EXPECT_FALSE(cache().has_value());
  EXPECT_TRUE(log.contains("\"RemoteConfig\" is missing", eng::LogLevel::Error)) << log.all();
}

// Works on a folder of its own, emptied before and after each test, so that a leftover temporary
// file can only come from the call under test.
class SaveDataToJson : public testing::Test {
 protected:
  void SetUp() override {
    dir = eng::Paths::dataDir() / "save-data-to-json";
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, while ElementsAre expects a fixed one.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(SaveDataToJson, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  const std::string path = (dir / "RemoteConfig.json").string();
  // 4000 bytes first, then 2: a write over the old file without shortening it would leave 3998 of
  // them behind the "{}".
  ASSERT_TRUE(RemoteConfigLoader::SaveDataToJson(path, std::string(4000, 'o')));
  ASSERT_TRUE(RemoteConfigLoader::SaveDataToJson(path, "{}"));
  EXPECT_EQ(FileHelper::readAllText(path), "{}") << "nothing of the longer old text remains";
  EXPECT_THAT(entries(), ElementsAre("RemoteConfig.json"));
}

TEST_F(SaveDataToJson, AFailedWriteLeavesTheTargetAndNamesTheFile) {
  const fs::path blocked = dir / "RemoteConfig.json";
  // The inner folder makes the blocking one non-empty, so it can be neither replaced by a file nor
  // removed by a plain delete. The failure must leave it as it stands.
  fs::create_directories(blocked / "inside");  // a folder where the file should go
  eng::LogCapture log;
  EXPECT_FALSE(RemoteConfigLoader::SaveDataToJson(blocked.string(), "{}"));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_THAT(entries(), ElementsAre("RemoteConfig.json")) << "the temporary file is removed";
  EXPECT_TRUE(log.contains(blocked.string(), eng::LogLevel::Error)) << log.all();

  // Here the parent folder does not exist. SaveDataToJson is expected to report that, not to
  // create the folder.
  const fs::path nowhere = dir / "missing-folder" / "RemoteConfig.json";
  EXPECT_FALSE(RemoteConfigLoader::SaveDataToJson(nowhere.string(), "{}"));
  EXPECT_TRUE(log.contains(nowhere.string(), eng::LogLevel::Error)) << log.all();
}

}  // namespace
}  // namespace douse
