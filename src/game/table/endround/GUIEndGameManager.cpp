/*
 * Decides when the end-round button shows and passes its tap to the end-of-round manager.
 * InjectInto stores the collaborators and, unless the level disables the button, listens for added
 * card and effect actions and for undo. OnAddedAction uses an action's type only to see what may
 * have changed, then reads the real state from the card storage and the open deck. Destroy takes
 * the listeners off again and must run before the object goes, as they hold a pointer to it.
 */
#include "game/table/endround/GUIEndGameManager.h"

#include <string_view>

#include "core/ActionManager.h"
#include "ui/views/FXAction.h"
#include "game/table/CardAction.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RadevoEndGameManager.h"
#include "game/table/endround/RoundAnalyticsEvents.h"
#include "game/table/IUndoManager.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"

namespace Tillbrook::Game {

namespace {
// Types after which the field may be empty; whether it is gets checked by the caller.
bool ClearsField(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_CARD_FROM_FIELD || t == DROP_BONUS_CARD_FROM_FIELD || t == FXAction::FINAL_WIN_ANIMATION ||
         t == FXAction::FINAL_LOSE_ANIMATION;
}
bool ChangesDeck(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_BONUS_CARD_FROM_FIELD || t == ADD_CARDS_TO_DECK_FOR_AD || t == ADD_CARD_TO_DECK_FROM_STREAK ||
         t == PREPARING_IS_COMPLETED || t == MOVE_CARD_FROM_DECK_TO_OPEN_DECK || t == ADD_CARDS_TO_DECK ||
         t == FIRST_TAKE_CARD_FROM_DECK;
}
}  // namespace

GUIEndGameManager::GUIEndGameManager() = default;
// The qualified call makes plain that this class's own Destroy runs: an override in a subclass is
// out of reach by the time this destructor executes.
GUIEndGameManager::~GUIEndGameManager() { GUIEndGameManager::Destroy(); }

void GUIEndGameManager::InjectInto(std::shared_ptr<RadevoEndGameManager> endGameManager,
                                   std::shared_ptr<IUndoManager> undoManager, std::shared_ptr<CardStorage> cardStorage,
                                   std::shared_ptr<GameSessionModel> gameSessionModel,
                                   std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                   std::shared_ptr<OpenDeckManager> openDeckManager, ActionManager* actionManager) {
  // A second injection first removes the old listeners; otherwise each action would be handled
  // twice.
  if (_initialized) Destroy();
  _endGameManager = std::move(endGameManager);
  _undoManager = std::move(undoManager);
  _cardStorage = std::move(cardStorage);
  _gameSessionModel = std::move(gameSessionModel);
  _unlockedCardManager = std::move(unlockedCardManager);
  _openDeckManager = std::move(openDeckManager);
  _actionManager = actionManager;
  // The session has to be stored before this test reads it. On a disabled button _initialized
  // stays false, so OnClick refuses, while LeaveGame still works because the end-of-round manager
  // is already kept.
  if (IsButtonDisabled()) return;
  _initialized = true;
  if (_actionManager) {
    auto listener = [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); };
    _cardListener = _actionManager->AddListenerOfAdding<CardAction>(listener);
    _fxListener = _actionManager->AddListenerOfAdding<FXAction>(listener);
  }
  // Undo reports go through the same handler, so a step back is judged by the same type lists as a
  // step forward.
  if (_undoManager) _undoManager->OnUndoAction.Add(this, &GUIEndGameManager::OnAddedAction);
}

// With no session or no level the button counts as enabled.
bool GUIEndGameManager::IsButtonDisabled() const {
  return _gameSessionModel && _gameSessionModel->LevelModel && _gameSessionModel->LevelModel->hideEndGameButton;
}

// The event is raised only on a real change, so the view is not told the same state twice.
void GUIEndGameManager::SetVisible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  OnVisibilityChanged.Invoke(visible);
}

void GUIEndGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || !_cardStorage) return;
  const std::string& t = action->type;
  if (ClearsField(t) && !_cardStorage->HasAnyCards(TypesOfCardPlaces::FIELD)) SetVisible(false);
  if (ChangesDeck(t)) {
    const bool deckHasCards = _cardStorage->HasAnyCards(TypesOfCardPlaces::DECK);
    const auto open = _openDeckManager ? _openDeckManager->GetLastOpenCardModel() : nullptr;
    // A dice booster on top of the open deck hides the button just as remaining deck cards do.
    // With an empty deck, an ordinary top card gives !(false || false), so the button shows; a
    // dice gives !(false || true), so it hides.
    const bool diceOnTop = open && open->cardType == CARD_TYPE::BOOSTER_DICE;
    SetVisible(!(deckHasCards || diceOnTop));
  }
}

bool GUIEndGameManager::OnClick() {
  if (!_initialized || !_endGameManager) return false;
  // The event is sent before leaving, so it describes the table as it stood at the tap. Without a
  // card storage it is skipped, but the round is still left.
  if (_cardStorage)
    RoundAnalytics::Send(TapEndGameEvent(*_cardStorage, _unlockedCardManager && _unlockedCardManager->IsNoAvailableCards()));
  _endGameManager->GoToMap();
  return true;
}

void GUIEndGameManager::LeaveGame() {
  if (_endGameManager) _endGameManager->GoToMap();
}

// The listeners are removed while the pointers needed for that are still set. Zero means no
// listener, so a second call finds nothing to do.
void GUIEndGameManager::Destroy() {
  if (_actionManager) {
    if (_cardListener) _actionManager->RemoveListenerOfAdding(typeid(CardAction), _cardListener);
    if (_fxListener) _actionManager->RemoveListenerOfAdding(typeid(FXAction), _fxListener);
  }
  _cardListener = _fxListener = 0;
  if (_undoManager) _undoManager->OnUndoAction.Remove(this, &GUIEndGameManager::OnAddedAction);
  _endGameManager.reset();
  _undoManager.reset();
  _actionManager = nullptr;
  _initialized = false;
}

}  // namespace Tillbrook::Game
