#include "app/WarmUpModule.h"

#include "app/StartScenesLoader.h"
#include "core/GameConfig.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

void WarmUpModule::SetStartScenesLoader(StartScenesLoader* loader) {
  startSceneLoader_ = Platform::SceneObject::HandleOf(loader);
}

std::vector<Corvanta::Core::Structure::IAppModule*> WarmUpModule::dependencies() const { return {startSceneLoader_.get()}; }

Platform::Routine WarmUpModule::Init() {
  // 1. The dependency already guarantees it.
  auto loaderReady = [this] {
    StartScenesLoader* loader = startSceneLoader_.get();
    return !loader || loader->IsInitialized();
  };
  if (!loaderReady()) co_await Platform::Until{loaderReady};
  // 2. All within one frame.
  SetLoadedPercent(0);
  const float step = shadersToWarmUp_.empty() ? 0.0f : 1.0f / static_cast<float>(shadersToWarmUp_.size());
  (void)step;  // a shader found would add its step; none is ever found here
  for (const auto& name : shadersToWarmUp_) Platform::Log::Warning("WarmUp:", "WarmUp: Shader " + name + " not found.");
  if (!variantsResourcePath_.empty() && Corvanta::Core::Build::GameConfig::ReadResourceText(variantsResourcePath_)) {
    variantsWarmedUp_ = true;
  }
  SetIsInitialized(true);
  // 3. Already initialized: the routine ends in this frame.
}

}  // namespace Tillbrook::Game
