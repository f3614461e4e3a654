// Items hidden under opaque shapes drawn after them are not drawn, nor the pixels of see-through
// shapes (shadows) that opaque ones drawn after them cover, nor the rows of shapes that they cover
// across the shapes' whole width: the pixels stay those of a painter that draws every item whole,
// frame after frame, while cards slide, turn, stack and fade.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SoftwarePainter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

constexpr int kHiddenItemsW = 160, kHiddenItemsH = 240;

struct Surface {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kHiddenItemsW, kHiddenItemsH, 32, SDL_PIXELFORMAT_ARGB8888);
  ~Surface() { SDL_FreeSurface(s); }
};

int Differing(const SDL_Surface* a, const SDL_Surface* b) {
  int n = 0;
  for (int y = 0; y < kHiddenItemsH; ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < kHiddenItemsW; ++x) n += ra[x] != rb[x] ? 1 : 0;
  }
  return n;
}

// A card: a see-through shadow a little larger than it, a bordered body, a mark and a rank, each
// its own item, sorted as one group.
SceneObject* AddCard(SceneObject* parent, Vector3 at, float degrees, int order, Color body) {
  auto card = SceneObject::Create("card", parent);
  card->transform().SetLocalPosition(at);
  card->transform().SetLocalEulerAngles({0, 0, degrees});
  card->AddComponent<SortingGroup>()->SetSortingOrder(order);
  auto shadow = SceneObject::Create("shadow", card.get());
  shadow->transform().SetLocalPosition({0.15f, -0.2f, 0});
  auto* sh = shadow->AddComponent<SpriteRenderer>();
  sh->SetShape(SpriteShape::RoundedRectangle);
  sh->SetCornerRadius(0.35f);
  sh->SetSize({3.3f, 4.3f});
  sh->SetColor({0, 0, 0, 0.35f});
  sh->SetSortingOrder(-1);
  auto* b = card->AddComponent<SpriteRenderer>();
  b->SetShape(SpriteShape::RoundedRectangle);
  b->SetCornerRadius(0.3f);
  b->SetSize({3, 4});
  b->SetColor(body);
  b->SetOutline(0.12f, {0.2f, 0.2f, 0.2f, 1});
  auto mark = SceneObject::Create("mark", card.get());
  auto* m = mark->AddComponent<SpriteRenderer>();
  m->SetShape(SpriteShape::Ellipse);
  m->SetSize({1.1f, 1.1f});
  m->SetColor({0.8f, 0.1f, 0.1f, 1});
  m->SetSortingOrder(1);
  auto rank = SceneObject::Create("rank", card.get());
  rank->transform().SetLocalPosition({-0.8f, 1.3f, 0});
  auto* l = rank->AddComponent<TextLabel>();
  l->SetText(std::to_string(order));
  l->SetFontSize(0.9f);
  l->SetSize({1.2f, 1});
  l->SetColor({0.1f, 0.1f, 0.1f, 1});
  l->SetSortingOrder(2);
  return card.get();
}

// A pile of cards lying exactly on one another, a peak whose lower cards the upper ones overlap,
// turned cards, a see-through card, and an overlay bar with a clipped strip over them.
struct HiddenItemsTable {
  Engine engine;
  std::shared_ptr<SceneObject> camera, layer, canvas;
  std::vector<SceneObject*> pile, peak;
  SceneObject *glass = nullptr, *strip = nullptr;
  HiddenItemsTable() {
    engine.SetScreenSize(kHiddenItemsW, kHiddenItemsH);
    camera = SceneObject::Create("camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->SetOrthographicSize(12);
    cam->SetBackgroundColor({0.1f, 0.4f, 0.2f, 1});
    camera->transform().SetLocalPosition({0, 0, -10});
    layer = SceneObject::Create("layer");
    for (int i = 0; i < 6; ++i) pile.push_back(AddCard(layer.get(), {-3, -7, 0}, 0, i, {0.3f, 0.3f, 0.8f, 1}));
    // Rows of the peak from the bottom up, each card half over the two below it.
    int order = 10;
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 3 - row; ++i)
        peak.push_back(AddCard(
            layer.get(),
            {-3.2f + 1.6f * static_cast<float>(row) + 3.2f * static_cast<float>(i), 5.5f - 2.0f * static_cast<float>(row), 0},
            row == 2 ? 12.0f : 0.0f, order++, {0.95f, 0.95f, 0.9f, 1}));
    glass = AddCard(layer.get(), {3, -6.5f, 0}, -20, 30, {1, 1, 1, 0.5f});
    AddCard(layer.get(), {3.3f, -6.8f, 0}, 0, 29, {0.95f, 0.95f, 0.9f, 1});
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    auto bar = SceneObject::Create("bar", canvas.get());
    auto* br = bar->AddComponent<RectTransform>();
    br->SetAnchors({0, 1}, {1, 1});
    br->SetPivot({0.5f, 1});
    br->SetSizeDelta({0, 30});
    bar->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.6f, 1});
    bar->AddComponent<RectMask>();
    auto s = SceneObject::Create("strip", bar.get());
    auto* sr = s->AddComponent<RectTransform>();
    sr->SetSizeDelta({200, 20});
    s->AddComponent<Image>()->SetColor({0.9f, 0.8f, 0.2f, 1});
    strip = s.get();
  }
};

TEST(HiddenItems, PaintingWithoutThemShowsTheSamePixelsAsPaintingEverything) {
  HiddenItemsTable t;
  Surface shown, truth;
  SoftwarePainter painter(shown.s);
  DrawList list;
  const std::vector<std::function<void(HiddenItemsTable&, int)>> steps = {
      // The whole layer slides by fractions of a pixel, then by whole pixels.
      [](HiddenItemsTable& t, int i) {
        t.layer->transform().SetLocalPosition({0.037f * static_cast<float>(i), 0.013f * static_cast<float>(i), 0});
      },
      [](HiddenItemsTable& t, int i) {
        t.layer->transform().SetLocalPosition({0.1f * static_cast<float>(i), 0, 0});
      },
      // The top card of the pile slides off it, uncovering the one below.
      [](HiddenItemsTable& t, int i) {
        t.pile.back()->transform().SetLocalPosition({-3 + 0.35f * static_cast<float>(i), -7, 0});
      },
      // A lower card of the peak turns under the ones over it, and its rank changes.
      [](HiddenItemsTable& t, int i) {
        t.peak[1]->transform().SetLocalEulerAngles({0, 0, 3.0f * static_cast<float>(i)});
        t.peak[1]->Find("rank")->GetComponent<TextLabel>()->SetText(std::to_string(i));
      },
      // The top of the pile fades: what it covered shows through.
      [](HiddenItemsTable& t, int i) {
        t.pile.back()->GetComponent<SpriteRenderer>()->SetColor({0.3f, 0.3f, 0.8f, 1 - 0.2f * static_cast<float>(i % 5)});
      },
      // A card goes to the bottom of the pile and the strip scrolls under its clip.
      [](HiddenItemsTable& t, int i) {
        t.pile[static_cast<size_t>(i % 6)]->GetComponent<SortingGroup>()->SetSortingOrder(-i);
        t.strip->GetComponent<RectTransform>()->SetAnchoredPosition({3.5f * static_cast<float>(i), 0});
      },
  };
  size_t hidden = 0;
  int64_t unblended = 0, unwalked = 0;
  for (size_t s = 0; s < steps.size(); ++s) {
    for (int i = 1; i <= 6; ++i) {
      steps[s](t, i);
      t.engine.Step(1.0f / 60);
      SceneCollector::Collect(t.engine, kHiddenItemsW, kHiddenItemsH, list);
      painter.Paint(list);
      hidden += painter.lastHiddenItems();
      unblended += painter.lastSkippedPixels();
      unwalked += painter.lastSkippedRows();
      SoftwarePainter everything(truth.s);
      everything.SetHiddenSkipped(false);
      everything.Paint(list);
      EXPECT_EQ(everything.lastHiddenItems(), 0u);
      EXPECT_EQ(everything.lastSkippedPixels(), 0);
      EXPECT_EQ(everything.lastSkippedRows(), 0);
      ASSERT_EQ(Differing(shown.s, truth.s), 0) << "step " << s << " frame " << i;
    }
  }
  // The pile's lower cards, and the marks and ranks of the peak's lower row, went undrawn, the
  // shadows under the cards over them were blended only around those cards, and the halves of the
  // peak's lower cards that the row over them covers were not walked.
  EXPECT_GT(hidden, 6u * steps.size());
  EXPECT_GT(unblended, 1000 * static_cast<int64_t>(steps.size()));
  EXPECT_GT(unwalked, 100 * static_cast<int64_t>(steps.size()));
}

TEST(HiddenItems, OnlyOpaqueFillsHide) {
  HiddenItemsTable t;
  Surface shown;
  SoftwarePainter painter(shown.s);
  DrawList list;
  t.engine.Step(1.0f / 60);
  SceneCollector::Collect(t.engine, kHiddenItemsW, kHiddenItemsH, list);
  painter.Paint(list);
  const size_t opaque = painter.lastHiddenItems();
  // The bodies and marks of five cards lie wholly under the pile's top card (their ranks reach
  // into its rounded corner).
  EXPECT_GE(opaque, 10u);
  for (SceneObject* card : t.pile) card->GetComponent<SpriteRenderer>()->SetColor({0.3f, 0.3f, 0.8f, 0.99f});
  t.engine.Step(1.0f / 60);
  SceneCollector::Collect(t.engine, kHiddenItemsW, kHiddenItemsH, list);
  painter.Invalidate();
  painter.Paint(list);
  EXPECT_LE(painter.lastHiddenItems() + 10, opaque);
}

// An opaque body with an opaque border round it, one item of two commands, is painted in one walk
// of its outline: its pixels are those of the body and the border drawn as two items, one over the
// other, whatever its shape, turn, place (partly off the screen too) and border, and with a card
// over half of it.
TEST(HiddenItems, ABorderedBodyShowsTheBodyAndTheBorderDrawnApart) {
  struct Case {
    SpriteShape shape;
    float degrees, radius, border;
    Vector3 at;
  };
  const Case cases[] = {
      {SpriteShape::RoundedRectangle, 0, 0.3f, 0.12f, {0, 0, 0}},
      {SpriteShape::RoundedRectangle, 7, 0.3f, 0.12f, {0.031f, -0.017f, 0}},
      {SpriteShape::RoundedRectangle, 33, 0.8f, 0.5f, {0.2f, 0.4f, 0}},
      {SpriteShape::RoundedRectangle, -2, 0.3f, 2.5f, {0.05f, 0, 0}},  // a border wider than half the body
      {SpriteShape::Rectangle, 12, 0, 0.2f, {0.013f, 0.011f, 0}},
      {SpriteShape::Ellipse, 20, 0, 0.3f, {-0.37f, 0.21f, 0}},
      // Half off the screen's left and upper edges: the body stays inside the picture.
      {SpriteShape::RoundedRectangle, 0, 0.3f, 0.12f, {-8.03f, 0, 0}},
      {SpriteShape::RoundedRectangle, 9, 0.3f, 0.3f, {7.4f, 11.2f, 0}},
  };
  for (const Case& c : cases) {
    Surface together, apart;
    for (int way = 0; way < 2; ++way) {
      Engine engine;
      engine.SetScreenSize(kHiddenItemsW, kHiddenItemsH);
      auto camera = SceneObject::Create("camera");
      camera->AddComponent<Camera>()->SetOrthographicSize(12);
      camera->transform().SetLocalPosition({0, 0, -10});
      auto card = SceneObject::Create("card");
      card->transform().SetLocalPosition(c.at);
      card->transform().SetLocalEulerAngles({0, 0, c.degrees});
      auto* body = card->AddComponent<SpriteRenderer>();
      body->SetShape(c.shape);
      body->SetCornerRadius(c.radius);
      body->SetSize({6, 8});
      body->SetColor({0.95f, 0.95f, 0.9f, 1});
      if (way == 0) {
        body->SetOutline(c.border, {0.2f, 0.2f, 0.6f, 1});
      } else {
        auto* border = card->AddComponent<SpriteRenderer>();
        border->SetShape(c.shape);
        border->SetCornerRadius(c.radius);
        border->SetSize({6, 8});
        border->SetFilled(false);
        border->SetOutline(c.border, {0.2f, 0.2f, 0.6f, 1});
        border->SetSortingOrder(1);
      }
      auto over = SceneObject::Create("over");
      over->transform().SetLocalPosition({1.5f, -5, 0});
      auto* o = over->AddComponent<SpriteRenderer>();
      o->SetShape(SpriteShape::RoundedRectangle);
      o->SetCornerRadius(0.3f);
      o->SetSize({6, 8});
      o->SetColor({0.8f, 0.3f, 0.3f, 1});
      o->SetSortingOrder(5);
      engine.Step(1.0f / 60);
      DrawList list;
      SceneCollector::Collect(engine, kHiddenItemsW, kHiddenItemsH, list);
      if (way == 0) {
        const DrawItem* bordered = nullptr;
        for (const DrawItem& i : list.items)
          if (i.object == card.get()) bordered = &i;
        ASSERT_NE(bordered, nullptr);
        ASSERT_EQ(bordered->commandCount, 2u);
        EXPECT_EQ(list.commands[bordered->firstCommand + 1].shape, CommandShape::Ring);
      }
      SoftwarePainter painter(way == 0 ? together.s : apart.s);
      painter.Paint(list);
    }
    EXPECT_EQ(Differing(together.s, apart.s), 0) << static_cast<int>(c.shape) << " at " << c.degrees << " degrees";
  }
}

}  // namespace
}  // namespace Platform
