/*
 * Turns the round's card and currency actions, and undos, into bookings at the coin ledger, and
 * computes a bonus from the coins collected. Actions arrive through slots registered in the
 * constructor; helper uses and undos are charged at the price their counter holds, and the counter
 * is moved on afterwards. The helper counters read the free-helper counts in the profile, so a
 * charge takes the free helper first and recalculates the price last. Destroy ends the
 * subscriptions and must run while the action queue still exists, since that is held by a plain
 * pointer.
 */
#include "economy/CoinsManager.h"

#include <cmath>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ShowMarket.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Random.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
// A drop that the magnet mechanic made on its own, without its special data, is free to undo.
bool IsMagnetWithoutSpecialData(const FeatureActionInfo& info) {
  return info.MechanicsType == Mechanics::MAGNET_CARD && !info.specialData.has_value();
}
}  // namespace

CoinsManager::CoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
                           std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
                           std::shared_ptr<UserProfileData> profile, ActionManager* actionManager)
    : gameSessionModel_(std::move(gameSessionModel)),
      prices_(prices ? std::move(prices) : std::make_shared<Prices>()),
      undoManager_(std::move(undoManager)),
      accountantManager_(accountantManager ? Platform::SceneObject::HandleOf(accountantManager)
                                           : Platform::Handle<AccountantManager>()),
      profile_(std::move(profile)),
      actionManager_(actionManager) {
  // Each counter gets its own clone of the level's setting and makes its first advance while being
  // built, so its price can be read before any action arrives. The final 1 of the helper counters
  // is the target usage: one free helper covers a use.
  counterOfCoinsForDroppedCards = std::make_unique<ProgressivePriceCounter>(prices_->dropCard.Clone());
  counterOfCoinsForUnusedCards =
      std::make_unique<UnusedCardsProgressivePriceCounter>(prices_->unusedCards.Clone(), prices_->roundTo);
  counterOfWildCard =
      std::make_unique<HelperProgressivePriceCounter>(prices_->wildCard.Clone(), RewardTypes::freeWildCard, profile_, 1);
  counterOfUndoAction =
      std::make_unique<HelperProgressivePriceCounter>(prices_->undo.Clone(), RewardTypes::freeUndo, profile_, 1);
  counterOfAddCards =
      std::make_unique<HelperProgressivePriceCounter>(prices_->addCards.Clone(), RewardTypes::freeExtraCards, profile_, 1);
  if (auto* ledger = accountantManager_.get()) ledger->OnNeedUpdateCoinsView.Add(this, &CoinsManager::OnNeedUpdateCoinsView);
  if (actionManager_) {
    actionManager_->AddListenerOfAdding<CardAction>(this, &CoinsManager::OnAddedActionSlot);
    actionManager_->AddListenerOfAdding<CurrencyAction>(this, &CoinsManager::OnAddedActionSlot);
  }
  if (undoManager_) undoManager_->OnUndoAction.Add(this, &CoinsManager::OnUndoActionSlot);
}

// The qualified call runs this class's Destroy. A subclass part is already gone by now, so its
// override is not reached from here.
CoinsManager::~CoinsManager() { CoinsManager::Destroy(); }

void CoinsManager::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Mirrors the constructor's subscriptions; one left behind would call into a destroyed object.
  // The pointers are cleared only after they have served to unsubscribe.
  if (auto* ledger = accountantManager_.get()) ledger->OnNeedUpdateCoinsView.Remove(this, &CoinsManager::OnNeedUpdateCoinsView);
  if (actionManager_) {
    actionManager_->RemoveListenerOfAdding<CardAction>(this, &CoinsManager::OnAddedActionSlot);
    actionManager_->RemoveListenerOfAdding<CurrencyAction>(this, &CoinsManager::OnAddedActionSlot);
  }
  if (undoManager_) undoManager_->OnUndoAction.Remove(this, &CoinsManager::OnUndoActionSlot);
  undoManager_.reset();
  actionManager_ = nullptr;
}

void CoinsManager::OnNeedUpdateCoinsView(const Currency* currency) {
  if (!actionManager_ || destroyed_) return;
  actionManager_->AddAction(std::make_shared<CurrencyAction>(
      currency ? *currency : Currency(), CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS, std::any(), Priority::MAJOR));
}

void CoinsManager::ChargeHelper(HelperProgressivePriceCounter& counter, RewardTypes type, const char* source) {
  AccountantManager* ledger = accountantManager_.get();
  if (!ledger) return;
  // Both values come from the counter's last calculation. A free helper gives used 1 and price 0;
  // without one, used is 0 and the full price is charged.
  const int32_t used = counter.GetHelpersUsedAmount();
  const int32_t price = counter.GetCurrentValue();
  ledger->ChangeFreeHelper(type, -used, GetUsingHelperSource());
  ledger->ChangeAmountCoins(-price, source, true);
  // Only a paid use moves the price on. After a free one, Refresh prices the same use again with
  // the reduced count, so it must follow ChangeFreeHelper. With steps 100 and 200, one free helper
  // and no price source set, the charges run 0, 100, 200.
  if (used == 0)
    counter.Add();
  else
    counter.Refresh();
}

void CoinsManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || destroyed_) return;
  const std::string& type = action->type;
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD) {
    auto* cardAction = dynamic_cast<CardAction*>(action.get());
    const CardPtr card = cardAction ? cardAction->GetFirstCard() : nullptr;
    AccountantManager* ledger = accountantManager_.get();
    if (!BaseCard::IsPresent(card) || !card->Model() || card->Model()->coins < 1 || !ledger) return;
    // Booked without a view update: the change travels in the flying-coins action queued below.
    const Currency booked = ledger->ChangeAmountCoins(card->Model()->coins, "DropCard", false);
    // Cleared once booked, so another drop of the same card finds no coins and books nothing.
    card->Model()->coins = 0;
    if (actionManager_) {
      actionManager_->AddAction(std::make_shared<FXAction>(std::any(card), FXAction::HIDE_COINS_FROM_CARD, Priority::MINOR));
      actionManager_->AddAction(std::make_shared<CurrencyAction>(booked, CurrencyAction::CARD_FLYING_COINS,
                                                                 std::any(CurrencyFlightData{card->WorldPosition(), nullptr}),
                                                                 Priority::MINOR));
    }
    // Counts the booked change, not the card's coins: a credit cut off at the largest balance adds
    // only the part that fitted.
    if (booked.GetDiff() > 0) collectedCoins_ += booked.GetDiff();
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) {
    // A card taken from the deck sets the coins per dropped card back to their first value.
    counterOfCoinsForDroppedCards->Drop();
  } else if (type == CardActionTypes::GET_WILD_CARD) {
    ChargeHelper(*counterOfWildCard, RewardTypes::freeWildCard, "GetWildCard");
  } else if (type == CardActionTypes::ADD_CARDS_TO_DECK) {
    ChargeHelper(*counterOfAddCards, RewardTypes::freeExtraCards, "AddCards");
  } else if (type == CurrencyAction::ADD_FROM_STREAK_REWARD) {
    // The reward is only added to the collected total; no booking is made for it here.
    if (auto* currency = dynamic_cast<CurrencyAction*>(action.get()); currency && currency->currency.GetDiff() > 0)
      collectedCoins_ += currency->currency.GetDiff();
  }
}

void CoinsManager::ChargeUndoOfDrop() {
  AccountantManager* ledger = accountantManager_.get();
  if (!ledger) return;
  // Asks the profile for the present count instead of using the amount the counter kept from its
  // last calculation, which may be older.
  const FreeHelper* freeUndo = profile_ ? FreeHelperOf(*profile_, RewardTypes::freeUndo) : nullptr;
  if (freeUndo && freeUndo->value >= 1) {
    ledger->ChangeFreeHelper(RewardTypes::freeUndo, -1, GetUsingHelperSource());
    ledger->ChangeAmountCoins(0, "UndoDropCard", true);
    counterOfUndoAction->Refresh();
  } else {
    ledger->ChangeAmountCoins(-counterOfUndoAction->GetCurrentValue(), "UndoDropCard", true);
    counterOfUndoAction->Add();
  }
}

void CoinsManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action || destroyed_) return;
  const std::string& type = action->type;
  const bool magnetWithoutData = action->featureActionInfo && IsMagnetWithoutSpecialData(*action->featureActionInfo);
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == MechanicActionTypes::OPEN_KEYLOCK) {
    if (magnetWithoutData) return;
    ChargeUndoOfDrop();
  } else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK ||
             type == MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) {
    AccountantManager* ledger = accountantManager_.get();
    if (!ledger) return;
    const int32_t used = counterOfUndoAction->GetHelpersUsedAmount();
    ledger->ChangeFreeHelper(RewardTypes::freeUndo, -used, GetUsingHelperSource());
    ledger->ChangeAmountCoins(-counterOfUndoAction->GetCurrentValue(), "UndoCardFromDeck", true);
    if (used == 0)
      counterOfUndoAction->Add();
    else
      counterOfUndoAction->Refresh();
  }
}

bool CoinsManager::CheckActionAffordable(const std::string& actionType) const {
  AccountantManager* ledger = accountantManager_.get();
  // Without a ledger nothing can be charged, so the answer is yes, as it is for action types that
  // have no price here.
  if (!ledger) return true;
  if (actionType == CardActionTypes::GET_WILD_CARD) return ledger->CheckChangeCoins(-counterOfWildCard->GetCurrentValue());
  if (actionType == CardActionTypes::ADD_CARDS_TO_DECK) return ledger->CheckChangeCoins(-counterOfAddCards->GetCurrentValue());
  return true;
}

bool CoinsManager::CheckUndoAffordable() const {
  AccountantManager* ledger = accountantManager_.get();
  return !ledger || ledger->CheckChangeCoins(-counterOfUndoAction->GetCurrentValue());
}

void CoinsManager::ShowInfoWindow() {
  if (!actionManager_) return;
  ShowMarket::Data data;
  data.autoShow = true;
  data.from = "CoinsManager";
  actionManager_->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
}

int32_t CoinsManager::GetAmountOfBonus(int32_t collected) const {
  const Prices& p = *prices_;
  const int32_t roundTo = p.roundTo >= 1 ? p.roundTo : 1;
  if (collected < 1) return p.minBonusAmount;
  const double price = p.PriceOfLevel();
  // Also keeps the division below from a zero or negative divisor.
  if (price <= 0) return p.minBonusAmount;
  const double ratio = double(collected) / price;
  const BonusValue* entry = nullptr;
  // The first entry not below the ratio wins, so the list has to be in ascending order. Collecting
  // 1270 at a level price of 1000 gives 1.27, and of 1, 1.5 and 2 the entry 1.5 is taken. A ratio
  // above them all takes the last entry.
  for (const auto& e : p.bonusCalculationConfig)
    if (e.value >= ratio) {
      entry = &e;
      break;
    }
  if (!entry && !p.bonusCalculationConfig.empty()) entry = &p.bonusCalculationConfig.back();
  auto draw = [](const BonusValue* e) -> double {
    if (!e || e->range.size() < 2) return 0.0;
    return double(Platform::Random::Range(e->range[0], e->range[1]));
  };
  const double m = draw(entry);
  // Tops the collected coins up to m times the level price, rounded up to a multiple of roundTo.
  // With m 2, price 1000, collected 1270 and roundTo 50, the gap is 730, or 14.6 steps, so 15
  // steps give 750. Coins beyond the target make this negative, and the next line turns that into
  // 0.
  const double raw = std::ceil((std::trunc(m * price) - collected) / roundTo) * roundTo;
  const int32_t result = static_cast<int32_t>(std::max(raw, 0.0));
  if (result >= p.minBonusAmount) return result;
  // A top-up below the minimum is replaced by a draw from the default range; the collected coins
  // are not subtracted from it.
  const double d = draw(&p.defaultBonusValue);
  return static_cast<int32_t>(std::ceil(d * price / roundTo) * roundTo);
}

}  // namespace Tillbrook::Game
