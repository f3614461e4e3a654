/*
 * Keeps a duel's cards from earning by giving the inherited card counters zeroed price lists and
 * by holding streak gold back from the base manager. Other actions still go to the base class,
 * which also receives the unzeroed price list.
 */
#include "events/pvp/round/PvpCoinsManager.h"

#include "economy/Currency.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/table/LevelRecords.h"

namespace Tillbrook::Game {

namespace {
// The same price, every step of it 0.
ProgressivePrice Nothing(const ProgressivePrice& price) {
  ProgressivePrice zero = price.Clone();
  // The steps are zeroed in place, so their number stays: 10, 20, 30 becomes 0, 0, 0.
  for (auto& step : zero.definedSteps) step = 0;
  zero.additionalPrice = 0;
  zero.startedPrice = 0;
  zero.maxPrice = 0;
  return zero;
}
}  // namespace

PvpCoinsManager::PvpCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
                                 std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
                                 std::shared_ptr<UserProfileData> profile, ICurrencySafe* currencyStorageManager,
                                 std::optional<RadevoPrices> radevoPrices, ActionManager* actionManager)
    : RadevoCoinsManager(std::move(gameSessionModel), std::move(prices), std::move(undoManager), accountantManager,
                         std::move(profile), currencyStorageManager, radevoPrices, actionManager) {
  // The base was passed a copy, so radevoPrices is still readable here; without a list, default
  // prices stand in.
  const RadevoPrices glade = radevoPrices.value_or(RadevoPrices{});
  counterOfCoinsForDroppedCards = std::make_unique<ProgressivePriceCounter>(Nothing(glade.dropCard));
  counterOfCoinsForUnusedCards = std::make_unique<ProgressivePriceCounter>(Nothing(glade.unusedCards));
  // The prices parameter was moved into the base, so the check and the write go through the
  // inherited prices_.
  if (prices_) prices_->amountCoinsInReward = 0;
}

void PvpCoinsManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // A streak's gold shows but adds nothing to the duel's coins.
  if (action && action->type == CurrencyAction::ADD_FROM_STREAK_REWARD) return;
  RadevoCoinsManager::OnAddedAction(action);
}

std::shared_ptr<PvpCardCoinsManager> PvpCardCoinsManager::Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                                 std::shared_ptr<CardStorage> cardStorage,
                                                                 std::shared_ptr<LevelModel> levelModel) {
  auto manager =
      std::make_shared<PvpCardCoinsManager>(std::move(gameSessionModel), std::move(cardStorage), std::move(levelModel));
  // Init runs on the finished object, so virtual calls in it reach this class's overrides.
  manager->Init();
  return manager;
}

}  // namespace Tillbrook::Game
