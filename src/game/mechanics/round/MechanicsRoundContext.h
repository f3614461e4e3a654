#pragma once
// What a round hands each of its mechanic models when it binds them: the round's table, its
// managers, its queues and its hosts. Parts a screen does not have stay empty; a model checks
// for what it uses.
#include <memory>

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CardsAnimationManager;
class DeckManager;
class FieldManager;
class GameBalanceManager;
class GameSessionModel;
class IUndoManager;
class Layers;
class OpenDeckManager;
class RoutineManager;
class UnlockedCardManager;

struct MechanicsRoundContext {
  std::shared_ptr<GameSessionModel> gameSessionModel;
  ActionManager* actionManager = nullptr;  // the round's log
  std::shared_ptr<IUndoManager> undoManager;
  std::shared_ptr<FieldManager> fieldManager;
  std::shared_ptr<DeckManager> deckManager;
  std::shared_ptr<OpenDeckManager> openDeckManager;
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<Layers> layers;
  RoutineManager* routineManager = nullptr;  // routines over several frames
  std::shared_ptr<UnlockedCardManager> unlockedCardManager;
  std::shared_ptr<GameBalanceManager> gameBalanceManager;
  // The card animation queue; set when the manager binds its models.
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager;
};

}  // namespace Tillbrook::Game
