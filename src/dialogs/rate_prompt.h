#pragma once
// Our own question before the store page opens: desktop has no store rating request, so a
// win that earns one asks the player in a small dialog whether to rate the game, and the
// configured store page ("storePageUrl" in Settings/settings) opens only on yes, and only
// for an http or https address. The question comes at most once per version of the game:
// the version is stored under "RatePromptVersion" when it is asked.

#include <functional>
#include <string>

#include "ui/dialog.h"

namespace douse {

class RatePrompt : public Dialog {
 public:
  static constexpr const char* kAskedKey = "RatePromptVersion";
  static constexpr const char* kTemplate = "Dialogs/RatePrompt";
  static constexpr const char* kUrlSetting = "storePageUrl";

  /// Shows the question over the current dialog unless it was asked in this version or no
  /// usable store page is configured; returns whether it is showing.
  static bool request();
  /// Whether this version has asked already.
  static bool askedThisVersion();

  /// Yes: opens the store page, then closes. One press only.
  void onRate();
  /// Not now: closes.
  void onLater();

  static void reflect(eng::TypeBuilder<RatePrompt>& t);

 private:
  bool answered_ = false;
};

}  // namespace douse
