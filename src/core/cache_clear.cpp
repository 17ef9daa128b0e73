/*
 * Wipes the game's stored data: one command deletes the cached configuration file, the other
 * empties the whole preference store.
 */
#include "core/cache_clear.h"

#include "core/file_helper.h"
#include "platform/base/log.h"
#include "platform/data/prefs_store.h"

namespace douse {

void CacheClear::ClearCachesLevelData() {
  eng::Log::info("Clear Caches Level Data");
  FileHelper::DeleteRemoteConfigCacheFile();
}

void CacheClear::ClearPref() {
  eng::PrefsStore::shared().deleteAll();
  eng::Log::info("Clear All Data");
}

}  // namespace douse
