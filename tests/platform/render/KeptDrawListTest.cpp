// The kept draw list: after any change, a list collected by reusing what did not change equals a
// list drawn afresh, an unchanged scene keeps its list, and a renderer that draws only around
// what changed shows the same pixels as one that draws everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

constexpr int kW = 120, kH = 200;

// Cards with marks and labels under a camera, a world-space strip, and an overlay canvas with a
// faded, clipped panel.
struct Table {
  // First member, so the engine is there before any object is made and goes after all of them.
  Engine engine;
  std::shared_ptr<SceneObject> camera, strip, canvas;
  // Plain pointers: the shared ones that made these objects end with the constructor, and the
  // scene tree under strip and canvas keeps them alive. After a case destroys a card, its entry
  // here must not be used.
  std::vector<SceneObject*> cards;
  SceneObject *panel = nullptr, *viewport = nullptr, *button = nullptr;
  Table() {
    engine.SetScreenSize(kW, kH);
    camera = SceneObject::Create("camera");
    auto* cam = camera->AddComponent<Camera>();
    // Twenty units over 200 rows give 10 pixels a unit, so a card of 3 by 4 covers 30 by 40
    // pixels.
    cam->SetOrthographicSize(10);
    cam->SetBackgroundColor({0.1f, 0.4f, 0.2f, 1});
    camera->transform().SetLocalPosition({0, 0, -10});
    strip = SceneObject::Create("strip");
    for (int i = 0; i < 6; ++i) {
      auto card = SceneObject::Create("card", strip.get());
      // Two rows of three: card 0 is at (-4, 4), card 2 at (4, 4), card 4 at (0, -2). Cards are 3
      // wide and 4 apart, so none overlap until a case moves them.
      card->transform().SetLocalPosition({-4.0f + static_cast<float>(i % 3) * 4, 4.0f - static_cast<float>(i / 3) * 6, 0});
      // The group sorts a card as a whole, so the orders 1 and 2 of its mark and rank count only
      // within the card.
      card->AddComponent<SortingGroup>()->SetSortingOrder(i);
      auto* body = card->AddComponent<SpriteRenderer>();
      body->SetShape(SpriteShape::RoundedRectangle);
      body->SetCornerRadius(0.4f);
      body->SetSize({3, 4});
      body->SetOutline(0.2f, {0.3f, 0.3f, 0.3f, 1});
      auto mark = SceneObject::Create("mark", card.get());
      auto* m = mark->AddComponent<SpriteRenderer>();
      m->SetShape(SpriteShape::Ellipse);
      m->SetSize({1.2f, 1.2f});
      m->SetColor({0.8f, 0.1f, 0.1f, 1});
      m->SetSortingOrder(1);
      auto rank = SceneObject::Create("rank", card.get());
      rank->transform().SetLocalPosition({-0.8f, 1.4f, 0});
      auto* l = rank->AddComponent<TextLabel>();
      l->SetText(std::to_string(i + 1));
      l->SetFontSize(1);
      l->SetSize({1.2f, 1});
      l->SetColor({0.1f, 0.1f, 0.1f, 1});
      l->SetSortingOrder(2);
      cards.push_back(card.get());
    }
    canvas = SceneObject::Create("canvas");
    // Sizes and positions under this canvas are therefore in pixels.
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    auto p = SceneObject::Create("panel", canvas.get());
    auto* pr = p->AddComponent<RectTransform>();
    // Anchored to both lower corners with the pivot on the lower edge: the panel is as wide as the
    // screen and rises 40 pixels from its bottom.
    pr->SetAnchors({0, 0}, {1, 0});
    pr->SetPivot({0.5f, 0});
    pr->SetSizeDelta({0, 40});
    // The alpha reaches the panel's descendants too, so the fading case must also renew the button
    // and the caption, whose own values stay as they were.
    p->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    p->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.6f, 1});
    panel = p.get();
    auto v = SceneObject::Create("viewport", p.get());
    auto* vr = v->AddComponent<RectTransform>();
    vr->SetSizeDelta({60, 30});
    v->AddComponent<RectMask>();
    viewport = v.get();
    auto b = SceneObject::Create("button", v.get());
    auto* br = b->AddComponent<RectTransform>();
    // The button is 90 wide in a viewport of 60, so 15 pixels are cut off on either side. The
    // cases that widen the viewport or scroll the button depend on that.
    br->SetSizeDelta({90, 20});
    b->AddComponent<Image>()->SetColor({0.9f, 0.8f, 0.2f, 1});
    auto caption = SceneObject::Create("caption", b.get());
    caption->AddComponent<RectTransform>()->StretchToParent();
    caption->AddComponent<TextLabel>()->SetText("Play");
    button = b.get();
  }
};

// Items must agree in order as well as in content. Positions within the commands, vertices, clips
// and texts are not compared, as the two lists may store them differently; each list is followed
// through its own indices. The ASSERTs guard counts that later serve as loop bounds, and end only
// this function, not the calling test.
void ExpectSameLists(const DrawList& kept, const DrawList& fresh) {
  ASSERT_EQ(kept.items.size(), fresh.items.size());
  for (size_t i = 0; i < kept.items.size(); ++i) {
    const DrawItem& a = kept.items[i];
    const DrawItem& b = fresh.items[i];
    ASSERT_EQ(a.component, b.component) << "item " << i;
    ASSERT_EQ(a.commandCount, b.commandCount) << "item " << i;
    EXPECT_EQ(a.hasHitArea, b.hasHitArea) << "item " << i;
    for (uint32_t c = 0; c < a.commandCount; ++c) {
      const DrawCommand& x = kept.commands[a.firstCommand + c];
      const DrawCommand& y = fresh.commands[b.firstCommand + c];
      ASSERT_EQ(x.kind, y.kind);
      EXPECT_EQ(x.color, y.color) << "item " << i;
      ASSERT_EQ(x.vertexCount, y.vertexCount) << "item " << i;
      for (uint32_t v = 0; v < x.vertexCount; ++v) {
        EXPECT_FLOAT_EQ(kept.vertices[x.firstVertex + v].x, fresh.vertices[y.firstVertex + v].x) << "item " << i;
        EXPECT_FLOAT_EQ(kept.vertices[x.firstVertex + v].y, fresh.vertices[y.firstVertex + v].y) << "item " << i;
      }
      // A negative index means no clip. Whether there is one must agree, and then the rectangle's
      // left and right edges; the index itself may differ.
      EXPECT_EQ(x.clip < 0, y.clip < 0) << "item " << i;
      if (x.clip >= 0 && y.clip >= 0) {
        EXPECT_FLOAT_EQ(kept.clips[static_cast<size_t>(x.clip)].x0, fresh.clips[static_cast<size_t>(y.clip)].x0);
        EXPECT_FLOAT_EQ(kept.clips[static_cast<size_t>(x.clip)].x1, fresh.clips[static_cast<size_t>(y.clip)].x1);
      }
      // Only for text commands is the resource taken as an index into texts.
      if (x.kind == DrawKind::Text) {
        const TextDraw& s = kept.texts[static_cast<size_t>(x.resource)];
        const TextDraw& t = fresh.texts[static_cast<size_t>(y.resource)];
        EXPECT_EQ(s.text, t.text);
        EXPECT_FLOAT_EQ(s.corners[0].x, t.corners[0].x);
        EXPECT_FLOAT_EQ(s.corners[2].y, t.corners[2].y);
        EXPECT_FLOAT_EQ(s.fontPx, t.fontPx);
      }
    }
  }
}

// One row of the parameter table below. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct ChangeCase {
  const char* name;
  std::function<void(Table&)> change;
};

class KeptDrawList : public ::testing::TestWithParam<ChangeCase> {};

// The list and the renderer are each used once before the change, so that both have something old
// to reuse. Then the kept list is held against a fresh one, and the renderer's pixels against
// those of a renderer without a past. A change that goes unnoticed shows up as a stale item or a
// stale pixel.
TEST_P(KeptDrawList, AfterTheChangeTheKeptListEqualsOneDrawnAfresh) {
  Table t;
  DrawList kept;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  SceneCollector::Collect(t.engine, kW, kH, kept);
  renderer->RenderFrame(t.engine);
  GetParam().change(t);
  t.engine.Step(1.0f / 60);  // destruction and layout happen in the frame
  SceneCollector::Collect(t.engine, kW, kH, kept);
  EXPECT_FALSE(kept.kept()) << "a change must be seen";
  DrawList fresh;
  CollectOptions afresh;
  // With keep off, this collection cannot inherit a mistake from the list it is compared with.
  afresh.keep = false;
  SceneCollector::Collect(t.engine, kW, kH, fresh, afresh);
  ExpectSameLists(kept, fresh);

  // Drawing only around what changed leaves the same pixels as drawing all of it.
  renderer->RenderFrame(t.engine);
  // A new renderer has no earlier frame to build on, so it has to paint everything.
  auto whole = OffscreenRenderer::Create(kW, kH);
  whole->RenderFrame(t.engine);
  int differing = 0;
  // Differences are counted and checked once, so a broken frame gives one failure and not one for
  // each pixel.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (!(renderer->PixelAt(x, y) == whole->PixelAt(x, y))) ++differing;
  EXPECT_EQ(differing, 0);
}

// Each row becomes a test of its own with its own Table, so no case sees what another changed. The
// function at the end turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptDrawList,
    ::testing::Values(
        ChangeCase{"CardMoves",
                   [](Table& t) {
                     // From (0, 4) to (1, 1): both the place left and the place taken have to be
                     // redrawn.
                     t.cards[1]->transform().SetLocalPosition({1, 1, 0});
                   }},
        ChangeCase{"CardTurns",
                   [](Table& t) {
                     t.cards[2]->transform().SetLocalEulerAngles({0, 0, 30});
                   }},
        ChangeCase{"ParentOfAllScales",
                   [](Table& t) {
                     // No card is touched itself; each one moves and shrinks because its parent
                     // does, so a check of the cards' own values alone would miss this.
                     t.strip->transform().SetLocalScale({0.8f, 0.8f, 1});
                   }},
        ChangeCase{"BodyColourChanges",
                   [](Table& t) {
                     t.cards[0]->GetComponent<SpriteRenderer>()->SetColor({0.5f, 0.5f, 1, 1});
                   }},
        ChangeCase{"LabelTextChanges", [](Table& t) { t.cards[3]->Find("rank")->GetComponent<TextLabel>()->SetText("10"); }},
        ChangeCase{"MarkSwitchedOff", [](Table& t) { t.cards[4]->Find("mark")->SetActive(false); }},
        ChangeCase{"RendererDisabled", [](Table& t) { t.cards[5]->GetComponent<SpriteRenderer>()->SetEnabled(false); }},
        ChangeCase{"CardsSwapOrder",
                   [](Table& t) {
                     // Card 0 goes from the lowest order to the highest, as the others end at 5.
                     // At -2 card 1 covers x -3.5..-0.5 and card 0 covers -5.5..-2.5, so they
                     // overlap by one unit and the new order is visible.
                     t.cards[0]->GetComponent<SortingGroup>()->SetSortingOrder(10);
                     t.cards[1]->transform().SetLocalPosition({-2, 4, 0});
                   }},
        ChangeCase{"CardDestroyed", [](Table& t) { SceneObject::Destroy(t.cards[2]); }},
        ChangeCase{"CardMovesToAnotherParent", [](Table& t) { t.cards[3]->SetParent(t.cards[0], true); }},
        ChangeCase{"CardAdded",
                   [](Table& t) {
                     // The list must grow by an item that has no earlier version to reuse.
                     auto extra = SceneObject::Create("extra", t.strip.get());
                     extra->AddComponent<SpriteRenderer>()->SetSize({5, 1});
                   }},
        ChangeCase{"PanelFades", [](Table& t) { t.panel->GetComponent<CanvasGroup>()->SetAlpha(0.3f); }},
        ChangeCase{"ViewportWidens",
                   [](Table& t) {
                     // At 100 wide the viewport shows the whole 90-pixel button. The button itself
                     // does not change, only the clip of its commands and those of the caption.
                     t.viewport->GetComponent<RectTransform>()->SetSizeDelta({100, 30});
                   }},
        ChangeCase{"ButtonScrolls",
                   [](Table& t) {
                     // The button now covers -20..70 about the viewport's centre, and the viewport
                     // -30..30: 10 pixels of panel come into view on the left, and more of the
                     // button is cut off on the right.
                     t.button->GetComponent<RectTransform>()->SetAnchoredPosition({25, 0});
                   }},
        ChangeCase{"CameraZooms", [](Table& t) { t.camera->GetComponent<Camera>()->SetOrthographicSize(12); }},
        ChangeCase{"CameraPans",
                   [](Table& t) {
                     // The cards shift on the screen while the overlay canvas stays, though no
                     // card was moved.
                     t.camera->transform().SetLocalPosition({2, 0, -10});
                   }},
        ChangeCase{"CameraSeesFewerLayers",
                   [](Table& t) {
                     t.cards[1]->SetLayer(3);
                     // The mask has all bits set but bit 3, so the camera no longer sees what lies
                     // on layer 3.
                     t.camera->GetComponent<Camera>()->SetCullingMask(~(1 << 3));
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(KeptDrawList, AnUnchangedSceneKeepsItsListAndDrawsNoPixels) {
  Table t;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  renderer->RenderFrame(t.engine);
  const Color before = renderer->PixelAt(60, 100);
  // Read after the first frame; if the second one painted anything, the count would have gone up.
  const uint64_t painted = renderer->stats().painted;
  renderer->RenderFrame(t.engine);
  EXPECT_TRUE(renderer->lastFrame().kept());
  EXPECT_EQ(renderer->stats().painted, painted);
  EXPECT_EQ(renderer->PixelAt(60, 100), before);
  // Setting a value a transform already has is no change.
  t.cards[0]->transform().SetLocalPosition(t.cards[0]->transform().localPosition());
  renderer->RenderFrame(t.engine);
  EXPECT_TRUE(renderer->lastFrame().kept());
}

TEST(KeptDrawList, AMovingCardRedrawsOnlyAroundItself) {
  Table t;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  renderer->RenderFrame(t.engine);
  // Half a unit to the right, which is 5 pixels.
  t.cards[4]->transform().SetLocalPosition({0.5f, -2, 0});
  renderer->RenderFrame(t.engine);
  // Above zero shows that the move was noticed. The limit is 12000 of 24000 pixels, while the card
  // covers about 1200, so there is room for margins and its shadowless surroundings but not for a
  // full repaint.
  EXPECT_GT(renderer->lastPaintedPixels(), 0);
  EXPECT_LT(renderer->lastPaintedPixels(), kW * kH / 2);
}

// A clipped view over striped, textured and labelled content, a half-clear backdrop partly under
// it, a badge over it that stays, and a marker elsewhere.
struct ScrollView {
  Engine engine;
  std::shared_ptr<SceneObject> canvas;
  SceneObject *content = nullptr, *marker = nullptr;
  // Key of the striped texture in the shared registry; the destructor gives it back, so it does
  // not outlive the scene.
  std::string texture;
  ScrollView() {
    engine.SetScreenSize(kW, kH);
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    auto backdrop = SceneObject::Create("backdrop", canvas.get());
    auto* br = backdrop->AddComponent<RectTransform>();
    br->SetSizeDelta({24, 30});
    // The backdrop covers x -52..-28 and the view starts at -35, so 7 columns lie under the view
    // and stay still while its content scrolls. Pixels there mix moving and resting colours and
    // cannot simply be shifted.
    br->SetAnchoredPosition({-40, 30});
    backdrop->AddComponent<Image>()->SetColor({0.7f, 0.2f, 0.4f, 0.6f});
    auto view = SceneObject::Create("view", canvas.get());
    auto* vr = view->AddComponent<RectTransform>();
    vr->SetSizeDelta({80, 100});
    vr->SetAnchoredPosition({5, 0});
    view->AddComponent<RectMask>();
    auto c = SceneObject::Create("content", view.get());
    // Far larger than the view of 80 by 100, so that scrolling brings new parts in.
    c->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    content = c.get();
    std::vector<uint32_t> argb(16 * 16);
    // Opaque pixels: red grows with x, green with y, and blue alternates between 0 and 200 like a
    // chessboard. A shift by a single pixel therefore changes the colours.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        argb[static_cast<size_t>(y * 16 + x)] = 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 |
                                                static_cast<uint32_t>(y * 16) << 8 | static_cast<uint32_t>((x + y) % 2 * 200);
    texture = RenderTextures::AddPixels(16, 16, argb);
    for (int i = 0; i < 12; ++i) {
      auto stripe = SceneObject::Create("stripe", c.get());
      auto* sr = stripe->AddComponent<RectTransform>();
      sr->SetSizeDelta({37, 23});
      // The step of 23.5 puts every other stripe on a half pixel. The remainder scatters the
      // heights: stripe 5 is at -110 + 185 = 75, stripe 6 at -110 + 2 = -108.
      sr->SetAnchoredPosition({-130.0f + static_cast<float>(i) * 23.5f, -110.0f + static_cast<float>(i * 37 % 220)});
      // From 0 up to 77 degrees, so most edges are slanted and softened.
      stripe->transform().SetLocalEulerAngles({0, 0, static_cast<float>(i) * 7.0f});
      auto* image = stripe->AddComponent<Image>();
      if (i % 2 == 0) image->SetTexture(texture);
      image->SetColor(
          {0.2f + 0.06f * static_cast<float>(i), 0.9f - 0.05f * static_cast<float>(i), 0.5f, i % 3 == 0 ? 0.7f : 1.0f});
      auto label = SceneObject::Create("label", stripe.get());
      label->AddComponent<RectTransform>()->StretchToParent();
      label->AddComponent<TextLabel>()->SetText(std::to_string(i * 7));
    }
    auto badge = SceneObject::Create("badge", canvas.get());
    auto* bg = badge->AddComponent<RectTransform>();
    bg->SetSizeDelta({20, 14});
    // Over the view's middle part and half clear, but not its child: the content slides beneath
    // while the badge stays where it is.
    bg->SetAnchoredPosition({20, 30});
    badge->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.9f, 0.5f});
    auto m = SceneObject::Create("marker", canvas.get());
    auto* mr = m->AddComponent<RectTransform>();
    mr->SetSizeDelta({10, 10});
    mr->SetAnchoredPosition({-50, -85});
    m->AddComponent<Image>()->SetColor({1, 1, 0, 1});
    marker = m.get();
  }
  ~ScrollView() { RenderTextures::Release(texture); }
};

TEST(KeptDrawList, AScrolledViewShowsTheSamePixelsAsOneDrawnAfresh) {
  ScrollView v;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  renderer->RenderFrame(v.engine);
  // The size of the view, which is all that scrolling changes.
  const int64_t viewPixels = 80 * 100;
  // Steps add up: each moves the content on from where the last one left it, and the renderer goes
  // on from the frame it last drew.
  struct Step {
    Vector2 by;
    bool markerMoves;
    bool shortcut;  // whole pixels move what is painted; fractions draw it again
  };
  // Short moves by whole pixels along one axis must take the shortcut. The slanted move, the half
  // pixels and the leap of 60 in a view 80 wide need only give the right pixels. The pair 3.5 and
  // -3.5 goes to a half-pixel place and comes back to a whole one.
  const Step steps[] = {{{-7, 0}, false, true},     {{-7, 0}, true, true},    {{12, 0}, false, true},
                        {{0, 9}, false, true},      {{-5, -4}, false, false}, {{3.5f, 0}, false, false},
                        {{-3.5f, 0}, false, false}, {{-60, 0}, false, false}, {{1, 0}, false, true}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    auto* rt = v.content->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(rt->anchoredPosition() + steps[i].by);
    // A change outside the view in the same frame as a scroll; it must be drawn without costing
    // the shortcut.
    if (steps[i].markerMoves) v.marker->GetComponent<RectTransform>()->SetAnchoredPosition({-45, -80});  // beside the view
    v.engine.Step(1.0f / 60);
    renderer->RenderFrame(v.engine);
    if (steps[i].shortcut) {
      // The content moved across the whole view, yet fewer than 4000 of its 8000 pixels may be
      // painted: the rest must have been moved over.
      EXPECT_LT(renderer->lastPaintedPixels(), viewPixels / 2) << "step " << i;
    }
    // Made anew for each step, so the picture compared against never rests on an earlier frame.
    auto whole = OffscreenRenderer::Create(kW, kH);
    whole->RenderFrame(v.engine);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!(renderer->PixelAt(x, y) == whole->PixelAt(x, y))) ++differing;
    EXPECT_EQ(differing, 0) << "step " << i;
  }
}

// A map over a still landscape: a picture hidden under an opaque one, a picture with a clear
// corner over it, and the map's content (a veil band wider than the screen, see-through shapes,
// pictures and labels) sliding over them.
struct MapOverLandscape {
  Engine engine;
  std::shared_ptr<SceneObject> canvas;
  SceneObject* map = nullptr;
  Image *hidden = nullptr, *overlay = nullptr;
  // Keys in the order the pictures are made: under, ground, clouds. The map's items use index 2,
  // the clouds, again.
  std::vector<std::string> textures;
  static constexpr uint32_t kGround = 0xFF306090u;  // the opaque picture's top-left quarter
  // Adds a picture that fills the canvas, over those added before it, and hands its image back so
  // that a step can change it. The texture has the size of the screen, so one of its pixels falls
  // on one of the screen's.
  Image* Picture(const char* name, const std::vector<uint32_t>& argb) {
    textures.push_back(RenderTextures::AddPixels(kW, kH, argb));
    auto o = SceneObject::Create(name, canvas.get());
    o->AddComponent<RectTransform>()->StretchToParent();
    auto* image = o->AddComponent<Image>();
    image->SetTexture(textures.back());
    return image;
  }
  MapOverLandscape() {
    engine.SetScreenSize(kW, kH);
    canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    // The lowest picture is plain red. The opaque ground covers all of it, so any red that comes
    // from it in a frame would be wrong.
    std::vector<uint32_t> under(kW * kH, 0xFFFF0000u), ground(kW * kH), clouds(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto at = static_cast<size_t>(y * kW + x);
        // Hills that vary along the drag: a moved pixel shows another part of them.
        ground[at] = x < kW / 2 && y < kH / 2 ? kGround
                                              : 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 |
                                                    static_cast<uint32_t>((x * 7 + y * 3) % 256) << 8 | static_cast<uint32_t>(y);
        // Wholly clear in the top-left quarter; elsewhere the alpha runs from 128 to 227, so the
        // ground shows through in varying strength.
        clouds[at] = x < kW / 2 && y < kH / 2 ? 0u : static_cast<uint32_t>(128 + (x + y) % 100) << 24 | 0x00F0F0F0u;
      }
    hidden = Picture("hidden", under);
    Picture("ground", ground);
    overlay = Picture("clouds", clouds);
    auto m = SceneObject::Create("map", canvas.get());
    m->AddComponent<RectTransform>()->StretchToParent();
    map = m.get();
    auto band = SceneObject::Create("band", map);
    // The band reaches 40 pixels past the left and right edges. The steps move the map at most 14
    // pixels from its start, so the band's ends never come into view.
    band->AddComponent<RectTransform>()->StretchToParent(-40, 60, -40, 60);
    band->AddComponent<Image>()->SetColor({0.9f, 0.9f, 0.6f, 0.35f});
    for (int i = 0; i < 8; ++i) {
      auto item = SceneObject::Create("item", map);
      auto* r = item->AddComponent<RectTransform>();
      r->SetSizeDelta({30, 26});
      // The highest item is number 3, at -70 + 129 = 59; with half its height its top is at 72, or
      // 77 when the map is 5 up. That stays below the pixel near the top-left corner that the test
      // looks at, about 97 above the centre.
      r->SetAnchoredPosition({-60.0f + static_cast<float>(i) * 21, -70.0f + static_cast<float>(i * 43 % 140)});
      auto* image = item->AddComponent<Image>();
      // Textured, elliptical and plain items take turns, and every second one is see-through, so
      // different ways of drawing slide over the landscape.
      if (i % 3 == 0) image->SetTexture(textures[2]);
      if (i % 3 == 1) image->SetShape(SpriteShape::Ellipse);
      image->SetColor({0.1f + 0.1f * static_cast<float>(i), 0.7f, 0.3f, i % 2 ? 0.6f : 1.0f});
      auto label = SceneObject::Create("label", item.get());
      label->AddComponent<RectTransform>()->StretchToParent();
      label->AddComponent<TextLabel>()->SetText(std::to_string(i + 1));
    }
  }
  ~MapOverLandscape() {
    for (const auto& t : textures) RenderTextures::Release(t);
  }
};

TEST(KeptDrawList, AMapSlidingOverAStillLandscapeShowsTheSamePixelsAsOneDrawnAfresh) {
  MapOverLandscape m;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  renderer->RenderFrame(m.engine);
  enum Change { kNone, kHiddenRecoloured, kCloudsFade, kCloudsOff, kCloudsOn };
  struct Step {
    Vector2 by;
    Change change;
  };
  // Each change but the last comes in the same frame as a slide, so pixels may not be carried over
  // where something above or beneath them has changed. The last step fades the clouds while the
  // map rests.
  const Step steps[] = {{{-7, 0}, kNone},
                        {{-7, 0}, kNone},
                        {{12, 0}, kNone},
                        {{2.5f, 0}, kNone},
                        {{0, 5}, kNone},
                        {{0, -5}, kNone},
                        {{-3, 0}, kHiddenRecoloured},
                        {{4, 0}, kCloudsFade},
                        {{-4, 0}, kNone},
                        {{5, 0}, kCloudsOff},
                        {{-5, 0}, kCloudsOn},
                        {{6, 0}, kNone},
                        {{0, 0}, kCloudsFade}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    auto* rt = m.map->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(rt->anchoredPosition() + steps[i].by);
    // This picture lies under the opaque ground, so its change must leave no trace on the screen.
    if (steps[i].change == kHiddenRecoloured) m.hidden->SetColor({0.5f, 1, 1, 1});
    // Halves the present alpha, so the two fading steps together leave a quarter of it.
    if (steps[i].change == kCloudsFade) m.overlay->SetAlpha(m.overlay->color().a * 0.5f);
    // Without the clouds the same ground shows undimmed; the next step brings them back with the
    // alpha they had.
    if (steps[i].change == kCloudsOff) m.overlay->gameObject().SetActive(false);
    if (steps[i].change == kCloudsOn) m.overlay->gameObject().SetActive(true);
    m.engine.Step(1.0f / 60);
    renderer->RenderFrame(m.engine);
    auto whole = OffscreenRenderer::Create(kW, kH);
    whole->RenderFrame(m.engine);
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!(renderer->PixelAt(x, y) == whole->PixelAt(x, y))) ++differing;
    EXPECT_EQ(differing, 0) << "step " << i;
    // Through the clouds' clear corner, above the band and the map's items, the ground shows.
    const Color ground = whole->PixelAt(3, 3);
    // The tolerance is smaller than one step of 255, about 0.004, so the colour must match kGround
    // exactly: its bytes are 0x30, 0x60 and 0x90 after the alpha.
    EXPECT_NEAR(ground.r, 0x30 / 255.0f, 1e-3f) << "step " << i;
    EXPECT_NEAR(ground.g, 0x60 / 255.0f, 1e-3f) << "step " << i;
    EXPECT_NEAR(ground.b, 0x90 / 255.0f, 1e-3f) << "step " << i;
  }
}

TEST(KeptDrawList, AScreenSizeChangeDrawsEverythingAgain) {
  Table t;
  DrawList kept;
  SceneCollector::Collect(t.engine, kW, kH, kept);
  // The camera still shows 20 units of height, now over 400 rows: 20 pixels a unit in place of 10.
  // Nothing in the scene was touched, yet the vertices of the old list no longer fit.
  t.engine.SetScreenSize(kW * 2, kH * 2);
  SceneCollector::Collect(t.engine, kW * 2, kH * 2, kept);
  DrawList fresh;
  CollectOptions afresh;
  afresh.keep = false;
  // Collected for the same doubled size; otherwise the two lists would differ for that reason
  // alone.
  SceneCollector::Collect(t.engine, kW * 2, kH * 2, fresh, afresh);
  ExpectSameLists(kept, fresh);
}

TEST(ScreenCapture, APictureOfTheScreenShowsInAnImageUntilReleased) {
  Table t;
  auto renderer = OffscreenRenderer::Create(kW, kH);
  renderer->RenderFrame(t.engine);
  // Column 20 is x -4, the middle of card 0, and row 40 lies just inside the card's upper edge at
  // y 6. Once the cards are switched off, this colour can only come from the picture.
  const Color card = renderer->PixelAt(20, 40);
  NullRenderer headless;
  // The picture is taken by one renderer and shown by another: the key leads to the registry of
  // textures they share.
  const std::string key = headless.CaptureScreen(t.engine, kW, kH);
  ASSERT_FALSE(key.empty());
  // Cover the whole screen with the picture: it looks as the screen did.
  t.strip->SetActive(false);
  // Added last under the canvas, so it lies over the panel too.
  auto backdrop = SceneObject::Create("backdrop", t.canvas.get());
  backdrop->AddComponent<RectTransform>()->StretchToParent();
  backdrop->AddComponent<Image>()->SetTexture(key);
  renderer->RenderFrame(t.engine);
  EXPECT_EQ(renderer->PixelAt(20, 40), card);
  // Whoever took the picture gives it back; after that the key finds nothing.
  headless.ReleaseCapture(key);
  EXPECT_EQ(RenderTextures::Find(key), nullptr);
  // Without collecting frames there is nothing to take a picture of.
  NullRenderer fastest(false);
  EXPECT_TRUE(fastest.CaptureScreen(t.engine, kW, kH).empty());
}

// A see-through colour laid over pixels shows the same whether it is a flat shape (laid a span at
// a time) or a white picture tinted with it (blended a pixel at a time).
TEST(SoftwarePainting, AFlatColourBlendsAsAWhitePictureTintedWithIt) {
  // The alpha varies from 96 to 255 and the colours change from pixel to pixel, so each veil is
  // blended over many different values.
  std::vector<uint32_t> ground(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ground[static_cast<size_t>(y * kW + x)] = static_cast<uint32_t>(96 + (x * 13 + y) % 160) << 24 |
                                                static_cast<uint32_t>(x * 2 + y % 7) << 16 |
                                                static_cast<uint32_t>((x * 5 + y * 3) % 256) << 8 | static_cast<uint32_t>(y);
  const std::string groundKey = RenderTextures::AddPixels(kW, kH, ground);
  // A single white pixel, stretched over the veil; tinted, it has the veil's colour everywhere.
  const std::string white = RenderTextures::AddPixels(1, 1, {0xFFFFFFFFu});
  // Alphas of 0.01 and 0.99 lie near the ends of the range, where a difference in rounding between
  // the two ways would easily show.
  const Color colours[] = {{0.2f, 0.7f, 0.9f, 0.35f}, {1, 0, 0.5f, 0.01f}, {0.05f, 1, 1, 0.99f}, {0.6f, 0.6f, 0.6f, 0.62f}};
  for (const Color& c : colours) {
    // Index 0 holds the frame with the flat shape, index 1 the one with the tinted picture.
    std::vector<Color> pixels[2];
    for (int picture = 0; picture < 2; ++picture) {
      // A new engine for each way, so the two scenes differ in the veil's texture and in nothing
      // else.
      Engine engine;
      engine.SetScreenSize(kW, kH);
      auto canvas = SceneObject::Create("canvas");
      canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
      auto back = SceneObject::Create("ground", canvas.get());
      back->AddComponent<RectTransform>()->StretchToParent();
      back->AddComponent<Image>()->SetTexture(groundKey);
      auto veil = SceneObject::Create("veil", canvas.get());
      // Four different margins leave a strip of bare ground on every side, so the comparison also
      // covers the veil's edges and what lies beyond them.
      veil->AddComponent<RectTransform>()->StretchToParent(3, 5, 7, 2);
      auto* image = veil->AddComponent<Image>();
      if (picture) image->SetTexture(white);
      image->SetColor(c);
      auto renderer = OffscreenRenderer::Create(kW, kH);
      renderer->RenderFrame(engine);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) pixels[picture].push_back(renderer->PixelAt(x, y));
    }
    int differing = 0;
    for (size_t i = 0; i < pixels[0].size(); ++i)
      if (!(pixels[0][i] == pixels[1][i])) ++differing;
    EXPECT_EQ(differing, 0) << "alpha " << c.a;
  }
  // Both textures serve all the colours, so they are released only after the last one.
  RenderTextures::Release(groundKey);
  RenderTextures::Release(white);
}

// The owner of a picture made before the pictures' registry was first used releases it from its
// own teardown as the program ends, after everything made later is gone.
TEST(ScreenCaptureDeathTest, APictureReleasedAsTheProgramEndsIsReleasedSafely) {
  // In this style the child process starts the program afresh and runs only this test. Earlier
  // tests have thus not used the registry there, and the owner below really is made before it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct Owner {
          // Filled in after the owner is built, because adding the pixels is what first uses the
          // registry. Objects with static storage are destroyed in the reverse order of their
          // making, so the owner goes last.
          std::string key;
          // Runs during std::exit. If it crashed, the exit code would not be the expected 0; a
          // code of 3 would mean that no picture was made at all.
          ~Owner() { RenderTextures::Release(key); }
        };
        static Owner owner;
        owner.key = RenderTextures::AddPixels(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
        std::exit(owner.key.empty() ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Platform
