#pragma once
// The pattern change: when the level's door mechanic signals, the table cards go to the cloud,
// the next pattern comes onto the field, touches stay locked until its cards have appeared, and
// the deal prepares the new table afresh. The change waits while card animations still play.
#include <functional>
#include <memory>

#include "game/table/BaseCard.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CardsAnimationManager;
class FieldManager;
class GameBalanceManager;
class ICardsPatternMechanic;
class SceneLockManager;
class UnlockedCardManager;

class GamePatternManager {
 public:
  GamePatternManager(ActionManager* actionManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
                     std::shared_ptr<ICardsPatternMechanic> patternMechanic, Platform::Handle<SceneLockManager> sceneLockManager,
                     std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<FieldManager> fieldManager,
                     std::shared_ptr<CardsAnimationManager> cardsAnimationManager, RoutineHostHandle routineManager,
                     std::shared_ptr<UnlockedCardManager> unlockedCardManager);
  ~GamePatternManager();
  GamePatternManager(const GamePatternManager&) = delete;
  GamePatternManager& operator=(const GamePatternManager&) = delete;

  // The door mechanic's signal; the id is not used: the field always moves to its next pattern.
  void OnChangePattern(int32_t patternId);
  bool IsAwaitActions() const;
  void DoChangePattern();
  void HidePreviousPattern();
  void ShowNexPattern();
  void OnAppearCardsCompleted();
  void Destroy();

 private:
  Platform::Routine WaitForActionsComplete();

  ActionManager* actionManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<ICardsPatternMechanic> patternMechanic_;
  Platform::Handle<SceneLockManager> sceneLockManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<FieldManager> fieldManager_;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager_;
  RoutineHostHandle routineManager_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  CardList cardsRemains_;
  Platform::HandlerId patternListener_ = 0;
  Platform::RoutineHandle waiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
