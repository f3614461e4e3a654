#include "economy/piggybank/PiggyBankManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "platform/engine/Log.h"
#include "services/BaseAnalyticsManager.h"
#include "economy/piggybank/PiggyBankFlight.h"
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

std::shared_ptr<PiggyBankData> PiggyBankManager::Record() const {
  auto profile = Profile();
  if (!profile) return nullptr;
  if (!profile->PiggyBank) profile->PiggyBank = std::make_shared<PiggyBankData>();
  return profile->PiggyBank;
}

void PiggyBankManager::Save() {
  auto record = Record();
  if (!record || !_model) return;
  record->SaveModel(_model);
}

void PiggyBankManager::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  if (auto* a = analytics_.get()) a->Send(e);
}

Platform::Routine PiggyBankManager::Init() {
  if (configSource_)
    if (auto config = configSource_()) Config_ = std::move(config);
  auto record = Record();
  if (record) {
    if (!record->model) {
      record->model = std::make_shared<PiggyBankModel>();
      record->Notify();
    }
    _model = record->model;
  } else {
    Platform::Log::Error(kArea, "no player profile; the piggy bank is off in this run");
  }
  if (_model && (!dialogAvailable_ || dialogAvailable_())) {
    // Coins of a flight the last run did not play: the badge shows the whole balance at once.
    _model->pendingCoinAmount = 0;
    _model->pendingDepositAnimation = DepositAnimation::None;
    if (MarketManager* market = market_.get())
      lateSuccess_ = market->OnLatePaymentSuccessCallback.Add([this](const Transaction& t) { OnPaymentSuccessCallback(t); });
    IsAvailable_ = true;
  }
  SetIsInitialized(true);
  co_return;
}

PiggyBankValues PiggyBankManager::GetCurrentValues() const {
  auto record = Record();
  const int32_t purchases = record ? record->purchases : 0;
  if (CoinPricesRewardsManager* prices = prices_.get()) return prices->GetPiggyBankValues(*Config_, purchases);
  return Config_->Values(purchases);
}

int32_t PiggyBankManager::Balance() const { return _model ? _model->currentCoinAmount : 0; }

int32_t PiggyBankManager::GetAcceptedCoins() const {
  return _model ? _model->currentCoinAmount - _model->pendingCoinAmount : 0;
}

void PiggyBankManager::CheckModel() {
  auto record = Record();
  if (!record) return;
  const PiggyBankValues values = GetCurrentValues();
  if (!_model || _model->currentCoinAmount == 0) {
    _model = std::make_shared<PiggyBankModel>();
    _model->currentCoinAmount = values.starterCoinAmount;
    _model->startTime = TimeManager::Now();
    record->SaveModel(_model);
  }
  _gotFullBank = _model->currentCoinAmount == values.maxCoinAmount;
}

void PiggyBankManager::StartHandlingGame(ActionManager& queue) {
  StopHandlingGame();
  queue_ = &queue;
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
  if (!IsAvailable_ || !_model) return;
  TryToUnlock();
  if (_model->unlocked) DepositCoins();
}

void PiggyBankManager::TryToUnlock() {
  if (_model->unlocked) return;
  auto profile = Profile();
  if (!profile || profile->CurrentGladeId() < Config_->starterGladeCondition) return;
  _model->unlocked = true;
  _model->startTime = TimeManager::Now();
  Save();
}

void PiggyBankManager::DepositCoins() {
  const PiggyBankValues values = GetCurrentValues();
  const int32_t cur = _model->currentCoinAmount;
  const int32_t max = values.maxCoinAmount;
  if (cur >= max) {
    _model->pendingDepositAnimation = DepositAnimation::DepositToFullBank;
    Save();
    return;
  }
  const int64_t next = std::min<int64_t>(int64_t(cur) + values.coinsForVictory, max);
  const int32_t added = static_cast<int32_t>(next - cur);
  _model->pendingCoinAmount += added;
  _model->currentCoinAmount = static_cast<int32_t>(next);
  _model->pendingDepositAnimation = DepositAnimation::DepositToAlmostFullBank;
  Save();
  _gotFullBank = _model->currentCoinAmount == max;
  Send(PiggyBankAddCoins(_model->pendingCoinAmount, _model->currentCoinAmount));
  if (_model->currentCoinAmount == max) Send(PiggyBankFull(TimeManager::Now() - _model->startTime));
}

void PiggyBankManager::OnDepositShown() {
  if (!_model) return;
  _model->pendingCoinAmount = 0;
  _model->pendingDepositAnimation = DepositAnimation::None;
  Save();
}

void PiggyBankManager::AnimateDepositCoins(ActionManager& queue, DepositView view) {
  if (!_model || !IsAvailable_) return;
  const DepositAnimation pending = _model->pendingDepositAnimation;
  if (pending == DepositAnimation::None) return;
  if (pending == DepositAnimation::DepositToFullBank) {
    const int32_t allowed = _gotFullBank ? Config_->possibleWrongDepositAnimationWhenGotFullBank
                                         : Config_->possibleWrongDepositAnimationNextSession;
    if (_wrongDepositAnimationCounter >= allowed) return;
  }
  const Platform::Handle<PiggyBankManager> self = Platform::SceneObject::HandleOf(this);
  if (_model->unlocked && !_model->featureIsIntroduced) {
    // The jar shows for the first time: its badge starts (and introduces itself) before the coins.
    TimeIntervalCallbackAnimation::Data start;
    start.delay = 0.3f;
    start.callback = [self] {
      if (PiggyBankManager* p = self.get()) p->OnStartedNewMetaGameEvent.Invoke(std::string());
    };
    queue.AddAction(std::make_shared<FXAction>(std::any(std::move(start)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
    queue.AddAction(std::make_shared<FXAction>(std::any(0.2f), FXAction::TIME_INTERVAL, Priority::MAJOR));
  } else if (_model->featureWidgetIsRestarted) {
    OnStartedNewMetaGameEvent.Invoke(std::string());
  }
  queue.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  PiggyBankFlight::Data flight;
  flight.from = view.from;
  flight.target = view.target;
  flight.coins = pending == DepositAnimation::DepositToAlmostFullBank ? _model->pendingCoinAmount : 0;
  flight.onCollision = [self, view] {
    if (PiggyBankManager* p = self.get()) p->OnDepositArrived(view);
  };
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(flight)),
                                             pending == DepositAnimation::DepositToAlmostFullBank
                                                 ? PiggyBankFlight::FLYING_PIGGY_BANK_COINS
                                                 : PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS,
                                             Priority::MAJOR));
}

void PiggyBankManager::OnDepositArrived(const DepositView& view) {
  if (!_model) return;
  const bool full = _model->pendingDepositAnimation == DepositAnimation::DepositToFullBank;
  if (_model->pendingDepositAnimation != DepositAnimation::None) {
    const int32_t last = GetAcceptedCoins();
    const bool played = view.play && view.play(full, last, _model->currentCoinAmount, GetCurrentValues().maxCoinAmount);
    if (full) {
      if (played) ++_wrongDepositAnimationCounter;
    } else {
      // The coins are shown now, with or without a badge to count them in: none is lost.
      _model->pendingCoinAmount = 0;
    }
  }
  _model->pendingDepositAnimation = DepositAnimation::None;
  Save();
}

bool PiggyBankManager::NeedToShowDialog() const {
  if (!_model) return false;
  const PiggyBankValues values = GetCurrentValues();
  return (_model->currentCoinAmount >= values.maxCoinAmount && !_model->fullPiggyDialogWasShown) ||
         (_model->unlocked && !_model->featureIsIntroduced) || (_gotFullBank && !_shownFullBankOncePerSession);
}

void PiggyBankManager::DialogWasShown() {
  if (!_model) return;
  if (_gotFullBank) _shownFullBankOncePerSession = true;
  _model->fullPiggyDialogWasShown = true;
  Save();
}

void PiggyBankManager::TrySetShownOncePerSession() {
  if (_gotFullBank) _shownFullBankOncePerSession = true;
}

void PiggyBankManager::OnFtueShown() {
  if (!_model) return;
  _model->featureIsIntroduced = true;
  Save();
}

void PiggyBankManager::SetFeatureWidgetRestartedFalse() {
  if (!_model) return;
  _model->featureWidgetIsRestarted = false;
  Save();
}

bool PiggyBankManager::IsFeatureWidgetRestarted() const { return _model && _model->featureWidgetIsRestarted; }
bool PiggyBankManager::NeedToShowFtue() const { return _model && _model->unlocked && !_model->featureIsIntroduced; }

bool PiggyBankManager::IsAllowed() const { return _model && _model->unlocked && _model->featureIsIntroduced; }

bool PiggyBankManager::IsAllowedInShortMarket() const {
  return IsAllowed() && GetAcceptedCoins() == GetCurrentValues().maxCoinAmount;
}

bool PiggyBankManager::TryUpdateProduct(const std::string& gameId, std::shared_ptr<CustomProduct>& product) {
  if (!IsAvailable_ || gameId != PiggyBankConfig::ProductId || !product) return false;
  RewardData coins;
  coins.RewardType = RewardTypes::coins;
  coins.Count = Balance();
  product->SetRewards({coins});
  return true;
}

void PiggyBankManager::OnPaymentSuccessCallback(const Transaction& transaction) {
  if (transaction.productGameId != PiggyBankConfig::ProductId || !_model) return;
  auto record = Record();
  if (!record) return;
  Send(PiggyBankBreak(_model->currentCoinAmount));
  record->AddPurchase();
  const PiggyBankValues values = GetCurrentValues();  // after the count went up
  auto next = std::make_shared<PiggyBankModel>();
  next->unlocked = true;
  next->featureIsIntroduced = true;
  next->featureWidgetIsRestarted = true;
  next->currentCoinAmount = values.starterCoinAmount;
  next->startTime = TimeManager::Now();
  _model = next;
  record->SaveModel(_model);
  _gotFullBank = false;
  _wrongDepositAnimationCounter = 0;
}

}  // namespace Tillbrook::Game
