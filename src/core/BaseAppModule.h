#pragma once
// The usual base of a module: a scene component below the application object that fulfils the
// module contract. Setting IsInitialized to true also sets LoadedPercent to 1.
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "core/IAppModule.h"

namespace Corvanta::Core::Structure {

class BaseAppModule : public BaseComponent, public IAppModule {
 public:
  std::vector<IAppModule*> dependencies() const override { return {}; }
  float LoadedPercent() const override { return loadedPercent_; }
  bool IsInitialized() const override { return initialized_; }
  void Prepare() override {}
  // Default: ready at once, no routine.
  Platform::Routine Init() override {
    SetIsInitialized(true);
    return {};
  }
  std::string analyticsName() const override { return BaseComponent::analyticsName(); }
  std::string ClassName() const override { return "BaseAppModule"; }

  void ResetForRestart() override {
    initialized_ = false;
    loadedPercent_ = 0;
  }

  // Only the module itself moves these.
  void SetLoadedPercent(float value) { loadedPercent_ = value; }
  void SetIsInitialized(bool value) {
    initialized_ = value;
    if (value) loadedPercent_ = 1.0f;
  }

 private:
  float loadedPercent_ = 0;
  bool initialized_ = false;
};

}  // namespace Corvanta::Core::Structure
