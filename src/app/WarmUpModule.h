#pragma once
// Warms up shaders once the first screen is there. The renderer of this game draws shapes and text
// without shader programs, so a named shader is never found (each is reported and skipped); a
// shader-variant collection that exists in the application's resources is read.
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class StartScenesLoader;

class WarmUpModule : public Corvanta::Core::Structure::BaseAppModule {
 public:
  std::vector<std::string> shadersToWarmUp_;
  std::string variantsResourcePath_;

  void SetStartScenesLoader(StartScenesLoader* loader);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  bool VariantsWarmedUp() const { return variantsWarmedUp_; }
  std::string ClassName() const override { return "WarmUpModule"; }

 private:
  Platform::Handle<StartScenesLoader> startSceneLoader_;
  bool variantsWarmedUp_ = false;
};

}  // namespace Tillbrook::Game
