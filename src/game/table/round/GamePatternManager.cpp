/*
 * Switches the field from one card pattern to the next when the pattern mechanic reports a change.
 * If card animations still matter, a routine waits frame by frame until they are done. The switch
 * then moves the old cards away, brings the next ones in and queues a disappearing and an
 * appearing animation. Touches are locked from the first of these until the second reports that it
 * has finished.
 */
#include "game/table/round/GamePatternManager.h"

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/animation/AnimationData.h"
#include "game/animation/RoundAnimationManagers.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/round/FieldManager.h"
#include "game/table/round/ICardsPatternMechanic.h"
#include "game/table/UnlockedCardManager.h"

namespace Tillbrook::Game {

GamePatternManager::GamePatternManager(ActionManager* actionManager,
                                       std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                       std::shared_ptr<ICardsPatternMechanic> patternMechanic,
                                       Platform::Handle<SceneLockManager> sceneLockManager,
                                       std::shared_ptr<CardStorage> cardStorage,
                                       std::shared_ptr<FieldManager> fieldManager,
                                       std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                       RoutineHostHandle routineManager,
                                       std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : _actionManager(actionManager),
      _gameBalanceManager(std::move(gameBalanceManager)),
      _patternMechanic(std::move(patternMechanic)),
      _sceneLockManager(std::move(sceneLockManager)),
      _cardStorage(std::move(cardStorage)),
      _fieldManager(std::move(fieldManager)),
      _cardsAnimationManager(std::move(cardsAnimationManager)),
      _routineManager(std::move(routineManager)),
      _unlockedCardManager(std::move(unlockedCardManager)) {
  // The listener captures this object, so its id is kept for Destroy to remove it.
  if (_patternMechanic) _patternListener = _patternMechanic->OnPatternChange.Add([this](int32_t id) { OnChangePattern(id); });
}

GamePatternManager::~GamePatternManager() { Destroy(); }

// The reported id is not used: FieldManager decides which pattern comes next.
void GamePatternManager::OnChangePattern(int32_t) {
  if (!IsAwaitActions()) {
    DoChangePattern();
    return;
  }
  // Stopping the earlier wait means two changes reported during one animation lead to a single
  // switch.
  _waiting.Stop();
  _waiting = StartOnHost(_routineManager, WaitForActionsComplete());
}

// Waiting is needed while an animation plays, or while a queued action has a type the mechanic
// says it cares about. Other queued actions do not hold the switch back.
bool GamePatternManager::IsAwaitActions() const {
  if (!_cardsAnimationManager) return false;
  if (_cardsAnimationManager->IsPlaying()) return true;
  if (!_patternMechanic) return false;
  for (const auto& waiting : _cardsAnimationManager->GetAwaitActions())
    if (waiting && _patternMechanic->CheckActionType(waiting->type)) return true;
  return false;
}

Platform::Routine GamePatternManager::WaitForActionsComplete() {
  // Stopped by Destroy through the handle; `alive` guards the rare resumption after a teardown
  // that forgot the handle.
  const std::shared_ptr<bool> alive = _alive;
  while (true) {
    // Waits before testing, so even a queue that clears at once costs one frame.
    co_await Platform::NextFrame{};
    if (!*alive) co_return;
    if (!IsAwaitActions()) break;
  }
  DoChangePattern();
}

// The order matters. The old cards are copied while they are still on the field, then moved to
// CLOUD, and after that the field holds just the new pattern, which ShowNexPattern reads.
void GamePatternManager::DoChangePattern() {
  if (!_cardStorage || !_fieldManager) return;
  _cardsRemains = _cardStorage->CopyCards(TypesOfCardPlaces::FIELD);
  _cardStorage->Replace(TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD);
  _fieldManager->SetNextPatternToField();
  HidePreviousPattern();
  ShowNexPattern();
}

void GamePatternManager::HidePreviousPattern() {
  // Paired with UnlockTouch in OnAppearCardsCompleted, so taps stay off between the two
  // animations.
  if (auto* lock = _sceneLockManager.get()) lock->LockTouch(nullptr);
  if (_actionManager) {
    DisappearCardsPatternAnimationData data{_cardsRemains, _cardStorage};
    _actionManager->AddAction(
        CardAction::WithData(std::any(data), CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION, Priority::MINOR));
  }
  // Called with the new pattern already on the field and before ShowNexPattern queues its
  // appearance.
  if (_gameBalanceManager) _gameBalanceManager->PrepareCards(false);
}

void GamePatternManager::ShowNexPattern() {
  if (!_actionManager || !_cardStorage) return;
  AppearsCardsPatternAnimationData data;
  data.Cards = _cardStorage->CopyCards(TypesOfCardPlaces::FIELD);
  data.OpenedCards = _unlockedCardManager ? _unlockedCardManager->GetAllOpenedCard() : CardList{};
  // The animation may finish after this object is gone. The weak pointer and the flag are tested
  // before `this` is touched.
  std::weak_ptr<bool> alive = _alive;
  data.OnAppearCardsCompleted = [this, alive] {
    if (auto a = alive.lock(); a && *a) OnAppearCardsCompleted();
  };
  _actionManager->AddAction(
      CardAction::WithData(std::any(data), CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION, Priority::MINOR));
}

void GamePatternManager::OnAppearCardsCompleted() {
  if (auto* lock = _sceneLockManager.get()) lock->UnlockTouch(nullptr);
  if (_actionManager)
    _actionManager->AddAction(
        std::make_shared<CardAction>(CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE, Priority::MINOR));
}

// May run twice, first by an explicit call and then from the destructor. The zeroed listener id
// and empty pointers make the second run harmless.
void GamePatternManager::Destroy() {
  if (_alive) *_alive = false;
  _waiting.Stop();
  if (_patternMechanic && _patternListener) _patternMechanic->OnPatternChange.Remove(_patternListener);
  _patternListener = 0;
  _patternMechanic.reset();
  _cardsAnimationManager.reset();
  _fieldManager.reset();
  _cardStorage.reset();
  _gameBalanceManager.reset();
  _unlockedCardManager.reset();
}

}  // namespace Tillbrook::Game
