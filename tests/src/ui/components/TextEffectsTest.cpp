// The bent title and the vanishing typewriter text: the bend's arithmetic, when the title is bent
// again, the typewriter text that vanishes after its delay, and both drawn offscreen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/TextTypewriter.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/components/TextEffects.h"

namespace Tillbrook::Game {
namespace {

using Platform::GlyphPlacement;
using Platform::LabelGlyph;
using Platform::Vector2;

// The cell is two units high from y 0, so its middle lies at y 1, half a unit above the baseline
// at 0.5. That half unit is the 0.5 in the offsets the bend test expects.
LabelGlyph Cell(float x0, float x1) {
  LabelGlyph g;
  g.text = "H";
  g.visible = true;
  g.box = {x0, 0, x1 - x0, 2};
  g.baseline = 0.5f;
  return g;
}

// Corners 0 and 2 lie opposite each other, so half their sum is the centre even when the quad is
// turned.
Vector2 Middle(const GlyphPlacement& p) { return (p.corners[0] + p.corners[2]) * 0.5f; }

TEST(RichTextWarper, EachCharacterRisesByTheCurveAtItsMiddleAndTurnsWithIt) {
  // Five cells 0..10; their middles lie at x 0.1, 0.3, 0.5, 0.7, 0.9 of the text.
  std::vector<LabelGlyph> glyphs;
  for (int i = 0; i < 5; ++i) glyphs.push_back(Cell(2.0f * i, 2.0f * i + 2));
  const auto line = Platform::AnimationCurve::Linear(0, 0, 1, 1);  // y = x
  // Over the text's width of 10 the curve lifts by 1, a slope of 0.1. Each character is therefore
  // turned by atan(0.1), and the one in the middle (i = 2) rises by 0.5.
  const auto bent = RichTextWarper::Warp(glyphs, line, 0.1f);      // s = 1
  ASSERT_EQ(bent.size(), glyphs.size());
  for (size_t i = 0; i < bent.size(); ++i) {
    const Vector2 before = Middle(GlyphPlacement::Of(glyphs[i]));
    const Vector2 after = Middle(bent[i]);
    // Turning about a point on the baseline swings a centre 0.5 above it to the left by 0.5 *
    // sin(atan(0.1)), about 0.0498.
    EXPECT_NEAR(after.x - before.x, -0.5f * std::sin(std::atan(0.1f)), 1e-3f) << "turned about its baseline: " << i;
    // The same turn lowers the centre by 0.5 * (1 - cos), about 0.0025. That is more than the
    // tolerance of 0.001, so leaving the term out would fail: for i = 2 the rise is 0.4975, not
    // 0.5.
    EXPECT_NEAR(after.y - before.y, 0.1f + 0.2f * static_cast<float>(i) - 0.5f * (1 - std::cos(std::atan(0.1f))), 1e-3f)
        << "raised by the curve: " << i;
    const Vector2 top = bent[i].corners[1] - bent[i].corners[0];
    EXPECT_NEAR(std::atan2(top.y, top.x), std::atan(0.1f), 1e-3f) << "its top edge follows the slope: " << i;
  }

  // A curve that is zero throughout must leave the corners where they were, even at scale 1.
  const auto flat = RichTextWarper::Warp(glyphs, Platform::AnimationCurve::Linear(0, 0, 1, 0), 1);
  for (size_t i = 0; i < flat.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(flat[i].corners[c].x, GlyphPlacement::Of(glyphs[i]).corners[c].x, 1e-4f);
      EXPECT_NEAR(flat[i].corners[c].y, GlyphPlacement::Of(glyphs[i]).corners[c].y, 1e-4f);
    }
}

// A sized label with no text yet and a warper that listens to this fixture's own event. The object
// is declared before the label because the label's initializer uses it.
struct Title : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> o = Object("title");
  Platform::TextLabel* label = o->AddComponent<Platform::TextLabel>();
  RichTextWarper* warper = nullptr;
  Platform::Event<> languageSync;
  Title() {
    label->SetSize({20, 4});
    label->SetFontSize(2);
    warper = o->AddComponent<RichTextWarper>();
    warper->SetLanguageSync(&languageSync);
  }
  // Frames enough for the bend's pause between checks.
  void Settle() { Frame(4, 0.02f); }
};

TEST(RichTextWarper, AnEmptyTitleWaitsAndIsBentOnceItHasText) {
  Title t;
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 0) << "nothing to bend";
  EXPECT_FALSE(t.label->drawsByGlyph());
  t.label->SetText("Harvest");
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 1);
  EXPECT_TRUE(t.label->drawsByGlyph());
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 1) << "unchanged: not bent again";
}

// One cause is changed at a time and the frames settle in between, so each step of the count can
// be put down to that cause.
TEST(RichTextWarper, IsBentAgainByANewTextTheLanguageSyncAndTheSecondKeyOnly) {
  Title t;
  t.label->SetText("Harvest");
  t.Settle();
  ASSERT_EQ(t.warper->warps(), 1);
  t.label->SetText("Ernte");
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 2) << "a new text";
  // The label still holds "Ernte", so the count can rise through the event alone.
  t.languageSync.Invoke();
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 3) << "the language sync, with no change the label reports";

  // This is a copy, so an edit takes effect when a new curve is assigned. The 5 in keys[3] stays
  // in the copy, which leaves keys[1] as the sole difference at the second assignment.
  auto keys = t.warper->VertexCurve.keys();
  keys[3].value = 5;  // another key than the second
  t.warper->VertexCurve = Platform::AnimationCurve(keys);
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 3) << "a change of another key alone is not looked for";
  keys[1].value = 3;
  t.warper->VertexCurve = Platform::AnimationCurve(keys);
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 4) << "the second key's value";

  // Off and on again with no frame between: the switch itself has to ask for the bend, since text
  // and curve are unchanged.
  t.o->SetActive(false);
  t.o->SetActive(true);
  t.Settle();
  EXPECT_EQ(t.warper->warps(), 5) << "switching on bends it afresh";
}

// Nine characters at 100 per second plus the 0.05 s fade are in after about 0.14 s. The delay then
// ends at about 1.34 s, between the checks at 1.2 s and 1.35 s.
TEST(TextAnimatorDisappearHandler, TheTextVanishesTheDelayAfterItHasAppearedWithItsBackground) {
  TestUi::ComponentsFixture f;
  auto o = f.Object("bubble");
  auto* label = o->AddComponent<Platform::TextLabel>();
  label->SetText("Well done");
  auto* typewriter = o->AddComponent<Platform::TextTypewriter>();
  typewriter->charactersPerSecond = 100;
  typewriter->fadeSeconds = 0.05f;
  auto* back = o->AddComponent<Platform::ClipPlayer>();
  // The clip lasts 0.5 s so that it is still running at the last check, which comes at most 0.15 s
  // after its start.
  back->AddClip(Platform::ClipAsset::Create("Disappear", 0.5f, Platform::ClipWrap::Once));
  auto* handler = o->AddComponent<TextAnimatorDisappearHandler>();
  handler->BackAnimation = Platform::SceneObject::HandleOf(back);
  handler->SetTypewriter(typewriter);

  f.Frame(20, 0.01f);  // 0.2 s: the text is in
  ASSERT_EQ(typewriter->phase(), Platform::TextTypewriter::Phase::Shown);
  f.Frame(100, 0.01f);  // 1.0 s of the 1.2 s
  EXPECT_EQ(typewriter->phase(), Platform::TextTypewriter::Phase::Shown);
  EXPECT_FALSE(back->IsPlaying("Disappear"));
  f.Frame(15, 0.01f);
  EXPECT_EQ(typewriter->phase(), Platform::TextTypewriter::Phase::Disappearing);
  EXPECT_TRUE(back->IsPlaying("Disappear"));
}

// 200 x 100 pixels, 10 per world unit, origin at the centre.
struct Shot : TestUi::ComponentsFixture {
  std::shared_ptr<Platform::SceneObject> camera = Object("camera");
  Shot() {
    engine.SetScreenSize(200, 100);
    auto* cam = camera->AddComponent<Platform::Camera>();
    // Half the view's height is 5 units, so 100 pixels cover 10 units. Drawn relies on that scale
    // and on the pure green background set next.
    cam->SetOrthographicSize(5);
    cam->SetBackgroundColor({0, 1, 0, 1});
    camera->transform().SetLocalPosition({0, 0, -10});
  }
  // Counts the pixels in a world rectangle that differ from the background. Pixel rows run
  // downwards, so the upper edge gives the first row: y 0 to 1.6 covers rows 34 to 49.
  static int Drawn(const Platform::OffscreenRenderer& r, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int py = static_cast<int>(50 - 10 * y1); py < static_cast<int>(50 - 10 * y0); ++py)
      for (int px = static_cast<int>(100 + 10 * x0); px < static_cast<int>(100 + 10 * x1); ++px) {
        const Platform::Color c = r.PixelAt(px, py);
        // One channel off by more than 0.1 is enough, so white, dark and half-covered edge pixels
        // all count.
        if (c.g < 0.9f || c.r > 0.1f || c.b > 0.1f) ++n;
      }
    return n;
  }
};

TEST(TextEffectsScreenshot, ABentTitleRisesAtItsHumpsAndATypewriterLineShowsItsFirstCharactersFirst) {
  Shot s;
  auto title = s.Object("title");
  // The title's own line spans y -3.8 to -2.2. A hump raised by 4 is centred near y 1, so the band
  // from 0 to 1.6 stays empty unless the bend puts something there.
  title->transform().SetPosition({0, -3, 0});
  auto* label = title->AddComponent<Platform::TextLabel>();
  label->SetSize({16, 1.6f});
  label->SetFontSize(1.2f);
  label->SetText("HHHHHHHHHHHH");
  auto* warper = title->AddComponent<RichTextWarper>();
  warper->CurveScale = 0.2f;  // the humps at a quarter and three quarters rise 4 units
  s.Frame(4, 0.02f);
  ASSERT_EQ(warper->warps(), 1);

  // The second label is made after the title has settled, so those frames do not count towards its
  // typing time.
  auto line = s.Object("line");
  line->transform().SetPosition({0, 3.5f, 0});
  auto* text = line->AddComponent<Platform::TextLabel>();
  text->SetSize({16, 1.6f});
  text->SetFontSize(1.2f);
  text->SetAlignment(Platform::TextAlign::MiddleLeft);
  text->SetText("HHHHHHHH");
  auto* typewriter = line->AddComponent<Platform::TextTypewriter>();
  typewriter->charactersPerSecond = 10;
  typewriter->fadeSeconds = 0.01f;
  // At 10 per second the characters start at 0, 0.1 and 0.2 s, and the short fade has finished for
  // the first two.
  s.Frame(15, 0.01f);  // 0.15 s: two characters in, the rest not yet begun

  auto r = Platform::OffscreenRenderer::Create(200, 100);
  ASSERT_TRUE(r);
  r->RenderFrame(s.engine);
  // The fourth of twelve letters has its middle at 3.5 / 12 = 0.29 of the text, close to the hump
  // at a quarter.
  const float x = label->Glyphs()[3].box.center().x;  // near the first hump
  EXPECT_GT(Shot::Drawn(*r, x - 0.5f, 0, x + 0.5f, 1.6f), 3) << "the hump is raised far above the text's own line";
  EXPECT_EQ(Shot::Drawn(*r, -0.3f, 0, 0.3f, 1.6f), 0) << "the middle of the title stays down";
  EXPECT_GT(Shot::Drawn(*r, -0.3f, -3.8f, 0.3f, -2.2f), 3) << "where the middle is drawn";
  const auto& glyphs = text->Glyphs();
  EXPECT_GT(Shot::Drawn(*r, glyphs[0].box.xMin(), 2.8f, glyphs[1].box.xMax(), 4.2f), 5) << "the first two are shown";
  // Starting 0.05 units, half a pixel, inside the third cell keeps the edge of the second letter
  // out of the count.
  EXPECT_EQ(Shot::Drawn(*r, glyphs[2].box.xMin() + 0.05f, 2.8f, 8, 4.2f), 0) << "the later ones not yet";
}

}  // namespace
}  // namespace Tillbrook::Game
