/*
 * Shows the player how a purchase ended and reports the accepted tap on a product. An error code
 * picks the failure template; a success opens a list of rewards in which Show orders the rewards,
 * decides which are large and builds their views. When the player collects, the mediator locks
 * touch and starts the flight: its completion callback runs before the views move, and the dialog
 * closes and touch is released when the flight ends. shown_ and rewardEntries_ are walked by the
 * same index during the flight.
 */
#include "economy/market/PurchaseDialogs.h"

#include <algorithm>
#include <array>

#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "economy/market/MarketServices.h"
#include "economy/purchases/Transaction.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"

namespace Tillbrook::Game {

using Corvanta::Core::Payments::MarketErrorTypes;
using Corvanta::Core::Payments::Transaction;

// Picks a template name only. The server's state matters for code 7 alone: code 7 gives the failed
// template with the server online and the connection template with it offline, while code 2 gives
// the connection template in both cases.
std::string FailureTemplateFor(int32_t errorCode, bool serverOnline) {
  switch (errorCode) {
    case 0:  // the store's purchasing is unavailable
    case 2:  // the product is unavailable, or the confirmation reply was invalid
    case MarketErrorTypes::UnavailableConnection:
    case MarketErrorTypes::StoreInitializationIsInterrupted: return PurchaseDialog::kConnectionTemplate;
    case 7:  // an unknown store failure: the connection, when the server cannot be reached
      return serverOnline ? PurchaseDialog::kFailedTemplate : PurchaseDialog::kConnectionTemplate;
    default: return PurchaseDialog::kFailedTemplate;
  }
}

BuyButtonEvent::BuyButtonEvent(int64_t timeInBankMs, const Transaction& transaction, const std::string& from, bool flashOffer)
    : HACustomEvent("buyButton") {
  using Corvanta::Analytics::AnalyticsValue;
  AddParams("timeInBank", AnalyticsValue(timeInBankMs));
  AddParams("price", AnalyticsValue(transaction.localPrice()));
  // The store's id goes out under two keys, "item" here and "productStoreId" below, while
  // "productId" carries the game's own id.
  AddParams("item", transaction.productStoreId);
  AddParams("from", from);
  // The transaction's timestamp serves as the id of the click.
  AddParams("click_id", AnalyticsValue(transaction.timestamp));
  AddParams("productId", transaction.productGameId);
  AddParams("productStoreId", transaction.productStoreId);
  AddParams("flashOffer", AnalyticsValue(flashOffer));
}

// ---- the purchase-successful dialog ----

bool PurchaseSuccessfulAnimatableDialog::IsRewardPrimal(size_t count, size_t position) {
  // For each count of rewards (1 to 11), how many of the leading positions are large; 5 and 6
  // rewards keep fewer large views than 4 so that the row of small ones stays readable.
  static constexpr std::array<size_t, 12> kPrimary = {0, 1, 2, 3, 4, 3, 2, 3, 4, 4, 5, 5};
  // The table is indexed by count, so a count of 12 or more must be turned away before the lookup.
  // With 6 rewards the entry is 2: positions 0 and 1 are large, 2 to 5 small.
  if (count == 0 || count >= kPrimary.size()) return false;
  return position < kPrimary[count];
}

// Works on its own copy, so the dialog's data keeps its order. The partition is stable: coins, A,
// B becomes A, B, coins. Since large views are the leading ones, coins are the first to turn
// small: of 5 rewards the coins stand at position 4, past the 3 large ones.
std::vector<RewardData> PurchaseSuccessfulAnimatableDialog::Ordered(std::vector<RewardData> rewards) {
  std::stable_partition(rewards.begin(), rewards.end(), [](const RewardData& r) { return r.RewardType != RewardTypes::coins; });
  return rewards;
}

bool PurchaseSuccessfulAnimatableDialog::IsRewardPrimal(RewardTypes) const {
  // The number of views made so far is the position of the next one, which holds as long as a view
  // is added to rewardEntries_ after this is asked.
  return IsRewardPrimal(shown_.size(), rewardEntries_.size());
}

void PurchaseSuccessfulAnimatableDialog::Show() {
  ClearRewards();
  primal_.clear();
  // Filled before any view is made, because its size is the count that decides which positions are
  // large.
  shown_ = Ordered(data().RewardData);
  RewardDialogBase::Show();
  for (const RewardData& reward : shown_) {
    // Asked before the new view is pushed; afterwards rewardEntries_.size() would already point at
    // the next position.
    const bool big = IsRewardPrimal(reward.RewardType);
    RewardViewItem* item = GenerateRewardViewItem(reward);
    // A reward without a view adds nothing to either list, so primal_ stays in step with
    // rewardEntries_.
    if (!item) continue;
    rewardEntries_.push_back(Platform::SceneObject::HandleOf(item));
    primal_.push_back(big);
    item->SetData(reward);
    if (rewardImageMapConfig_)
      if (std::optional<RewardSprite> sprite = rewardImageMapConfig_->TryGetSprite(reward)) item->SetSprite(*sprite, true);
  }
  if (Platform::SceneObject* secondary = secondaryContainer_.get()) {
    // The count is of all rewards, large ones included: 5 keep the small views at full size, 6
    // shrink them to 0.8.
    const float scale = shown_.size() < 6 ? 1.0f : 0.8f;
    secondary->transform().SetLocalScale({scale, scale, 1});
    secondary->SetActive(secondary->childCount() > 0);
  }
}

void PurchaseSuccessfulAnimatableDialog::AnimateBoosters(std::function<void()> complete, std::function<void()> close) {
  // Kept in a member because the flight runs over many frames and calls it at its end.
  close_ = std::move(close);
  for (auto& part : hideableParts)
    if (Platform::SceneObject* p = part.get()) p->SetActive(false);
  if (complete) complete();
  // A flight still under way is stopped first, so that two of them do not move the same views.
  flight_.Stop();
  flight_ = StartRoutine(Fly(), "PurchaseSuccessfulAnimatableDialog.Fly");
}

Platform::Routine PurchaseSuccessfulAnimatableDialog::Fly() {
  const bool hasCoins =
      std::any_of(shown_.begin(), shown_.end(), [](const RewardData& r) { return r.RewardType == RewardTypes::coins; });
  Platform::SceneObject* target = boostersFlyTarget.get();
  for (size_t i = 0; i < rewardEntries_.size() && i < shown_.size(); ++i) {
    RewardViewItem* view = rewardEntries_[i].get();
    if (view && target) view->gameObject().SetParent(target, true);
    if (shown_[i].RewardType == RewardTypes::coins) {
      // The coins fly last; the dialog finishes a moment after they start.
      co_await Platform::RealSeconds{particlesAppearDelay_};
      break;
    }
    co_await Platform::RealSeconds{delayBetweenRewardsStartsToFly_};
  }
  if (!hasCoins) {
    co_await Platform::RealSeconds{boosterFlySpeed_};
    co_await Platform::RealSeconds{delayAfterFlyingIsDone_};
    co_await Platform::RealSeconds{particlesAppearDelay_};
  }
  if (close_) {
    // Taken out of the member before the call, so that it runs once and the member is already
    // empty if the callback starts something new on this dialog.
    auto close = std::move(close_);
    close_ = nullptr;
    close();
  }
}

Platform::Vector3 PurchaseSuccessfulAnimatableDialogMediator::GetCoinPosition() const {
  const PurchaseSuccessfulAnimatableDialog* d = Dialog();
  return d ? d->GetViewPosition(RewardTypes::coins) : Platform::Vector3{};
}

void PurchaseSuccessfulAnimatableDialogMediator::ActionHandler(const std::string&) {
  PurchaseSuccessfulAnimatableDialog* d = Dialog();
  // touchLocked_ also marks a collect in progress: a second tap during the flight is ignored.
  if (!d || touchLocked_) return;
  if (SceneLockManager* locks = MarketServices::Locks()) {
    locks->LockTouch(this);
    // Set only when a lock was really taken, so that UnlockTouch gives back exactly what was
    // locked.
    touchLocked_ = true;
  }
  // The callbacks hold a bare pointer to the mediator and can run after it is gone; the weak
  // pointer expires with it and turns them into no-ops.
  std::weak_ptr<bool> alive = alive_;
  d->AnimateBoosters(
      [this, alive] {
        if (!alive.expired()) Complete();
      },
      [this, alive] {
        if (alive.expired()) return;
        CloseDialog();
        UnlockTouch();
      });
}

// Reached from the end of the flight, from Destroy and from the destructor. The flag makes every
// call after the first do nothing, so the lock is released once.
void PurchaseSuccessfulAnimatableDialogMediator::UnlockTouch() {
  if (!touchLocked_) return;
  touchLocked_ = false;
  if (SceneLockManager* locks = MarketServices::Locks()) locks->UnlockTouch(this);
}

void PurchaseSuccessfulAnimatableDialogMediator::Complete() {
  if (callback_) callback_();
  if (DialogsManager* dialogs = DialogFramework::Dialogs()) dialogs->UnlockScreen();
}

}  // namespace Tillbrook::Game
