#pragma once
// The conversion's results on the map, shown once: the stars of the current glade and of the star
// wheel arrive, a chest of conversion rewards opens, and the exchange dialog shows what was
// exchanged (VIP status and points for coins, levels for stars) with its coin flights. Each step
// marks itself done in the results record, so a visit cut short never gives anything twice, and
// the presenter completes on every path.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

class ActionManager;
class RadevoConvertManager;
class RadevoConvertResultsData;
class RouletteBadge;
class RouletteManager;
class UserLevelMapData;
class UserProfileData;

// Grants the conversion's chest (the table's rewards) once.
class RadevoConvertChestRewardManager : public BaseRewardManager {
 public:
  RadevoConvertChestRewardManager(RewardServices services, std::vector<RewardData> rewards,
                                  std::shared_ptr<RadevoConvertResultsData> results);
  std::string RewardDialogName() const override { return "RadevoChestRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return {}; }
  std::vector<RewardData> GetRewards() override;
  void SetRewards(std::vector<RewardData> rewards) { rewards_ = std::move(rewards); }

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::vector<RewardData> rewards_;
  std::shared_ptr<RadevoConvertResultsData> results_;
};

// The chest of the conversion rewards: a chest reward dialog over the chest's granter (the plain
// chest look, no first show, no custom headers). The player taps the chest open and collects; the
// granter books the rewards under the source, with the dialog's slots as where the coins fly from,
// and keeps in the results record that they were given.
class RadevoRewardsDialogMediator : public ChestRewardDialogMediator {
 public:
  static constexpr int32_t kChestType = 0;
  RadevoRewardsDialogMediator(std::shared_ptr<RadevoConvertChestRewardManager> rewardManager, std::string rewardFrom);
};

// The exchange dialog: one line per exchanged slot; "OK" lets the coins fly and the stars go to the
// glade, then the results are marked shown.
class ExchangeProgressDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  ExchangeProgressDialogMediator(std::function<ActionManager*()> actionQueue,
                                 std::shared_ptr<RadevoConvertResultsData> exchangeData,
                                 std::function<void(Platform::Vector3)> showStarsCallback,
                                 std::function<void()> onCompleteRadevoExchange);
  // The lines shown ("VIP status 2: 2,000 coins"), in slot order.
  std::vector<std::string> Lines() const;

 protected:
  std::string GetName() const override { return "ExchangeProgressDialog"; }
  InfoDialog::Data GetData() override;
  void ActionHandler(const std::string& action) override;

 private:
  void Rewards();

  std::function<ActionManager*()> actionQueue_;
  std::shared_ptr<RadevoConvertResultsData> exchangeData_;
  std::function<void(Platform::Vector3)> showStarsCallback_;
  std::function<void()> onCompleteRadevoExchange_;
  bool started_ = false;
};

// Queues the results' steps on the main queue and raises OnComplete when they have been shown (at
// once when nothing waits).
class RadevoConvertAnimationsSolveManager : public std::enable_shared_from_this<RadevoConvertAnimationsSolveManager> {
 public:
  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    std::function<std::shared_ptr<UserLevelMapData>()> currentMap;
    std::function<ActionManager*()> actionQueue;
    Platform::Handle<RouletteManager> roulette;
    Platform::Handle<RouletteBadge> badge;
    std::vector<RewardData> chestRewards;
    // The map's flight of that many stars to the glade that got them (none: the glade shows them
    // without a flight).
    std::function<void(int32_t stars)> showStars;
  };
  explicit RadevoConvertAnimationsSolveManager(Services services) : services_(std::move(services)) {}

  Platform::Event<> OnComplete;
  bool NeedToShow() const;
  void ShowAnimations();
  void TryToHarvest() {}
  void Destroy() { OnComplete.Clear(); }

 private:
  void OnCompleteRadevoConvert();
  Services services_;
};

class RadevoProgressExchangeAnimationSolvePresenter : public BasePresenterWithAutoshow {
 public:
  RadevoProgressExchangeAnimationSolvePresenter(std::shared_ptr<RadevoConvertAnimationsSolveManager> solver, bool needsToShow);
  ~RadevoProgressExchangeAnimationSolvePresenter() override;
  bool NeedToAutoshow() override { return needsToShowView_; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.RadevoProgressExchangeAnimationSolvePresenter"; }

 private:
  std::shared_ptr<RadevoConvertAnimationsSolveManager> solver_;
  bool needsToShowView_ = false;
  Platform::HandlerId complete_ = 0;
};

}  // namespace Tillbrook::Game
