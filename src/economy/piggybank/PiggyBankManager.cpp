/*
 * Runs a jar that gains coins with won levels and is emptied by a purchase. Init takes the model
 * from the player's profile and turns the feature on; a listener on the action queue then deposits
 * coins when the final win action is added. The balance grows at once, while a pending amount
 * holds what the badge has not shown yet, until the flight queued by AnimateDepositCoins arrives.
 * A payment for the jar's product replaces the model with a new one. Changes to the model are
 * followed by a save into the profile's record.
 */
#include "economy/piggybank/PiggyBankManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/piggybank/PiggyBankFlight.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "platform/engine/Log.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

using Corvanta::Analytics::AnalyticsValue;
using Corvanta::Core::Payments::CustomProduct;
using Corvanta::Core::Payments::Transaction;

namespace {
constexpr const char* kArea = "PiggyBankManager:";
}

PiggyBankAddCoins::PiggyBankAddCoins(int32_t amount, int32_t current) : HACustomEvent("piggyBankAdd") {
  AddParams("amount", amount);
  AddParams("current", current);
}
PiggyBankFull::PiggyBankFull(int64_t timeMs) : HACustomEvent("piggyBankFull") { AddParams("time", AnalyticsValue(timeMs)); }
PiggyBankBreak::PiggyBankBreak(int64_t amount) : HACustomEvent("piggyBankBreak") { AddParams("amount", AnalyticsValue(amount)); }

void PiggyBankManager::SetPrices(CoinPricesRewardsManager* prices) { prices_ = Platform::SceneObject::HandleOf(prices); }
void PiggyBankManager::SetMarket(MarketManager* market) { market_ = Platform::SceneObject::HandleOf(market); }
void PiggyBankManager::SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ = Platform::SceneObject::HandleOf(analytics);
}

// Makes the record on first use, so null means that there is no profile.
std::shared_ptr<PiggyBankData> PiggyBankManager::Record() const {
  auto profile = Profile();
  if (!profile) return nullptr;
  if (!profile->PiggyBank) profile->PiggyBank = std::make_shared<PiggyBankData>();
  return profile->PiggyBank;
}

void PiggyBankManager::Save() {
  auto record = Record();
  if (!record || !model_) return;
  record->SaveModel(model_);
}

void PiggyBankManager::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  if (auto* a = analytics_.get()) a->Send(e);
}

Platform::Routine PiggyBankManager::Init() {
  // Without a source, or when the source returns nothing, the present Config_ stays in use.
  if (configSource_)
    if (auto config = configSource_()) Config_ = std::move(config);
  auto record = Record();
  if (record) {
    if (!record->model) {
      record->model = std::make_shared<PiggyBankModel>();
      record->Notify();
    }
    // The manager and the record share this one model object; CheckModel and a payment replace it
    // and hand the new one to the record.
    model_ = record->model;
  } else {
    Platform::Log::Error(kArea, "no player profile; the piggy bank is off in this run");
  }
  // When no dialog check is set, the dialog counts as available.
  if (model_ && (!dialogAvailable_ || dialogAvailable_())) {
    // Coins of a flight the last run did not play: the badge shows the whole balance at once.
    if (model_->pendingCoinAmount != 0 || model_->pendingDepositAnimation != DepositAnimation::None) {
      model_->pendingCoinAmount = 0;
      model_->pendingDepositAnimation = DepositAnimation::None;
      Save();
    }
    if (MarketManager* market = market_.get())
      lateSuccess_ = market->OnLatePaymentSuccessCallback.Add([this](const Transaction& t) { OnPaymentSuccessCallback(t); });
    IsAvailable_ = true;
  }
  // Reported even when the jar is off; whether it may be used is told by IsAvailable_.
  SetIsInitialized(true);
  co_return;
}

// The values depend on how many jars were bought before, so they are worked out anew at each call.
// The price manager has the first say, and without it the config answers. Both ways read Config_,
// which must be set.
PiggyBankValues PiggyBankManager::GetCurrentValues() const {
  auto record = Record();
  const int32_t purchases = record ? record->purchases : 0;
  if (CoinPricesRewardsManager* prices = prices_.get()) return prices->GetPiggyBankValues(*Config_, purchases);
  return Config_->Values(purchases);
}

int32_t PiggyBankManager::Balance() const { return model_ ? model_->currentCoinAmount : 0; }

// The coins the badge has already counted: a balance of 120 with 20 still pending gives 100.
int32_t PiggyBankManager::GetAcceptedCoins() const { return model_ ? model_->currentCoinAmount - model_->pendingCoinAmount : 0; }

void PiggyBankManager::CheckModel() {
  auto record = Record();
  if (!record) return;
  const PiggyBankValues values = GetCurrentValues();
  // A jar at 0 coins counts as not started and gets a new model with the starter amount.
  if (!model_ || model_->currentCoinAmount == 0) {
    model_ = std::make_shared<PiggyBankModel>();
    model_->currentCoinAmount = values.starterCoinAmount;
    model_->startTime = TimeManager::Now();
    record->SaveModel(model_);
  }
  gotFullBank_ = model_->currentCoinAmount == values.maxCoinAmount;
}

void PiggyBankManager::StartHandlingGame(ActionManager& queue) {
  // Drops an earlier listener first; otherwise one win could deposit twice.
  StopHandlingGame();
  // A bare pointer, through which the listener is later removed: StopHandlingGame has to run while
  // the queue still exists.
  queue_ = &queue;
  // This fires when the win action is added to the queue, not when it plays, so the coins are
  // saved before the animation is seen.
  listener_ = queue.AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& action) {
    if (action && action->type == FXAction::FINAL_WIN_ANIMATION) OnLevelWon();
  });
}

void PiggyBankManager::StopHandlingGame() {
  if (queue_ && listener_) queue_->RemoveListenerOfAdding(typeid(FXAction), listener_);
  queue_ = nullptr;
  listener_ = 0;
}

void PiggyBankManager::OnLevelWon() {
  if (!IsAvailable_ || !model_) return;
  // Unlocking comes first, so the win that opens the jar also puts its coins in.
  TryToUnlock();
  if (model_->unlocked) DepositCoins();
}

void PiggyBankManager::TryToUnlock() {
  if (model_->unlocked) return;
  auto profile = Profile();
  if (!profile || profile->CurrentGladeId() < Config_->starterGladeCondition) return;
  model_->unlocked = true;
  // The time to fill the jar, reported when it gets full, counts from the unlocking.
  model_->startTime = TimeManager::Now();
  Save();
}

void PiggyBankManager::DepositCoins() {
  const PiggyBankValues values = GetCurrentValues();
  const int32_t cur = model_->currentCoinAmount;
  const int32_t max = values.maxCoinAmount;
  // A full jar takes no coins; the win is remembered only as a bounce to be shown.
  if (cur >= max) {
    model_->pendingDepositAnimation = DepositAnimation::DepositToFullBank;
    Save();
    return;
  }
  // Added in 64 bits, so the sum cannot overflow before it is cut to the maximum. With 950 in the
  // jar, 100 for the win and a maximum of 1000, next is 1000 and added is 50.
  const int64_t next = std::min<int64_t>(int64_t(cur) + values.coinsForVictory, max);
  const int32_t added = static_cast<int32_t>(next - cur);
  // Adds up over wins whose flight has not been shown: two wins of 100 fly later as 200.
  model_->pendingCoinAmount += added;
  model_->currentCoinAmount = static_cast<int32_t>(next);
  // Used for every deposit that added coins, including the one that fills the jar.
  model_->pendingDepositAnimation = DepositAnimation::DepositToAlmostFullBank;
  Save();
  gotFullBank_ = model_->currentCoinAmount == max;
  Send(PiggyBankAddCoins(model_->pendingCoinAmount, model_->currentCoinAmount));
  // Sent once per filling, since later wins leave at the check for a full jar above.
  if (model_->currentCoinAmount == max) Send(PiggyBankFull(TimeManager::Now() - model_->startTime));
}

void PiggyBankManager::OnDepositShown() {
  if (!model_) return;
  model_->pendingCoinAmount = 0;
  model_->pendingDepositAnimation = DepositAnimation::None;
  Save();
}

// Queues the flight for a pending deposit; the model is not settled here but in OnDepositArrived,
// when the coins land. The order in the queue matters: a first introduction of the badge, then the
// wait for the UI, then the flight.
void PiggyBankManager::AnimateDepositCoins(ActionManager& queue, DepositView view) {
  if (!model_ || !IsAvailable_) return;
  const DepositAnimation pending = model_->pendingDepositAnimation;
  if (pending == DepositAnimation::None) return;
  if (pending == DepositAnimation::DepositToFullBank) {
    const int32_t allowed =
        gotFullBank_ ? Config_->possibleWrongDepositAnimationWhenGotFullBank : Config_->possibleWrongDepositAnimationNextSession;
    // The counter goes up when a bounce was really played, so with an allowance of 2 the third
    // bounce is not queued. It is kept in the manager and not in the model, so it does not last
    // beyond this run.
    if (wrongDepositAnimationCounter_ >= allowed) return;
  }
  // The queued callbacks run later and may outlive the manager; the handle then gives null and
  // they do nothing.
  const Platform::Handle<PiggyBankManager> self = Platform::SceneObject::HandleOf(this);
  if (model_->unlocked && !model_->featureIsIntroduced) {
    // The jar shows for the first time: its badge starts (and introduces itself) before the coins.
    TimeIntervalCallbackAnimation::Data start;
    start.delay = 0.3f;
    start.callback = [self] {
      if (PiggyBankManager* p = self.get()) p->OnStartedNewMetaGameEvent.Invoke(std::string());
    };
    queue.AddAction(std::make_shared<FXAction>(std::any(std::move(start)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
    // Holds the queue 0.2 seconds more after the badge's start at 0.3, so that the badge is there
    // before the coins.
    queue.AddAction(std::make_shared<FXAction>(std::any(0.2f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  } else if (model_->featureWidgetIsRestarted) {
    // A badge that only starts over after a purchase needs no introduction, so the event goes out
    // at once and not through the queue.
    OnStartedNewMetaGameEvent.Invoke(std::string());
  }
  queue.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  PiggyBankFlight::Data flight;
  flight.from = view.from;
  flight.target = view.target;
  flight.coins = pending == DepositAnimation::DepositToAlmostFullBank ? model_->pendingCoinAmount : 0;
  flight.onCollision = [self, view] {
    if (PiggyBankManager* p = self.get()) p->OnDepositArrived(view);
  };
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(flight)),
                                             pending == DepositAnimation::DepositToAlmostFullBank
                                                 ? PiggyBankFlight::FLYING_PIGGY_BANK_COINS
                                                 : PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS,
                                             Priority::MAJOR));
}

// Reads the pending state afresh, because it may have been settled since the flight was queued. If
// it is None, no badge is played and no coins change.
void PiggyBankManager::OnDepositArrived(const DepositView& view) {
  if (!model_) return;
  const bool full = model_->pendingDepositAnimation == DepositAnimation::DepositToFullBank;
  if (model_->pendingDepositAnimation != DepositAnimation::None) {
    // Read before the pending amount is cleared, so the badge can count up from the old figure,
    // for example from 100 to 150.
    const int32_t last = GetAcceptedCoins();
    const bool played = view.play && view.play(full, last, model_->currentCoinAmount, GetCurrentValues().maxCoinAmount);
    if (full) {
      // A bounce that no badge played does not use up the allowance.
      if (played) ++wrongDepositAnimationCounter_;
    } else {
      // The coins are shown now, with or without a badge to count them in: none is lost.
      model_->pendingCoinAmount = 0;
    }
  }
  model_->pendingDepositAnimation = DepositAnimation::None;
  Save();
}

bool PiggyBankManager::NeedToShowDialog() const {
  if (!model_) return false;
  const PiggyBankValues values = GetCurrentValues();
  // The full jar offers its break by itself once: a jar the player has already seen full is not
  // offered again in later sessions (the badge still opens it).
  return (model_->currentCoinAmount >= values.maxCoinAmount && !model_->fullPiggyDialogWasShown) ||
         (model_->unlocked && !model_->featureIsIntroduced);
}

void PiggyBankManager::DialogWasShown() {
  // The flag is saved with the model, so it holds in later runs until a payment brings a new
  // model.
  if (!model_) return;
  model_->fullPiggyDialogWasShown = true;
  Save();
}

void PiggyBankManager::OnFtueShown() {
  if (!model_) return;
  // From here on IsAllowed can be true; until then an unlocked jar answers to NeedToShowFtue
  // instead.
  model_->featureIsIntroduced = true;
  Save();
}

void PiggyBankManager::SetFeatureWidgetRestartedFalse() {
  if (!model_) return;
  model_->featureWidgetIsRestarted = false;
  Save();
}

bool PiggyBankManager::IsFeatureWidgetRestarted() const { return model_ && model_->featureWidgetIsRestarted; }
bool PiggyBankManager::NeedToShowFtue() const { return model_ && model_->unlocked && !model_->featureIsIntroduced; }

bool PiggyBankManager::IsAllowed() const { return model_ && model_->unlocked && model_->featureIsIntroduced; }

bool PiggyBankManager::IsAllowedInShortMarket() const {
  // Compares the coins already shown, not the balance: at 1000 of 1000 with 50 still to fly this
  // is 950, and the full jar is not offered before they land.
  return IsAllowed() && GetAcceptedCoins() == GetCurrentValues().maxCoinAmount;
}

bool PiggyBankManager::TryUpdateProduct(const std::string& gameId, std::shared_ptr<CustomProduct>& product) {
  if (!IsAvailable_ || gameId != PiggyBankConfig::ProductId || !product) return false;
  RewardData coins;
  coins.RewardType = RewardTypes::coins;
  // The whole balance is sold, coins still waiting for their flight included.
  coins.Count = Balance();
  product->SetRewards({coins});
  return true;
}

void PiggyBankManager::OnPaymentSuccessCallback(const Transaction& transaction) {
  if (transaction.productGameId != PiggyBankConfig::ProductId || !model_) return;
  auto record = Record();
  if (!record) return;
  // Sent before the model is replaced, while the broken jar's amount can still be read.
  Send(PiggyBankBreak(model_->currentCoinAmount));
  record->AddPurchase();
  const PiggyBankValues values = GetCurrentValues();  // after the count went up
  auto next = std::make_shared<PiggyBankModel>();
  // A buyer has already met the jar, so the new one starts unlocked and introduced. The restart
  // flag makes the next AnimateDepositCoins start the badge again.
  next->unlocked = true;
  next->featureIsIntroduced = true;
  next->featureWidgetIsRestarted = true;
  next->currentCoinAmount = values.starterCoinAmount;
  next->startTime = TimeManager::Now();
  model_ = next;
  record->SaveModel(model_);
  // The state of the old jar's bounces is cleared, so the new jar gets its full allowance. The
  // bought coins themselves are not granted in this method.
  gotFullBank_ = false;
  wrongDepositAnimationCounter_ = 0;
}

}  // namespace Tillbrook::Game
