#pragma once
// The dialogs of a purchase's outcome and the "buyButton" report: the failure dialog (one view for
// the templates "PurchaseFailedDialog" and "ConnectionUnavailableDialog"), the choice between them
// by the failure's code, and the purchase-successful dialog that lists what was bought and lets the
// rewards fly when the player collects.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "economy/rewards/views/RewardDialog.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}
namespace Corvanta::Core::Payments {
class Transaction;
}

namespace Tillbrook::Game {

// ---- failure ----

struct PurchaseDialogData {
  bool IsFirstShow = false;
};

class PurchaseDialog : public TypedBaseDialog<PurchaseDialogData> {
 public:
  using Data = PurchaseDialogData;
  static constexpr const char* kClassName = "PurchaseDialog";
  static constexpr const char* kFailedTemplate = "PurchaseFailedDialog";
  static constexpr const char* kConnectionTemplate = "ConnectionUnavailableDialog";
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return templateName; }
  std::string templateName = kFailedTemplate;
};

class PurchaseDialogMediator : public BaseDialogMediator<PurchaseDialog, PurchaseDialog::Data> {
 public:
  explicit PurchaseDialogMediator(std::string dialogName) : dialogName_(std::move(dialogName)) {}
  void ShowDialog() override { ShowForcedDialog(); }
  std::string GetName() const override { return dialogName_; }

 protected:
  void ActionHandler(const std::string&) override { CloseDialog(); }
  PurchaseDialog::Data GetData() override { return {}; }

 private:
  std::string dialogName_;
};

// The failure template for an error code and the game server's state. A failure that arrives
// without an error record is shown as the generic failure, never silently.
std::string FailureTemplateFor(int32_t errorCode, bool serverOnline);

// "buyButton": the accepted tap on a product.
class BuyButtonEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  BuyButtonEvent(int64_t timeInBankMs, const Corvanta::Core::Payments::Transaction& transaction, const std::string& from,
                 bool flashOffer);
};

// ---- success ----

struct PurchaseSuccessfulData {
  std::vector<::Tillbrook::Game::RewardData> RewardData;
  LiveOpsEventType ActiveTournament{};  // none: no currency tournament runs
  bool IsFirstShow = false;
};

// A reward dialog of the bought rewards: one reward view each (picture and amount), the leading
// ones large, coins last.
class PurchaseSuccessfulAnimatableDialog : public RewardDialogBase<PurchaseSuccessfulData> {
 public:
  using Data = PurchaseSuccessfulData;
  static constexpr const char* kClassName = "PurchaseSuccessfulAnimatableDialog";
  static constexpr const char* BOOSTER_FLY_ANIMATION = "BOOSTER_FLY_ANIMATION";
  static constexpr const char* COINS_FLY_ANIMATION = "COINS_FLY_ANIMATION";

  // Filled by the template (with the reward views' templates and containers of the base).
  Platform::Handle<Platform::SceneObject> boostersFlyTarget;
  std::vector<Platform::Handle<Platform::SceneObject>> hideableParts;
  float delayBetweenRewardsStartsToFly_ = 0.15f;
  float boosterFlySpeed_ = 0.4f;
  float delayAfterFlyingIsDone_ = 0.2f;
  float particlesAppearDelay_ = 0.4f;

  void Show() override;
  std::string ClassName() const override { return kClassName; }

  // Which positions are large for a count of rewards (1 to 11; none above).
  static bool IsRewardPrimal(size_t count, size_t position);
  // The view being made is large by its position among the shown rewards, whatever its type.
  bool IsRewardPrimal(RewardTypes type) const override;
  // Coins last; the others in their given order.
  static std::vector<RewardData> Ordered(std::vector<RewardData> rewards);
  const std::vector<RewardData>& shownRewards() const { return shown_; }
  bool IsPrimaryView(size_t index) const { return index < primal_.size() && primal_[index]; }
  // The flight: hide the backdrop parts, run `complete` at once, let the views fly, then `close`.
  void AnimateBoosters(std::function<void()> complete, std::function<void()> close);

 private:
  Platform::Routine Fly();
  std::vector<RewardData> shown_;
  std::vector<bool> primal_;
  std::function<void()> close_;
  Platform::RoutineHandle flight_;
};

class PurchaseSuccessfulAnimatableDialogMediator
    : public BaseDialogMediator<PurchaseSuccessfulAnimatableDialog, PurchaseSuccessfulAnimatableDialog::Data> {
 public:
  PurchaseSuccessfulAnimatableDialogMediator(std::vector<RewardData> rewardData, LiveOpsEventType activeTournament,
                                             std::function<void()> callback)
      : rewardData_(std::move(rewardData)), callback_(std::move(callback)), activeTournament_(activeTournament) {}
  ~PurchaseSuccessfulAnimatableDialogMediator() override { UnlockTouch(); }
  // Always at once, over any other dialog.
  void ShowDialog() override { ShowForcedDialog(); }
  void Destroy() override {
    UnlockTouch();
    BaseDialogMediator::Destroy();
  }
  Platform::Vector3 GetCoinPosition() const;

 protected:
  void ActionHandler(const std::string& action) override;
  PurchaseSuccessfulAnimatableDialog::Data GetData() override { return {rewardData_, activeTournament_, false}; }

 private:
  void Complete();
  void UnlockTouch();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<RewardData> rewardData_;
  std::function<void()> callback_;
  LiveOpsEventType activeTournament_;
  bool touchLocked_ = false;
};

}  // namespace Tillbrook::Game
