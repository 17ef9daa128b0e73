/*
 * Creates the coin pictures and hands each to a tween that moves, shrinks and finally destroys it.
 * flyCoins returns at once; the flight then runs in callbacks that copy what they need and look
 * the coin up through a Ref, since it may be gone before they run. coinDisplayPoint supplies a
 * target in the same world points.
 */
#include "dialogs/coin_flight.h"

#include <cmath>

#include "ads/dialog_shop.h"
#include "platform/render/screen.h"
#include "platform/scene/find.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace douse {

void flyCoins(eng::GameObject* layer, eng::Vec2 from, eng::Vec2 to, int count) {
  if (!layer) return;
  eng::RectTransform& frame = eng::RectTransform::on(layer);
  eng::Rect r = frame.worldRect();
  // Coin positions are offsets from the layer's centre: with the centre at (540, 960), a start of
  // (540, 400) becomes (0, -560) before the ring offset.
  eng::Vec2 centre = r.center();
  for (int i = 0; i < count; ++i) {
    eng::GameObject* coin = eng::GameObject::create("FlyingCoin", layer);
    eng::RectTransform& rt = eng::RectTransform::on(coin);
    rt.sizeDelta = {56, 56};
    auto* img = coin->addComponent<eng::Image>();
    img->sprite = eng::SpriteRef("UI/coin");
    // Keeps the coins from catching taps meant for the dialog beneath them.
    img->raycastTarget = false;
    // Each starts a little off the middle, on a ring, and bows out to its own side.
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    eng::Vec2 start{from.x + 22 * std::cos(a) - centre.x, from.y + 22 * std::sin(a) - centre.y};
    eng::Vec2 end{to.x - centre.x, to.y - centre.y};
    eng::Vec2 d{end.x - start.x, end.y - start.y};
    // Even coins bow to one side and odd ones to the other, each wider than the last: -40, 48,
    // -56, up to 96 for the eighth.
    float bow = (i % 2 ? 1.0f : -1.0f) * (40.0f + 8.0f * static_cast<float>(i));
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Perpendicular to the path and as long as the bow; a path of zero length has no direction and
    // would divide by zero.
    eng::Vec2 side = len > 0 ? eng::Vec2{-d.y / len * bow, d.x / len * bow} : eng::Vec2{0, 0};
    // Set now so that a coin waiting out its delay already sits at its start.
    rt.setAnchoredPosition(start);
    eng::Ref<eng::GameObject> self(coin);
    eng::tween::fromTo(0.0f, 1.0f, kCoinFlightSeconds,
                       [self, start, d, side](float t) {
                         eng::GameObject* o = self.get();
                         if (!o) return;
                         // Is 0 at both ends and 1 at t = 0.5, so the bow never shifts the start
                         // or the landing point.
                         float arc = 4 * t * (1 - t);
                         eng::RectTransform::on(o).setAnchoredPosition(
                             {start.x + d.x * t + side.x * arc, start.y + d.y * t + side.y * arc});
                         float s = 1 - 0.35f * t;
                         o->transform().setLocalScale({s, s, 1});
                       })
        .setEase(eng::Ease::OutCubic)
        .setDelay(kCoinFlightStagger * static_cast<float>(i))
        .setRealTime()
        .setTarget(coin)
        .onComplete([self] {
          if (eng::GameObject* o = self.get()) eng::GameObject::destroy(o);
        });
  }
}

eng::Vec2 coinDisplayPoint() {
  if (ShopCoinCount* count = eng::findObjectOfType<ShopCoinCount>()) {
    eng::GameObject* display = count->gameObject()->parent();
    if (!display) display = count->gameObject();
    eng::GameObject* icon = display->findChild("Icon");
    return eng::RectTransform::on(icon ? icon : display).worldCenter();
  }
  // Measured from the bottom left: a 1080 by 1920 screen gives (990, 1840).
  return {static_cast<float>(eng::Screen::width()) - 90,
          static_cast<float>(eng::Screen::height()) - 80};
}

}  // namespace douse
