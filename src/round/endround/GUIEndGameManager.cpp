/*
 * Keeps a visibility flag for the end-round button in step with the table and passes its taps on.
 * InjectInto stores the collaborators and, unless the level disables the button, subscribes
 * OnAddedAction to added card and effect actions and to undone ones. That handler uses the
 * action's type to decide what to recheck; the answer comes from the card storage and the open
 * deck's top card, so an undone action takes the same path as a new one. SetVisible raises the
 * event on a change, and Destroy takes the subscriptions back.
 */
#include "round/endround/GUIEndGameManager.h"

#include <string_view>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
bool ClearsField(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_CARD_FROM_FIELD || t == DROP_BONUS_CARD_FROM_FIELD || t == FXAction::FINAL_WIN_ANIMATION ||
         t == FXAction::FINAL_LOSE_ANIMATION;
}
bool GUIEndGameManagerChangesDeck(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_BONUS_CARD_FROM_FIELD || t == ADD_CARDS_TO_DECK_FOR_AD || t == ADD_CARD_TO_DECK_FROM_STREAK ||
         t == PREPARING_IS_COMPLETED || t == MOVE_CARD_FROM_DECK_TO_OPEN_DECK || t == ADD_CARDS_TO_DECK ||
         t == FIRST_TAKE_CARD_FROM_DECK;
}
}  // namespace

GUIEndGameManager::GUIEndGameManager() = default;
// The qualified name states which Destroy runs: during destruction a derived override is no longer
// reached.
GUIEndGameManager::~GUIEndGameManager() { GUIEndGameManager::Destroy(); }

void GUIEndGameManager::InjectInto(std::shared_ptr<RadevoEndGameManager> endGameManager,
                                   std::shared_ptr<IUndoManager> undoManager, std::shared_ptr<CardStorage> cardStorage,
                                   std::shared_ptr<GameSessionModel> gameSessionModel,
                                   std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                   std::shared_ptr<OpenDeckManager> openDeckManager, ActionManager* actionManager) {
  // A second injection first unhooks from the old action and undo managers, while the pointers to
  // them are still held.
  if (initialized_) Destroy();
  endGameManager_ = std::move(endGameManager);
  undoManager_ = std::move(undoManager);
  cardStorage_ = std::move(cardStorage);
  gameSessionModel_ = std::move(gameSessionModel);
  unlockedCardManager_ = std::move(unlockedCardManager);
  openDeckManager_ = std::move(openDeckManager);
  actionManager_ = actionManager;
  // Read after gameSessionModel_ is set, since the flag comes from its level. Returning here
  // leaves initialized_ false and nothing subscribed, so OnClick answers false, while LeaveGame
  // still works through endGameManager_.
  if (IsButtonDisabled()) return;
  initialized_ = true;
  if (actionManager_) {
    auto listener = [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); };
    cardListener_ = actionManager_->AddListenerOfAdding<CardAction>(listener);
    fxListener_ = actionManager_->AddListenerOfAdding<FXAction>(listener);
  }
  if (undoManager_) undoManager_->OnUndoAction.Add(this, &GUIEndGameManager::OnAddedAction);
}

bool GUIEndGameManager::IsButtonDisabled() const {
  return gameSessionModel_ && gameSessionModel_->LevelModel && gameSessionModel_->LevelModel->hideEndGameButton;
}

void GUIEndGameManager::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  OnVisibilityChanged.Invoke(visible);
}

void GUIEndGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || !cardStorage_) return;
  const std::string& t = action->type;
  if (ClearsField(t) && !cardStorage_->HasAnyCards(TypesOfCardPlaces::FIELD)) SetVisible(false);
  // DROP_BONUS_CARD_FROM_FIELD is in both lists, so for it this deck check runs after the field
  // check and settles the state. With no deck cards and an ordinary card on top the button shows;
  // one deck card, or a BOOSTER_DICE on top, hides it.
  if (GUIEndGameManagerChangesDeck(t)) {
    const bool deckHasCards = cardStorage_->HasAnyCards(TypesOfCardPlaces::DECK);
    const auto open = openDeckManager_ ? openDeckManager_->GetLastOpenCardModel() : nullptr;
    const bool diceOnTop = open && open->cardType == CARD_TYPE::BOOSTER_DICE;
    SetVisible(!(deckHasCards || diceOnTop));
  }
}

bool GUIEndGameManager::OnClick() {
  if (!initialized_ || !endGameManager_) return false;
  if (cardStorage_)
    RoundAnalytics::Send(TapEndGameEvent(*cardStorage_, unlockedCardManager_ && unlockedCardManager_->IsNoAvailableCards()));
  DialogSounds::Play(SoundKey::Click);
  endGameManager_->GoToMap();
  return true;
}

void GUIEndGameManager::LeaveGame() {
  if (endGameManager_) endGameManager_->GoToMap();
}

void GUIEndGameManager::Destroy() {
  if (actionManager_) {
    // The typeid must name the type the listener was added for; an id of 0 means there is no
    // subscription.
    if (cardListener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), cardListener_);
    if (fxListener_) actionManager_->RemoveListenerOfAdding(typeid(FXAction), fxListener_);
  }
  cardListener_ = fxListener_ = 0;
  if (undoManager_) undoManager_->OnUndoAction.Remove(this, &GUIEndGameManager::OnAddedAction);
  endGameManager_.reset();
  undoManager_.reset();
  actionManager_ = nullptr;
  initialized_ = false;
}

}  // namespace Tillbrook::Game
