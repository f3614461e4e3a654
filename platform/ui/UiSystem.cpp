#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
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

void UiSystem::LayoutTree(SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  if (auto* rt = o.GetComponent<RectTransform>()) rt->Apply();
  // A nested canvas switched off (an item of a list culled off the screen) shows nothing below its
  // own rectangle: its content is laid out again in the frame it is switched back on. Its own
  // rectangle is kept, since the culling reads it.
  for (const auto& c : o.components())
    if (!c->enabled())
      if (auto* off = dynamic_cast<RenderComponent*>(c.get()); off && off->hidesSubtreeWhenDisabled()) return;
  for (auto* g : o.GetComponents<LayoutGroup>())
    if (g->isActiveAndEnabled()) g->Layout();
  // Nothing here adds or removes children; walked by index all the same, so that one added is seen.
  for (size_t i = 0; i < o.children().size(); ++i) LayoutTree(*o.children()[i]);
}

void UiSystem::Layout() {
  if (laying_) return;
  laying_ = true;
  const auto canvases = canvases_;
  for (Canvas* c : canvases) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) continue;
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdateRoot(engine_.screenWidth(), engine_.screenHeight());
    LayoutTree(c->gameObject());
  }
  laying_ = false;
}

}  // namespace Platform
