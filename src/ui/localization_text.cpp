#include "ui/localization_text.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(LocalizationText, "LocalizationText");
ENG_COMPONENT(LocalizationImage, "LocalizationImage");

void LocalizationText::reflect(eng::TypeBuilder<LocalizationText>& t) { t.field("key", &LocalizationText::key); }
void LocalizationImage::reflect(eng::TypeBuilder<LocalizationImage>& t) { t.field("key", &LocalizationImage::key); }

void LocalizationText::awake() {
  connection_ = LocalizationManager::Instance().onLanguageChanged.connect(this, [this] { setLocalizeText(); });
  setLocalizeText();
}

void LocalizationText::onDestroy() { LocalizationManager::Instance().onLanguageChanged.disconnect(connection_); }

void LocalizationText::setLocalizeText() {
  if (auto* text = gameObject()->getComponent<eng::Text>()) {
    TextExtension::SetLocalizedText(text, LocalizationManager::Instance().getLocalizeString(key));
  }
}

void LocalizationImage::awake() {
  connection_ = LocalizationManager::Instance().onLanguageChanged.connect(this, [this] { setLocalizeImage(); });
  setLocalizeImage();
}

void LocalizationImage::onDestroy() { LocalizationManager::Instance().onLanguageChanged.disconnect(connection_); }

void LocalizationImage::setLocalizeImage() {
  auto* image = gameObject()->getComponent<eng::Image>();
  if (!image) return;
  eng::SpriteRef s = LocalizationManager::Instance().getLocalizeSprite(key);
  if (s.empty()) return;  // a missing localized picture leaves the image's own
  image->sprite = s;
  image->setNativeSize();
}

}  // namespace douse
