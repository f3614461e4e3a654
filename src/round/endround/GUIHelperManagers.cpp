/*
 * Runs two helpers of the round, extra deck cards and a wild card, from tap to result. Both
 * OnClick methods follow one path: check the price through CoinsManager, send a TapHelperEvent,
 * then either open the market or carry the helper out and tell the session it was used. The
 * extra-cards helper also tracks its button's visibility, rechecking deck and open card when a
 * listed action is added or undone. The wild-card helper subscribes to nothing; it builds the card
 * itself and adds an action that announces it. InjectInto has to come before a tap, and after
 * Destroy taps are refused.
 */
#include "round/endround/GUIHelperManagers.h"

#include <string_view>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/LockMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "round/boosters/AddCardsManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/endround/StreakAction.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {

bool EmptiesField(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_CARD_FROM_FIELD || t == DROP_BONUS_CARD_FROM_FIELD || t == FXAction::FINAL_LOSE_ANIMATION;
}

// Types after which the deck or the open deck's top card may differ, so visibility is worked out
// again. A type in neither this list nor EmptiesField leaves the button as it is.
bool ChangesDeck(std::string_view t) {
  using namespace CardActionTypes;
  return t == DROP_BONUS_CARD_FROM_FIELD || t == ADD_CARDS_TO_DECK_FOR_AD ||
         t == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE || t == ADD_CARD_TO_DECK_FROM_STREAK ||
         t == PREPARING_IS_COMPLETED || t == MOVE_CARD_FROM_DECK_TO_OPEN_DECK || t == ADD_CARDS_TO_DECK ||
         t == FIRST_TAKE_CARD_FROM_DECK || t == MechanicActionTypes::DROP_EXTRA_LOCK ||
         t == APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE;
}

// Null without a profile; TapHelperEvent then takes the price from the counter.
const FreeHelper* FreeOf(const std::shared_ptr<UserProfileData>& profile, RewardTypes type) {
  return profile ? FreeHelperOf(*profile, type) : nullptr;
}

// The deficit is recorded and the market opened: nothing is bought.
void ToTheMarket(CoinsManager* coins, const GameSessionModel* session, std::string_view deficitType) {
  if (!coins) return;
  // The deficit record needs both a ledger and a session, but the window opens without them.
  if (AccountantManager* ledger = coins->accountantManager(); ledger && session)
    ledger->TrackDeficit(deficitType, session->globalLevelId);
  coins->ShowInfoWindow();
}

}  // namespace

TapHelperEvent::TapHelperEvent(const char* name, bool success, const ProgressivePriceCounter* counter,
                               const FreeHelper* freeHelper, bool noTurns, const GameSessionModel* session)
    : HACustomEvent(name) {
  using Corvanta::Analytics::AnalyticsValue;
  AddParams("success", AnalyticsValue(success));
  // A free helper in stock makes the price 0. With a counter at 500, a free value of 2 reports 0
  // and a free value of 0 reports 500; without a counter the price is 0 as well. The index below
  // still comes from the counter in the free case.
  AddParams("price", freeHelper && freeHelper->value >= 1 ? 0 : (counter ? counter->GetCurrentValue() : 0));
  AddParams("index", counter ? counter->Index : 0);
  AddParams("noTurns", AnalyticsValue(noTurns));
  AddParams("context", GameSessionContextText(session));
}

// ---- add cards ----

GUIAddCardsManager::GUIAddCardsManager() = default;
GUIAddCardsManager::~GUIAddCardsManager() { GUIAddCardsManager::Destroy(); }

void GUIAddCardsManager::InjectInto(std::shared_ptr<AddCardsManager> addCardsManager, std::shared_ptr<CoinsManager> coinsManager,
                                    ActionManager* actionManager, std::shared_ptr<IUndoManager> undoManager,
                                    std::shared_ptr<CardStorage> cardStorage,
                                    std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                    std::shared_ptr<UserProfileData> profile, std::shared_ptr<OpenDeckManager> openDeckManager,
                                    std::shared_ptr<GameSessionModel> session) {
  // Unhooks from the old managers before their pointers are overwritten; otherwise the old
  // subscriptions would stay and their ids be lost.
  if (isInited_) Destroy();
  addCardsManager_ = std::move(addCardsManager);
  coinsManager_ = std::move(coinsManager);
  actionManager_ = actionManager;
  undoManager_ = std::move(undoManager);
  cardStorage_ = std::move(cardStorage);
  unlockedCardManager_ = std::move(unlockedCardManager);
  profile_ = std::move(profile);
  openDeckManager_ = std::move(openDeckManager);
  session_ = std::move(session);
  if (actionManager_) {
    auto listener = [this](const BaseAction::ActionPtr& action) { OnAddedAction(action); };
    // The three action types share one handler, but each subscription has its own id, which
    // Destroy needs to remove it.
    cardListener_ = actionManager_->AddListenerOfAdding<CardAction>(listener);
    fxListener_ = actionManager_->AddListenerOfAdding<FXAction>(listener);
    streakListener_ = actionManager_->AddListenerOfAdding<StreakAction>(listener);
  }
  if (undoManager_) undoManager_->OnUndoAction.Add(this, &GUIAddCardsManager::OnAddedAction);
  isInited_ = true;
  canAddCards_ = true;
  visible_ = true;  // so that the first evaluation reports the hidden state to the view
  ChangeButtonVisibility();
}

void GUIAddCardsManager::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  OnVisibilityChanged.Invoke(visible);
}

// Shows the button when the helper is active, the deck is empty and no BOOSTER_DICE tops the open
// deck. A missing open card does not block it; without a storage the state stays as it was.
void GUIAddCardsManager::ChangeButtonVisibility() {
  if (!cardStorage_) return;
  const auto open = openDeckManager_ ? openDeckManager_->GetLastOpenCardModel() : nullptr;
  const bool diceOnTop = open && open->cardType == CARD_TYPE::BOOSTER_DICE;
  SetVisible(canAddCards_ && !cardStorage_->HasAnyCards(TypesOfCardPlaces::DECK) && !diceOnTop);
}

void GUIAddCardsManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || !cardStorage_) return;
  const std::string& t = action->type;
  if (EmptiesField(t) && !cardStorage_->HasAnyCards(TypesOfCardPlaces::FIELD)) SetVisible(false);
  // Runs after the field check, so for DROP_BONUS_CARD_FROM_FIELD, which is in both lists, the
  // deck decides the final state.
  if (ChangesDeck(t)) ChangeButtonVisibility();
}

bool GUIAddCardsManager::OnClick() {
  if (!canAddCards_ || !addCardsManager_) return false;
  const bool affordable = !coinsManager_ || coinsManager_->CheckActionAffordable(CardActionTypes::ADD_CARDS_TO_DECK);
  const bool noTurns = unlockedCardManager_ && unlockedCardManager_->IsNoAvailableCards();
  // Sent before AddCards, so a refused tap is reported too, with the price and index as they stood
  // at the tap.
  RoundAnalytics::Send(TapHelperEvent("tapAddCards", affordable, coinsManager_ ? coinsManager_->counterOfAddCards.get() : nullptr,
                                      FreeOf(profile_, RewardTypes::freeExtraCards), noTurns, session_.get()));
  if (!affordable) {
    ToTheMarket(coinsManager_.get(), session_.get(), "AddCardsClick");
    return false;
  }
  // An empty result means the tap failed, and the session is not told of a use.
  if (addCardsManager_->AddCards().empty()) return false;
  if (session_) session_->OnUseHelper(CardActionTypes::ADD_CARDS_TO_DECK);
  return true;
}

void GUIAddCardsManager::Destroy() {
  if (actionManager_) {
    // Each removal pairs a typeid with the id from its own subscription. The ids are then zeroed
    // and the pointers dropped, so a second call, such as the destructor's, finds nothing to
    // remove.
    if (cardListener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), cardListener_);
    if (fxListener_) actionManager_->RemoveListenerOfAdding(typeid(FXAction), fxListener_);
    if (streakListener_) actionManager_->RemoveListenerOfAdding(typeid(StreakAction), streakListener_);
  }
  cardListener_ = fxListener_ = streakListener_ = 0;
  if (undoManager_) undoManager_->OnUndoAction.Remove(this, &GUIAddCardsManager::OnAddedAction);
  addCardsManager_.reset();
  coinsManager_.reset();
  undoManager_.reset();
  cardStorage_.reset();
  unlockedCardManager_.reset();
  profile_.reset();
  openDeckManager_.reset();
  session_.reset();
  actionManager_ = nullptr;
  isInited_ = false;
  canAddCards_ = false;
}

// ---- wild card ----

GUIUseWildCardManager::GUIUseWildCardManager() = default;
GUIUseWildCardManager::~GUIUseWildCardManager() { GUIUseWildCardManager::Destroy(); }

void GUIUseWildCardManager::InjectInto(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager,
                                       std::shared_ptr<Layers> layers, std::shared_ptr<CoinsManager> coinsManager,
                                       std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                       std::shared_ptr<UserProfileData> profile, std::shared_ptr<GameSessionModel> session) {
  cardStorage_ = std::move(cardStorage);
  actionManager_ = actionManager;
  layers_ = std::move(layers);
  coinsManager_ = std::move(coinsManager);
  unlockedCardManager_ = std::move(unlockedCardManager);
  profile_ = std::move(profile);
  session_ = std::move(session);
  isInited_ = true;
}

bool GUIUseWildCardManager::OnClick() {
  if (!isInited_ || !cardStorage_ || cardStorage_->IsDestroyed()) return false;
  CardPtr top;
  // True if a last open-deck card is found, is present and has a model of the wild type; if no
  // card is found the result is false.
  const bool wildOnTop = cardStorage_->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && BaseCard::IsPresent(top) &&
                         top->Model() && top->Model()->cardType == CARD_TYPE::WILD_CARD;
  const bool affordable = !coinsManager_ || coinsManager_->CheckActionAffordable(CardActionTypes::GET_WILD_CARD);
  const bool noTurns = unlockedCardManager_ && unlockedCardManager_->IsNoAvailableCards();
  // Success here means affordable and no wild card on top, so an affordable tap over an existing
  // wild card is reported as false.
  RoundAnalytics::Send(TapHelperEvent("tapWildCard", affordable && !wildOnTop,
                                      coinsManager_ ? coinsManager_->counterOfWildCard.get() : nullptr,
                                      FreeOf(profile_, RewardTypes::freeWildCard), noTurns, session_.get()));
  // Checked before the wild card on top: a player who can't pay is sent to the market even if one
  // lies there.
  if (!affordable) {
    ToTheMarket(coinsManager_.get(), session_.get(), "WildCardClick");
    return false;
  }
  if (wildOnTop) {
    // One wild card at a time: the player is pointed at the one already there, nothing is bought.
    if (actionManager_)
      actionManager_->AddAction(
          std::make_shared<FXAction>(std::any(), FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD, Priority::MINOR));
    return false;
  }
  AddWildCardToHand();
  OnWildCardBought.Invoke();
  if (session_) session_->OnUseHelper(CardActionTypes::GET_WILD_CARD);
  return true;
}

void GUIUseWildCardManager::AddWildCardToHand() {
  auto model = std::make_shared<CardModel>(0);
  model->cardType = CARD_TYPE::WILD_CARD;
  // The start position is the origin_ callback's if set, otherwise the open deck layer's origin,
  // otherwise a default Vector3.
  const Platform::Vector3 from =
      origin_ ? origin_() : (layers_ && layers_->openDeck ? layers_->openDeck->origin : Platform::Vector3());
  model->x = from.x;
  model->y = from.y;
  CardPtr card = cardStorage_->CreateCard(model, layers_ ? layers_->openDeck : nullptr);
  if (!card) return;
  card->TouchDisable();
  // Shown by its jump, which starts it at the button.
  card->Hide();
  auto action = std::make_shared<CardAction>(card, CardActionTypes::GET_WILD_CARD, Priority::MINOR);
  // Comes before AddAction below, so that whatever reacts to the action finds the card already in
  // the open deck.
  cardStorage_->PopCard(card, TypesOfCardPlaces::OPEN_DECK);
  card->PutInPlace();
  // Logged at once: the coin flow charges and the round's rules see the new open card before
  // anything else is tapped.
  if (actionManager_) actionManager_->AddAction(action, true);
}

void GUIUseWildCardManager::Destroy() {
  cardStorage_.reset();
  layers_.reset();
  coinsManager_.reset();
  unlockedCardManager_.reset();
  profile_.reset();
  session_.reset();
  actionManager_ = nullptr;
  // Makes OnClick return false at its first check, before it touches the released storage.
  isInited_ = false;
}

}  // namespace Tillbrook::Game
