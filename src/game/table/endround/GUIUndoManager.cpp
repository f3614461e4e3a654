/*
 * Shows the undo button while a step can be taken back, and carries out the undo on a tap. Card
 * actions and undo events both lead to RefreshVisibility, which works the state out afresh and
 * raises an event when it changes. OnClick checks the delay between taps and the price, then runs
 * the undo between two analytics calls. InjectInto has to come first, and Destroy releases what it
 * set up.
 */
#include "game/table/endround/GUIUndoManager.h"

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RoundAnalyticsEvents.h"
#include "game/table/endround/UndoManager.h"

namespace Tillbrook::Game {

GUIUndoManager::GUIUndoManager() = default;
GUIUndoManager::~GUIUndoManager() { GUIUndoManager::Destroy(); }

void GUIUndoManager::InjectInto(std::shared_ptr<UndoManager> undoManager, std::shared_ptr<CoinsManager> coinsManager,
                                ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                                std::shared_ptr<RadevoStreakManager> streakManager,
                                std::shared_ptr<UserProfileData> profile, SecondsClock clock) {
  if (_isInited) Destroy();
  _undoManager = std::move(undoManager);
  _coinsManager = std::move(coinsManager);
  _actionManager = actionManager;
  _cardStorage = std::move(cardStorage);
  _profile = std::move(profile);
  // An empty clock is replaced here, so OnClick can call it without a check once _isInited is set.
  _clock = clock ? std::move(clock) : SecondsClock(MonotonicSeconds);
  // The handler receives a bare pointer to a counter that the coins manager owns, so it must not
  // outlive that manager.
  _analyticHandler = std::make_unique<UndoAnalyticHandler>(
      _coinsManager ? _coinsManager->counterOfUndoAction.get() : nullptr, _profile, _undoManager, std::move(streakManager));
  if (_actionManager)
    _listener = _actionManager->AddListenerOfAdding<CardAction>(
        [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
  if (_undoManager) _undoManager->OnUndoAction.Add(this, &GUIUndoManager::OnAddedAction);
  _isInited = true;
}

// The button needs cards left on the field, a recorded action, and among the records a card action
// that may be undone. Missing storage or undo manager means hidden.
void GUIUndoManager::RefreshVisibility() {
  const bool show = _cardStorage && _undoManager && _cardStorage->HasAnyCards(TypesOfCardPlaces::FIELD) &&
                    _undoManager->rules().HasAction() && _undoManager->rules().HasCardActionAvailableForUndo();
  if (show == _visible) return;
  _visible = show;
  OnVisibilityChanged.Invoke(show);
}

void GUIUndoManager::OnAddedAction(const BaseAction::ActionPtr&) { RefreshVisibility(); }

bool GUIUndoManager::OnClick() {
  if (!_isInited || !_undoManager) return false;
  const double now = _clock();
  const bool affordable = !_coinsManager || _coinsManager->CheckUndoAffordable();
  // Taps too soon after the last undo are dropped before the price is looked at, so a quick double
  // tap neither undoes two steps nor opens the coins window. If kTimeout were 0.5, an undo at 10.0
  // would block a tap at 10.4 but not one at 10.5. _touched covers the first tap, which has no
  // earlier undo to measure from.
  if (_touched && now - _lastTimeOfTouching < kTimeout) return false;
  const auto round = GameSessionStorage::Instance().GetActiveGameSessionModel();
  // A refused tap leaves the time of the last undo alone, so it starts no new delay. The deficit
  // is booked only when there is both an active round and a ledger.
  if (!affordable) {
    if (_analyticHandler) _analyticHandler->UndoFailed(round.get());
    AccountantManager* ledger = _coinsManager ? _coinsManager->accountantManager() : nullptr;
    if (round && ledger) ledger->TrackDeficit("UndoClick", round->globalLevelId);
    if (_coinsManager) _coinsManager->ShowInfoWindow();
    return false;
  }
  _touched = true;
  _lastTimeOfTouching = now;
  // The start is reported before the undo changes the table and the completion after it, so the
  // two calls must stay on either side.
  if (_analyticHandler) _analyticHandler->OnUndoStart(round.get());
  _undoManager->DetectUndoCardActions();
  if (_analyticHandler) _analyticHandler->OnUndoComplete();
  if (round) round->OnUseHelper("UNDO");
  // A step that only dropped actions raised no undo event.
  RefreshVisibility();
  return true;
}

void GUIUndoManager::Destroy() {
  if (_actionManager && _listener) _actionManager->RemoveListenerOfAdding(typeid(CardAction), _listener);
  _listener = 0;
  if (_undoManager) _undoManager->OnUndoAction.Remove(this, &GUIUndoManager::OnAddedAction);
  if (_analyticHandler) _analyticHandler->Destroy();
  // Goes before the coins manager is released, because the handler points into it.
  _analyticHandler.reset();
  _undoManager.reset();
  _coinsManager.reset();
  _cardStorage.reset();
  _actionManager = nullptr;
  _isInited = false;
}

}  // namespace Tillbrook::Game
