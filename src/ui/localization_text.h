#pragma once
// Texts and pictures set up in scenes by key; they follow language changes at once.

#include <string>

#include "platform/base/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace douse {

/// Writes the localized text of `key` into the Text on its object.
class LocalizationText : public eng::Component {
 public:
  std::string key;
  void setLocalizeText();
  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<LocalizationText>& t);

 private:
  int connection_ = 0;
};

/// Shows the picture "Localization/Image/<language>/<key>" in the Image on its object, at
/// the picture's own size. A language without that picture shows the image's own sprite.
class LocalizationImage : public eng::Component {
 public:
  std::string key;
  void setLocalizeImage();
  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<LocalizationImage>& t);

 private:
  int connection_ = 0;
  bool ownSaved_ = false;
  eng::SpriteRef ownSprite_;
  eng::Vec2 ownSize_;
};

}  // namespace douse
