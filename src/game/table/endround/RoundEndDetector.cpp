/*
 * Notices when the last card has left the table and holds the round's end back until the
 * animations that matter have played. A finishing card action locks touch and starts the wait,
 * during which each completed animation in the card or streak queue calls the onAnimationCompleted
 * hook. EndingAnimationsOver() then decides whether the wait is over, and may also call it off if
 * cards are back.
 */
#include "game/table/endround/RoundEndDetector.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/animation/RoundAnimationManagers.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "game/table/endround/StreakAction.h"
#include "game/table/endround/StreakAnimationManager.h"

namespace Tillbrook::Game {

namespace {
template <class T>
bool AnyEnding(const std::vector<std::shared_ptr<T>>& actions) {
  return std::any_of(actions.begin(), actions.end(),
                     [](const auto& a) { return a && RoundEndDetector::IsEndingAction(a->type); });
}
}  // namespace

bool RoundEndDetector::IsFinishingAction(std::string_view type) { return ActionKinds::Of(type).finishesRound; }
bool RoundEndDetector::IsEndingAction(std::string_view type) { return ActionKinds::Of(type).roundEndWaitsForIt; }
bool RoundEndDetector::HasAction(const std::vector<BaseAction::ActionPtr>& actions) { return AnyEnding(actions); }

RoundEndDetector::RoundEndDetector(std::shared_ptr<CardStorage> cardStorage,
                                   std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                   std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                                   ActionManager* actionManager, Platform::Handle<SceneLockManager> sceneLock, Hooks hooks)
    : _cardStorage(std::move(cardStorage)),
      _cardsAnimationManager(std::move(cardsAnimationManager)),
      _streakAnimationManager(std::move(streakAnimationManager)),
      _actionManager(actionManager),
      _sceneLock(std::move(sceneLock)),
      _hooks(std::move(hooks)) {}

RoundEndDetector::~RoundEndDetector() { Destroy(); }

void RoundEndDetector::Init() {
  if (_actionManager && !_listener && !_destroyed)
    _listener = _actionManager->AddListenerOfAdding<CardAction>(
        [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
}

// Both the field and the patterns still to come must be empty. Without a card storage the round
// never counts as finished.
bool RoundEndDetector::IsGameFinished() const {
  return _cardStorage && !_cardStorage->HasAnyCards(TypesOfCardPlaces::FIELD) &&
         !_cardStorage->HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS);
}

void RoundEndDetector::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (_destroyed || !action) return;
  // A bomb goes straight to its own hook, whatever cards are left, with no touch lock and no wait.
  if (action->type == EndGameActionTypes::BOMB_HAS_DETONATED) {
    if (_hooks.onBomb) _hooks.onBomb();
    return;
  }
  if (!IsFinishingAction(action->type) || !IsGameFinished()) return;
  // A round that has already ended is neither locked nor waited for again.
  if (_hooks.roundEnded && _hooks.roundEnded()) return;
  if (auto* lock = _sceneLock.get()) lock->LockTouch();
  StartWaiting();
}

void RoundEndDetector::StartWaiting() {
  // A second finishing action during the wait must not subscribe again, or each completion would
  // notify twice and the first handler ids would be lost.
  if (_waiting) return;
  // Set before notify() below, because EndingAnimationsOver() answers false while this flag is
  // off.
  _waiting = true;
  auto notify = [this] {
    if (_hooks.onAnimationCompleted) _hooks.onAnimationCompleted();
  };
  if (_cardsAnimationManager)
    _cardQueueHandler =
        _cardsAnimationManager->onNotifierOfAnimationComplete.Add([notify](const std::shared_ptr<CardAction>&) { notify(); });
  if (_streakAnimationManager)
    _streakQueueHandler = _streakAnimationManager->onNotifierOfAnimationComplete.Add(
        [notify](const std::shared_ptr<StreakAction>&) { notify(); });
  // Nothing left to wait for: the last animations have played already.
  notify();
}

void RoundEndDetector::StopWaiting() {
  if (_cardsAnimationManager && _cardQueueHandler) _cardsAnimationManager->onNotifierOfAnimationComplete.Remove(_cardQueueHandler);
  if (_streakAnimationManager && _streakQueueHandler)
    _streakAnimationManager->onNotifierOfAnimationComplete.Remove(_streakQueueHandler);
  // Cleared ids make a repeated call harmless.
  _cardQueueHandler = _streakQueueHandler = 0;
  _waiting = false;
}

// True means the end may go ahead, and it is returned once per wait. False means keep waiting, or
// that no wait is on.
bool RoundEndDetector::EndingAnimationsOver() {
  if (!_waiting || _destroyed) return false;
  // Cards can return during the wait, for instance through undo. The end is then called off and
  // the touch lock from OnAddedAction() released.
  if (!IsGameFinished()) {
    StopWaiting();
    if (auto* lock = _sceneLock.get()) lock->UnlockTouch();
    return false;
  }
  // Both running and queued actions are checked, since an ending step may not have started yet.
  if (_cardsAnimationManager) {
    for (const auto& [action, animation] : _cardsAnimationManager->GetMapOfCurrentActionsAndAnimations())
      if (action && IsEndingAction(action->type)) return false;
    if (AnyEnding(_cardsAnimationManager->GetAwaitActions())) return false;
  }
  if (_streakAnimationManager) {
    if (_streakAnimationManager->IsChangingPurpose()) return false;
    if (AnyEnding(_streakAnimationManager->GetAwaitActions())) return false;
  }
  // Unsubscribes before reporting, so later animations can't announce the same end again.
  StopWaiting();
  return true;
}

void RoundEndDetector::Destroy() {
  if (_destroyed) return;
  _destroyed = true;
  // Needs the animation managers to remove its handlers, so it runs before they are released.
  StopWaiting();
  if (_actionManager && _listener) _actionManager->RemoveListenerOfAdding(typeid(CardAction), _listener);
  _listener = 0;
  _streakAnimationManager.reset();
  _cardsAnimationManager.reset();
}

}  // namespace Tillbrook::Game
