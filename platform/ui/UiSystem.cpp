#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/EngineService.h"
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
  for (auto* g : o.GetComponents<LayoutGroup>())
    if (g->isActiveAndEnabled()) g->Layout();
  // Children may be added or removed by nothing here; still walk a copy to be safe.
  const auto children = o.children();
  for (const auto& ch : children) LayoutTree(*ch);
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
