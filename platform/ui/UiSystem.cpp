#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneChanges.h"
#include "platform/render/EngineService.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

UiSystem::UiSystem(Engine& engine) : engine_(engine), events_(engine) {
  inputPhase_ = engine.inputPhase.Subscribe([this] {
    input_.BeginFrame();
    events_.Process(input_);
  });
  lateFrame_ = engine.lateFramePhase.Subscribe([this] { Layout(); });
  beforeCollect_ = RenderSystem::Get(engine).beforeCollect.Subscribe([this] { Layout(); });
}

UiSystem& UiSystem::Get(Engine& engine) { return EngineService<UiSystem>::Get(engine); }
UiSystem* UiSystem::Find(Engine& engine) { return EngineService<UiSystem>::Find(engine); }

void UiSystem::AddCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

namespace {

// The layout groups run in the pass under way, with the stamps of their settings (plain fields
// that mark no change); none outside UiSystem::Layout.
thread_local std::vector<std::pair<LayoutGroup*, uint64_t>>* g_groupsRun = nullptr;

void RunGroup(LayoutGroup& g) {
  g.Layout();
  if (g_groupsRun) g_groupsRun->emplace_back(&g, g.SettingsStamp());
}

// Below an active root canvas every canvas is a nested one, so a switched-off canvas there hides
// its subtree: the walk knows it without the canvas looking up its parents (a long list has hundreds
// of culled items, each laid out twice a frame).
void LayOut(SceneObject& o, bool belowCanvas) {
  if (!o.activeInHierarchy()) return;
  auto* rt = RectTransform::Of(o);
  if (rt) rt->Apply();
  // A nested canvas switched off (an item of a list culled off the screen) shows nothing below its
  // own rectangle: its content is laid out again in the frame it is switched back on. Its own
  // rectangle is kept, since the culling reads it.
  bool below = belowCanvas;
  if (rt) {
    const RectTransform::LayoutFacts& facts = rt->layoutFacts();
    if (belowCanvas && facts.canvasOff) return;
    for (const RenderComponent* off : facts.off)
      if (off->hidesSubtreeWhenDisabled()) return;
    for (LayoutGroup* g : facts.groups)
      if (g->isActiveAndEnabled()) RunGroup(*g);
    below = below || facts.canvasOn;
  } else {
    for (const auto& c : o.components())
      if (!c->enabled())
        if (auto* off = dynamic_cast<RenderComponent*>(c.get()); off && off->hidesSubtreeWhenDisabled()) return;
    for (auto* g : o.GetComponents<LayoutGroup>())
      if (g->isActiveAndEnabled()) RunGroup(*g);
    if (!below) {
      const auto* canvas = o.GetComponent<Canvas>();
      below = canvas && canvas->isActiveAndEnabled();
    }
  }
  // Nothing here adds or removes children; walked by index all the same, so that one added is seen.
  for (size_t i = 0; i < o.children().size(); ++i) LayOut(*o.children()[i], below);
}

}  // namespace

void UiSystem::LayoutTree(SceneObject& o) { LayOut(o, false); }

void UiSystem::Layout() {
  if (laying_) return;
  // A pass over a scene that has not changed since a pass that changed nothing would change nothing
  // either (rectangles follow their parents and the screen only): the pass before drawing is then
  // left out, and a frame at rest walks no tree. The settings of the layout groups are plain
  // fields, changed unseen: their stamps, taken in the last pass, must be the same too. (With the
  // scene unchanged, no group has been destroyed since.)
  const uint64_t start = SceneChanges::Epoch();
  if (settled_ && start == settledEpoch_ && engine_.screenWidth() == settledWidth_ && engine_.screenHeight() == settledHeight_ &&
      std::all_of(groupStamps_.begin(), groupStamps_.end(), [](const auto& g) { return g.first->SettingsStamp() == g.second; }))
    return;
  laying_ = true;
  groupStamps_.clear();
  g_groupsRun = &groupStamps_;
  const auto canvases = canvases_;
  for (Canvas* c : canvases) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) continue;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdateRoot(engine_.screenWidth(), engine_.screenHeight());
    LayoutTree(c->gameObject());
  }
  g_groupsRun = nullptr;
  laying_ = false;
  settled_ = SceneChanges::Epoch() == start;
  settledEpoch_ = start;
  settledWidth_ = engine_.screenWidth();
  settledHeight_ = engine_.screenHeight();
}

}  // namespace Platform
