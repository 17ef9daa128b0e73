#include "config/remote_config_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "config/remote_config.h"
#include "core/path_helper.h"
#include "core/scene_anim_cover_manager.h"
#include "platform/app/options.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/data/resources.h"
#include "platform/engine.h"
#include "platform/net/reachability.h"
#include "platform/scene/type_builder.h"

namespace douse {

ENG_COMPONENT(RemoteConfigLoader, "RemoteConfigLoader");

namespace {

// What the address lookup hands over; its completion may come on another thread.
struct Lookup {
  // Guards url and error. The flag is atomic so that the waiting routine can poll it without
  // taking the lock.
  std::mutex mutex;
  std::atomic<bool> done{false};
  std::string url;
  std::string error;
};

// write() may take only part of the data, so the loop advances by what was taken: of 10 bytes with
// 6 written, p moves by 6 and left becomes 4. Empty data succeeds without a write.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 counts as failure too, or the loop could spin without progress.
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Why `body` cannot serve as the configuration, or "" when it can.
std::string notAConfiguration(const std::string& body, const std::string& source) {
  try {
    eng::JsonDocument doc = eng::JsonDocument::parse(body, source);
    // Valid JSON is not enough: for an array or a bare number RemoteConfig::parse would fall back
    // to all defaults.
    if (!doc.root().isObject()) return "it holds " + doc.root().describe() + ", not a JSON object";
  } catch (const eng::DataError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

void RemoteConfigLoader::reflect(eng::TypeBuilder<RemoteConfigLoader>& t) {
  t.field("goOffline", &RemoteConfigLoader::goOffline);
  t.method("GoToStartMenu", &RemoteConfigLoader::GoToStartMenu)
      .method("DownloadJsonFile", &RemoteConfigLoader::DownloadJsonFile);
}

void RemoteConfigLoader::awake() {
  if (!Instance) Instance = this;
  storage = &CloudStorage::DefaultInstance();
  configUrl = eng::gameFlagValue("--config-url");
  // A configuration address given for this run replaces the bucket's.
  if (!configUrl.empty()) return;
  storage_ref =
      storage->GetReferenceFromUrl(CloudStorage::configuredBucket()).Child("RemoteConfig.json");
}

void RemoteConfigLoader::start() {
  const std::string& cache = PathHelper::CACHE_REMOTE_CONFIG_FILE();
  std::error_code ec;
  bool present = std::filesystem::exists(cache, ec);
  // Tested before `present`, because exists() also returns false on an error, and seeding then
  // could overwrite a cache that is there.
  if (ec) {
    eng::Log::error("RemoteConfigLoader: cannot tell whether ", cache, " exists: ", ec.message());
  } else if (!present) {
    if (std::optional<std::string> shipped = eng::Resources::readText("RemoteConfig")) {
      SaveDataToJson(cache, *shipped);
    } else {
      eng::Log::error("RemoteConfigLoader: the shipped resource \"RemoteConfig\" is missing; ",
                      cache, " is not created");
    }
  }

  // Comes after the seeding, so that an offline run has a cache file to read as well.
  if (goOffline || eng::hasGameFlag("--offline")) {
    eng::Log::info("RemoteConfigLoader: offline, opening Home without a download");
    GoToStartMenu();
    return;
  }
  // Set before the download starts, so that a GoToStartMenu() reached from there finds a handle to
  // cancel.
  fallback_ = invoke(kFallbackSeconds, [this] { GoToStartMenu(); });
  DownloadJsonFile();
}

void RemoteConfigLoader::onDestroy() {
  // A second loader never took the Instance, so its end must not clear the first one's.
  if (Instance == this) Instance.reset();
}

void RemoteConfigLoader::DownloadJsonFile() {
  startRoutine(downloadJsonFile());
}

eng::Routine RemoteConfigLoader::downloadJsonFile() {
  // An address given for this run is tried even without an outside network: it may be a
  // test server on this machine.
  if (!configUrl.empty()) {
    if (std::string problem = CloudStorage::addressProblem(configUrl); !problem.empty()) {
      eng::Log::error("--config-url ", problem, ": the remote configuration is not downloaded");
      GoToStartMenu();
      co_return;
    }
    std::function<void(const eng::HttpResponse&)> done = [this](const eng::HttpResponse& r) {
      onRequestDone(configUrl, r);
    };
    eng::Routine request = JsonFileRequest(configUrl, std::move(done));
    co_await request;
    co_return;
  }
  if (!eng::Reachability::hasNetwork()) {
    GoToStartMenu();
    co_return;
  }
  if (!storage_ref.isValid()) {
    // Said once when the address was read (no address at all is a publisher's choice).
    GoToStartMenu();
    co_return;
  }
  auto lookup = std::make_shared<Lookup>();
  storage_ref.GetDownloadUrlAsync([lookup](const DownloadUrlResult& r) {
    std::lock_guard lock(lookup->mutex);
    if (r.ok())
      lookup->url = r.url;
    else
      lookup->error = r.error.empty() ? "cancelled" : r.error;
    lookup->done = true;
  });
  // g++ 12 may destroy temporaries of a co_await operand twice: the predicates capture
  // only plain pointers (to state this frame keeps alive), and the request routine below
  // is made before it is awaited.
  if (!lookup->done) {
    co_await eng::waitUntil([l = lookup.get()] { return l->done.load(); });
  }

  std::string url;
  {
    std::lock_guard lock(lookup->mutex);
    url = lookup->url;
    if (url.empty()) eng::Log::warning("Error Downloading URL: ", lookup->error);
  }
  if (url.empty()) {
    GoToStartMenu();
    co_return;
  }
  std::function<void(const eng::HttpResponse&)> done = [this, url](const eng::HttpResponse& r) {
    onRequestDone(url, r);
  };
  eng::Routine request = JsonFileRequest(url, std::move(done));
  co_await request;
}

eng::Routine RemoteConfigLoader::JsonFileRequest(
    std::string url, std::function<void(const eng::HttpResponse&)> callback) {
  // Shared with the HTTP callback for the same reason as the lookup. The outer pointer is the
  // share, the inner optional tells whether an answer came.
  auto answer = std::make_shared<std::optional<eng::HttpResponse>>();
  // Held in a named local so that the request lives as long as the wait does.
  eng::HttpRequest request = eng::Http::instance().get(
      url, [answer](const eng::HttpResponse& r) { *answer = r; }, id());
  co_await eng::waitUntil([a = answer.get()] { return a->has_value(); });
  callback(**answer);
}

void RemoteConfigLoader::onRequestDone(const std::string& url, const eng::HttpResponse& r) {
  if (!r.ok()) {
    // The fallback opens "Home"; the cache keeps what it had.
    eng::Log::error(r.error, ": ", logExcerpt(r.body));
    return;
  }
  eng::Log::info("Downloaded json text ", logExcerpt(r.body));
  // A captive portal or proxy may answer 200 with a page of its own: such a body must not
  // replace a good cache.
  std::string problem = notAConfiguration(r.body, url);
  if (!problem.empty()) {
    eng::Log::error("RemoteConfigLoader: the download is not a configuration, the cache is kept: ",
                    problem);
    // "Home" then opens when the timer fires, as after a failed request.
    return;
  }
  // Saved before the scene change, so that the new file is in place when "Home" loads. A failed
  // save is only logged: the old cache stays and the game goes on.
  SaveDataToJson(PathHelper::CACHE_REMOTE_CONFIG_FILE(), r.body);
  GoToStartMenu();
}

bool RemoteConfigLoader::SaveDataToJson(const std::string& path, const std::string& saveData) {
  std::filesystem::path target(path);
  std::filesystem::path dir = target.parent_path();
  // A bare file name has an empty parent: "a.json" gets its temporary file as "./a.json.tmp-" plus
  // six characters. The same folder keeps the rename within one file system.
  if (dir.empty()) dir = ".";
  std::string temp = (dir / (target.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp() replaces the X's in place, so from here on temp holds the real name that the rename
  // and the unlink need.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    eng::Log::error("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  // Flushed before the rename, or a crash could leave the final name pointing at data that never
  // reached the disk.
  bool ok = writeAll(fd, saveData) && ::fsync(fd) == 0;
  // Kept because close() may overwrite errno. A failure of close() itself counts only if nothing
  // failed earlier, so the log names the first cause.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    eng::Log::error("cannot write ", path, ": ", std::strerror(err));
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // A folder that cannot be opened is no failure: the file has already been replaced.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void RemoteConfigLoader::GoToStartMenu() {
  if (leaving_) return;
  leaving_ = true;
  cancelFallback();
  StaticBehaviors::LoadScene("Home");
}

void RemoteConfigLoader::cancelFallback() {
  // The handle is null on the offline path, where no timer was set.
  if (!fallback_.isNull()) eng::Engine::get().scheduler().cancel(fallback_);
  fallback_ = {};
}

}  // namespace douse
