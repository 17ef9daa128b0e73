// The coin displays: every display alive counts to the new balance; a gain also bursts and
// pulses the icon, a spend does not.

#include "dialogs/coins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pref_manager.h"
#include "level/game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace douse {
namespace {

class CoinDisplays : public game_testing::GameTest {
 protected:
  CoinDisplays() {
    eng::Audio::setSilent(true);
    // The root and "Glow" are a particle system and its direct child. "Deep" sits one level
    // further down, under a "Deco" without particles, to show how far the sorting order is passed
    // on.
    assets.write("Fx/Burst.json",
                 R"({"name": "Burst", "components": {"ParticleSystem": {"sortingOrder": 9}},
                     "children": [{"name": "Glow", "components": {"ParticleSystem": {}}},
                                  {"name": "Deco", "children": [{"name": "Deep", "components": {"ParticleSystem": {"sortingOrder": 4}}}]}]})");
    emptyScene("S");
    enter("S");
  }
  // A display under a canvas of sorting order `order`.
  Coins* display(const char* name, int order) {
    eng::GameObject* canvas = eng::GameObject::create(std::string(name) + "Canvas");
    canvas->addComponent<eng::Canvas>()->sortingOrder = order;
    // This plain object in between makes the display look further up than its direct parent to
    // find the canvas.
    eng::GameObject* holder = eng::GameObject::create("Holder", canvas);  // not a canvas
    eng::GameObject* o = eng::GameObject::create(name, holder);
    auto* c = o->addComponent<Coins>();
    // The parts are filled in after the component is added, so tests run a frame before they look
    // at the display.
    c->coinTxt = o->addComponent<eng::Text>();
    c->icon = eng::GameObject::create("Icon", o);
    c->effect = eng::TemplateRef{"Fx/Burst"};
    return c;
  }
  // Searches only the scene's root objects, by the name the template gives its root. A burst
  // placed under another object would not be found.
  static std::vector<eng::GameObject*> bursts() {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : eng::SceneManager::activeScene().roots())
      if (o->name() == "Burst") out.push_back(o);
    return out;
  }
};

TEST_F(CoinDisplays, AGainCountsUpEveryDisplayWithABurstAboveItsCanvas) {
  PrefManager::setCoin(100);
  Coins* screen = display("Screen", 0);
  Coins* dialog = display("Dialog", 120);
  frames(1);
  EXPECT_EQ(screen->coinTxt->text, "100");
  EXPECT_EQ(dialog->layer, 120);

  Coins::updateCoin(300, "test");
  // The balance is stored at once; only the displays take time to count up to it.
  EXPECT_EQ(PrefManager::getCoin(), 400);
  frames(1);
  EXPECT_GT(screen->icon->transform().localScale().x, 1.0f) << "the icon pulses";
  seconds(0.1);
  // Shortly after the gain the number lies strictly between 100 and 400. The longer wait that
  // follows lets the count and the pulse finish.
  EXPECT_GT(dialog->coinCount, 100);
  EXPECT_LT(dialog->coinCount, 400) << "counted, not jumped";
  seconds(0.4);
  for (Coins* c : {screen, dialog}) {
    EXPECT_EQ(c->coinCount, 400);
    EXPECT_EQ(c->coinTxt->text, "400");
    EXPECT_FLOAT_EQ(c->icon->transform().localScale().x, 1.0f);
  }
  std::vector<eng::GameObject*> made = bursts();
  ASSERT_EQ(made.size(), 2u) << "one burst per display";
  std::vector<int> orders;
  for (eng::GameObject* b : made) {
    const int root = b->getComponent<eng::ParticleSystem>()->sortingOrder;
    orders.push_back(root);
    EXPECT_EQ(b->findChild("Glow")->getComponent<eng::ParticleSystem>()->sortingOrder, root);
    EXPECT_EQ(b->findChild("Deco/Deep")->getComponent<eng::ParticleSystem>()->sortingOrder, 4)
        << "only the direct children";
  }
  // The order of the scene's roots is not what is tested, so the values are sorted first.
  std::sort(orders.begin(), orders.end());
  // Each burst lies one above its own canvas: 0 gives 1 and 120 gives 121, in place of the 9
  // written in the template.
  EXPECT_EQ(orders, (std::vector<int>{1, 121}));
}

TEST_F(CoinDisplays, ASpendCountsDownQuietlyAndASecondChangeCountsOnFromWhereItIs) {
  PrefManager::setCoin(1000);
  Coins* c = display("Screen", 0);
  frames(1);
  Coins::updateCoin(-600, "unlockMan");
  frames(1);
  // Looked at one frame after the change, the same moment at which a gain already shows a larger
  // icon.
  EXPECT_FLOAT_EQ(c->icon->transform().localScale().x, 1.0f);
  seconds(0.15);
  // Taken while the count runs from 1000 to 400. The assertions make sure the second spend really
  // interrupts it.
  const int midway = c->coinCount;
  ASSERT_LT(midway, 1000);
  ASSERT_GT(midway, 400);
  Coins::updateCoin(-100, "unlockMan");
  frames(1);
  // Equality is allowed, as the whole number may not have moved within a single frame.
  EXPECT_LE(c->coinCount, midway) << "no jump back to the old start";
  seconds(0.5);
  // Both spends count in full: 1000 - 600 - 100 = 300.
  EXPECT_EQ(c->coinTxt->text, "300");
  EXPECT_TRUE(bursts().empty());
}

// The balance stops at its ceiling instead of wrapping round to a negative number.
TEST_F(CoinDisplays, AGainPastTheCeilingStopsThere) {
  // Only 47 below the largest 32-bit signed value, so the gain of 400 would pass it by 353.
  PrefManager::setCoin(2'147'483'600);
  Coins* c = display("Screen", 0);
  frames(1);
  Coins::updateCoin(400, "shopVideo");
  EXPECT_EQ(PrefManager::getCoin(), 2'147'483'647);
  seconds(0.5);
  EXPECT_EQ(c->coinTxt->text, "2147483647");
}

}  // namespace
}  // namespace douse
