/*
 * Offers extra cards for a watched ad and puts them into the deck once the ad has been seen. The
 * manager adds its own conditions (placement, views used, purchases and coins) in front of the
 * base class's visibility rule, and a tap starts the ad, whose callback leads to OnWatched. The
 * button holds no rules: it mirrors the manager's visibility and forwards taps.
 */
#include "round/hud/AddCardsForAdButton.h"

#include "ads/ConditionCheckers.h"
#include "ads/RewardedAdPlacement.h"
#include "data/UserProfileData.h"
#include "economy/CoinsManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelRecords.h"
#include "platform/ui/Button.h"
#include "round/boosters/AddCardsManager.h"

namespace Tillbrook::Game {

GUIAddCardsForAdManager::GUIAddCardsForAdManager() = default;
GUIAddCardsForAdManager::~GUIAddCardsForAdManager() { GUIAddCardsForAdManager::Destroy(); }

void GUIAddCardsForAdManager::SetPlacement(std::shared_ptr<ExtraCardsForAdMediator> placement) {
  placement_ = std::move(placement);
  stateChanged_ = {};
  // An ad that becomes ready (or goes) while the deck is empty shows (or hides) the button.
  if (placement_) stateChanged_ = placement_->StateChanged.Subscribe([this](bool) { ChangeButtonVisibility(); });
}

bool GUIAddCardsForAdManager::IsOffered() const {
  if (!placement_ || !addCardsManager_ || !placement_->IsAvailable()) return false;
  // Counts views already used in this round: with a maximum of 2, the offer is open at 0 and 1 and
  // closed at 2.
  if (addCardsManager_->numberOfUsedExtraCardsForAds >= placement_->MaxTimesPerGame()) return false;
  const std::int32_t purchases = Corvanta::Ads::ConditionCheckers::PurchasesOf(profile_.get()).count;
  const std::int64_t coins = profile_ ? profile_->Coins() : 0;
  const std::int64_t levelPrice = coinsManager_ && coinsManager_->prices() ? coinsManager_->prices()->PriceOfLevel() : 0;
  const std::int64_t addCardsPrice =
      coinsManager_ && coinsManager_->counterOfAddCards ? coinsManager_->counterOfAddCards->GetCurrentValue() : 0;
  return ExtraCardsForAdMediator::IsAvailableForCase(purchases, coins, levelPrice, addCardsPrice);
}

void GUIAddCardsForAdManager::ChangeButtonVisibility() {
  if (!cardStorage_) return;
  // While its ad plays the placement reports itself unavailable: the button stays for its answer.
  if (placement_ && placement_->InProgress()) return;
  if (!IsOffered()) {
    SetVisible(false);
    return;
  }
  // The offer stands, so the base class decides the rest.
  GUIAddCardsManager::ChangeButtonVisibility();
}

// False on both paths, even when an ad starts: the cards come later, through OnWatched.
bool GUIAddCardsForAdManager::OnClick() {
  if (!CanAddCards() || !placement_ || !addCardsManager_) return false;
  // Not available now (no ad ready, or the service went away): the placement tells the player.
  placement_->TryWatch([this, alive = std::weak_ptr<bool>(alive_)] {
    // The answer can arrive after the manager is destroyed, so the flag is checked before anything
    // is reached through the captured this.
    if (const auto a = alive.lock(); a && *a) OnWatched();
  });
  return false;
}

void GUIAddCardsForAdManager::OnWatched() {
  // Checked again because the round may have changed while the ad played.
  if (!CanAddCards() || !addCardsManager_ || !placement_) return;
  // When no card was added, no helper use is reported to the session.
  if (addCardsManager_->AddCardsForAd(placement_->ExtraCards()).empty()) return;
  if (session_) session_->OnUseHelper(CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD);
  ChangeButtonVisibility();
}

void GUIAddCardsForAdManager::Destroy() {
  *alive_ = false;
  // A fresh flag lets the manager be set up again, while callbacks from before stay tied to the
  // old one and do nothing.
  alive_ = std::make_shared<bool>(true);
  stateChanged_ = {};
  placement_.reset();
  GUIAddCardsManager::Destroy();
}

void GUIAddCardsForAdButton::InjectInto(std::shared_ptr<GUIAddCardsForAdManager> rules) {
  GUIButton::InjectInto();
  // Detaches the handlers of an earlier injection, so that injecting twice does not make one tap
  // count twice. It also clears rules_, so it must come before the assignment.
  Destroy();
  rules_ = std::move(rules);
  if (rules_) visibility_ = rules_->OnVisibilityChanged.Add([this](bool show) { gameObject().SetActive(show); });
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  // The event reports only later changes, so the starting state is read from the rules; without
  // rules the button is hidden.
  gameObject().SetActive(rules_ && rules_->IsVisible());
}

void GUIAddCardsForAdButton::OnClick() {
  if (rules_) rules_->OnClick();
}

void GUIAddCardsForAdButton::Destroy() {
  // The handlers capture this and are removed through rules_, so this comes before the reset. An
  // id of 0 means nothing is attached, which makes a second call harmless.
  if (rules_ && visibility_) rules_->OnVisibilityChanged.Remove(visibility_);
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  visibility_ = click_ = 0;
  rules_.reset();
}

}  // namespace Tillbrook::Game
