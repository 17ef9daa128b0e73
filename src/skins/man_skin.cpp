#include "skins/man_skin.h"

#include "core/message_manager.h"
#include "platform/physics/physics_types.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_builder.h"
#include "platform/ui/image.h"
#include "skins/man_style_manager.h"
#include "ui/sound_manager.h"

namespace douse {

ENG_COMPONENT(ManSkin, "ManSkin");

void ManSkin::reflect(eng::TypeBuilder<ManSkin>& t) {
  t.field("key", &ManSkin::key);
  t.method("onManChange", &ManSkin::onManChange);
}

void ManSkin::awake() {
  MessageManager::instance().Subscribe(MessageManager::Event::MAN_CHANGE,
                                       funsig(this, &ManSkin::onManChange));
}

void ManSkin::onDestroy() {
  MessageManager::instance().Unsubscribe(MessageManager::Event::MAN_CHANGE,
                                         funsig(this, &ManSkin::onManChange));
}

void ManSkin::start() {
  onManChange();
}

void ManSkin::onManChange() {
  // A part in the world or a picture on a screen (the home screen's character button).
  auto* renderer = gameObject()->getComponent<eng::SpriteRenderer>();
  auto* image = renderer ? nullptr : gameObject()->getComponent<eng::Image>();
  if (!renderer && !image) return;
  ManStyleManager& styles = ManStyleManager::instance();
  // A skin without this part's picture draws the part empty (the miss is cached).
  eng::SpriteRef sprite(styles.getSkinSprite(key, styles.manID));
  if (renderer) {
    renderer->sprite = sprite;
  } else {
    image->sprite = sprite;
  }
}

void ManSkin::onCollisionEnter2D(const eng::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("arrow"))
    SoundManager::Instance().playSound(SoundManager::Sound::man_hurt);
}

}  // namespace douse
