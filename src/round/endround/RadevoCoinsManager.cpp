/*
 * Turns logged round actions into coins: a field drop earns the coins on its card plus a growing
 * drop reward, and both go to the ledger as pending. OnAddedAction handles drops itself, ignores
 * the streak's coins and passes other actions to the base class. OnUndoAction mirrors it, using
 * two maps keyed by action id: the reward a drop held, and the reward counter as it stood before a
 * deck turn. The maps are filled when there is an undo manager, and an entry is erased once its
 * undo has used it.
 */
#include "round/endround/RadevoCoinsManager.h"

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/RoundMath.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRadevoCoinsManagerArea = "RadevoCoinsManager:";

// Scales a copy, so the glade's own prices keep their values. The cap grows with the steps: steps
// 10 and 20, additional price 5 and cap 50 become 20, 40, 10 and 100 at bet 2.
ProgressivePrice TimesBet(const ProgressivePrice& price, int32_t bet) {
  ProgressivePrice p = price.Clone();
  for (auto& step : p.definedSteps) step *= bet;
  p.additionalPrice *= bet;
  p.maxPrice *= bet;
  return p;
}
}  // namespace

RadevoCoinsManager::RadevoCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
                                       std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
                                       std::shared_ptr<UserProfileData> profile, ICurrencySafe* currencyStorageManager,
                                       std::optional<RadevoPrices> radevoPrices, ActionManager* actionManager)
    : CoinsManager(std::move(gameSessionModel), std::move(prices), std::move(undoManager), accountantManager, std::move(profile),
                   actionManager),
      currencyStorageManager_(currencyStorageManager),
      radevoPrices_(std::move(radevoPrices)) {
  if (!radevoPrices_) {
    Platform::Log::Warning(kRadevoCoinsManagerArea, "no glade prices; the round plays with the level's own prices");
    return;
  }
  const int32_t bet = gameSessionModel_ ? gameSessionModel_->bet : 1;
  const RadevoPrices& glade = *radevoPrices_;
  // The two reward counters take prices already multiplied by the bet. The helper counters below
  // get an unmultiplied clone and the bet as a separate argument.
  counterOfCoinsForDroppedCards = std::make_unique<ProgressivePriceCounter>(TimesBet(glade.dropCard, bet));
  counterOfCoinsForUnusedCards = std::make_unique<ProgressivePriceCounter>(TimesBet(glade.unusedCards, bet));
  // A helper whose glade price is not valid keeps the counter it already had, so one glade can
  // override some helpers and leave others.
  if (glade.undo.IsValid())
    counterOfUndoAction =
        std::make_unique<HelperProgressivePriceCounter>(glade.undo.Clone(), RewardTypes::freeUndo, profile_, bet);
  if (glade.wildCard.IsValid())
    counterOfWildCard =
        std::make_unique<HelperProgressivePriceCounter>(glade.wildCard.Clone(), RewardTypes::freeWildCard, profile_, bet);
  if (glade.extraCards.IsValid())
    counterOfAddCards =
        std::make_unique<HelperProgressivePriceCounter>(glade.extraCards.Clone(), RewardTypes::freeExtraCards, profile_, bet);
  prices_->amountCoinsInReward = glade.goldCombo * bet;
}

void RadevoCoinsManager::Destroy() {
  CoinsManager::Destroy();
  currencyStorageManager_ = nullptr;
}

// An empty result differs from a held 0: a drop can earn nothing and still be on record. After the
// drop's undo its entry is gone and the result is empty again.
std::optional<int32_t> RadevoCoinsManager::HeldForDrop(int64_t actionId) const {
  const auto it = heldByDrop_.find(actionId);
  if (it == heldByDrop_.end()) return std::nullopt;
  return it->second;
}

void RadevoCoinsManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action) return;
  const std::string& type = action->type;
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD) {
    OnDrop(action);
  } else if (type == CurrencyAction::ADD_FROM_STREAK_REWARD) {
    // The streak's coins are kept by the streak itself and are not the coins collected from cards.
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) {
    // What an undo would give back is kept only where something can undo.
    if (undoManager_) beforeRestart_[action->Id] = counterOfCoinsForDroppedCards->TakeSnapshot();
    // Runs after the snapshot above, because the base class restarts the drop reward here; in the
    // other order the undo would restore the restarted counter.
    CoinsManager::OnAddedAction(action);
  } else {
    CoinsManager::OnAddedAction(action);
  }
}

// Pays for one drop. With 5 coins on the card, a multiplier of 1.5 and the counter at 10, c is 5
// and a is 15: the ledger keeps both, collectedCoins_ grows by 20, and 15 is recorded for the
// undo.
void RadevoCoinsManager::OnDrop(const BaseAction::ActionPtr& action) {
  auto* cardAction = dynamic_cast<CardAction*>(action.get());
  const CardPtr card = cardAction ? cardAction->GetFirstCard() : nullptr;
  // Leaves before the counter moves, so a drop without a usable card earns nothing and does not
  // raise the next reward.
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  AccountantManager* ledger = accountantManager_.get();

  int32_t c = card->Model()->coins;
  if (c >= 1) {
    // The undo of a drop takes back a but not c, so the card must lose its coins here; otherwise
    // dropping it again after an undo would pay them twice.
    card->Model()->coins = 0;
    if (actionManager_)
      actionManager_->AddAction(std::make_shared<FXAction>(std::any(card), FXAction::HIDE_COINS_FROM_CARD, Priority::MINOR));
    if (ledger) ledger->KeepCoins(c, "CoinsFromCard");
    if (currencyStorageManager_) currencyStorageManager_->StartCurrencyAnimation(CurrencyTypes::Coin);
    CurrencyFlightData flight;
    // The coins leave from the icon that showed them on the card (the card itself without a view).
    flight.dropPosition = card->extraFeature().IconWorldPosition().value_or(card->WorldPosition());
    if (ICurrencySafe* safe = currencyStorageManager_) flight.onArrived = [safe] { safe->UpdateValueView(CurrencyTypes::Coin); };
    if (actionManager_)
      actionManager_->AddAction(std::make_shared<CurrencyAction>(Currency(0, c), CurrencyAction::CARD_FLYING_COINS,
                                                                 std::any(std::move(flight)), Priority::MINOR));
  } else {
    // A negative amount counts as no coins, so it cannot eat into the drop reward in the sum
    // below.
    c = 0;
  }

  const float rewardMultiplier = gameSessionModel_ ? gameSessionModel_->rewardMultiplier : 1.0f;
  // The value is read before Add() moves the counter, so the first drop after a restart pays the
  // first step.
  const int32_t a = RoundToInt(double(rewardMultiplier) * counterOfCoinsForDroppedCards->GetCurrentValue());
  if (ledger) ledger->KeepCoins(a, "DropCard");
  counterOfCoinsForDroppedCards->Add();
  if (undoManager_) heldByDrop_[action->Id] = a;
  if (c + a > 0) collectedCoins_ += c + a;
}

void RadevoCoinsManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action) return;
  if (action->type == CardActionTypes::DROP_CARD_FROM_FIELD) {
    OnUndoDrop(*action);
    return;
  }
  if (action->type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) {
    // The snapshot is restored after this call, so the drop reward ends at the saved state
    // whatever the base class does to that counter.
    CoinsManager::OnUndoAction(action);  // the undo price
    // The drop reward goes on from where the turn had restarted it.
    if (const auto it = beforeRestart_.find(action->Id); it != beforeRestart_.end()) {
      counterOfCoinsForDroppedCards->Restore(it->second);
      beforeRestart_.erase(it);
    }
    return;
  }
  CoinsManager::OnUndoAction(action);
}

void RadevoCoinsManager::OnUndoDrop(const BaseAction& action) {
  // An undo of a magnet card action without special data stops here: no undo is charged and no
  // reward is taken back.
  if (action.featureActionInfo && action.featureActionInfo->MechanicsType == Mechanics::MAGNET_CARD &&
      !action.featureActionInfo->specialData.has_value())
    return;
  AccountantManager* ledger = accountantManager_.get();
  // Both values are read before Add() or Refresh() below changes the counter, so the charge is the
  // price that stood when the undo was made.
  const int32_t used = counterOfUndoAction->GetHelpersUsedAmount();
  const int32_t price = counterOfUndoAction->GetCurrentValue();
  if (ledger) {
    const bool pvp = gameSessionModel_ && gameSessionModel_->GameType == GameType::PvP;
    ledger->ChangeFreeHelper(RewardTypes::freeUndo, -used, pvp ? "UseInGamePvP" : "UseInGame");
    ledger->ChangeAmountCoins(-price, "UndoDropCard", true);
  }
  // A paid undo raises the price; a free one leaves it, recounted for the free undos left.
  if (used == 0)
    counterOfUndoAction->Add();
  else
    counterOfUndoAction->Refresh();

  // Exactly what this drop held, whatever the counter went through since.
  const auto held = heldByDrop_.find(action.Id);
  // The counter steps back only together with a recorded drop, matching the one Add() that drop
  // made.
  if (held != heldByDrop_.end()) {
    // The negative amount goes under the same "DropCard" reason as the reward, so a drop that held
    // 15 nets to 0 there.
    if (ledger) ledger->KeepCoins(-held->second, "DropCard");
    heldByDrop_.erase(held);
    counterOfCoinsForDroppedCards->Undo();
  }
  if (currencyStorageManager_) {
    currencyStorageManager_->StartCurrencyAnimation(CurrencyTypes::Coin);
    currencyStorageManager_->UpdateValueView(CurrencyTypes::Coin);
  }
}

}  // namespace Tillbrook::Game
