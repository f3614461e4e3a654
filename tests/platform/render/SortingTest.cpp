// Drawing order: sorting layer, then sorting group order, then order in layer; a group's subtree
// as one unit; screen overlays over the cameras; tree order inside a canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"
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

// A scene with one camera and a 200 x 300 screen. The tests add objects to it and compare the
// drawing order by name, without painting a pixel.
struct Scene {
  Engine engine;
  std::shared_ptr<SceneObject> camera = SceneObject::Create("camera");
  // Owns the objects without a parent, which would otherwise die when the function that made them
  // returns. Children are kept alive by their parents.
  std::vector<std::shared_ptr<SceneObject>> keep;
  Scene() {
    engine.SetScreenSize(200, 300);
    camera->AddComponent<Camera>();
    camera->transform().SetLocalPosition({0, 0, -10});
  }
  // Makes a sprite at the centre of its parent, moved only in z. The pointer returned does not own
  // the object: it stays valid while `keep` or the parent holds it.
  SceneObject* Sprite(const std::string& name, const std::string& layer, int order, SceneObject* parent = nullptr, float z = 0) {
    auto o = SceneObject::Create(name, parent);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSortingLayerName(layer);
    s->SetSortingOrder(order);
    o->transform().SetLocalPosition({0, 0, z});
    if (!parent) keep.push_back(o);
    return o.get();
  }
  // Collects the scene into a new list on each call, so a test can change something and ask again.
  // The names come first drawn to last drawn, and an object seen by two cameras is named twice.
  std::vector<std::string> Order() {
    DrawList list;
    SceneCollector::Collect(engine, 200, 300, list);
    std::vector<std::string> out;
    for (const auto& i : list.items)
      if (i.kind == DrawItemKind::Graphic) out.push_back(i.object->name());
    return out;
  }
};

TEST(Sorting, LayerThenOrderInLayerWhateverTheTreeOrder) {
  Scene s;
  // The layer list belongs to the process and not to the scene, so it is reset in case another
  // test has changed it.
  SortingLayers::ResetToDefaults();
  s.Sprite("ui-5", "UI", -5);
  s.Sprite("default-3", "Default", 3);
  s.Sprite("default-1", "Default", 1);
  s.Sprite("dialogs-0", "Dialogs", 0);
  // The layer decides before the order: "ui-5" has the lowest order of the four, -5, and is still
  // drawn after both Default sprites.
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"default-1", "default-3", "ui-5", "dialogs-0"}));
}

TEST(Sorting, ASortingGroupDrawsItsSubtreeAsOneUnit) {
  Scene s;
  // Two cards: the lower one's face has a high order in layer, yet the whole upper card covers it.
  auto low = SceneObject::Create("low");
  // Seen from outside, the whole subtree counts as order 2, against 3 for the loose sprite and 4
  // for the other group.
  low->AddComponent<SortingGroup>()->SetSortingOrder(2);
  s.Sprite("low-back", "Default", 0, low.get());
  s.Sprite("low-face", "Default", 50, low.get());
  auto high = SceneObject::Create("high");
  high->AddComponent<SortingGroup>()->SetSortingOrder(4);
  s.Sprite("high-face", "Default", 1, high.get());
  s.Sprite("high-back", "Default", 0, high.get());
  s.Sprite("loose", "Default", 3);
  // The face's order of 50 counts only against low-back inside its own group; it does not lift the
  // face above the loose sprite with 3.
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"low-back", "low-face", "loose", "high-back", "high-face"}));
  // At 1 the upper card falls below both the group with 2 and the loose sprite with 3, and its two
  // sprites move together, keeping their order inside.
  high->GetComponent<SortingGroup>()->SetSortingOrder(1);
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"high-back", "high-face", "low-back", "low-face", "loose"}));
}

TEST(Sorting, EqualSortingGoesFartherFirstThenTreeOrder) {
  // The camera stands at z -10 and looks towards larger z, so z 2 is 12 units away, z 0 is 10 and
  // z -1 is 9. The two sprites at equal distance keep the order they were made in.
  Scene s;
  s.Sprite("near", "Default", 0, nullptr, -1);
  s.Sprite("far", "Default", 0, nullptr, 2);
  s.Sprite("a", "Default", 0, nullptr, 0);
  s.Sprite("b", "Default", 0, nullptr, 0);
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"far", "a", "b", "near"}));
}

TEST(Sorting, OverlayCanvasDrawsOverTheCamerasInTreeOrder) {
  Scene s;
  auto canvasObj = SceneObject::Create("canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  auto first = SceneObject::Create("first", canvasObj.get());
  first->AddComponent<RectTransform>();
  auto* img = first->AddComponent<Image>();
  img->SetSortingOrder(99);  // ignored inside a canvas
  auto second = SceneObject::Create("second", canvasObj.get());
  second->AddComponent<RectTransform>();
  second->AddComponent<Image>();
  // Neither a late layer nor an order of 1000 lifts a world sprite over an overlay canvas.
  s.Sprite("world", "UIOverDialogs", 1000);
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"world", "first", "second"}));
  // Sibling order is what decides inside the canvas: moving the second image to the front of its
  // siblings makes it the first drawn, although the other has order 99.
  second->SetAsFirstSibling();
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"world", "second", "first"}));
}

// The overlay pass starts from the overlay canvases the first camera pass met: one deep under
// world objects draws once, over every camera, faded by the groups above it, wherever it moves
// and whichever cameras draw.
TEST(Sorting, AnOverlayCanvasUnderWorldObjectsDrawsOnceOverEveryCameraWithTheGroupsAboveIt) {
  Scene s;
  auto second = SceneObject::Create("second camera");
  // The greater depth makes this camera draw after the first one, so the world sprites appear in
  // the list twice.
  second->AddComponent<Camera>()->SetDepth(1);
  second->transform().SetLocalPosition({0, 0, -10});
  SceneObject* world = s.Sprite("world", "Default", 0);
  auto* fade = world->AddComponent<CanvasGroup>();
  // Together with the bar's own alpha this gives 0.8 * 0.5 = 0.4, the value checked on the bar's
  // draw command.
  fade->SetAlpha(0.5f);
  fade->SetBlocksRaycasts(false);
  SceneObject* holder = s.Sprite("holder", "Default", 1, world);
  // The canvas sits two levels below `world`, so the collector must find it under plain sprites
  // and still apply the group at the top.
  auto canvasObj = SceneObject::Create("canvas", holder);
  canvasObj->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  auto bar = SceneObject::Create("bar", canvasObj.get());
  bar->AddComponent<RectTransform>()->SetSizeDelta({50, 20});
  bar->AddComponent<Image>()->SetColor({1, 0, 0, 0.8f});
  SceneObject* after = s.Sprite("after", "Default", 2);
  // Expects the given world items followed by exactly one "bar", then checks on that last item
  // that the groups above the canvas reached it: no raycast blocking, and the faded alpha in its
  // first command.
  const auto expectBarOnTop = [&](const std::vector<std::string>& cameraItems, const char* when) {
    DrawList list;
    SceneCollector::Collect(s.engine, 200, 300, list);
    std::vector<std::string> names;
    for (const auto& i : list.items)
      if (i.kind == DrawItemKind::Graphic) names.push_back(i.object->name());
    std::vector<std::string> expected = cameraItems;
    expected.push_back("bar");
    EXPECT_EQ(names, expected) << when;
    const DrawItem& top = list.items.back();
    ASSERT_EQ(top.object, bar.get()) << when;
    EXPECT_FALSE(top.blocksRaycasts) << when;
    EXPECT_FLOAT_EQ(list.commands[top.firstCommand].color.a, 0.4f) << when;
  };
  expectBarOnTop({"world", "holder", "after", "world", "holder", "after"}, "two cameras");
  s.camera->GetComponent<Camera>()->SetEnabled(false);
  expectBarOnTop({"world", "holder", "after"}, "the first camera switched off");
  canvasObj->SetParent(after);
  // The old group no longer fades anything, so an alpha of 0.4 after the move can come only from
  // the group on the new parent.
  fade->SetAlpha(1);
  auto* afterFade = after->AddComponent<CanvasGroup>();
  afterFade->SetAlpha(0.5f);
  afterFade->SetBlocksRaycasts(false);
  expectBarOnTop({"world", "holder", "after"}, "moved under another parent");
  second->GetComponent<Camera>()->SetEnabled(false);
  // Without an enabled camera no world item is left, but the overlay canvas is still drawn.
  expectBarOnTop({}, "no camera");
}

TEST(Sorting, CanvasesSortByTheirLayerAndOrder) {
  Scene s;
  // Makes a canvas with one image. Only the canvas gets a layer and an order, so the image's place
  // in the result is its canvas's.
  auto make = [&](const std::string& name, const std::string& layer, int order) {
    auto o = SceneObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->SetSortingLayerName(layer);
    c->SetSortingOrder(order);
    auto child = SceneObject::Create(name + "-image", o.get());
    child->AddComponent<RectTransform>();
    child->AddComponent<Image>();
    s.keep.push_back(o);
  };
  make("dialogs", "Dialogs", 0);
  make("hud", "UI", 5);
  make("locker", "UIOverDialogs", 0);
  // The hud was made second and has the highest order, 5, but its layer comes first, so it is
  // drawn before the dialogs.
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"hud-image", "dialogs-image", "locker-image"}));
}

TEST(Sorting, InactiveObjectsAndDisabledRenderersDrawNothing) {
  Scene s;
  auto* a = s.Sprite("a", "Default", 0);
  auto* b = s.Sprite("b", "Default", 1);
  // The child is active itself and has an enabled renderer; it must vanish only because its parent
  // is inactive.
  s.Sprite("child", "Default", 2, a);
  a->SetActive(false);
  b->GetComponent<SpriteRenderer>()->SetEnabled(false);
  EXPECT_TRUE(s.Order().empty());
}

TEST(Sorting, CameraCullingMaskLeavesLayersOut) {
  Scene s;
  auto* hidden = s.Sprite("hidden", "Default", 0);
  hidden->SetLayer(12);
  s.Sprite("shown", "Default", 0);
  // The mask has one bit a layer: bit 12 is 4096, and -4097 is ~4096, all bits set except that
  // one.
  s.camera->GetComponent<Camera>()->SetCullingMask(-4097);  // every layer but 12
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"shown"}));
}

TEST(Sorting, ACameraSeesACanvasByItsRootLayerWhateverTheLayersInside) {
  Scene s;
  auto* camera = s.camera->GetComponent<Camera>();
  auto canvasObj = SceneObject::Create("dialogs");
  s.keep.push_back(canvasObj);
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  auto inner = SceneObject::Create("button", canvasObj.get());
  inner->AddComponent<RectTransform>();
  inner->AddComponent<Image>();
  // Layer 0 is not in the camera's mask below, so the button would be left out if its own layer
  // were asked.
  inner->SetLayer(0);
  auto nested = SceneObject::Create("nested", inner.get());
  nested->AddComponent<RectTransform>();
  // A nested canvas that sorts by itself still belongs to the root canvas, so the root's layer
  // decides for it too.
  nested->AddComponent<Canvas>()->SetOverrideSorting(true);
  nested->AddComponent<Image>();
  s.Sprite("field", "Default", 0);
  canvasObj->SetLayer(8);
  // Only bit 8 is set, which matches the canvas root and leaves out the world sprite "field".
  camera->SetCullingMask(1 << 8);
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"button", "nested"}));
  canvasObj->SetLayer(0);
  EXPECT_TRUE(s.Order().empty());
}

TEST(Sorting, BackFacesAreCulledOnlyWhenAsked) {
  Scene s;
  auto* face = s.Sprite("face", "Default", 1);
  auto* back = s.Sprite("back", "Default", 0);
  face->GetComponent<SpriteRenderer>()->SetCullBackFace(true);
  back->GetComponent<SpriteRenderer>()->SetCullBackFace(true);
  // Half a turn around y shows the sprite's back to the camera, which looks along z.
  back->transform().SetLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"face"}));
  // Swapping the two turns must swap the result, so the culling follows the rotation and not the
  // object or its order.
  face->transform().SetLocalEulerAngles({0, 180, 0});
  back->transform().SetLocalEulerAngles({0, 0, 0});
  EXPECT_EQ(s.Order(), (std::vector<std::string>{"back"}));
}

TEST(NullRenderer, CountsWhatAFrameWouldShow) {
  Scene s;
  s.Sprite("a", "Default", 0);
  auto label = SceneObject::Create("label");
  label->AddComponent<TextLabel>()->SetText("12");
  NullRenderer r;
  // The frame is drawn from the engine's render phase and not by a direct call, so the counts
  // below also show that one step runs that phase once.
  auto sub = s.engine.renderPhase.Subscribe([&] { r.RenderFrame(s.engine); });
  s.engine.Step(0.016f);
  EXPECT_EQ(r.stats().frames, 1u);
  // The label counts as a graphic as well as a text: one sprite and one label make two graphics
  // and one text.
  EXPECT_EQ(r.stats().graphics, 2u);
  EXPECT_EQ(r.stats().texts, 1u);
  EXPECT_EQ(r.lastFrame().texts[0].text, "12");
}

}  // namespace
}  // namespace Platform
