/*
 * Carries out the opponent's moves on its card registry and reports them to the balance manager
 * and, for the field, to the action queue. A field card goes from DetectCardActions through
 * PullDropAction to Uncover, and OpenBonusCard repeats the uncovering for bonus cards stacked on
 * one another. The queued drops come back through OnPvpAction and feed the scrolling rule. Prepare
 * has to come before any move on the field, and Destroy ends the subscriptions it made. The deck
 * and boost managers move cards between the registry's places without using the queue.
 */
#include "events/pvp/round/OpponentTable.h"

#include <algorithm>
#include <span>

#include "core/ActionManager.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/OpponentMovingPattern.h"
#include "events/pvp/round/PvPAction.h"
#include "game/balance/GameBalanceManager.h"
#include "game/mechanics/MechanicModels.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "platform/anim/ClipPlayer.h"

namespace Tillbrook::Game {

namespace {
// Gives AddedCardIds something lasting to refer to when a bonus card has added nothing.
const std::vector<int32_t> kNoIds;

// The level's vertical pattern's field size, or 0.
float FieldSizeOf(const GameSessionModel* session) {
  // The first vertical pattern in the level decides; later ones are not looked at.
  if (!session || !session->LevelModel) return 0;
  for (const auto& m : session->LevelModel->mechanics)
    if (m && m->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN) {
      const auto* vertical = dynamic_cast<const VerticalMovingPatternMechanicsModel*>(m.get());
      return vertical ? vertical->FieldSize : 0.0f;
    }
  return 0;
}

// Compares counts, not ids: a card locked by two others stays covered while one lock is removed,
// and a card with no locks is uncovered from the start (0 equals 0).
bool IsUncovered(const CardModel& model) { return model.removedLocks.size() == model.lockedBy.size(); }
}  // namespace

// ---- the field ----

OpponentFieldManager::OpponentFieldManager(std::shared_ptr<Layers> table) : table_(std::move(table)) {}

// The queue and the booster event hold callbacks into this object, so they must be removed before
// it goes. The action manager is a plain pointer and must still be alive here if the field is
// listening.
OpponentFieldManager::~OpponentFieldManager() { Destroy(); }

void OpponentFieldManager::Prepare(ActionManager* actionManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                   std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<OpenDeckManager> openDeckManager,
                                   std::shared_ptr<FakeOpponentManager> fakeOpponentManager,
                                   std::shared_ptr<GameSessionModel> gameSessionModel) {
  actionManager_ = actionManager;
  _gameBalanceManager = std::move(gameBalanceManager);
  _cardStorage = std::move(cardStorage);
  _openDeckManager = std::move(openDeckManager);
  _fakeOpponentManager = fakeOpponentManager;
  _gameSessionModel = std::move(gameSessionModel);
  if (!_cardStorage || !table_ || !table_->field) return;

  // The field's list in the order the opponent walks it: rows from the bottom up, each from the left.
  std::vector<CardModelPtr> models;
  if (_gameSessionModel && _gameSessionModel->LevelModel) models = _gameSessionModel->LevelModel->cards;
  // Sorts a copy, so the level's own list keeps its order. Null records go to the end, which also
  // keeps the comparison consistent. Cards at (2, 0), (0, 1) and (1, 0) come out as (1, 0), (2,
  // 0), (0, 1).
  std::stable_sort(models.begin(), models.end(), [](const CardModelPtr& a, const CardModelPtr& b) {
    if (!a || !b) return static_cast<bool>(a);
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  _cardStorage->Reserve(TypesOfCardPlaces::FIELD, models.size());
  for (const auto& model : models) {
    CardPtr card = _cardStorage->CreateCard(model, table_->field);
    if (!card) continue;
    card->Hide();
    card->PutInPlace(Platform::Vector3(0, kHiddenStartY, 0));
    // The count is taken before this card joins the field and runs over all layers: on layer 2
    // with 7 cards already counted, the order is 2 * 200 + 7 = 407. Layers keep apart as long as
    // the field's count stays below kOrdersPerLayer.
    card->SetDefaultRotation();
    // A card of a higher layer covers those of the lower ones.
    card->SetOrderIndex(model->layerId * kOrdersPerLayer +
                        static_cast<int32_t>(_cardStorage->CountCards(TypesOfCardPlaces::FIELD)));
    _cardStorage->PopCard(card, TypesOfCardPlaces::FIELD);
  }

  fieldSize_ = FieldSizeOf(_gameSessionModel.get());
  // LeftBorder is copied into the rule here, so a scene that sets its own must do it before
  // Prepare.
  _mechanic = std::make_shared<OpponentVerticalMovingPatternMechanicsModel>(LeftBorder, fieldSize_);
  _mechanic->Init(_cardStorage, actionManager_, _gameBalanceManager, table_);

  if (fakeOpponentManager)
    boosterHandler_ = fakeOpponentManager->OnUseBooster.Add([this](RewardTypes type) { OnUseBooster(type); });
  if (actionManager_) {
    // Removing first keeps a repeated Prepare on the same queue from registering the listener
    // twice.
    actionManager_->RemoveListenerOfAdding<PvPAction>(this, &OpponentFieldManager::OnPvpAction);
    actionManager_->AddListenerOfAdding<PvPAction>(this, &OpponentFieldManager::OnPvpAction);
    listening_ = true;
  }
}

const std::vector<int32_t>& OpponentFieldManager::AddedCardIds(int32_t bonusCardId) const {
  const auto it = addedCardIds_.find(bonusCardId);
  return it == addedCardIds_.end() ? kNoIds : it->second;
}

// An empty list has two meanings: the move was refused, or the drop uncovered nothing. The balance
// manager hears of the attempt before the field, lock and neighbour tests, so it is told of
// refused cards too.
CardList OpponentFieldManager::DetectCardActions(const CardPtr& card) {
  if (!BaseCard::IsPresent(card) || !card->Model() || !_cardStorage || !_openDeckManager) return _emptyList;
  if (_gameBalanceManager) _gameBalanceManager->DetectCardActions(card);
  if (!_cardStorage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) return _emptyList;
  if (!IsUncovered(*card->Model()) || !GameRules::AreNeighbors(*card->Model(), _openDeckManager->LastOpenCardModel()))
    return _emptyList;
  return PullDropAction(card);
}

// Expects a card with a model and a registry, which both callers have checked. If card 5 locks
// cards 2 and 3, and 3 is also locked by 6, only 2 is returned; 3 waits for 6 to go.
CardList OpponentFieldManager::Uncover(const CardPtr& card, const std::shared_ptr<BaseAction>& open) {
  CardList uncovered;
  const CardModelPtr model = card->Model();
  for (int32_t id : model->locks) {
    const CardPtr* covered = _cardStorage->FindCard(id);
    if (!covered || !BaseCard::IsPresent(*covered) || !(*covered)->Model()) continue;
    const CardPtr beneath = *covered;
    beneath->RemoveLock(model->id, Mechanics::NONE);
    if (IsUncovered(*beneath->Model())) uncovered.push_back(beneath);
  }
  CardList playable;
  for (const auto& c : uncovered)
    if (CardValues::IsPlayableCard(c->Model()->cardType)) playable.push_back(c);
  // The result holds every uncovered card, not just the playable ones, because OpenBonusCard looks
  // for the bonus cards in it.
  if (playable.empty()) return uncovered;
  if (open) open->AddSubAction(std::make_shared<PvPAction>(std::any(playable), PvPActionTypes::OPEN_CARDS, Priority::MINOR));
  if (_gameBalanceManager) _gameBalanceManager->OpenCardsOnField(std::span<const CardPtr>(playable));
  return uncovered;
}

CardList OpponentFieldManager::PullDropAction(const CardPtr& card) {
  // The card changes place and the locks come off before the drop is announced, so listeners find
  // the table already changed and the drop's OPEN_CARDS sub-action already attached.
  _cardStorage->PopCard(card, TypesOfCardPlaces::OPEN_DECK);
  auto drop = std::make_shared<PvPAction>(std::any(card), PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD, Priority::MINOR);
  const CardList uncovered = Uncover(card, drop);
  // At once: the scores and the field's scrolling see the drop before any bonus card's step.
  if (actionManager_) actionManager_->AddAction(drop, true);
  std::vector<std::shared_ptr<BaseAction>> actions;
  OpenBonusCard(actions, uncovered, nullptr);
  if (actionManager_ && !actions.empty()) actionManager_->AddActions(actions, false);
  return uncovered;
}

// Appends a bonus card's action before going beneath it, so the outer card is cleared first. If
// bonus A covers bonus B and B covers regular card 9, the actions are A, then B, and 9 is listed
// under B. At the top level there is no parent list, since the drop carries its own.
void OpponentFieldManager::OpenBonusCard(std::vector<std::shared_ptr<BaseAction>>& actions, const CardList& openedCards,
                                         CardList* parentOpenedCards) {
  for (const auto& card : openedCards) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    if (card->Model()->cardType != CARD_TYPE::BONUS_CARD) {
      if (parentOpenedCards) parentOpenedCards->push_back(card);
      if (_gameBalanceManager) _gameBalanceManager->OpenCardsOnField(card);
      continue;
    }
    auto bonus =
        std::make_shared<PvPAction>(std::any(card), PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD, Priority::MINOR);
    _cardStorage->PopCard(card, TypesOfCardPlaces::CLOUD);
    // Shared because the action stores it now and the recursive call below fills it afterwards.
    // The payload is therefore a pointer to a list, unlike the plain CardList that Uncover stores
    // under the same action type, and a reader of the std::any has to tell them apart.
    auto opened = std::make_shared<CardList>();
    bonus->AddSubAction(std::make_shared<PvPAction>(std::any(opened), PvPActionTypes::OPEN_CARDS, Priority::MINOR));
    CardList added;
    // The first visit creates an empty entry, and that emptiness separates a first clearing from a
    // repeat. A repeat returns the remembered cards to the deck instead of making new ones,
    // skipping those no longer present.
    std::vector<int32_t>& ids = addedCardIds_[card->Model()->id];
    if (!ids.empty()) {
      for (int32_t id : ids)
        if (const CardPtr* again = _cardStorage->FindCard(id); again && BaseCard::IsPresent(*again)) {
          _cardStorage->PopCard(*again, TypesOfCardPlaces::DECK);
          added.push_back(*again);
        }
    } else {
      // A negative setting counts as no cards. With 3, three cards are made and the last of them
      // ends up on top of the deck.
      const int32_t count = std::max(0, card->Model()->features.hasAdditionalCards);
      for (const auto& fresh : _cardStorage->CreateCards(CARD_TYPE::REGULAR_CARD, count, table_ ? table_->cloud : nullptr)) {
        _cardStorage->PopCard(fresh, TypesOfCardPlaces::DECK);
        ids.push_back(fresh->Model()->id);
        added.push_back(fresh);
      }
    }
    bonus->AddSubAction(std::make_shared<PvPAction>(std::any(added), PvPActionTypes::ADD_CARDS_TO_DECK, Priority::MINOR));
    actions.push_back(bonus);
    // No action is passed, because the cards beneath are reported through `opened`.
    const CardList beneath = Uncover(card, nullptr);
    OpenBonusCard(actions, beneath, opened.get());
  }
}

// Every PvPAction put on the queue arrives here, including the field's own moves, whose type is
// not among the rule's triggers.
void OpponentFieldManager::OnPvpAction(const std::shared_ptr<BaseAction>& action) {
  if (_mechanic && action && action->type != PvPActionTypes::PREPARE_LOCATION_CARDS) _mechanic->ProcessAction(action);
}

void OpponentFieldManager::OnUseBooster(RewardTypes boosterType) {
  Platform::ClipPlayer* clips = _boosterAnimation.get();
  if (!clips) return;
  // Stopping first lets a second booster start its clip afresh; a booster with no clip here still
  // ends the one playing.
  if (clips->IsPlaying()) clips->Stop();
  if (boosterType == RewardTypes::freeExtraCards)
    clips->Play("AddCards");
  else if (boosterType == RewardTypes::freeWildCard)
    clips->Play("WC");
}

// Can be called twice, as each mark is cleared once used. The opponent is held weakly and may be
// gone already, in which case there is no event to leave. The listener is removed before the rule
// is destroyed, so no action reaches a dead rule.
void OpponentFieldManager::Destroy() {
  if (auto opponent = _fakeOpponentManager.lock(); opponent && boosterHandler_) opponent->OnUseBooster.Remove(boosterHandler_);
  boosterHandler_ = 0;
  if (actionManager_ && listening_) actionManager_->RemoveListenerOfAdding<PvPAction>(this, &OpponentFieldManager::OnPvpAction);
  listening_ = false;
  if (_mechanic) _mechanic->Destroy();
  _mechanic.reset();
  _fakeOpponentManager.reset();
}

// ---- the deck ----

OpponentDeckManager::OpponentDeckManager(std::shared_ptr<CardStorage> cardStorage,
                                         std::shared_ptr<GameBalanceManager> gameBalanceManager)
    : _cardStorage(std::move(cardStorage)), _gameBalanceManager(std::move(gameBalanceManager)) {}

// Only fills the deck: the cards stay hidden and the balance manager is not told of them until
// they are drawn.
void OpponentDeckManager::Prepare(const std::vector<CardModelPtr>& cardModels, const std::shared_ptr<CardContainer>& deck) {
  if (!_cardStorage) return;
  for (const auto& model : cardModels) {
    CardPtr card = _cardStorage->CreateCard(model, deck);
    if (!card) continue;
    card->Hide();
    _cardStorage->PopCard(card, TypesOfCardPlaces::DECK);
  }
}

void OpponentDeckManager::DetectCardActions() {
  CardPtr top;
  if (!_cardStorage || !_cardStorage->TryGetLastCard(TypesOfCardPlaces::DECK, top)) return;
  // The card lies on the open deck before the balance manager deals it.
  _cardStorage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  if (_gameBalanceManager) _gameBalanceManager->OpenCardInOpenDeck(top);
}

// Once the registry is released, Prepare and DetectCardActions return without doing anything.
void OpponentDeckManager::Destroy() {
  _cardStorage.reset();
  _gameBalanceManager.reset();
}

// ---- the boosters ----

OpponentBoostManager::OpponentBoostManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CardContainer> deck)
    : _cardStorage(std::move(cardStorage)), _deck(std::move(deck)) {}

bool OpponentBoostManager::UseWildCard() {
  if (!_cardStorage) return false;
  CardPtr top;
  // Only the top card counts: a wild card further down, or an empty open deck, does not stop a new
  // one.
  if (_cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top) && dynamic_cast<WildCard*>(top.get())) return false;
  auto model = std::make_shared<CardModel>(0);
  model->cardType = CARD_TYPE::WILD_CARD;
  CardPtr card = _cardStorage->CreateCard(model, _deck);
  if (!card) return false;
  card->Hide();
  _cardStorage->PopCard(card, TypesOfCardPlaces::OPEN_DECK);
  return true;
}

bool OpponentBoostManager::UseExtraCards() {
  AddNumberOffCards(kExtraCards);
  return true;
}

CardList OpponentBoostManager::AddNumberOffCards(int32_t n) {
  if (!_cardStorage) return {};
  CardList created = _cardStorage->CreateCards(CARD_TYPE::REGULAR_CARD, n, _deck);
  // Each card goes in at the bottom, so walking backwards leaves the first one lowest: a, b, c
  // under a deck holding d gives c d, then b c d, then a b c d. The next card to be drawn is still
  // d.
  for (auto it = created.rbegin(); it != created.rend(); ++it) _cardStorage->UnshiftCard(*it, TypesOfCardPlaces::DECK);
  return created;
}

}  // namespace Tillbrook::Game
