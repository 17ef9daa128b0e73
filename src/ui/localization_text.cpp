/*
 * Keeps a Text or an Image in step with the current language. Both components follow one path:
 * awake connects a refresh to the language signal of LocalizationManager, then refreshes once by
 * hand, and onDestroy drops the connection by its stored number. The text refresh simply
 * overwrites the string, while the image refresh first remembers the scene's own sprite and size,
 * because it may have to return to them.
 */
#include "ui/localization_text.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(LocalizationText, "LocalizationText");
ENG_COMPONENT(LocalizationImage, "LocalizationImage");

void LocalizationText::reflect(eng::TypeBuilder<LocalizationText>& t) {
  t.field("key", &LocalizationText::key);
  t.method("setLocalizeText", &LocalizationText::setLocalizeText);
}

void LocalizationImage::reflect(eng::TypeBuilder<LocalizationImage>& t) {
  t.field("key", &LocalizationImage::key);
  t.method("setLocalizeImage", &LocalizationImage::setLocalizeImage);
}

void LocalizationText::awake() {
  connection_ = LocalizationManager::Instance().onLanguageChanged.connect(
      this, [this] { setLocalizeText(); });
  // The signal reports later changes, so the language already in force has to be applied here.
  setLocalizeText();
}

void LocalizationText::onDestroy() {
  // Asks for an existing manager and accepts null, so that teardown goes through when there is no
  // manager left to disconnect from.
  if (LocalizationManager* m = LocalizationManager::existingInstance())
    m->onLanguageChanged.disconnect(connection_);
}

void LocalizationText::setLocalizeText() {
  if (auto* text = gameObject()->getComponent<eng::Text>()) {
    TextExtension::SetLocalizedText(text, LocalizationManager::Instance().getLocalizeString(key));
  }
}

void LocalizationImage::awake() {
  connection_ = LocalizationManager::Instance().onLanguageChanged.connect(
      this, [this] { setLocalizeImage(); });
  setLocalizeImage();
}

void LocalizationImage::onDestroy() {
  if (LocalizationManager* m = LocalizationManager::existingInstance())
    m->onLanguageChanged.disconnect(connection_);
}

void LocalizationImage::setLocalizeImage() {
  auto* image = gameObject()->getComponent<eng::Image>();
  if (!image) return;
  // Saved on the first call only, before anything is replaced. Saving on each call would record
  // the previous language's picture as the scene's own.
  if (!ownSaved_) {
    ownSaved_ = true;
    ownSprite_ = image->sprite;
    ownSize_ = image->rectTransform().size();
  }
  eng::SpriteRef s = LocalizationManager::Instance().getLocalizeSprite(key);
  if (s.empty()) {
    // Back to the scene's own picture, not the last language's.
    eng::Log::warning("no localized picture \"Localization/Image/",
                      LocalizationManager::Instance().getLanguage(), "/", key, "\" for \"",
                      gameObject()->path(), "\"");
    image->sprite = ownSprite_;
    // The size goes back along with the sprite, since an earlier localized picture may have
    // resized the rect through setNativeSize.
    image->rectTransform().setSize(ownSize_);
    return;
  }
  image->sprite = s;
  image->setNativeSize();
}

}  // namespace douse
