/*
 * Notices the card action that leaves the table empty and holds the win back until the animations
 * that finish the round are over. OnAddedAction locks touches and starts the wait, during which
 * each completed card or streak animation calls the onAnimationCompleted hook.
 * EndingAnimationsOver, asked from there, keeps the wait, gives it up after an undo, or ends it
 * with the touches still locked. A bomb skips the wait and goes straight to its hook.
 */
#include "round/endround/RoundEndDetector.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/StreakAction.h"
#include "round/endround/StreakAnimationManager.h"

namespace Tillbrook::Game {

namespace {
// A template because the card queue, the streak queue and HasAction hold pointers to different
// action types. Null entries are skipped.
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
                                   std::shared_ptr<StreakAnimationManager> streakAnimationManager, ActionManager* actionManager,
                                   Platform::Handle<SceneLockManager> sceneLock, Hooks hooks)
    : cardStorage_(std::move(cardStorage)),
      cardsAnimationManager_(std::move(cardsAnimationManager)),
      streakAnimationManager_(std::move(streakAnimationManager)),
      actionManager_(actionManager),
      sceneLock_(std::move(sceneLock)),
      hooks_(std::move(hooks)) {}

RoundEndDetector::~RoundEndDetector() { Destroy(); }

void RoundEndDetector::Init() {
  // A listener id of 0 means not registered, so a repeated Init adds no second listener, and Init
  // after Destroy does nothing.
  if (actionManager_ && !listener_ && !destroyed_)
    listener_ =
        actionManager_->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
}

// Without a card storage the answer is false, so no win is noticed. An empty field is not enough
// while NEXT_PATTERNS still holds cards.
bool RoundEndDetector::IsGameFinished() const {
  return cardStorage_ && !cardStorage_->HasAnyCards(TypesOfCardPlaces::FIELD) &&
         !cardStorage_->HasAnyCards(TypesOfCardPlaces::NEXT_PATTERNS);
}

void RoundEndDetector::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (destroyed_ || !action) return;
  // Tested before the checks for a win because a bomb ends the round with cards still on the
  // field.
  if (action->type == EndGameActionTypes::BOMB_HAS_DETONATED) {
    if (hooks_.onBomb) hooks_.onBomb();
    return;
  }
  if (!IsFinishingAction(action->type) || !IsGameFinished()) return;
  if (hooks_.roundEnded && hooks_.roundEnded()) return;
  // Locked before the wait starts, because StartWaiting calls the hook at once and
  // EndingAnimationsOver may unlock touches inside that call. In the reverse order the lock could
  // follow its own unlock.
  if (auto* lock = sceneLock_.get()) lock->LockTouch();
  StartWaiting();
}

void RoundEndDetector::StartWaiting() {
  if (waiting_) return;
  // Set before notify runs, since EndingAnimationsOver returns false while this flag is off.
  waiting_ = true;
  // The handlers copy this lambda and with it the pointer to the detector, so they must be removed
  // before the detector goes; Destroy does that through StopWaiting.
  auto notify = [this] {
    if (hooks_.onAnimationCompleted) hooks_.onAnimationCompleted();
  };
  if (cardsAnimationManager_)
    cardQueueHandler_ =
        cardsAnimationManager_->onNotifierOfAnimationComplete.Add([notify](const std::shared_ptr<CardAction>&) { notify(); });
  if (streakAnimationManager_)
    streakQueueHandler_ =
        streakAnimationManager_->onNotifierOfAnimationComplete.Add([notify](const std::shared_ptr<StreakAction>&) { notify(); });
  // Nothing left to wait for: the last animations have played already.
  notify();
}

// Can be called with nothing registered: ids of 0 are skipped, and the ids are set back to 0 after
// removal.
void RoundEndDetector::StopWaiting() {
  if (cardsAnimationManager_ && cardQueueHandler_)
    cardsAnimationManager_->onNotifierOfAnimationComplete.Remove(cardQueueHandler_);
  if (streakAnimationManager_ && streakQueueHandler_)
    streakAnimationManager_->onNotifierOfAnimationComplete.Remove(streakQueueHandler_);
  cardQueueHandler_ = streakQueueHandler_ = 0;
  waiting_ = false;
}

// More than a query: a true answer also ends the wait, so the next call returns false. The caller
// must act on the first true.
bool RoundEndDetector::EndingAnimationsOver() {
  if (!waiting_ || destroyed_) return false;
  if (!IsGameFinished()) {
    StopWaiting();
    // Only the path where an undo has put cards back frees the touches; when the win goes ahead
    // they stay locked.
    if (auto* lock = sceneLock_.get()) lock->UnlockTouch();
    return false;
  }
  if (cardsAnimationManager_) {
    // Both the playing and the waiting animations are checked, because an ending action may still
    // be queued when the current animation is of another kind.
    for (const auto& [action, animation] : cardsAnimationManager_->GetMapOfCurrentActionsAndAnimations())
      if (action && IsEndingAction(action->type)) return false;
    if (AnyEnding(cardsAnimationManager_->GetAwaitActions())) return false;
  }
  if (streakAnimationManager_) {
    // A purpose change holds the win back whatever kind of action started it.
    if (streakAnimationManager_->IsChangingPurpose()) return false;
    if (AnyEnding(streakAnimationManager_->GetAwaitActions())) return false;
  }
  // Handlers are removed before returning true, so later animations no longer call the hook for
  // this win.
  StopWaiting();
  return true;
}

// The order matters: StopWaiting needs both animation managers to remove its handlers, so they are
// released last. The action manager is a plain pointer and must still exist here if Init
// registered a listener.
void RoundEndDetector::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  StopWaiting();
  if (actionManager_ && listener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), listener_);
  listener_ = 0;
  streakAnimationManager_.reset();
  cardsAnimationManager_.reset();
}

}  // namespace Tillbrook::Game
