// One panel holding each shared widget in its placeholder look, drawn offscreen and checked at a
// few pixels: the button, the half-filled bar, two lit bet dots of three, the shown tooltip, the
// toggle in its off state and the skewed ribbon.
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/Buttons.h"
#include "ui/components/KitLooks.h"
#include "ui/components/ProgressBar.h"
#include "ui/components/Switchers.h"
#include "ui/components/TextEffects.h"
#include "ui/components/Tooltips.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {
namespace {

// Compares red, green and blue but not alpha. The tolerance of 0.03 is between 7 and 8 steps of a
// 255-step channel, which absorbs rounding in the render.
void ExpectColor(Platform::Color got, Platform::Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.03f) << where;
  EXPECT_NEAR(got.g, want.g, 0.03f) << where;
  EXPECT_NEAR(got.b, want.b, 0.03f) << where;
}

// The object must already have a RectTransform, which is why the ribbon is given one before it is
// placed.
void Place(Platform::SceneObject& o, float x, float y) { o.GetComponent<Platform::RectTransform>()->SetAnchoredPosition({x, y}); }

TEST(KitScreenshot, APanelOfEveryWidgetShowsEachInItsState) {
  TestUi::ComponentsFixture f;
  f.engine.SetScreenSize(400, 800);
  auto canvas = f.Object("canvas");
  // With constant pixel size one canvas unit is one screen pixel, so the positions passed to Place
  // serve again as the offsets sampled below.
  canvas->AddComponent<Platform::Canvas>()->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
  const WidgetStyle ws;
  const KitStyle ks;
  auto panel = WidgetLooks::Panel(canvas.get(), {380, 780}, "", ws);

  auto button = WidgetLooks::Button(panel.get(), "", "Play", {300, 100}, ws);
  Place(*button, 0, 300);
  ProgressBar* bar = KitLooks::Bar(panel.get(), {300, 40}, ks);
  Place(bar->gameObject(), 0, 180);
  // The bar is 300 wide around x = 0, so half full ends the fill near the middle, and the samples
  // at -100 and 100 fall on either side of it.
  bar->SetNewValue(0.5f, 20, 40);
  SwitchableUiElementsControllerProgress* dots = KitLooks::BetDots(panel.get(), 3, 40, ks);
  Place(dots->gameObject(), 0, 80);
  // The instant form is used, so the dots' state does not depend on the frames stepped later.
  dots->SetProgress(2, true);
  Tooltip* tip = KitLooks::TextTooltip(panel.get(), {300, 80}, "", ks);
  Place(tip->gameObject(), 0, -40);
  tip->Init();
  tip->ShowTooltip("");
  ToggleSprite* toggle = KitLooks::SoundToggle(panel.get(), 90, ks);
  Place(toggle->gameObject(), 0, -170);
  auto ribbon = Platform::SceneObject::Create("Ribbon", panel.get());
  ribbon->AddComponent<Platform::RectTransform>()->SetSizeDelta({100, 50});
  auto* skew = ribbon->AddComponent<ImageSkew>();
  skew->SetColor({0.9f, 0.1f, 0.6f, 1});
  // Unskewed, the ribbon would cover x from -100 to 0 at each height. The skew leaves the bottom
  // edge near there and carries the top to the right, so near the top 40 is covered and -95 is
  // not.
  skew->skewX = 45;
  Place(*ribbon, -50, -300);

  f.Frame(30);  // the tooltip's appear clip has run
  // The toggle starts on, so a single click brings it to the off state that is sampled.
  toggle->button->Click();
  f.Frame();

  auto r = Platform::OffscreenRenderer::Create(400, 800);
  // Stops the test here if no renderer could be made, before the pointer is used.
  ASSERT_TRUE(r);
  r->RenderFrame(f.engine);
  // Screen pixels from the upper-left; the panel's centre is (200, 400).
  auto At = [&](float x, float y) { return r->PixelAt(static_cast<int>(200 + x), static_cast<int>(400 - y)); };
  // At turns (-170, 0) into pixel (30, 400), which is inside the panel's left edge at 10 and clear
  // of the widgets.
  ExpectColor(At(-170, 0), ws.panel, "the panel");
  ExpectColor(At(-130, 300), ws.button, "the button, left of its label");
  ExpectColor(At(-100, 180), ks.barFill, "the filled half of the bar");
  ExpectColor(At(100, 180), ks.barBack, "the empty half of the bar");
  ExpectColor(At(-60, 80), ks.dotOn, "the first bet dot, lit");
  ExpectColor(At(0, 80), ks.dotOn, "the second bet dot, lit");
  ExpectColor(At(60, 80), ks.dotOff, "the third bet dot, not lit");
  const Platform::Color b = ks.bubble, p = ws.panel;
  // The bubble is drawn over the panel, so the screen shows bubble * a + panel * (1 - a). The
  // match also needs the appear clip to have finished, as a half-faded bubble would be nearer the
  // panel's colour.
  const Platform::Color shownBubble{b.r * b.a + p.r * (1 - b.a), b.g * b.a + p.g * (1 - b.a), b.b * b.a + p.b * (1 - b.a), 1};
  ExpectColor(At(-140, -40), shownBubble, "the shown tooltip over the panel");
  ExpectColor(At(-30, -200), ks.toggleOff, "the toggle after one tap");
  ExpectColor(At(-5, -320), {0.9f, 0.1f, 0.6f, 1}, "the ribbon's bottom edge");
  ExpectColor(At(40, -280), {0.9f, 0.1f, 0.6f, 1}, "the ribbon's top, shifted right");
  ExpectColor(At(-95, -280), ws.panel, "left of the ribbon's shifted top");
}

}  // namespace
}  // namespace Tillbrook::Game
