// Whether a canvas is a root canvas is kept between frames, and follows every change of the tree
// above it: an outer canvas switched off or on, removed, added, an object moved out from under it
// or back, switched off or destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderComponent.h"
#include "platform/ui/Canvas.h"

namespace Platform {
namespace {

// An outer canvas, a plain object under it and an inner canvas under that.
struct Nest {
  Engine engine;
  std::shared_ptr<SceneObject> outer = SceneObject::Create("outer"), loose = SceneObject::Create("loose");
  SceneObject* middle = nullptr;
  Canvas *outerCanvas = nullptr, *inner = nullptr;
  Nest() {
    outerCanvas = outer->AddComponent<Canvas>();
    auto m = SceneObject::Create("middle", outer.get());
    middle = m.get();
    inner = SceneObject::Create("inner", middle)->AddComponent<Canvas>();
  }
  bool InnerSortsAlone() const { return (inner->roles() & RenderComponent::kSortingGroup) != 0; }
};

struct Change {
  const char* name;
  std::function<void(Nest&)> apply;
  bool root;  // whether the inner canvas is a root canvas after it
};

class CanvasRoot : public ::testing::TestWithParam<Change> {};

TEST_P(CanvasRoot, FollowsTheTreeAboveIt) {
  Nest n;
  n.engine.Step(1.0f / 60);
  ASSERT_FALSE(n.inner->isRootCanvas());
  ASSERT_FALSE(n.InnerSortsAlone());
  GetParam().apply(n);
  EXPECT_EQ(n.inner->isRootCanvas(), GetParam().root);
  EXPECT_EQ(n.InnerSortsAlone(), GetParam().root);
  // Asked again after a frame with nothing changed, the answer stands.
  n.engine.Step(1.0f / 60);
  EXPECT_EQ(n.inner->isRootCanvas(), GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRoot,
    ::testing::Values(Change{"OuterCanvasDisabled", [](Nest& n) { n.outerCanvas->SetEnabled(false); }, true},
                      Change{"OuterCanvasDisabledAndEnabled",
                             [](Nest& n) {
                               n.outerCanvas->SetEnabled(false);
                               (void)n.inner->isRootCanvas();
                               n.outerCanvas->SetEnabled(true);
                             },
                             false},
                      Change{"OuterCanvasDestroyed", [](Nest& n) { SceneObject::Destroy(n.outerCanvas); }, true},
                      Change{"MovedOutFromUnderIt", [](Nest& n) { n.middle->SetParent(n.loose.get()); }, true},
                      Change{"MovedOutAndBack",
                             [](Nest& n) {
                               n.middle->SetParent(nullptr);
                               (void)n.inner->isRootCanvas();
                               n.middle->SetParent(n.outer.get());
                             },
                             false},
                      Change{"ACanvasAddedAboveALooseOne",
                             [](Nest& n) {
                               n.middle->SetParent(n.loose.get());
                               (void)n.inner->isRootCanvas();
                               n.loose->AddComponent<Canvas>();
                             },
                             false},
                      Change{"OuterObjectSwitchedOff", [](Nest& n) { n.outer->SetActive(false); }, true},
                      Change{"OuterObjectSwitchedOffAndOn",
                             [](Nest& n) {
                               n.outer->SetActive(false);
                               (void)n.inner->isRootCanvas();
                               n.outer->SetActive(true);
                             },
                             false},
                      Change{"OuterMoves",
                             [](Nest& n) {
                               n.outer->transform().SetLocalPosition({3, 0, 0});
                             },
                             false}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
