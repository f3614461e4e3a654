#pragma once
// The coin slots on the map: the badge in the HUD's column with the live jackpot and a sign while
// free spins wait (or the introduction is due); the run's introduction, a tip at the badge; the
// progress flow, which opens the slots on a badge tap, by itself for a player with many coins, and
// grants a bought refill of free spins first; and the free spins' reward granter and the event state
// the free-spin buff follows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/buffs/BuffBehaviours.h"
#include "economy/rewards/BaseRewardManager.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class BaseDialog;
class SlotsForGoldManager;

class SlotsForGoldBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* BADGE_IDLE = "BadgeIdle";
  static constexpr const char* BADGE_APPEAR = "BadgeAppear";
  Platform::Handle<Platform::SceneObject> Sign;
  Platform::Handle<Platform::TextLabel> JackpotAmountText;
  std::weak_ptr<SlotsForGoldManager> manager;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  bool IsSignActive() const;
  void UpdateSign(bool isActive);
  void UpdateSign() override { UpdateSign(false); }
  void UpdateJackpotAmount(int32_t amount);
  bool signShown() const;
  std::string ClassName() const override { return "SlotsForGoldBadge"; }
};

class SlotsForGoldBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "slotsForGoldBadgeContainer";
  void Init(const std::shared_ptr<SlotsForGoldManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  SlotsForGoldBadge* slotsBadge() const;
  void UpdateJackpotAmount(int32_t amount);
  void Destroy() override;
  std::string ClassName() const override { return "SlotsForGoldBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<SlotsForGoldManager> manager_;
  MetaGameEventBadgeFactory badges_;
  Platform::HandlerId jackpot_ = 0;
};

// The run's introduction: a tip at the badge.
class SlotsForGoldStartingPresenter : public BadgeTipStartingPresenter {
 public:
  SlotsForGoldStartingPresenter(const std::shared_ptr<SlotsForGoldManager>& manager, BaseBadgeContainer* slot,
                                std::shared_ptr<BaseEventProgressPresenter> progress);
  void TrackLearningProgress(Knowledge knowledge) override;
  std::string ClassName() const override { return "Tillbrook.Game.SlotsForGoldStartingPresenter"; }

 protected:
  ActionManager* TipQueue() const override;
  BadgeTip Tip() const override;

 private:
  std::weak_ptr<SlotsForGoldManager> slots_;
};

// The slots' dialog on a badge tap or by itself for a player with many coins; a bought refill of
// free spins waiting is granted first (by itself the flow only grants it). It hears the market's
// late payments: a refill bought is granted through its reward dialog at once (one dialog for the
// payment however often it is heard), and the slots open again after it when the market was opened
// from them; back from the market without a purchase the slots open again.
class SlotsForGoldProgressPresenter : public BaseEventProgressPresenter {
 public:
  SlotsForGoldProgressPresenter(const std::shared_ptr<SlotsForGoldManager>& manager, BaseBadgeContainer* slot);
  void Show() override;
  void OnBadgeClick(const std::string& eventName) override;
  // A payment confirmed (late or not): a refill bought is granted, once.
  void OnPaymentSuccessCallback();
  // The slots open the market (a new visit): they open again after it (or after a refill's dialog).
  void OpenBankFromSlots() {
    _showSlotsAfterPurchase = true;
    _purchased = false;
  }
  // The player picked one of the market's offers: its own dialog opens in place of the market, and
  // the slots come back once that dialog has gone.
  void OnOfferSelected() { _offerSelected = true; }
  // The market opened from the slots has closed.
  void ShowAgainAfterBank();
  bool PurchaseHandled() const { return _purchased; }
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.SlotsForGoldProgressPresenter"; }

 private:
  void ShowIfFromBank();

  std::weak_ptr<SlotsForGoldManager> slots_;
  bool _isBadgeClicked = false, _purchased = false, _showSlotsAfterPurchase = false, _offerSelected = false;
  Platform::HandlerId _offerGone = 0;
  Platform::Handle<BaseDialog> _offerDialog;
  Platform::Subscription payments_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The bought refill: one reward of free spins; granting it ends the buff and adds the spins in one
// write.
class FreeSpinsRewardManager : public BaseRewardManager {
 public:
  FreeSpinsRewardManager(RewardServices services, std::weak_ptr<SlotsForGoldManager> manager);
  std::string RewardDialogName() const override { return "SimpleRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return {}; }
  std::vector<RewardData> GetRewards() override;
  void SetCallback(std::function<void()> onRewardAppliedCallback) {
    _onRewardAppliedCallback = std::move(onRewardAppliedCallback);
  }
  void Destroy() override;

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::vector<RewardData> _rewards;
  std::function<void()> _onRewardAppliedCallback;
  std::weak_ptr<SlotsForGoldManager> _manager;
};

// The coin slots as the free-spin buff sees them: running while the run is on. Bought spins are
// always granted (added to those held), so a purchase never waits on spins held.
class SlotsForGoldBuffEvent final : public BuffEventState {
 public:
  void Bind(const std::shared_ptr<SlotsForGoldManager>& manager);
  bool IsRunning() const override;
  bool HasFreeSpin() const override { return false; }

 private:
  std::weak_ptr<SlotsForGoldManager> manager_;
  Platform::Subscription started_, stopped_;
};

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
// A bought refill of free spins waiting (the buff active): queues its reward dialog, whose collect
// adds the spins and ends the buff; `after` runs once the dialog has gone. False when none waits.
bool ShowFreeSpinRewardDialog(const std::shared_ptr<SlotsForGoldManager>& manager, std::function<void()> after);
}  // namespace Tillbrook::Game
