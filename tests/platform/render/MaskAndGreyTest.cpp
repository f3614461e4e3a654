// Looks drawn through the renderer: an image with an inverted mask shows only around its mask's
// rectangle, and a desaturated image shows in grey.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

constexpr int kMaskAndGreyW = 100, kMaskAndGreyH = 100;

struct Screen {
  Engine engine;
  std::shared_ptr<SceneObject> canvas = SceneObject::Create("canvas");
  Screen() {
    engine.SetScreenSize(kMaskAndGreyW, kMaskAndGreyH);
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  }
  Image* Add(SceneObject* parent, Vector2 size, Color c) {
    auto o = SceneObject::Create("part", parent);
    o->AddComponent<RectTransform>()->SetSizeDelta(size);
    auto* image = o->AddComponent<Image>();
    image->SetColor(c);
    return image;
  }
};

TEST(Masks, AnInvertedMaskDrawsAroundTheMasksRectangleAndNotInsideIt) {
  Screen s;
  // A 40 x 40 mask in the middle of the screen; inside it a veil as large as the screen.
  auto mask = SceneObject::Create("mask", s.canvas.get());
  mask->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
  mask->AddComponent<RectMask>();
  Image* veil = s.Add(mask.get(), {kMaskAndGreyW, kMaskAndGreyH}, {0, 0, 1, 1});
  veil->SetMaskInverted(true);
  auto r = OffscreenRenderer::Create(kMaskAndGreyW, kMaskAndGreyH);
  r->RenderFrame(s.engine);
  EXPECT_EQ(r->PixelAt(50, 50), (Color{0, 0, 0, 1})) << "the hole shows what lies behind";
  for (auto [x, y] : {std::pair{5, 50}, {95, 50}, {50, 5}, {50, 95}, {5, 5}, {95, 95}})
    EXPECT_EQ(r->PixelAt(x, y), (Color{0, 0, 1, 1})) << x << "," << y;
  // The same veil without the inverted mask draws only inside the mask.
  veil->SetMaskInverted(false);
  r->RenderFrame(s.engine);
  EXPECT_EQ(r->PixelAt(50, 50), (Color{0, 0, 1, 1}));
  EXPECT_EQ(r->PixelAt(5, 50), (Color{0, 0, 0, 1}));
}

TEST(Grey, ADesaturatedImageShowsItsBrightnessInGrey) {
  Screen s;
  Image* red = s.Add(s.canvas.get(), {kMaskAndGreyW, kMaskAndGreyH}, {1, 0, 0, 1});
  auto r = OffscreenRenderer::Create(kMaskAndGreyW, kMaskAndGreyH);
  r->RenderFrame(s.engine);
  EXPECT_EQ(r->PixelAt(50, 50), (Color{1, 0, 0, 1}));
  red->SetDesaturated(true);
  r->RenderFrame(s.engine);
  const Color grey = r->PixelAt(50, 50);
  EXPECT_NEAR(grey.r, 0.299f, 0.01f);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  red->SetDesaturated(false);
  r->RenderFrame(s.engine);
  EXPECT_EQ(r->PixelAt(50, 50), (Color{1, 0, 0, 1})) << "switched back on, the colour returns";
}

// A picture greyed from a fraction of its width on: colour on the left, its brightness in grey on
// the right, cut at the same place for plain rectangles, outlined shapes and textures.
TEST(Grey, AGreyFillCutsThePictureIntoAColouredAndAGreyPart) {
  Screen s;
  const std::string red = RenderTextures::AddPixels(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
  Image* image = s.Add(s.canvas.get(), {kMaskAndGreyW, kMaskAndGreyH}, {1, 0, 0, 1});
  auto r = OffscreenRenderer::Create(kMaskAndGreyW, kMaskAndGreyH);
  const auto grey = [](Color c) { return std::abs(c.r - c.g) < 0.02f && std::abs(c.r - 0.299f) < 0.02f; };
  for (int look = 0; look < 3; ++look) {
    SCOPED_TRACE(look);
    image->SetShape(look == 1 ? SpriteShape::Ellipse : SpriteShape::Rectangle);
    image->SetTexture(look == 2 ? red : std::string());
    image->SetColor(look == 2 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1});  // the texture is red itself
    image->SetGreyFill(0.25f);
    r->RenderFrame(s.engine);
    EXPECT_EQ(r->PixelAt(15, 50), (Color{1, 0, 0, 1})) << "left of the quarter";
    EXPECT_TRUE(grey(r->PixelAt(35, 50))) << "right of it";
    EXPECT_TRUE(grey(r->PixelAt(80, 50)));
    image->SetGreyFill(-1.5f);
    r->RenderFrame(s.engine);
    EXPECT_TRUE(grey(r->PixelAt(15, 50))) << "nothing coloured";
    image->SetGreyFill(1.5f);
    r->RenderFrame(s.engine);
    EXPECT_EQ(r->PixelAt(80, 50), (Color{1, 0, 0, 1})) << "all coloured";
    image->ClearGreyFill();
    r->RenderFrame(s.engine);
    EXPECT_EQ(r->PixelAt(80, 50), (Color{1, 0, 0, 1}));
  }
  RenderTextures::Release(red);
}

// A picture given by its painter is painted when it is first drawn, once; one released before
// anyone drew it is never painted, and a painter giving other sizes gives a missing picture.
TEST(PaintedPictures, APainterPaintsWhenItsPictureIsFirstDrawnAndOnlyThen) {
  Screen s;
  int painted = 0;
  const auto blue = [&painted] {
    ++painted;
    return std::vector<uint32_t>(4, 0xFF0000FFu);
  };
  const size_t before = RenderTextures::Count();
  const std::string key = RenderTextures::AddPainter(2, 2, blue);
  ASSERT_FALSE(key.empty());
  EXPECT_TRUE(RenderTextures::IsRuntimeKey(key));
  EXPECT_EQ(RenderTextures::Count(), before + 1);
  Image* image = s.Add(s.canvas.get(), {kMaskAndGreyW, kMaskAndGreyH}, {1, 1, 1, 1});
  image->SetTexture(key);
  EXPECT_EQ(painted, 0) << "nothing drew it yet";
  auto r = OffscreenRenderer::Create(kMaskAndGreyW, kMaskAndGreyH);
  r->RenderFrame(s.engine);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(r->PixelAt(50, 50), (Color{0, 0, 1, 1}));
  r->RenderFrame(s.engine);
  ASSERT_NE(RenderTextures::Find(key), nullptr);
  EXPECT_EQ(painted, 1) << "painted once";
  RenderTextures::Release(key);
  EXPECT_EQ(RenderTextures::Count(), before);

  const std::string never = RenderTextures::AddPainter(2, 2, blue);
  RenderTextures::Release(never);
  EXPECT_EQ(RenderTextures::Find(never), nullptr);
  EXPECT_EQ(painted, 1) << "released unpainted";

  const std::string wrong = RenderTextures::AddPainter(3, 2, blue);
  EXPECT_EQ(RenderTextures::Find(wrong), nullptr) << "six pixels asked, four painted";
  EXPECT_EQ(RenderTextures::Count(), before);
  EXPECT_TRUE(RenderTextures::AddPainter(0, 2, blue).empty());
  EXPECT_TRUE(RenderTextures::AddPainter(2, 2, nullptr).empty());
}

}  // namespace
}  // namespace Platform
