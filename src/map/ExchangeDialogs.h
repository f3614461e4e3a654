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

namespace Platform {
class ClipPlayer;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class AnimatedCounter;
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

// The chest of the conversion rewards, as the map shows it: the chest comes in, the player taps it,
// it jumps and bursts open half a second later; while the rewards come out the header, the
// description and the collect button are gone, and once they are out the tap-to-collect part shows
// (it collects, "APPLY").
class RadevoRewardsDialog : public ChestRewardDialog {
 public:
  static constexpr const char* kClassName = "RadevoChestRewardDialog";
  // The seconds between the tap's jump and the chest's "Finish".
  static constexpr float kFinishDelay = 0.5f;

  Platform::Handle<Platform::SceneObject> content, header;
  // The clips of the dialog ("Jump").
  Platform::Handle<Platform::ClipPlayer> clips;
  // The part that collects once the rewards are out, with its "Appear" clip.
  Platform::Handle<Platform::SceneObject> tapToCollect;

  void OnShown() override;
  void OnShowGiftsAnimationComplete() override;
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OpenChest() override;

 private:
  Platform::Routine FinishAfterTheJump();
};

// A chest reward dialog over the chest's granter (the plain chest look, no first show, no custom
// headers). The player taps the chest open and collects; the granter books the rewards under the
// source, with the dialog's slots as where the coins fly from, and keeps in the results record
// that they were given.
class RadevoRewardsDialogMediator : public ChestRewardDialogMediator {
 public:
  static constexpr int32_t kChestType = 0;
  RadevoRewardsDialogMediator(std::shared_ptr<RadevoConvertChestRewardManager> rewardManager, std::string rewardFrom);
};

// One line of the exchange: what is given up counts down to 0 on the left while what it became
// counts up on the right.
class ExchangeSlot : public Platform::Component {
 public:
  Platform::Handle<AnimatedCounter> leftCounter, rightCounter;
  Platform::Handle<Platform::ClipPlayer> animation;  // "Hide"

  virtual void Init(int32_t from, int32_t to);
  int32_t countTo() const { return countTo_; }
  // Where the slot's coins or stars start their flight: the right counter.
  Platform::Vector3 GetSpawnPosition() const;
  void Hide();
  std::string ClassName() const override { return "ExchangeSlot"; }

 private:
  int32_t countTo_ = 0;
};

// The VIP status line: the status's icon beside the count.
class VipExchangedSlot : public ExchangeSlot {
 public:
  // One per status, from the first status on.
  std::vector<Platform::Handle<Platform::SceneObject>> statusIcons;
  void Init(int32_t from, int32_t to) override;
  std::string ClassName() const override { return "VipExchangedSlot"; }
};

// What the exchange dialog shows: the conversion's results as they stood when it opened.
struct ExchangeProgressDialogData {
  int32_t vipStatus = 0, vipStatusCoins = 0;
  int32_t vipPoints = 0, vipPointsCoins = 0;
  int32_t levels = 0, stars = 0;
  bool IsFirstShow = false;
};

// The exchange dialog: a line per exchanged kind, laid out by the clip of as many lines; the tap to
// continue reports "OK" once they are laid out.
class ExchangeProgressDialog : public TypedBaseDialog<ExchangeProgressDialogData> {
 public:
  static constexpr const char* kClassName = "ExchangeProgressDialog";
  Platform::Handle<ExchangeSlot> vipPointsSlot_, vipStatusSlot_, levelsSlot_;
  Platform::Handle<Platform::ClipPlayer> alignAnimation_;       // "OneLine", "TwoLines", "ThreeLines"
  Platform::Handle<Platform::ClipPlayer> tapToContinueButton_;  // "Disappear"; the continue button's clips

  bool HideUiUnderDialog() const override { return true; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void OnClick();
  ExchangeSlot* GetVipStatusCoin() const { return vipStatusSlot_.get(); }
  ExchangeSlot* GetVipPointsCoin() const { return vipPointsSlot_.get(); }
  ExchangeSlot* GetStars() const { return levelsSlot_.get(); }
  const std::vector<Platform::Handle<ExchangeSlot>>& activeSlots() const { return activeSlots_; }
  // The clip that laid the lines out; true once it has ended (the tap goes on from then).
  const std::string& alignClip() const { return alignClip_; }
  bool completed() const { return completed_; }
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 private:
  Platform::Routine Align(std::string clip);
  std::vector<Platform::Handle<ExchangeSlot>> activeSlots_;
  Platform::RoutineHandle alignRoutine_;
  std::string alignClip_;
  bool completed_ = false;
};

// The exchange dialog's mediator: "OK" lets the coins fly from their lines (the points' coins 0.65 s
// after the status's), then the stars go to the glade and the results are marked shown, and the
// dialog closes.
class ExchangeProgressDialogMediator : public BaseDialogMediator<ExchangeProgressDialog, ExchangeProgressDialogData> {
 public:
  static constexpr float kBetweenFlights = 0.65f;
  static constexpr float kBeforeClose = 0.05f;
  ExchangeProgressDialogMediator(std::function<ActionManager*()> actionQueue,
                                 std::shared_ptr<RadevoConvertResultsData> exchangeData,
                                 std::function<void(Platform::Vector3)> showStarsCallback,
                                 std::function<void()> onCompleteRadevoExchange);
  ~ExchangeProgressDialogMediator() override { rewardRoutine_.Stop(); }
  void Destroy() override;

 protected:
  std::string GetName() const override { return ExchangeProgressDialog::kClassName; }
  ExchangeProgressDialogData GetData() override;
  void ActionHandler(const std::string& action) override;

 private:
  Platform::Routine Rewards();
  void Fly(int32_t coins, ExchangeSlot* slot, std::function<void()> landed);

  std::function<ActionManager*()> actionQueue_;
  std::shared_ptr<RadevoConvertResultsData> exchangeData_;
  std::function<void(Platform::Vector3)> showStarsCallback_;
  std::function<void()> onCompleteRadevoExchange_;
  Platform::RoutineHandle rewardRoutine_;
  bool started_ = false;
};

namespace ExchangeDialogTemplates {
// The conversion chest's and the exchange dialog's templates.
void Register();
}  // namespace ExchangeDialogTemplates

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
