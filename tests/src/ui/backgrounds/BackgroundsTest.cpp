// The backgrounds behind the game screens: the picture of an id (the last template for an id
// without one), the shared dimming that only the last holder's release undoes, the blur, and the
// painted pictures drawn on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/backgrounds/BackgroundTemplates.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace {

using namespace Tillbrook::Game;
using Platform::SceneObject;

constexpr int kW = 90, kH = 160;

struct Stage {
  Platform::Engine engine;
  std::shared_ptr<SceneObject> canvasObject = SceneObject::Create("canvas");
  std::shared_ptr<SceneObject> container;
  Platform::Canvas* canvas = nullptr;
  std::shared_ptr<BackgroundFactory> factory = std::make_shared<BackgroundFactory>();
  int built = 0;

  Stage() {
    engine.SetScreenSize(kW, kH);
    canvas = canvasObject->AddComponent<Platform::Canvas>();
    canvas->SetScaleMode(Platform::CanvasScaleMode::ConstantPixelSize);
    container = SceneObject::Create("Background", canvasObject.get());
    container->AddComponent<Platform::RectTransform>()->StretchToParent();
  }
  // A template of a plain picture, counted when built.
  void AddPlain(const std::string& name, Platform::Color colour) {
    factory->AddAsset(name, [this, colour, name](SceneObject& parent) {
      ++built;
      auto root = SceneObject::Create(name, &parent);
      root->AddComponent<Platform::RectTransform>()->StretchToParent();
      auto* b = root->AddComponent<Background>();
      auto picture = SceneObject::Create("Normal", root.get());
      picture->AddComponent<Platform::RectTransform>()->StretchToParent();
      auto* image = picture->AddComponent<Platform::Image>();
      image->SetColor(colour);
      b->normalBackground_ = SceneObject::HandleOf(image);
      return b;
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }
  Platform::Color Picture(BackgroundManager& m) { return m.background()->normalBackground_.get()->color(); }
};

TEST(Backgrounds, AnIdWithoutATemplateShowsTheLastOneAndASecondInitKeepsThePicture) {
  Stage s;
  s.AddPlain("Background_1", {1, 0, 0, 1});
  s.AddPlain("Background_2", {0, 1, 0, 1});
  s.AddPlain("Sky", {0, 0, 1, 1});  // not a background: left out
  EXPECT_EQ(s.factory->GetBackgroundNames(), (std::vector<std::string>{"Background_1", "Background_2"}));
  BackgroundManager manager(s.factory);
  manager.Init(s.container.get(), 7, 1.0f, s.canvas);
  ASSERT_NE(manager.background(), nullptr);
  EXPECT_EQ(manager.background()->gameObject().name(), "Background_2");
  EXPECT_EQ(manager.background()->gameObject().layer(), BackgroundManager::kUnselectableLayer);
  EXPECT_EQ(manager.GetBackgroundName(), "Background_7");
  EXPECT_FLOAT_EQ(s.canvas->matchWidthOrHeight(), 1.0f) << "a tall screen keeps the height";
  // Again with the same id: set up again, not built again; an aspect of exactly 1.7 keeps the width.
  manager.Init(s.container.get(), 7, 1.7f, s.canvas);
  EXPECT_EQ(s.built, 1);
  EXPECT_FLOAT_EQ(s.canvas->matchWidthOrHeight(), 0.0f);
  // Another id: the old picture goes, the new one comes.
  manager.Init(s.container.get(), 1, 1.0f, s.canvas);
  EXPECT_EQ(s.built, 2);
  EXPECT_EQ(manager.background()->gameObject().name(), "Background_1");
  s.Frames(1);
  EXPECT_EQ(s.container->childCount(), 1u) << "the picture of id 7 was destroyed";
}

TEST(Backgrounds, TwoHoldersDimThePictureAndOnlyTheLastReleaseRestoresIt) {
  Stage s;
  s.AddPlain("Background_0", {1, 1, 1, 1});
  BackgroundManager manager(s.factory);
  manager.Init(s.container.get(), 0, 1.0f, nullptr);
  const Platform::Color dim = manager.background()->fadedColor;
  int first = 0, second = 0;
  manager.FadeBackground(true, &first);
  s.Frames(30);
  EXPECT_LT(s.Picture(manager).r, 1.0f) << "half way through the dimming";
  EXPECT_GT(s.Picture(manager).r, dim.r);
  s.Frames(40);
  EXPECT_FLOAT_EQ(s.Picture(manager).r, dim.r) << "dimmed after a second";
  manager.FadeBackground(true, &second);
  manager.FadeBackground(true, &second);  // the same holder twice counts once
  EXPECT_EQ(manager.fadeCallerCount(), 2u);
  manager.FadeBackground(false, &first);
  s.Frames(70);
  EXPECT_FLOAT_EQ(s.Picture(manager).r, dim.r) << "the second holder keeps it dim";
  manager.FadeBackground(false, &second);
  s.Frames(70);
  EXPECT_FLOAT_EQ(s.Picture(manager).r, 1.0f) << "the last release restores it";
  // A release by one who never dimmed, while nobody holds it: nothing changes on screen.
  int stranger = 0;
  manager.FadeBackground(false, &stranger);
  s.Frames(70);
  EXPECT_FLOAT_EQ(s.Picture(manager).r, 1.0f);
  EXPECT_EQ(manager.fadeCallerCount(), 0u);
}

TEST(Backgrounds, WithoutTemplatesTheContainerStaysEmptyAndBlurAndDimDoNothing) {
  Stage s;
  BackgroundManager manager(s.factory);
  manager.Init(s.container.get(), 3, 1.0f, nullptr);
  EXPECT_EQ(manager.background(), nullptr);
  EXPECT_EQ(s.container->childCount(), 0u);
  int holder = 0;
  manager.FadeBackground(true, &holder);
  manager.BlurBackground();
  EXPECT_EQ(manager.fadeCallerCount(), 1u) << "the holder is kept for a picture that may come";
}

TEST(Backgrounds, ThePaintedPictureIsDrawnDimmedAndBlurredOnScreen) {
  Stage s;
  BackgroundTemplates::AddTo(*s.factory);
  ASSERT_EQ(s.factory->GetBackgroundNames().size(), static_cast<size_t>(BackgroundTemplates::Count()) + 2)
      << "the numbered ones, the story's and the duel's";
  EXPECT_EQ(s.factory->GetBackgroundNames().back(), "Background_" + std::to_string(BackgroundTemplates::Count() - 1))
      << "an unknown id still falls back to the last numbered picture";
  BackgroundManager manager(s.factory);
  manager.Init(s.container.get(), 0, 1.0f, nullptr);
  Background* b = manager.background();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->blurBackground_.get()->activeSelf()) << "the blurred variant waits";
  auto r = Platform::OffscreenRenderer::Create(kW, kH);
  ASSERT_NE(r, nullptr);
  s.Frames(1);
  r->RenderFrame(s.engine);
  // The sky above (blue over red), the meadow below (green over blue).
  const Platform::Color sky = r->PixelAt(kW / 4, 4), meadow = r->PixelAt(kW / 2, kH - 4);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(meadow.g, meadow.b);
  // Dimmed: every channel at the dimmed share of the full picture.
  int holder = 0;
  manager.FadeBackground(true, &holder);
  s.Frames(70);
  r->RenderFrame(s.engine);
  const Platform::Color dimmed = r->PixelAt(kW / 2, kH - 4);
  EXPECT_NEAR(dimmed.g, meadow.g * b->fadedColor.g, 0.02f);
  // The blur: the softened copy, painted by the first blur, shows over the picture once its clip
  // has played; its picture goes with the instance's others.
  Platform::Image* soft = b->blurBackground_.get()->GetComponent<Platform::Image>();
  EXPECT_TRUE(soft->texture().empty()) << "nothing painted before a blur asks for it";
  manager.BlurBackground();
  s.Frames(40);
  EXPECT_TRUE(b->blurBackground_.get()->activeSelf());
  EXPECT_FLOAT_EQ(soft->color().a, 1.0f);
  ASSERT_FALSE(soft->texture().empty());
  EXPECT_NE(std::find(b->ownedTextures.begin(), b->ownedTextures.end(), soft->texture()), b->ownedTextures.end());
  r->RenderFrame(s.engine);
  const Platform::Color blurred = r->PixelAt(kW / 4, 4);
  EXPECT_GT(blurred.b, blurred.r) << "the softened sky is still the sky";
}

TEST(Backgrounds, TheSoftenedCopyEvensOutAHardEdge) {
  std::vector<uint32_t> edge(static_cast<size_t>(BackgroundTemplates::kWidth) * BackgroundTemplates::kHeight, 0xFF000000u);
  for (int y = 0; y < BackgroundTemplates::kHeight; ++y)
    for (int x = BackgroundTemplates::kWidth / 2; x < BackgroundTemplates::kWidth; ++x)
      edge[static_cast<size_t>(y) * BackgroundTemplates::kWidth + x] = 0xFFFFFFFFu;
  const auto soft = BackgroundTemplates::Soften(edge, 2);
  const auto red = [&](int x) { return (soft[static_cast<size_t>(10) * BackgroundTemplates::kWidth + x] >> 16) & 0xFF; };
  const int mid = BackgroundTemplates::kWidth / 2;
  EXPECT_EQ(red(mid - 3), 0u) << "beyond the radius nothing changes";
  EXPECT_EQ(red(mid + 2), 255u);
  EXPECT_GT(red(mid - 1), 0u);
  EXPECT_LT(red(mid), 255u);
}

// Each softened pixel is the mean, channel by channel, of the window around it along the row, and
// then of that along the column, the window cut off at the picture's edges.
TEST(Backgrounds, EachSoftenedPixelIsTheMeanOfItsWindow) {
  constexpr int W = BackgroundTemplates::kWidth, H = BackgroundTemplates::kHeight;
  std::vector<uint32_t> picture = BackgroundTemplates::Paint(1);
  uint32_t noise = 12345;
  for (auto& p : picture) {
    noise = noise * 1103515245u + 12345u;
    p ^= (noise >> 8) & 0x001F1F1Fu;  // grain, so that no window is flat
  }
  const auto channel = [](uint32_t v, int c) { return (v >> (8 * c)) & 0xFF; };
  for (int radius : {1, 5, 30}) {
    SCOPED_TRACE(radius);
    const auto soft = BackgroundTemplates::Soften(picture, radius);
    ASSERT_EQ(soft.size(), picture.size());
    const auto rowMean = [&](int x, int y, int c) {
      uint32_t sum = 0, n = 0;
      for (int k = std::max(0, x - radius); k <= std::min(W - 1, x + radius); ++k, ++n)
        sum += channel(picture[size_t(y) * W + k], c);
      return sum / n;
    };
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {W - 1, H - 1}, {3, 200}, {W / 2, 0}, {137, 311}, {W - 2, 7}})
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0, n = 0;
        for (int k = std::max(0, y - radius); k <= std::min(H - 1, y + radius); ++k, ++n) sum += rowMean(x, k, c);
        EXPECT_EQ(channel(soft[size_t(y) * W + x], c), sum / n) << x << "," << y << " channel " << c;
      }
    EXPECT_EQ(soft[0] >> 24, 0xFFu) << "opaque";
  }
}

}  // namespace
