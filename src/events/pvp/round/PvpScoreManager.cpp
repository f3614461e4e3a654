/*
 * Keeps both sides' scores up to date and reports changes of lead. Prepare subscribes to the
 * action queue and to undo; a drop recounts that side's field, compares the result with the two
 * stored scores, updates views, animator and timer text, then stores the new score and raises its
 * event. A separate routine reads the stored scores for the periodic pop-up. Destroy takes the
 * subscriptions back, and both Prepare and the destructor call it.
 */
#include "events/pvp/round/PvpScoreManager.h"

#include <cstdlib>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/StringUtils.h"
#include "events/pvp/round/PvPAction.h"
#include "events/pvp/round/PvpHudWidgets.h"
#include "events/pvp/round/PvpTimer.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
const ActionKind kPopUpKind{.type = PvpPopUpTypes::PVP_POP_UP, .neverUndone = true};
const ActionKindRegistrar kRegisterPopUpKind(kPopUpKind);

std::string Text(const char* key) { return Corvanta::Core::Utils::CStringUtils::Localize(key); }
std::string Text(const char* key, int32_t value) {
  return Corvanta::Core::Utils::CStringUtils::FormatTemplate(Text(key), {std::to_string(value)});
}

bool IsPlayerDrop(const std::string& type) {
  return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD;
}
bool IsOpponentDrop(const std::string& type) {
  return type == PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD || type == PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD;
}
}  // namespace

// Without a queue the pop-up is dropped. The data travels inside std::any, so a receiver has to
// cast to exactly PvpPopUpData.
void QueuePvpPopUp(ActionManager* actionManager, PvpPopUpData data) {
  if (actionManager)
    actionManager->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), PvpPopUpTypes::PVP_POP_UP, Priority::MINOR));
}

PvpScoreManager::PvpScoreManager() = default;
PvpScoreManager::~PvpScoreManager() { Destroy(); }

int32_t PvpScoreManager::TotalTargetScore() const {
  return _gameSessionModel && _gameSessionModel->LevelModel ? static_cast<int32_t>(_gameSessionModel->LevelModel->cards.size())
                                                            : 0;
}

void PvpScoreManager::Prepare(std::shared_ptr<CardStorage> playerCardStorage, std::shared_ptr<CardStorage> opponentCardStorage,
                              std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<IUndoManager> undoManager,
                              ActionManager* actionManager) {
  // Must come before the pointers are replaced: the old subscriptions can only be removed through
  // the old queue and undo manager.
  Destroy();
  _playerCardStorage = std::move(playerCardStorage);
  _opponentCardStorage = std::move(opponentCardStorage);
  _gameSessionModel = std::move(gameSessionModel);
  _undoManager = std::move(undoManager);
  actionManager_ = actionManager;
  if (actionManager_) {
    actionManager_->RemoveListenerOfAdding<CardAction>(this, &PvpScoreManager::OnPlayerAction);
    actionManager_->AddListenerOfAdding<CardAction>(this, &PvpScoreManager::OnPlayerAction);
    actionManager_->RemoveListenerOfAdding<PvPAction>(this, &PvpScoreManager::OnOpponentAction);
    actionManager_->AddListenerOfAdding<PvPAction>(this, &PvpScoreManager::OnOpponentAction);
    listening_ = true;
  }
  // An undone drop passes the same type filter as a new one, so an undo also leads to a recount.
  if (_undoManager)
    undoHandler_ = _undoManager->OnUndoAction.Add([this](const std::shared_ptr<BaseAction>& a) { OnPlayerAction(a); });
}

void PvpScoreManager::OnPlayerAction(const std::shared_ptr<BaseAction>& action) {
  if (action && IsPlayerDrop(action->type)) UpdatePlayerScore();
}

void PvpScoreManager::OnOpponentAction(const std::shared_ptr<BaseAction>& action) {
  if (action && IsOpponentDrop(action->type)) UpdateOpponentScore();
}

void PvpScoreManager::UpdatePlayerScore() {
  // Recounted from the field and not stepped by one, so drops and undos share this code. A level
  // of 30 cards with 22 left on the field gives 8.
  const int32_t c = TotalTargetScore() - (_playerCardStorage ? _playerCardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0);
  const int32_t l = _playerLastScore, o = _opponentLastScore;
  if (views) views->ShowScore(true, c);
  // c is the new score, l and o the last ones of player and opponent. From 5:5 an undo to 4 puts
  // the player behind, and a drop to 6 takes the lead. From 6:5 an undo to 5 only ties, and the
  // leader shown stays.
  if (c < l && l >= o && c < o) {
    // An undo took the player behind.
    if (_scoreAnimator) _scoreAnimator->Ahead(false);
    if (views) views->ShowLeader(false);
    if (_pvpTimer) _pvpTimer->UpdateTimerText(false);
  } else if (l <= o && c > o) {
    if (_scoreAnimator) _scoreAnimator->Ahead(true);
    if (views) views->ShowLeader(true);
    if (_pvpTimer) _pvpTimer->UpdateTimerText(true);
  } else if (_scoreAnimator) {
    _scoreAnimator->CountScore(true);
  }
  // Exactly two ahead, not three or more.
  if (c == o + 2) PopUp(PvpPopUpData{true, {}, Text("pvp_popup_you_are_ahead"), 4, {}});
  // Stored after the comparisons, which need the old value, and before the event, so that a
  // listener asking for PlayerCurrentScore gets the new one.
  _playerLastScore = c;
  OnPlayerScoreChanged.Invoke();
}

void PvpScoreManager::UpdateOpponentScore() {
  const int32_t c = TotalTargetScore() - (_opponentCardStorage ? _opponentCardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0);
  const int32_t l = _playerLastScore, o = _opponentLastScore;
  if (views) views->ShowScore(false, c);
  // There is no branch for a falling score, as undo is wired to the player's handler only.
  if (o <= l && c > l) {
    if (_scoreAnimator) _scoreAnimator->Ahead(false);
    if (views) views->ShowLeader(false);
    if (_pvpTimer) _pvpTimer->UpdateTimerText(false);
  } else if (_scoreAnimator) {
    _scoreAnimator->CountScore(false);
  }
  if (c == l + 2) PopUp(PvpPopUpData{false, {}, Text("pvp_popup_opponent_is_ahead"), 5, {}});
  _opponentLastScore = c;
  OnOpponentScoreChanged.Invoke();
}

// A tie counts as Ahead, with case 1. For d = -3 the text gets 3 and the case is 3. Position and
// layer are left for PopUp to fill in.
PvpPopUpData PvpScoreManager::StatusPopup(int32_t d) {
  PvpPopUpData data;
  data.Ahead = d >= 0;
  if (d > 0) {
    data.Text = Text("pvp_popup_you_are_leading", d);
    data.CaseId = 2;
  } else if (d < 0) {
    // How far behind, as a number of cards: never a negative one.
    data.Text = Text("pvp_popup_you_are_behind", std::abs(d));
    data.CaseId = 3;
  } else {
    data.Text = Text("pvp_popup_you_are_almost_first");
    data.CaseId = 1;
  }
  return data;
}

void PvpScoreManager::PopUp(PvpPopUpData data) {
  data.Position = _popupAnchor;
  data.Layer = _popupLayer;
  QueuePvpPopUp(actionManager_, std::move(data));
}

void PvpScoreManager::ShowStatusPopup() {
  // Keeps a second call from running two routines side by side.
  StopStatusPopup();
  _statusRoutine = StartOnHost(routines, StatusRoutine());
}

void PvpScoreManager::StopStatusPopup() {
  if (_statusRoutine.IsRunning()) _statusRoutine.Stop();
  _statusRoutine = Platform::RoutineHandle();
}

Platform::Routine PvpScoreManager::StatusRoutine() {
  while (true) {
    // The wait comes first, so nothing shows for the first 15 s, and the difference is read after
    // it, from the scores of that moment.
    co_await Platform::Seconds{kStatusPopupSeconds};
    PopUp(StatusPopup(_playerLastScore - _opponentLastScore));
  }
}

void PvpScoreManager::Destroy() {
  StopStatusPopup();
  // actionManager_ is a plain pointer, so the queue must still exist here while listening_ is set.
  // Clearing the flag and the handler id leaves a second call nothing to remove.
  if (actionManager_ && listening_) {
    actionManager_->RemoveListenerOfAdding<CardAction>(this, &PvpScoreManager::OnPlayerAction);
    actionManager_->RemoveListenerOfAdding<PvPAction>(this, &PvpScoreManager::OnOpponentAction);
  }
  listening_ = false;
  if (_undoManager && undoHandler_) _undoManager->OnUndoAction.Remove(undoHandler_);
  undoHandler_ = 0;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpPopUpKind)
