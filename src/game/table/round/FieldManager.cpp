/*
 * Deals a level's cards out in patterns and turns a tap on a field card into actions. The
 * constructor builds the layers, creates the cards hidden and puts the first pattern on the field
 * and the others in a waiting place. A tap runs from DetectCardActions into a drop, a feature
 * action or a shake. A drop moves the card to the open deck, takes its locks off other cards,
 * opens those that came free and then plays out freed bonus cards. The card registry changes at
 * once, while the action queue receives actions describing the change. Destroy releases the
 * registry, after which the tap path returns early.
 */
#include "game/table/round/FieldManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "game/animation/DropCardAnimationData.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/TapRules.h"
#include "game/table/round/ICardCoinsManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "FieldManager:";
const std::vector<int32_t> kNoIds;

bool Locks(const CardModel& m, Mechanics kind) {
  return std::find(m.features.lockedByFeatures.begin(), m.features.lockedByFeatures.end(), kind) !=
         m.features.lockedByFeatures.end();
}

// Free for an event item: nothing on it yet (no event kind, or the None kind 0).
bool CarriesNoEventItem(const CardModel& m) { return !m.features.tournamentType || *m.features.tournamentType == 0; }
}  // namespace

FieldManager::FieldManager(ActionManager* actionManager, std::shared_ptr<GameSessionModel> gameSessionModel,
                           LevelModelPtr levelModel, std::shared_ptr<Layers> layers,
                           std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<OpenDeckManager> openDeckManager,
                           std::shared_ptr<GameBalanceManager> gameBalanceManager,
                           std::shared_ptr<ICardCoinsManager> cardCoinsManager, CardsAddingStyle bonusCardsAddingStyle)
    : _actionManager(actionManager),
      _gameSessionModel(std::move(gameSessionModel)),
      _levelModel(std::move(levelModel)),
      _layers(std::move(layers)),
      _cardStorage(std::move(cardStorage)),
      _openDeckManager(std::move(openDeckManager)),
      _gameBalanceManager(std::move(gameBalanceManager)),
      _cardCoinsManager(std::move(cardCoinsManager)),
      _bonusCardsAddingStyle(bonusCardsAddingStyle) {
  // CreatePatternCards reads both pointers without testing them, so the constructor ends here
  // before it gets that far.
  if (!_cardStorage || !_levelModel) {
    Platform::Log::Error(kArea, "a field needs a card registry and a level");
    return;
  }
  // Places have to exist before cards are made, because CreatePatternCards puts new cards straight
  // into them. A place that is already registered is left as it is.
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD})
    if (!_cardStorage->IsPlaceRegistered(place)) _cardStorage->RegisterCardPlace(place);
  // A level without patterns plays under id 0, one with patterns starts at id 1. With patterns 1,
  // 2 and 3, the cards of 1 go to the field and those of 2 and 3 wait in NEXT_PATTERNS.
  _currentPatternId = _levelModel->patterns.empty() ? 0 : 1;
  if (!_cardStorage->IsPlaceRegistered(TypesOfCardPlaces::NEXT_PATTERNS))
    _cardStorage->RegisterCardPlace(TypesOfCardPlaces::NEXT_PATTERNS);

  if (_layers) {
    // Old layers are cleared first, then new ones are stored under their record's id, the same id
    // that a card's layerId is looked up by. A record that gives no layer is skipped here, and
    // cards naming it are logged and left out later.
    _layers->Destroy();
    for (const auto& record : _levelModel->layers) {
      if (!record || !_layers->field) continue;
      auto layer = _cardStorage->CreateCardsLayer(_layers->field);
      if (!layer) continue;
      layer->SetModel(record);
      _layers->AddCardLayer(record->id, layer);
    }
  }

  // A card with pattern id -1 becomes 0, so in a level without patterns it matches the current id
  // 0 and reaches the field. This writes to the level's own card records, and must come before the
  // first CreatePatternCards call compares the ids.
  for (const auto& card : _levelModel->cards)
    if (card && card->patternId < 0) card->patternId = 0;
  CreatePatternCards(_currentPatternId, TypesOfCardPlaces::FIELD);
  std::vector<int32_t> otherPatterns;
  for (const auto& pattern : _levelModel->patterns) {
    if (!pattern || pattern->Id == _currentPatternId) continue;
    CreatePatternCards(pattern->Id, TypesOfCardPlaces::NEXT_PATTERNS);
    otherPatterns.push_back(pattern->Id);
  }
  // Coins come after the loop because by now the cards of the waiting patterns exist too. The list
  // holds the ids of the patterns that did not start on the field.
  if (_cardCoinsManager) _cardCoinsManager->PrepareCardsWithCoins(otherPatterns);
}

FieldManager::~FieldManager() = default;

// Walks the level's cards in their listed order and puts those of one pattern into the given
// place. A card without a layer or a card class is logged and skipped, so one bad record does not
// stop the rest of the deal.
void FieldManager::CreatePatternCards(int32_t patternId, TypesOfCardPlaces place) {
  for (const auto& model : _levelModel->cards) {
    if (!model || model->patternId != patternId) continue;
    auto layer = _layers ? _layers->GetCardsLayer(model->layerId) : nullptr;
    if (!layer) {
      Platform::Log::Error(kArea, "card " + std::to_string(model->id) + " names layer " +
                                      std::to_string(model->layerId) + ", which the level does not have; left out");
      continue;
    }
    auto card = _cardStorage->CreateCard(model, layer);
    if (!card) {
      Platform::Log::Error(kArea, "no card class for type " + std::to_string(static_cast<int>(model->cardType)) +
                                      " of card " + std::to_string(model->id) + "; left out");
      continue;
    }
    if (layer->model()) card->SetOrderIndex(layer->model()->CardsSortingOrder());
    card->PutInPlace();
    card->Hide();  // the level-start sequence shows it
    _cardStorage->PopCard(card, place);
    // Counts regular cards with no mechanic, no event item and no coins of their own. The counter
    // is not reset between calls, so it adds up over the patterns: 20 such cards in pattern 1 and
    // 15 in pattern 2 give 35.
    if (model->cardType == CARD_TYPE::REGULAR_CARD && model->features.UsedByFeature.MechanicsType == Mechanics::NONE &&
        CarriesNoEventItem(*model) && model->coins <= 0)
      ++_numberOfFeatureFreeCards;
  }
}

// The stored count dates from when the cards were created, before the coin manager was called, so
// its coin cards are taken off here on each call. With 35 counted and 5 coin cards the answer is
// 32 only if the manager reports 3; at 5 it is 30.
int32_t FieldManager::NumberOfFeatureFreeCards() const {
  return _numberOfFeatureFreeCards - (_cardCoinsManager ? _cardCoinsManager->CardsWithCoinsCount() : 0);
}

void FieldManager::AddAction(BaseAction::ActionPtr action, bool executeImmediate) {
  if (_actionManager) _actionManager->AddAction(std::move(action), executeImmediate);
}

// A session with no id, or an empty one, is not recounted.
void FieldManager::RecountIfActive() {
  if (_gameSessionModel && _cardStorage && _gameSessionModel->Id && !_gameSessionModel->Id->empty())
    _gameSessionModel->UpdateCardsAmount(*_cardStorage);
}

// Entry point for a tap. Returns the cards that the tap freed, which is an empty list for anything
// but a drop.
CardList FieldManager::DetectCardActions(const CardPtr& card, bool ignoreNeighborhoods) {
  if (!_cardStorage || !BaseCard::IsPresent(card) || !card->Model()) return {};
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  if (!_cardStorage->TryGetPlaceOfCard(card->Model()->id, place) || place != TypesOfCardPlaces::FIELD) return {};
  // Compares the object itself and not just its id: a card object that the registry no longer
  // holds under this id is ignored, even though the id is still on the field.
  if (_cardStorage->GetCardByCardID(card->Model()->id) != card) return {};
  if (HasPlace(BlackListOfActions, place)) return {};

  CardList freed;
  // The tapped card is judged against the last open card, so this has to be read before a drop
  // puts the tapped card there.
  switch (JudgeFieldTap(*card->Model(), *_openDeckManager->GetLastOpenCardModel(), ignoreNeighborhoods).outcome) {
    case FieldTapOutcome::Drop: freed = PullDropAction(card, TypesOfCardPlaces::OPEN_DECK); break;
    case FieldTapOutcome::FeatureAction: PullFeatureAction(card); break;
    case FieldTapOutcome::Shake: PullShakeAction(card); break;
    case FieldTapOutcome::Nothing: break;
  }
  // Runs after whichever outcome was chosen, once the registry already shows the card's new place.
  RecountIfActive();
  return freed;
}

CardList FieldManager::PullDropAction(const CardPtr& card, TypesOfCardPlaces place) {
  if (!_cardStorage || !BaseCard::IsPresent(card) || !card->Model()) return {};
  // Holding the model keeps it alive and readable for the game events below, whatever the move and
  // the opening hooks do to the card.
  const CardModelPtr model = card->Model();
  // Read before the move. DropCard fills its animation data from the card's position after
  // PopCard, so the value kept here is written over it below to give the animation its true
  // starting point.
  const Platform::Vector3 origin = card->WorldPosition();
  // On the open deck first: the values dealt to the freed cards are judged against it.
  _cardStorage->PopCard(card, place);
  BaseAction::ActionPtr drop;
  // DropCard hands the new action back through its third argument and returns the freed cards,
  // including bonus cards, which OpenBonusCard needs below.
  CardList freed = DropCard(card, place, drop);
  if (auto* data = drop->DataAs<DropCardAnimationData>()) data->originalPosition = origin;
  AddAction(drop, true);
  // The game events of the drop come after the drop in the log, so undoing the drop (which
  // walks back from the end) meets them first and takes them back with it.
  PostDropGameEvents(*model);
  std::vector<BaseAction::ActionPtr> actions;
  // The null parent list marks the top level: cards freed by the drop itself were already listed
  // by OpenCards, so there is no further list to add them to.
  OpenBonusCard(actions, freed, nullptr);
  if (_actionManager && !actions.empty()) _actionManager->AddActions(actions, false);
  return freed;
}

// Makes the drop action first, because OpenCards hangs the opened cards on it as a sub-action. The
// card itself must already have been moved by the caller; here it just releases the cards it was
// holding.
CardList FieldManager::DropCard(const CardPtr& baseCard, TypesOfCardPlaces, BaseAction::ActionPtr& dropCardAction) {
  dropCardAction = std::make_shared<CardAction>(baseCard, std::any(DropCardAnimationData{baseCard->WorldPosition()}),
                                                CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  CardList freed = DropCardFromField(baseCard->Model()->id);
  OpenCards(freed, dropCardAction);
  return freed;
}

// Posts four events with an amount of 1: colour, rank, suit and the card as such. A card without a
// value uses a default CardValueModel, so it still posts the same four.
void FieldManager::PostDropGameEvents(const CardModel& model) {
  const CardValueModel none;
  const CardValueModel& value = model.cardValue ? *model.cardValue : none;
  AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfColor,
                                              GameEventActionPayload{std::string(ColorName(value.color)), 1}),
            false);
  AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfRank,
                                              GameEventActionPayload{std::string(RankName(value.rank)), 1}),
            false);
  AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCardOfSuit,
                                              GameEventActionPayload{std::string(SuitName(value.suit)), 1}),
            false);
  AddAction(std::make_shared<GameEventAction>(GameEventType::CollectCard, GameEventActionPayload{"", 1}), false);
}

// An open card that does not fit gets one shake type, a closed one the other. A null card counts
// as closed.
void FieldManager::PullShakeAction(const CardPtr& card) {
  const char* type = card && card->IsOpen() ? CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD
                                            : CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD;
  AddAction(std::make_shared<CardAction>(card, type, Priority::MINOR), false);
}

void FieldManager::PullFeatureAction(const CardPtr& card) {
  AddAction(std::make_shared<CardAction>(card, CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE, Priority::MINOR), false);
}

// Releases what this card locks and returns the cards that came free; it does not move the card.
// Extra locks go first, so that the checks in GetUnlockedCardsByIds already see them removed.
CardList FieldManager::DropCardFromField(int32_t cardId) {
  if (!_cardStorage) return {};
  CardPtr card = _cardStorage->GetCardByCardID(cardId);
  if (!BaseCard::IsPresent(card) || !card->Model()) return {};
  const CardModelPtr model = card->Model();
  RemoveExtraLocks(*model);
  return GetUnlockedCardsByIds(model->locks, model->id, Mechanics::NONE);
}

// Takes one lock off each listed card and returns those left with none. If card 5 is held by 8 and
// 9, releasing 8 does not return it and releasing 9 afterwards does. Ids without a present card
// are skipped.
CardList FieldManager::GetUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId,
                                             Mechanics mechanicsType) {
  CardList unlocked;
  if (!_cardStorage) return unlocked;
  for (int32_t id : ids) {
    CardPtr card = _cardStorage->GetCardByCardID(id);
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    card->RemoveLock(lockCardId, mechanicsType);
    if (card->Unlocked()) {
      unlocked.push_back(card);
    } else if (card->Model()->features.hasExtraLock && card->LockedByItself()) {
      card->TouchEnable();
    }
  }
  return unlocked;
}

void FieldManager::RemoveExtraLocks(const CardModel& model) {
  if (!_cardStorage) return;
  for (int32_t id : model.extraLocks) {
    CardPtr card = _cardStorage->GetCardByCardID(id);
    if (BaseCard::IsPresent(card)) card->RemoveExtraLock(model.id);
  }
}

// A null card, or one without a model, counts as having no such lock. OpenCards tests for null
// beforehand, so there the answer rests on the two moving-pattern mechanics.
bool FieldManager::DoesntHaveDistanceLock(const CardPtr& card) {
  if (!card || !card->Model()) return true;
  return !Locks(*card->Model(), Mechanics::MOVING_PATTERN) && !Locks(*card->Model(), Mechanics::VERTICAL_MOVING_PATTERN);
}

// Filters the freed cards down to playable ones without a moving-pattern lock, and opens those.
// The full list is returned, so a bonus card dropped by the filter still reaches OpenBonusCard.
CardList FieldManager::OpenCards(const CardList& allOpenedCards, const BaseAction::ActionPtr& dropCardActon) {
  auto opened = std::make_shared<CardList>();
  for (const auto& card : allOpenedCards) {
    if (!card || !card->Model()) continue;
    if (CardValues::IsPlayableCard(card->Model()->cardType) && DoesntHaveDistanceLock(card)) opened->push_back(card);
  }
  if (dropCardActon && !opened->empty())
    dropCardActon->AddSubAction(std::make_shared<CardAction>(opened, CardActionTypes::OPEN_CARDS, Priority::MINOR));
  // Listeners run once the sub-action is attached but before the cards get their values, and also
  // when nothing was opened.
  if (dropCardActon) OnDetectAction.Invoke(dropCardActon);
  TryOverrideOpenedCards(*opened);
  return allOpenedCards;
}

// Three passes in a fixed order: hooks that go before the balancer, the balancer, then hooks that
// go after it. A later pass works on what the earlier ones left.
void FieldManager::TryOverrideOpenedCards(const CardList& cards) {
  // The loops walk a copy, so a hook that changes the registered list cannot upset them.
  const OverrideCardsList hooks = overrideCardsManagers;
  for (const auto& hook : hooks)
    if (hook && !hook->IsAfterBalancer()) hook->TryOverrideCardOnField(cards);
  if (_gameBalanceManager) _gameBalanceManager->OpenCardsOnField(cards);
  for (const auto& hook : hooks)
    if (hook && hook->IsAfterBalancer()) hook->TryOverrideCardOnField(cards);
}

// Returns a reference. An id with no entry gets the shared empty list, so a lookup does not create
// an entry.
const std::vector<int32_t>& FieldManager::GetAddedCardIds(int32_t bonusCardId) const {
  const auto it = _bonusAddedCardIds.find(bonusCardId);
  return it == _bonusAddedCardIds.end() ? kNoIds : it->second;
}

// Plays out freed bonus cards: each leaves for CLOUD, adds its cards to the deck and releases what
// it locked, and the method then calls itself on those. A chain of bonus cards thus ends up as
// several actions in one list, outer ones first.
void FieldManager::OpenBonusCard(std::vector<BaseAction::ActionPtr>& actions, const CardList& openedCards,
                                 CardList* parentOpenedCards) {
  if (!_cardStorage) return;
  for (const auto& card : openedCards) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    const CardModelPtr model = card->Model();
    if (model->cardType == CARD_TYPE::BONUS_CARD) {
      auto bonusDrop = std::make_shared<CardAction>(card, std::any(DropCardAnimationData{card->WorldPosition()}),
                                                    CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, Priority::MINOR);
      _cardStorage->PopCard(card, TypesOfCardPlaces::CLOUD);
      // The list is empty when it goes into the sub-action. Both share it, so cards that the
      // recursive call adds at the end still show up there.
      auto openList = std::make_shared<CardList>();
      bonusDrop->AddSubAction(std::make_shared<CardAction>(openList, CardActionTypes::OPEN_CARDS, Priority::MINOR));

      auto added = std::make_shared<CardList>();
      auto& ids = _bonusAddedCardIds[model->id];
      // Ids remembered from an earlier drop of the same bonus card mean its cards are reused, and
      // the deck does not gain a second set. A bonus card that adds nothing has an empty list and
      // takes the other branch again, making none.
      if (!ids.empty()) {
        for (int32_t id : ids) {
          CardPtr again = _cardStorage->GetCardByCardID(id);
          if (!BaseCard::IsPresent(again)) continue;
          _cardStorage->PopCard(again, TypesOfCardPlaces::DECK);
          added->push_back(again);
        }
      } else {
        // A negative number counts as none: -1 gives 0 cards, 3 gives 3.
        const int32_t count = std::max(0, model->features.hasAdditionalCards);
        CardList created = _cardStorage->CreateCards(CARD_TYPE::REGULAR_CARD, count, _layers ? _layers->cloud : nullptr);
        for (const auto& fresh : created) {
          // Index 0 is used when the deck already holds something. With an empty deck and three
          // new cards in End style, the first goes in through PopCard and the next two at index 0.
          if (_bonusCardsAddingStyle == CardsAddingStyle::End && _cardStorage->HasAnyCards(TypesOfCardPlaces::DECK))
            _cardStorage->AddCardTo(fresh, TypesOfCardPlaces::DECK, 0);
          else
            _cardStorage->PopCard(fresh, TypesOfCardPlaces::DECK);
          ids.push_back(fresh->Model()->id);
          added->push_back(fresh);
        }
      }
      bonusDrop->AddSubAction(std::make_shared<CardAction>(added, CardActionTypes::ADD_CARDS_TO_DECK, Priority::MINOR));
      actions.push_back(bonusDrop);
      CardList freedByBonus = DropCardFromField(model->id);
      OpenBonusCard(actions, freedByBonus, openList.get());
    } else if (model->ExtraUnlocked()) {
      // Cards freed by a bonus card join that bonus card's own opening list. The balancer is asked
      // card by card, since these did not pass through OpenCards.
      if (parentOpenedCards) parentOpenedCards->push_back(card);
      if (_gameBalanceManager) _gameBalanceManager->OpenCardsOnField(card);
    }
  }
}

// Moves the next pattern's cards onto the field. The id goes up by one, so pattern ids must run
// without gaps: with 1, 2 and 3 two calls reach 3, and a third call does nothing because the last
// id is current.
void FieldManager::SetNextPatternToField() {
  if (!_levelModel || !_cardStorage || _levelModel->patterns.empty()) return;
  const auto& last = _levelModel->patterns.back();
  if (!last || last->Id == _currentPatternId) return;
  ++_currentPatternId;
  // PopCard takes cards out of this place during the loop, so a copy is walked.
  for (const auto& card : _cardStorage->CopyCards(TypesOfCardPlaces::NEXT_PATTERNS))
    if (card && card->Model() && card->Model()->patternId == _currentPatternId)
      _cardStorage->PopCard(card, TypesOfCardPlaces::FIELD);
}

// The new card object needs its layer's sorting order set again, as CreatePatternCards did for the
// old one. Without a registry the original card comes back unchanged.
CardPtr FieldManager::ReplaceCard(const CardPtr& baseCard, CARD_TYPE newCardType) {
  if (!_cardStorage) return baseCard;
  CardPtr replaced = _cardStorage->ReplaceCard(baseCard, newCardType);
  if (replaced && replaced->Model() && _layers) {
    if (auto layer = _layers->GetCardsLayer(replaced->Model()->layerId); layer && layer->model())
      replaced->SetOrderIndex(layer->model()->CardsSortingOrder());
  }
  return replaced;
}

// Clearing the hooks and listeners drops whatever they captured. The remembered bonus card ids are
// kept, so GetAddedCardIds still answers afterwards.
void FieldManager::Destroy() {
  _cardStorage.reset();
  _levelModel.reset();
  _layers.reset();
  _openDeckManager.reset();
  _gameBalanceManager.reset();
  _cardCoinsManager.reset();
  overrideCardsManagers.clear();
  OnDetectAction.Clear();
}

}  // namespace Tillbrook::Game
