#include "round/table/FieldManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/mechanics/LockMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/TapRules.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Log.h"
#include "round/animation/DropCardAnimationData.h"
#include "round/table/ICardCoinsManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFieldManagerArea = "FieldManager:";
const std::vector<int32_t> kNoIds;

// Free for an event item: nothing on it yet (no event kind, or the None kind 0).
bool CarriesNoEventItem(const CardModel& m) { return !m.features.tournamentType || *m.features.tournamentType == 0; }
}  // namespace

FieldManager::FieldManager(ActionManager* actionManager, std::shared_ptr<GameSessionModel> gameSessionModel,
                           LevelModelPtr levelModel, std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> cardStorage,
                           std::shared_ptr<OpenDeckManager> openDeckManager,
                           std::shared_ptr<GameBalanceManager> gameBalanceManager,
                           std::shared_ptr<ICardCoinsManager> cardCoinsManager, CardsAddingStyle bonusCardsAddingStyle)
    : actionManager_(actionManager),
      gameSessionModel_(std::move(gameSessionModel)),
      levelModel_(std::move(levelModel)),
      layers_(std::move(layers)),
      cardStorage_(std::move(cardStorage)),
      openDeckManager_(std::move(openDeckManager)),
      gameBalanceManager_(std::move(gameBalanceManager)),
      cardCoinsManager_(std::move(cardCoinsManager)),
      bonusCardsAddingStyle_(bonusCardsAddingStyle) {
  if (!cardStorage_ || !levelModel_) {
    Platform::Log::Error(kFieldManagerArea, "a field needs a card registry and a level");
    return;
  }
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD})
    if (!cardStorage_->IsPlaceRegistered(place)) cardStorage_->RegisterCardPlace(place);
  currentPatternId_ = levelModel_->patterns.empty() ? 0 : 1;
  if (!cardStorage_->IsPlaceRegistered(TypesOfCardPlaces::NEXT_PATTERNS))
    cardStorage_->RegisterCardPlace(TypesOfCardPlaces::NEXT_PATTERNS);

  if (layers_) {
    layers_->Destroy();
    // Every round adds its level's layers: their records' list grows once, not layer by layer.
    layers_->ReserveCardLayers(levelModel_->layers.size());
    for (const auto& record : levelModel_->layers) {
      if (!record || !layers_->field) continue;
      auto layer = cardStorage_->CreateCardsLayer(layers_->field);
      if (!layer) continue;
      layer->SetModel(record);
      layers_->AddCardLayer(record->id, std::move(layer));
    }
  }

  PrepareLayout();
  CreatePatternCards(currentPatternId_, TypesOfCardPlaces::FIELD);
  std::vector<int32_t> otherPatterns;
  for (const auto& pattern : levelModel_->patterns) {
    if (!pattern || pattern->Id == currentPatternId_) continue;
    CreatePatternCards(pattern->Id, TypesOfCardPlaces::NEXT_PATTERNS);
    otherPatterns.push_back(pattern->Id);
  }
  if (cardCoinsManager_) cardCoinsManager_->PrepareCardsWithCoins(otherPatterns);
}

FieldManager::~FieldManager() = default;

void FieldManager::PrepareLayout() {
  // Every round lays out a whole level: its piles and layers get their room at once rather than
  // growing card by card. A level has a handful of layers, so they are counted in a short list;
  // it lists its cards layer by layer, so the list is searched only when the layer changes.
  // The same walk sets a record's negative pattern to 0, before the counts here and every later
  // question of the card's pattern read it.
  const int32_t onField = currentPatternId_;
  size_t cards = 0, field = 0;
  std::vector<std::pair<int32_t, size_t>> perLayer;
  perLayer.reserve(levelModel_->layers.size() + 1);
  size_t current = 0;  // the entry of the last card's layer, once there is one
  for (const auto& model : levelModel_->cards) {
    if (!model) continue;
    if (model->patternId < 0) model->patternId = 0;
    ++cards;
    if (model->patternId == onField) ++field;
    if (perLayer.empty() || perLayer[current].first != model->layerId) {
      auto it = std::find_if(perLayer.begin(), perLayer.end(), [&](const auto& l) { return l.first == model->layerId; });
      if (it == perLayer.end()) it = perLayer.emplace(perLayer.end(), model->layerId, 0);
      current = static_cast<size_t>(it - perLayer.begin());
    }
    ++perLayer[current].second;
  }
  cardStorage_->Reserve(TypesOfCardPlaces::FIELD, field);
  cardStorage_->Reserve(TypesOfCardPlaces::NEXT_PATTERNS, cards - field);
  if (!layers_) return;
  for (const auto& [layerId, count] : perLayer)
    if (auto layer = layers_->GetCardsLayer(layerId)) layer->Reserve(count);
}

void FieldManager::CreatePatternCards(int32_t patternId, TypesOfCardPlaces place) {
  // A level lists its cards layer by layer: the layer is looked up again only when it changes,
  // and so is its reference as the cards' container (not made anew for every card).
  std::shared_ptr<CardsLayer> layer;
  std::shared_ptr<CardContainer> parent;
  int32_t layerId = 0;
  for (const auto& model : levelModel_->cards) {
    if (!model || model->patternId != patternId) continue;
    if (!layer || model->layerId != layerId) {
      layer = layers_ ? layers_->GetCardsLayer(model->layerId) : nullptr;
      parent = layer;
      layerId = model->layerId;
    }
    if (!layer) {
      Platform::Log::Error(kFieldManagerArea, "card " + std::to_string(model->id) + " names layer " +
                                                  std::to_string(model->layerId) + ", which the level does not have; left out");
      continue;
    }
    auto card = cardStorage_->CreateCard(model, parent);
    if (!card) {
      Platform::Log::Error(kFieldManagerArea, "no card class for type " + std::to_string(static_cast<int>(model->cardType)) +
                                                  " of card " + std::to_string(model->id) + "; left out");
      continue;
    }
    if (layer->model()) card->SetOrderIndex(layer->model()->CardsSortingOrder());
    card->PutInPlace();
    card->Hide();  // the level-start sequence shows it
    cardStorage_->PopNewCard(std::move(card), place);
    if (model->cardType == CARD_TYPE::REGULAR_CARD && model->features.UsedByFeature.MechanicsType == Mechanics::NONE &&
        CarriesNoEventItem(*model) && model->coins <= 0)
      ++numberOfFeatureFreeCards_;
  }
}

int32_t FieldManager::NumberOfFeatureFreeCards() const {
  return numberOfFeatureFreeCards_ - (cardCoinsManager_ ? cardCoinsManager_->CardsWithCoinsCount() : 0);
}

void FieldManager::AddAction(BaseAction::ActionPtr action, bool executeImmediate) {
  if (actionManager_) actionManager_->AddAction(std::move(action), executeImmediate);
}

void FieldManager::RecountIfActive() {
  if (gameSessionModel_ && cardStorage_ && gameSessionModel_->Id && !gameSessionModel_->Id->empty())
    gameSessionModel_->UpdateCardsAmount(*cardStorage_);
}

CardList FieldManager::DetectCardActions(const CardPtr& card, bool ignoreNeighborhoods) {
  // The one list, returned by its name alone: it is made where the caller's answer goes.
  CardList freed;
  DetectCardActions(card, ignoreNeighborhoods, freed);
  return freed;
}

void FieldManager::TapOnField(const CardPtr& card) {
  if (tapFreedInUse_) {
    DetectCardActions(card, false);
    return;
  }
  // The list is emptied (its cards let go) when the tap ends, as the answer of DetectCardActions
  // would be; its room stays for the next tap.
  struct InUse {
    FieldManager& field;
    explicit InUse(FieldManager& f) : field(f) { field.tapFreedInUse_ = true; }
    ~InUse() {
      field.tapFreed_.clear();
      field.tapFreedInUse_ = false;
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
  } inUse(*this);
  DetectCardActions(card, false, tapFreed_);
}

void FieldManager::DetectCardActions(const CardPtr& card, bool ignoreNeighborhoods, CardList& freed) {
  if (!cardStorage_ || !BaseCard::IsPresent(card) || !card->Model()) return;
  // The card's place and the registry's handle of it are read from its entry at once.
  const CardPtr* held = cardStorage_->FindCardIn(card->Model()->id, TypesOfCardPlaces::FIELD);
  if (!held || *held != card) return;
  if (HasPlace(BlackListOfActions, TypesOfCardPlaces::FIELD)) return;

  switch (JudgeFieldTap(*card->Model(), openDeckManager_->LastOpenCardModel(), ignoreNeighborhoods).outcome) {
    // Nearly every tap drops. The tap found `card` as the registry's own handle of its id, on the
    // field, and nothing has moved since: the drop need not look it up again.
    case FieldTapOutcome::Drop: PullDropOf(card, TypesOfCardPlaces::OPEN_DECK, true, freed); break;
    case FieldTapOutcome::FeatureAction: PullFeatureAction(card); break;
    case FieldTapOutcome::Shake: PullShakeAction(card); break;
    case FieldTapOutcome::Nothing: break;
    case FieldTapOutcome::ThrowAtNet: PullThrowAtNetAction(card); break;
  }
  RecountIfActive();
}

bool FieldManager::DropActionUnread() const {
  return OnDetectAction.Empty() && (!actionManager_ || !actionManager_->Heard(typeid(CardAction)));
}

CardList FieldManager::PullDropAction(const CardPtr& card, TypesOfCardPlaces place) {
  if (!cardStorage_ || !BaseCard::IsPresent(card) || !card->Model()) return {};
  const CardPtr* held = cardStorage_->FindCard(card->Model()->id);
  CardList freed;
  PullDropOf(card, place, held && *held == card, freed);
  return freed;
}

void FieldManager::PullDropOf(const CardPtr& card, TypesOfCardPlaces place, bool registryOwn, CardList& freed) {
  const CardModelPtr model = card->Model();
  // The drop's action (and its list of opened cards) is read only by the log and the mechanics: a
  // round with neither (the instant bot's) would build it at every drop only to let it go. The
  // cards move and open, and the log counts the drop, all the same.
  const bool unread = DropActionUnread();
  const Platform::Vector3 origin = unread ? Platform::Vector3{} : card->WorldPosition();
  // On the open deck first: the values dealt to the freed cards are judged against it.
  cardStorage_->PopCard(card, place);
  BaseAction::ActionPtr drop;
  // The tapped card is nearly always the registry's own (which the move keeps): its record is at
  // hand, and the cards it covers are freed into the caller's list without the card being looked
  // up again.
  if (unread && registryOwn)
    FreeCardsUnder(*model, freed);
  else
    freed = !unread ? DropCard(card, place, drop) : DropCardFromField(model->id);
  if (unread) {
    OpenFreedCards(freed);
    if (actionManager_) actionManager_->AddUnheard(CardActionTypes::DROP_CARD_FROM_FIELD);
  } else {
    if (auto* data = drop->DataAs<DropCardAnimationData>()) data->originalPosition = origin;
    AddAction(drop, true);
  }
  // The game events of the drop come after the drop in the log, so undoing the drop (which
  // walks back from the end) meets them first and takes them back with it.
  // The events are for the goal trackers and the log; a round with neither (the instant bot's)
  // would make and drop them unheard.
  if (!actionManager_ || actionManager_->Heard(typeid(GameEventAction))) PostDropGameEvents(*model);
  // Nearly half the drops free no card: no bonus card to play, nothing to post.
  if (freed.empty()) return;
  std::vector<BaseAction::ActionPtr> actions;
  OpenBonusCard(actions, freed, nullptr);
  if (actionManager_ && !actions.empty()) actionManager_->AddActions(actions, false);
}

CardList FieldManager::DropCard(const CardPtr& baseCard, TypesOfCardPlaces, BaseAction::ActionPtr& dropCardAction) {
  dropCardAction = std::make_shared<CardAction>(baseCard, std::any(DropCardAnimationData{baseCard->WorldPosition()}),
                                                CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR);
  CardList freed = DropCardFromField(baseCard->Model()->id);
  OpenCards(freed, dropCardAction);
  return freed;
}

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

void FieldManager::PullShakeAction(const CardPtr& card) {
  const char* type =
      card && card->IsOpen() ? CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD : CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD;
  AddAction(std::make_shared<CardAction>(card, type, Priority::MINOR), false);
}

void FieldManager::PullThrowAtNetAction(const CardPtr& card) {
  if (!cardStorage_ || !BaseCard::IsPresent(card) || !card->Model()) return;
  const CardList& open = cardStorage_->GetCards(TypesOfCardPlaces::OPEN_DECK);
  if (open.empty()) return;
  const CardPtr thrown = open.back();
  CardList inHand{thrown};
  if (open.size() >= 2) inHand.push_back(open[open.size() - 2]);
  cardStorage_->PopCard(thrown, TypesOfCardPlaces::CLOUD);
  card->RemoveLock(card->Model()->id, Mechanics::NONE);
  auto action =
      std::make_shared<CardAction>(card, std::any(std::move(inHand)), MechanicActionTypes::DROP_EXTRA_LOCK, Priority::MINOR);
  BaseAction::ActionPtr logged = action;
  OnDetectAction.Invoke(logged);
  // Its value is dealt against the open card it now lies beside.
  TryOverrideOpenedCards(CardList{card});
  AddAction(logged, true);
}

void FieldManager::PullFeatureAction(const CardPtr& card) {
  AddAction(std::make_shared<CardAction>(card, CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE, Priority::MINOR), false);
}

CardList FieldManager::DropCardFromField(int32_t cardId) {
  if (!cardStorage_) return {};
  const CardPtr* card = cardStorage_->FindCard(cardId);
  if (!card || !BaseCard::IsPresent(*card) || !(*card)->Model()) return {};
  const CardModelPtr model = (*card)->Model();
  CardList freed;
  FreeCardsUnder(*model, freed);
  return freed;
}

void FieldManager::FreeCardsUnder(const CardModel& model, CardList& freed) {
  // Most cards hold no extra lock over others: such a drop has none to lift and makes no call.
  if (!model.extraLocks.empty()) RemoveExtraLocks(model);
  AddUnlockedCardsByIds(model.locks, model.id, Mechanics::NONE, freed);
}

CardList FieldManager::GetUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics mechanicsType) {
  CardList unlocked;
  AddUnlockedCardsByIds(ids, lockCardId, mechanicsType, unlocked);
  return unlocked;
}

void FieldManager::AddUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics mechanicsType,
                                         CardList& unlocked) {
  if (!cardStorage_) return;
  for (int32_t id : ids) {
    const CardPtr* held = cardStorage_->FindCard(id);
    if (!held || !BaseCard::IsPresent(*held) || !(*held)->Model()) continue;
    BaseCard& card = **held;
    card.RemoveLock(lockCardId, mechanicsType);
    if (card.Unlocked()) {
      // Room for every id at the first freed card: a drop that frees two grows no list.
      if (unlocked.empty()) unlocked.reserve(ids.size());
      unlocked.push_back(*held);
    } else if (card.Model()->features.hasExtraLock && card.LockedByItself()) {
      card.TouchEnable();
    }
  }
}

void FieldManager::RemoveExtraLocks(const CardModel& model) {
  if (!cardStorage_) return;
  for (int32_t id : model.extraLocks) {
    const CardPtr* card = cardStorage_->FindCard(id);
    if (card && BaseCard::IsPresent(*card)) (*card)->RemoveExtraLock(model.id);
  }
}

bool FieldManager::DoesntHaveDistanceLock(const CardPtr& card) {
  if (!card || !card->Model()) return true;
  // Asked of every freed card: one plain walk of its mechanic locks (nearly always none) for both
  // moving kinds.
  for (const Mechanics kind : card->Model()->features.lockedByFeatures)
    if (kind == Mechanics::MOVING_PATTERN || kind == Mechanics::VERTICAL_MOVING_PATTERN) return false;
  return true;
}

namespace {
// A freed card that opens: one that is played, with no distance lock holding it. In line: a drop
// asks it of every card it frees.
[[gnu::always_inline]] inline bool Opens(const CardPtr& card) {
  return card && card->Model() && CardValues::IsPlayableCard(card->Model()->cardType) &&
         FieldManager::DoesntHaveDistanceLock(card);
}

// The freed cards of a drop that frees some that do not open: the list of those that do is made
// here, out of line, so that the common drop's opening saves no registers for it.
[[gnu::noinline]] void OpenOnlyOpening(FieldManager& field, const CardList& freed) {
  CardList opened;
  opened.reserve(freed.size());
  for (const auto& card : freed)
    if (Opens(card)) opened.push_back(card);
  field.TryOverrideOpenedCards(opened);
}
}  // namespace

CardList FieldManager::OpenCards(const CardList& allOpenedCards, const BaseAction::ActionPtr& dropCardActon) {
  auto opened = std::make_shared<CardList>();
  opened->reserve(allOpenedCards.size());
  for (const auto& card : allOpenedCards)
    if (Opens(card)) opened->push_back(card);
  if (dropCardActon && !opened->empty())
    dropCardActon->AddSubAction(std::make_shared<CardAction>(opened, CardActionTypes::OPEN_CARDS, Priority::MINOR));
  if (dropCardActon) OnDetectAction.Invoke(dropCardActon);
  TryOverrideOpenedCards(*opened);
  return allOpenedCards;
}

void FieldManager::OpenFreedCards(const CardList& freed) {
  // Nearly every drop frees only cards that open: the freed list itself is then the opened one.
  for (const auto& card : freed)
    if (!Opens(card)) {
      OpenOnlyOpening(*this, freed);
      return;
    }
  TryOverrideOpenedCards(freed);
}

void FieldManager::TryOverrideOpenedCards(const CardList& cards) {
  // Most rounds have no hooks: the list is copied (against hooks that change it) only when it
  // holds any, out of line, so that this short path is built into the drop's opening.
  if (!overrideCardsManagers.empty())
    OverrideOpenedCardsWithHooks(cards);
  else if (gameBalanceManager_)
    gameBalanceManager_->OpenCardsOnField(cards);
}

void FieldManager::OverrideOpenedCardsWithHooks(const CardList& cards) {
  const OverrideCardsList hooks = overrideCardsManagers;
  for (const auto& hook : hooks)
    if (hook && !hook->IsAfterBalancer()) hook->TryOverrideCardOnField(cards);
  if (gameBalanceManager_) gameBalanceManager_->OpenCardsOnField(cards);
  for (const auto& hook : hooks)
    if (hook && hook->IsAfterBalancer()) hook->TryOverrideCardOnField(cards);
}

const std::vector<int32_t>& FieldManager::GetAddedCardIds(int32_t bonusCardId) const {
  const auto it = bonusAddedCardIds_.find(bonusCardId);
  return it == bonusAddedCardIds_.end() ? kNoIds : it->second;
}

void FieldManager::OpenBonusCard(std::vector<BaseAction::ActionPtr>& actions, const CardList& openedCards,
                                 CardList* parentOpenedCards) {
  if (!cardStorage_) return;
  for (const auto& card : openedCards) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    // Nearly every freed card is an ordinary one: only a bonus card's record is held by a handle
    // of its own here, for the moves and drops of its play.
    if (card->Model()->cardType == CARD_TYPE::BONUS_CARD) {
      const CardModelPtr model = card->Model();
      auto bonusDrop = std::make_shared<CardAction>(card, std::any(DropCardAnimationData{card->WorldPosition()}),
                                                    CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, Priority::MINOR);
      cardStorage_->PopCard(card, TypesOfCardPlaces::CLOUD);
      auto openList = std::make_shared<CardList>();
      bonusDrop->AddSubAction(std::make_shared<CardAction>(openList, CardActionTypes::OPEN_CARDS, Priority::MINOR));

      auto added = std::make_shared<CardList>();
      auto& ids = bonusAddedCardIds_[model->id];
      if (!ids.empty()) {
        for (int32_t id : ids) {
          CardPtr again = cardStorage_->GetCardByCardID(id);
          if (!BaseCard::IsPresent(again)) continue;
          cardStorage_->PopCard(again, TypesOfCardPlaces::DECK);
          added->push_back(again);
        }
      } else {
        const int32_t count = std::max(0, model->features.hasAdditionalCards);
        CardList created = cardStorage_->CreateCards(CARD_TYPE::REGULAR_CARD, count, layers_ ? layers_->cloud : nullptr);
        for (const auto& fresh : created) {
          if (bonusCardsAddingStyle_ == CardsAddingStyle::End && cardStorage_->HasAnyCards(TypesOfCardPlaces::DECK))
            cardStorage_->AddCardTo(fresh, TypesOfCardPlaces::DECK, 0);
          else
            cardStorage_->PopCard(fresh, TypesOfCardPlaces::DECK);
          ids.push_back(fresh->Model()->id);
          added->push_back(fresh);
        }
      }
      bonusDrop->AddSubAction(std::make_shared<CardAction>(added, CardActionTypes::ADD_CARDS_TO_DECK, Priority::MINOR));
      actions.push_back(bonusDrop);
      CardList freedByBonus = DropCardFromField(model->id);
      OpenBonusCard(actions, freedByBonus, openList.get());
    } else if (card->Model()->ExtraUnlocked()) {
      if (parentOpenedCards) parentOpenedCards->push_back(card);
      if (gameBalanceManager_) gameBalanceManager_->OpenCardsOnField(card);
    }
  }
}

void FieldManager::SetNextPatternToField() {
  if (!levelModel_ || !cardStorage_ || levelModel_->patterns.empty()) return;
  const auto& last = levelModel_->patterns.back();
  if (!last || last->Id == currentPatternId_) return;
  ++currentPatternId_;
  for (const auto& card : cardStorage_->CopyCards(TypesOfCardPlaces::NEXT_PATTERNS))
    if (card && card->Model() && card->Model()->patternId == currentPatternId_)
      cardStorage_->PopCard(card, TypesOfCardPlaces::FIELD);
}

CardPtr FieldManager::ReplaceCard(const CardPtr& baseCard, CARD_TYPE newCardType) {
  if (!cardStorage_) return baseCard;
  CardPtr replaced = cardStorage_->ReplaceCard(baseCard, newCardType);
  if (replaced && replaced->Model() && layers_) {
    if (auto layer = layers_->GetCardsLayer(replaced->Model()->layerId); layer && layer->model())
      replaced->SetOrderIndex(layer->model()->CardsSortingOrder());
  }
  return replaced;
}

void FieldManager::Destroy() {
  cardStorage_.reset();
  levelModel_.reset();
  layers_.reset();
  openDeckManager_.reset();
  gameBalanceManager_.reset();
  cardCoinsManager_.reset();
  overrideCardsManagers.clear();
  OnDetectAction.Clear();
}

bool FieldManager::CopyStateFrom(const FieldManager& source) {
  if (!source.overrideCardsManagers.empty() || !overrideCardsManagers.empty()) return false;
  BlackListOfActions = source.BlackListOfActions;
  currentPatternId_ = source.currentPatternId_;
  numberOfFeatureFreeCards_ = source.numberOfFeatureFreeCards_;
  bonusAddedCardIds_ = source.bonusAddedCardIds_;
  return true;
}

}  // namespace Tillbrook::Game
