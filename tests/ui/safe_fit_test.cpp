// SafeFit works the fit out again only when something it reads changed, and every such
// change still moves or shrinks the box.

#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/ui/ui_fixture.h"
#include "ui/safe_fit.h"

namespace {

class SafeFitTest : public ui_testing::UiTest {};

TEST_F(SafeFitTest, FitsAgainOnlyWhenWhatItReadsChanged) {
  eng::Vec2 screen = eng::Screen::size();
  eng::GameObject* panel = box("Panel", canvas(), {0, 0}, {screen.x / 2, screen.y / 4});
  eng::GameObject* inner = box("Inner", box("Body", panel, {0, 0}, {10, 10}), {0, 0}, {10, 10});
  auto* fit = panel->addComponent<douse::SafeFit>();
  frames(2);
  EXPECT_EQ(fit->fitScale(), 1);
  int fits = fit->fits();
  frames(3);
  EXPECT_EQ(fit->fits(), fits) << "nothing changed";

  // A grandchild grows past the screen's width: the box shrinks to fit it.
  eng::RectTransform::on(inner).sizeDelta = {screen.x * 2, 10};
  frames(2);  // the frame after a fit that wrote finds it settled
  EXPECT_GT(fit->fits(), fits);
  float shrunk = fit->fitScale();
  EXPECT_LT(shrunk, 0.5f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, shrunk);
  fits = fit->fits();
  frames(3);
  EXPECT_EQ(fit->fits(), fits) << "settled again";

  // A wider margin leaves less room: the box shrinks further.
  fit->margin = screen.x / 8;
  frames(1);
  EXPECT_LT(fit->fitScale(), shrunk);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, fit->fitScale());

  // Hiding what stuck out lets the box come back to its own size.
  inner->setActive(false);
  frames(1);
  EXPECT_EQ(fit->fitScale(), 1);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
}

}  // namespace
