#pragma once
// The screen of the backstage scene, an empty scene that is only ever shown under the loading
// cover. Taking the cloud progress switches to it (the map stays loaded beside it); once it is the
// screen, it has the accounts module swap the stored progress for the cloud's and start again the
// modules that hold records, after which the accounts module switches to the map, which is set up
// anew over the new records.
#include <functional>
#include <string>

#include "core/Constants.h"
#include "platform/engine/Event.h"
#include "ui/framework/BaseScreen.h"

namespace Tillbrook::Game {

class SyncUserProgressManager;

class BackstageScreen : public BaseScreen {
 public:
  static constexpr const char* kSceneName = Constants::Scenes::BackstageScene;
  // The scene's builder; `accounts` names the module that runs the swap.
  static void RegisterScene(std::function<SyncUserProgressManager*()> accounts);

  bool UnderCoverOnly() const override { return true; }
  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void LockUI(bool) override {}
  void Destroy() override;
  // How many swaps this screen has started (one per visit).
  int SwapsStarted() const { return swapsStarted_; }
  std::string ClassName() const override { return "BackstageScreen"; }

 protected:
  void OnDestroy() override { screenChanged_.Reset(); }

 private:
  void OnScreenChanged();
  std::function<SyncUserProgressManager*()> accounts_;
  Platform::Subscription screenChanged_;
  int swapsStarted_ = 0;
};

}  // namespace Tillbrook::Game
