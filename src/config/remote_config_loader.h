#pragma once
// The controller of the "Loader" scene: makes sure a cached remote configuration exists,
// tries to replace it with the current copy from cloud storage (or from the address of the
// --config-url flag), then opens "Home" directly (no cover), at the latest 10 s of game
// time after it started.

#include <functional>
#include <string>

#include "config/cloud_storage.h"
#include "core/engine_slot.h"
#include "platform/net/http.h"
#include "platform/scene/component.h"

namespace douse {

class RemoteConfigLoader : public eng::Component {
 public:
  /// The loader of the current "Loader" scene (null once that scene is left).
  static inline const EngineRef<RemoteConfigLoader> Instance;
  /// Seconds of game time after which "Home" opens whatever the download is doing.
  static constexpr float kFallbackSeconds = 10;

  CloudStorage* storage = nullptr;
  StorageReference storage_ref;  // "RemoteConfig.json" at the root of the configured bucket
  bool goOffline = false;        // skip the download (also with the --offline flag)
  std::string configUrl;         // the --config-url flag's address; empty: the bucket's

  void awake() override;
  void start() override;
  void onDestroy() override;

  /// Looks up the download address and fetches it (a routine of this loader).
  void DownloadJsonFile();
  /// Sends a GET for `url`, waits for the answer and hands it to `callback`. The request is
  /// cancelled if the routine is stopped first (the loader's scene was left).
  eng::Routine JsonFileRequest(std::string url,
                               std::function<void(const eng::HttpResponse&)> callback);
  /// Replaces the file at `path` with `saveData` atomically: a temporary file in the same
  /// folder, flushed to disk, then renamed over it. A crash leaves the old or the new
  /// content, never a mix. False, with a log line naming the file, when it fails.
  static bool SaveDataToJson(const std::string& path, const std::string& saveData);
  /// Loads "Home" directly; only the first call does anything.
  void GoToStartMenu();

  static void reflect(eng::TypeBuilder<RemoteConfigLoader>& t);

 private:
  eng::Routine downloadJsonFile();
  void onRequestDone(const std::string& url, const eng::HttpResponse& response);
  void cancelFallback();

  eng::CallHandle fallback_;
  bool leaving_ = false;
};

}  // namespace douse
