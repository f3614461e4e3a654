#pragma once
// The progress dialog of foreground bundle loads (the map's download dialog in its least form): a
// title "map_loader_text_progress" with the bundle counter, and a progress bar. It cannot be closed
// by a tap on the backdrop; its mediator calls back once it has appeared.
#include <functional>
#include <string>

#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/IBaseDialogData.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class ProgressBar;

class LevelMapLoaderDialog : public TypedBaseDialog<BaseDialogData> {
 public:
  static constexpr const char* kClassName = "LevelMapLoaderDialog";
  Platform::Handle<Platform::TextLabel> title;
  Platform::Handle<ProgressBar> progressBar;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
};

class LevelMapLoaderDialogMediator : public BaseDialogMediator<LevelMapLoaderDialog, BaseDialogData> {
 public:
  static constexpr const char* kTitleKey = "map_loader_text_progress";

  explicit LevelMapLoaderDialogMediator(std::function<void()> onAppeared) : onAppeared_(std::move(onAppeared)) {}

  // Queued like any dialog; the callback runs once its appear animation has completed.
  void ShowDialog() override;
  // Resets the bar to 0 and shows "current/total" in the title text.
  void SetLoadTitle(int current, int total);
  // The bar's value, 0 to 1.
  void OnProgress(float progress);

  float progress() const;
  std::string titleText() const;

 protected:
  BaseDialogData GetData() override { return {}; }
  void ActionHandler(const std::string&) override {}

 private:
  std::function<void()> onAppeared_;
  Platform::HandlerId appeared_ = 0;
};

}  // namespace Tillbrook::Game
