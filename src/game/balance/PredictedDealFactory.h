#pragma once
// The choice of the predicted-result deal for a round whose predicted outcome is neither Default
// nor Random: the lock form for a level whose first staged mechanic is a lock, basket or moving
// pattern, the patterned form for a door, else the plain form; each in its extra-cards-booster
// form when the outcome is a victory, the timed extra-cards booster is in use and the player is
// in the control group of "more_truthful_balance". The deal comes back fully built (Init done).
#include <memory>

#include "game/balance/PredictedDealServices.h"

namespace Tillbrook::Game {

class AddCardsConfigsContainer;
class CardStorage;
class GameSessionModel;
class IUndoManager;
class OpenDeckManager;
class PredictedResultGameBalanceManager;
class UnlockedCardManager;

enum class PredictedDealKind { Plain, Lock, Patterned };

inline constexpr const char* kBoosterExtraCardsTime = "boosterExtraCardsTime";

// Which form the level's mechanics ask for.
PredictedDealKind PredictedDealKindOf(const GameSessionModel& gameSessionModel);
// Whether the booster form applies.
bool UsesExtraCardsBoosterDeal(const GameSessionModel& gameSessionModel, const PredictedDealServices& services);

// `addCardsConfigContainer`: the configuration factory's container, or none for the defaults.
std::shared_ptr<PredictedResultGameBalanceManager> CreatePredictedResultGameBalanceManager(
    std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
    std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<IUndoManager> undoManager,
    std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer,
    PredictedDealServices services = {});

}  // namespace Tillbrook::Game
