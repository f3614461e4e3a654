#pragma once
// The cascade offer's dialog: a row of step cards, the head step first, then the other steps of the
// window and a preview of the step after them. The head card's button takes the step: a free step
// at once (its rewards booked and the step marked in one write), a paid step by buying its product.
// The other cards cannot be taken yet: their buttons only tell the player to take the first one.
// Only the dialog's own actions do anything; any other action string is ignored, so no stray
// action can start a purchase.
//
// Everything a step brings plays inside the dialog: a free step's gifts fly to the player's coins
// and the row moves on by one card; a bought step's rewards show on a thank-you layer whose collect
// sends them flying before the row moves on; a failed purchase shows a layer of its own and leaves
// the step at the head. While one of these plays, the way out is locked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/market/PaymentDialogMediator.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "events/cascade/CascadeOffer.h"
#include "liveops/presenters/EventBadges.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class TimeManager;

struct CascadeOfferDialogData {
  // One product per card: the window's steps, head first, then the preview.
  std::vector<std::shared_ptr<Corvanta::Core::Payments::CustomProduct>> Products;
  int32_t LastClaimedRewardId = -1;
  int32_t Capacity = 0;
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

class CascadeOfferDialog : public TypedBaseDialog<CascadeOfferDialogData>, public IRewardDropContainer {
 public:
  using Data = CascadeOfferDialogData;
  static constexpr const char* kClassName = "CascadeOfferDialog";
  // The names of the dialog's actions.
  static constexpr const char* kQuit = "Quit";
  static constexpr const char* kTake = "Take";
  static constexpr const char* kCart = "cart_{0}";
  static constexpr const char* kCollectPaidReward = "CollectPaidReward";
  static constexpr const char* kCloseFailedDialog = "CloseFailedDialog";
  // The names the analytics know the in-dialog layers by.
  static constexpr const char* kSuccessLayerName = "PurchaseSuccessfulAnimatableDialog";
  static constexpr const char* kFailedLayerName = "PurchaseFailedDialog";

  // A free head step points itself out after this long.
  static constexpr float kHintDelaySeconds = 3;

  struct Card {
    Platform::Handle<Platform::SceneObject> root;
    Platform::Handle<Platform::TextLabel> rewardsText, buttonText;
    Platform::Handle<DialogButton> button;
    // "Take me": shown on the head card a while after it became a free step.
    Platform::Handle<Platform::SceneObject> hint;
  };
  std::vector<Card> cards;
  Platform::Handle<Platform::TextLabel> timerText, tooltipText;
  // The body that gives way to the layers (the time, the row, the tooltip), with its fade clips.
  Platform::Handle<Platform::SceneObject> mainParts;
  Platform::Handle<Platform::SceneObject> successLayer, failedLayer;
  Platform::Handle<Platform::TextLabel> successRewardsText;
  Platform::Handle<DialogButton> closeButton, claimButton, failedCloseButton;
  // Above everything: the cells that fly to the player's coins.
  Platform::Handle<Platform::SceneObject> uiOverlay;
  float delayBetweenFreeRewardCounting = 0.15f;
  static constexpr float kCellFlightSeconds = 0.45f;
  static constexpr float kMoveSeconds = 0.35f;
  static constexpr float kLayerPause = 0.4f;

  // The dialog's builder, drawn in code (again is harmless).
  static void RegisterTemplate();

  void Show() override;
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  // Writes the cards from the data (after every step taken); a free head step's hint comes later.
  void Fill();
  bool HintShown() const;
  void SetHeadButtonEnabled(bool enabled);
  // The way out is usable unless locked.
  void SetLockStateCloseButton(bool locked);
  bool CloseLocked() const;
  void ShowTooltip(int32_t card);

  // The free head step's sequence (its rewards are booked already, their coins on their flight):
  // the cards fly to the counter and the row moves on; `done` runs once the row has moved.
  void Take(std::function<void()> done);
  // The thank-you layer with the bought step's rewards, in place of the body.
  void ShowSuccessfulPurchase(const std::vector<RewardData>& rewards);
  // The layer's rewards fly away, the body comes back and the row moves on; then `done`.
  void ClaimPaidReward(std::function<void()> done);
  // The failed layer, in place of the body, until DropFailedToggle.
  void FailPurchase();
  void DropFailedToggle();
  bool SuccessLayerShown() const;
  bool FailedLayerShown() const;
  // A take, claim or failure sequence is playing.
  bool Busy() const { return busy_; }

  // Where the coins of a reward type start their flight: the thank-you layer's while it shows, else
  // the head card's rewards, else the dialog.
  Platform::Vector3 GetRewardPosition(RewardTypes rewardType) const;
  Platform::Vector3 CoinsRewardPosition() const override { return GetRewardPosition(RewardTypes::coins); }
  Platform::Vector3 TournamentCurrencyRewardPosition() const override {
    return GetRewardPosition(RewardTypes::tournamentCurrency);
  }

 private:
  Platform::Routine Tick();
  Platform::Routine ShowHintLater();
  Platform::Routine TakeSequence(std::function<void()> done);
  Platform::Routine SuccessSequence(std::vector<RewardData> rewards);
  Platform::Routine ClaimSequence(std::function<void()> done);
  Platform::Routine FailedSequence();
  // The body's clip ("Appear", "Disappear") to its end.
  Platform::Routine PlayMain(const char* clip);
  // The head card's cells (or the layer's) fly to the player's coins, one after the other; coins
  // are left to their own flight.
  Platform::Routine FlyCells(Platform::SceneObject* from, std::vector<RewardData> rewards);
  // Every card slides one place toward the head; the head goes.
  Platform::Routine MoveRow();
  Platform::Vector3 CounterPosition() const;
  void ShowTime();
  Platform::RoutineHandle tick_, hint_, sequence_;
  bool busy_ = false;
  bool waitingFailed_ = false;
};

class CascadeOfferDialogMediator : public PaymentDialogMediator<CascadeOfferDialog, CascadeOfferDialogData> {
 public:
  static constexpr int64_t ACTION_SEPARATOR_MS = 250;
  CascadeOfferDialogMediator(std::weak_ptr<CascadeOfferManager> manager, bool autoShow);
  ~CascadeOfferDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;
  // The card index of a "cart_{0}" action; none for any other text.
  static std::optional<int32_t> CardOf(const std::string& action);

 protected:
  void ActionHandler(const std::string& action) override;
  CascadeOfferDialogData GetData() override;
  void Fail(const Transaction& transaction) override;

 private:
  void Hook();
  void Refill();
  void Success(const Transaction& transaction) override;
  // The market's late-payment notice: a confirmation that came after the purchase's own answer.
  void OnLatePayment(const Transaction& transaction);
  std::weak_ptr<CascadeOfferManager> manager_;
  int64_t successOpenedMs_ = 0, failedOpenedMs_ = 0;
  std::string buyingId_;
  Platform::HandlerId latePayment_ = 0;
  int64_t lastTapMs_ = -ACTION_SEPARATOR_MS;
  bool reported_ = false;
  Platform::HandlerId jobDone_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The chain's badge on the map: its plate and the time the run has left; a tap goes to its slot.
class CascadeOfferBadge : public BaseEventBadge {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "CascadeOfferBadge"; }
};

// The map HUD's slot of the chain's badge: shown at once for a running chain; a stop notice of
// another event's run leaves it.
class CascadeOfferBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "cascadeOfferBadgeContainer";
  void Init(const std::shared_ptr<CascadeOfferManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  void OnMetaGameEventStopped(const std::string& eventId) override;
  std::string ClassName() const override { return "CascadeOfferBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<CascadeOfferManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

class IStartViewPresenter;
// The map's presenters of the chain, for the start-of-screen queue: the dialog by itself when the
// manager says so, and the dialog on a tap of the badge in the slot (none: no badge).
std::vector<std::shared_ptr<IStartViewPresenter>> MakeCascadeOfferPresenters(const std::shared_ptr<CascadeOfferManager>& manager,
                                                                             CascadeOfferBadgeContainer* slot, TimeManager* time);

}  // namespace Tillbrook::Game
