/*
 * Runs a pattern change from the mechanic's signal to the freed touches. A signal either swaps the
 * tables at once or starts a routine that tests the animation queue again each frame. The swap
 * itself is immediate in the storage and the field; what the player sees follows from two queued
 * actions, one for the leaving cards and one for the arriving ones. The callback carried by the
 * second action ends the change.
 */
#include "round/table/GamePatternManager.h"

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/UnlockedCardManager.h"
#include "round/animation/AnimationData.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/table/FieldManager.h"
#include "round/table/ICardsPatternMechanic.h"

namespace Tillbrook::Game {

GamePatternManager::GamePatternManager(ActionManager* actionManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                       std::shared_ptr<ICardsPatternMechanic> patternMechanic,
                                       Platform::Handle<SceneLockManager> sceneLockManager,
                                       std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<FieldManager> fieldManager,
                                       std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                       RoutineHostHandle routineManager, std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : actionManager_(actionManager),
      gameBalanceManager_(std::move(gameBalanceManager)),
      patternMechanic_(std::move(patternMechanic)),
      sceneLockManager_(std::move(sceneLockManager)),
      cardStorage_(std::move(cardStorage)),
      fieldManager_(std::move(fieldManager)),
      cardsAnimationManager_(std::move(cardsAnimationManager)),
      routineManager_(std::move(routineManager)),
      unlockedCardManager_(std::move(unlockedCardManager)) {
  // The handler holds a bare `this`, so Destroy has to remove it by the id kept here. Without a
  // mechanic nothing is subscribed and the manager stays idle.
  if (patternMechanic_) patternListener_ = patternMechanic_->OnPatternChange.Add([this](int32_t id) { OnChangePattern(id); });
}

GamePatternManager::~GamePatternManager() { Destroy(); }

void GamePatternManager::OnChangePattern(int32_t) {
  // From the door's opening on, no move may be made on the room that is leaving (a draw made
  // while its last cards still fly would be lost with it); the new room's appearance frees touches.
  if (auto* lock = sceneLockManager_.get()) lock->LockTouch(nullptr);
  if (!IsAwaitActions()) {
    DoChangePattern();
    return;
  }
  // A new signal replaces a wait still in progress, so two signals while the queue stays busy give
  // one change, not two.
  waiting_.Stop();
  waiting_ = StartOnHost(routineManager_, WaitForActionsComplete());
}

// A playing animation of whatever kind holds the change back, but a queued one does so only if the
// mechanic accepts its type. With no animation manager the change need not wait.
bool GamePatternManager::IsAwaitActions() const {
  if (!cardsAnimationManager_) return false;
  if (cardsAnimationManager_->IsPlaying()) return true;
  if (!patternMechanic_) return false;
  for (const auto& waiting : cardsAnimationManager_->GetAwaitActions())
    if (waiting && patternMechanic_->CheckActionType(waiting->type)) return true;
  return false;
}

Platform::Routine GamePatternManager::WaitForActionsComplete() {
  // Stopped by Destroy through the handle; `alive` guards the rare resumption after a teardown
  // that forgot the handle.
  const std::shared_ptr<bool> alive = alive_;
  while (true) {
    co_await Platform::NextFrame{};
    // Must come before IsAwaitActions, which reads members; the flag itself is kept alive by the
    // routine's own copy.
    if (!*alive) co_return;
    if (!IsAwaitActions()) break;
  }
  DoChangePattern();
}

void GamePatternManager::DoChangePattern() {
  if (!cardStorage_ || !fieldManager_) return;
  // The order matters: the leaving cards are copied while they are still on the field, and the
  // field is cleared before the next pattern arrives, or the new cards would go to the cloud too.
  cardsRemains_ = cardStorage_->CopyCards(TypesOfCardPlaces::FIELD);
  cardStorage_->Replace(TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD);
  fieldManager_->SetNextPatternToField();
  HidePreviousPattern();
  ShowNexPattern();
}

void GamePatternManager::HidePreviousPattern() {
  if (auto* lock = sceneLockManager_.get()) lock->LockTouch(nullptr);
  if (actionManager_) {
    DisappearCardsPatternAnimationData data{cardsRemains_, cardStorage_};
    actionManager_->AddAction(
        CardAction::WithData(std::any(data), CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION, Priority::MINOR));
  }
  // The next pattern is already on the field here, so the deal prepares for the new cards;
  // ShowNexPattern collects the opened cards only after this.
  if (gameBalanceManager_) gameBalanceManager_->PrepareCards(false);
}

void GamePatternManager::ShowNexPattern() {
  if (!actionManager_ || !cardStorage_) return;
  AppearsCardsPatternAnimationData data;
  data.Cards = cardStorage_->CopyCards(TypesOfCardPlaces::FIELD);
  data.OpenedCards = unlockedCardManager_ ? unlockedCardManager_->GetAllOpenedCard() : CardList{};
  // The queued action can outlive this manager, so the callback holds only a weak flag: an expired
  // or cleared flag makes it do nothing.
  std::weak_ptr<bool> alive = alive_;
  data.OnAppearCardsCompleted = [this, alive] {
    if (auto a = alive.lock(); a && *a) OnAppearCardsCompleted();
  };
  actionManager_->AddAction(
      CardAction::WithData(std::any(data), CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION, Priority::MINOR));
}

void GamePatternManager::OnAppearCardsCompleted() {
  if (auto* lock = sceneLockManager_.get()) lock->UnlockTouch(nullptr);
  if (actionManager_)
    actionManager_->AddAction(
        std::make_shared<CardAction>(CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE, Priority::MINOR));
}

// Can run twice, from the screen's teardown and again from the destructor: the second pass finds
// empty pointers and a zero listener id. The listener is removed before the mechanic is released,
// since removal goes through it.
void GamePatternManager::Destroy() {
  if (alive_) *alive_ = false;
  waiting_.Stop();
  if (patternMechanic_ && patternListener_) patternMechanic_->OnPatternChange.Remove(patternListener_);
  patternListener_ = 0;
  patternMechanic_.reset();
  cardsAnimationManager_.reset();
  fieldManager_.reset();
  cardStorage_.reset();
  gameBalanceManager_.reset();
  unlockedCardManager_.reset();
}

}  // namespace Tillbrook::Game
