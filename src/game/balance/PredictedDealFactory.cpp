/*
 * Picks one of six classes for the predicted-result deal and builds it. Two independent questions
 * decide: which kind of deal the level's mechanics ask for, and whether the extra-cards booster
 * applies. Both are answered from the session as it stands at the call, so a later change to the
 * mechanics or boosters does not alter the class of a deal already made.
 */
#include "game/balance/PredictedDealFactory.h"

#include <algorithm>

#include "game/balance/AddCardsConfig.h"
#include "game/balance/PredictedResultGameBalanceManagerWithActiveExtraCardsBooster.h"
#include "game/balance/PredictedResultLockMechanicGameBalanceManager.h"
#include "game/balance/PredictedResultPatternedGameBalanceManager.h"
#include "game/table/GameResult.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {

// The first mechanic in list order that matches a case decides: a door followed by a lock gives
// Patterned, a lock followed by a door gives Lock.
PredictedDealKind PredictedDealKindOf(const GameSessionModel& gameSessionModel) {
  if (!gameSessionModel.LevelModel) return PredictedDealKind::Plain;
  for (const auto& mechanic : gameSessionModel.LevelModel->mechanics) {
    if (!mechanic) continue;
    switch (mechanic->MechanicsType()) {
      case Mechanics::LOCK:
      case Mechanics::BASKET:
      case Mechanics::MOVING_PATTERN: return PredictedDealKind::Lock;
      case Mechanics::DOOR: return PredictedDealKind::Patterned;
      // Leaves only the switch, so the search goes on with the next mechanic.
      default: break;
    }
  }
  return PredictedDealKind::Plain;
}

bool UsesExtraCardsBoosterDeal(const GameSessionModel& gameSessionModel, const PredictedDealServices& services) {
  if (!GameResult::IsPositivePrediction(gameSessionModel.TypeOfBalancer)) return false;
  const auto& boosters = gameSessionModel.usedBoosters;
  if (std::find(boosters.begin(), boosters.end(), kBoosterExtraCardsTime) == boosters.end()) return false;
  // Asked last, so the split test is not consulted for a round that already failed on outcome or
  // booster.
  const int32_t cohort = services.cohort ? services.cohort(PredictedResultGameBalanceManager::kMoreTruthfulBalance) : 0;
  // Groups 0 and 1 both pass; from 2 upwards the booster form is off.
  return cohort < 2;
}

std::shared_ptr<PredictedResultGameBalanceManager> CreatePredictedResultGameBalanceManager(
    std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
    std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<IUndoManager> undoManager,
    std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer,
    PredictedDealServices services) {
  // Without a session the result is the plain form with no booster.
  const PredictedDealKind kind = gameSessionModel ? PredictedDealKindOf(*gameSessionModel) : PredictedDealKind::Plain;
  const bool booster = gameSessionModel && UsesExtraCardsBoosterDeal(*gameSessionModel, services);
  // The tag carries only a type, which lets one lambda pass the same arguments to Create for each
  // of the six classes.
  auto make = [&](auto tag) -> std::shared_ptr<PredictedResultGameBalanceManager> {
    using T = typename decltype(tag)::type;
    return PredictedResultGameBalanceManager::Create<T>(cardStorage, unlockedCardManager, openDeckManager, undoManager,
                                                        gameSessionModel, addCardsConfigContainer, services);
  };
  switch (kind) {
    case PredictedDealKind::Lock:
      return booster ? make(std::type_identity<PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster>{})
                     : make(std::type_identity<PredictedResultLockMechanicGameBalanceManager>{});
    case PredictedDealKind::Patterned:
      return booster ? make(std::type_identity<PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster>{})
                     : make(std::type_identity<PredictedResultPatternedGameBalanceManager>{});
    case PredictedDealKind::Plain:
    default:
      return booster ? make(std::type_identity<PredictedResultGameBalanceManagerWithActiveExtraCardsBooster>{})
                     : make(std::type_identity<PredictedResultGameBalanceManager>{});
  }
}

}  // namespace Tillbrook::Game
