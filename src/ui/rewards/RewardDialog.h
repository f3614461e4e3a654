#pragma once
// The reward dialog: it lists the rewards of a reward source, grants them into the dialog (each
// reward item flies to its counter and reports its arrival) and offers its collect button ("APPLY").
// The mediator grants through the source's grant callback; a source grants once, so a second
// "APPLY" after the grant changes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

// What a reward dialog grants from.
class IRewardSource {
 public:
  virtual ~IRewardSource() = default;
  virtual std::vector<RewardData> GetRewards() = 0;
  // Grants every reward with a count above 0 under `rewardFrom`; false when nothing was granted
  // (already granted, or nothing to grant).
  virtual bool ApplyRewards(const std::string& rewardFrom) = 0;
};

struct RewardDialogData {
  bool IsFirstShow = false;
  std::vector<RewardData> rewards;
};

class RewardDialog : public TypedBaseDialog<RewardDialogData> {
 public:
  static constexpr const char* kClassName = "RewardDialog";
  static constexpr float kFlightSeconds = 0.6f;

  // Raised as each flying reward item reaches its counter.
  Platform::Event<const RewardData&> OnItemCollision;
  Platform::Handle<Platform::SceneObject> _items;
  Platform::Handle<Platform::SceneObject> _collectButton;

  void Show() override;
  // The granted rewards fly, one after another, to their counters.
  void PlayFlights(const std::vector<RewardData>& rewards);
  void Destroy() override;
  int32_t landed() const { return landed_; }
  std::string ClassName() const override { return kClassName; }

 private:
  Platform::Routine Fly(std::vector<RewardData> rewards);
  Platform::RoutineHandle flights_;
  int32_t landed_ = 0;
};

template <class TDialog = RewardDialog>
class RewardDialogMediator : public BaseDialogMediator<TDialog, RewardDialogData> {
 public:
  RewardDialogMediator(std::shared_ptr<IRewardSource> rewardManager, std::string rewardDialogName, std::string rewardFrom)
      : rewardManager_(std::move(rewardManager)),
        rewardDialogName_(std::move(rewardDialogName)),
        rewardFrom_(std::move(rewardFrom)) {
    if (rewardManager_) rewards_ = rewardManager_->GetRewards();
  }

  void ActionHandler(const std::string& action) override {
    if (action != "APPLY") return;
    Grant();
    this->CloseDialog();
  }
  const std::vector<RewardData>& rewards() const { return rewards_; }
  bool granted() const { return granted_; }

 protected:
  std::string GetName() const override { return rewardDialogName_; }
  RewardDialogData GetData() override {
    RewardDialogData d;
    d.rewards = rewards_;
    return d;
  }
  // No analytics name: neither opening nor closing is reported.
  void SendOpenDialogEvent() override {}
  void SendCloseDialogEvent() override {}
  // The grant callback: grants once into the dialog, and the dialog plays the flights.
  bool Grant() {
    if (granted_ || !rewardManager_) return false;
    granted_ = true;
    const bool applied = rewardManager_->ApplyRewards(rewardFrom_);
    if (applied)
      if (TDialog* view = this->Dialog()) view->PlayFlights(rewards_);
    return applied;
  }

  std::shared_ptr<IRewardSource> rewardManager_;
  std::string rewardDialogName_;
  std::string rewardFrom_;
  std::vector<RewardData> rewards_;
  bool granted_ = false;
};

namespace RewardDialogTemplates {
// Registers the reward dialog's builder under a template name; `addView` puts the view class on the
// root (a plain RewardDialog when none).
void Register(const std::string& name, std::function<RewardDialog*(Platform::SceneObject&)> addView = nullptr);
}  // namespace RewardDialogTemplates

}  // namespace Tillbrook::Game
