/*
 * Puts an event's items on cards at level start and keeps the count of collected items during the
 * round. The two classes meet in itemsMap_: PrepareCards fills it through FillPattern,
 * PrepareFeature and SpreadOnFeature, and the game manager looks up a card's points there when an
 * action or an undo arrives. A card is tied to its event twice, by its entry in that map and by
 * tournamentType in its own record. The round's storage and session have to be injected before
 * PrepareCards, as FillPattern places nothing without a card storage.
 */
#include "liveops/EventItems.h"

#include <algorithm>

#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kDropCardFromField = "DROP_CARD_FROM_FIELD";
constexpr const char* kMoveCardFromDeckEndGame = "MOVE_CARD_FROM_DECK_END_GAME";
}  // namespace

// --- placing the items ---

void BaseGameItemsManager::InjectDependencies(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<GameSessionModel> session,
                                              Draw draw) {
  cardStorage_ = std::move(cardStorage);
  session_ = std::move(session);
  draw_ = std::move(draw);
  // The map holds raw pointers to a round's card models, so a new injection empties it;
  // PrepareCards has to come after. SetItemsManager and Init inject without a draw, which puts
  // back the default random source.
  itemsMap_.clear();
}

int32_t BaseGameItemsManager::Pick(int32_t size) const {
  if (size <= 1) return 0;
  const int32_t i = draw_ ? draw_(size) : Platform::Random::Range(0, size);
  // The clamp keeps the index inside the list whatever the draw returns. Size 0 also gives 0, so
  // callers check that their list is not empty before taking from it.
  return std::clamp(i, 0, size - 1);
}

void BaseGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  currentPatternId_ = currentPatternId;
  numberOfAvailableCards_ = numberOfAvailableCards;
  cardsWithItemsOnLevelStart_ = GetTotalCardsCount();
  std::vector<int32_t> others;
  if (session_ && session_->LevelModel)
    for (const auto& pattern : session_->LevelModel->patterns)
      if (pattern && pattern->Id != currentPatternId) others.push_back(pattern->Id);
  const TypesOfCardPlaces place = AffectedCardsPlace();
  if (!others.empty() && place != TypesOfCardPlaces::DECK) {
    // Shared evenly over the patterns; the last one takes the remainder.
    const int32_t share = cardsWithItemsOnLevelStart_ / static_cast<int32_t>(others.size() + 1);
    FillPattern(share, 1, place);
    int32_t handedOut = share;
    for (size_t i = 0; i < others.size(); ++i) {
      const bool last = i + 1 == others.size();
      // With 10 items, the current pattern and two others, the share is 3: the current pattern
      // gets 3, the first other 3 and the last 10 - 6 = 4. With 2 items the share is 0 and the
      // last pattern gets both.
      const int32_t n = last ? cardsWithItemsOnLevelStart_ - handedOut : share;
      FillPattern(n, others[i], TypesOfCardPlaces::NEXT_PATTERNS);
      handedOut += n;
    }
    return;
  }
  FillPattern(cardsWithItemsOnLevelStart_, place == TypesOfCardPlaces::DECK ? -1 : 0, place);
}

void BaseGameItemsManager::FillPattern(int32_t cardWithValue, int32_t patternId, TypesOfCardPlaces place) {
  if (!cardStorage_ || cardWithValue <= 0) return;
  CardList open, covered;
  for (const auto& card : cardStorage_->GetCards(place)) {
    const auto& model = card ? card->Model() : nullptr;
    if (!model || !IsCardSuitableForFeature(*card)) continue;
    // The field reads a card without a pattern (negative) as pattern 0.
    const int32_t cardPattern = place == TypesOfCardPlaces::DECK ? model->patternId : std::max(0, model->patternId);
    // Deck cards are compared by their raw id because PrepareCards asks for pattern -1 there;
    // raised to 0 they would not match.
    if (cardPattern != patternId) continue;
    (model->lockedBy.empty() ? open : covered).push_back(card);
  }
  auto take = [this](CardList& list) {
    const int32_t i = Pick(static_cast<int32_t>(list.size()));
    CardPtr card = list[static_cast<size_t>(i)];
    list.erase(list.begin() + i);
    return card;
  };
  if (place != TypesOfCardPlaces::DECK && numberOfAvailableCards_ < GetTotalCardsCount()) {
    // Fewer cards than items: the cards this game may use get one item each, and the points of
    // the rest are shared out over them.
    if (numberOfAvailableCards_ < 1) return;
    CardList all = covered;
    all.insert(all.end(), open.begin(), open.end());
    // With 3 available cards and 5 items for 4 suitable cards, the first three items land on cards
    // and the points of the other two are spread.
    for (int32_t i = 0; i < cardWithValue; ++i) {
      if (i < numberOfAvailableCards_ && !all.empty())
        PrepareFeature(*take(all));
      else
        SpreadOnFeature();
    }
    return;
  }
  // One item where the player sees it at once, the rest under other cards; a pool smaller than
  // the items wanted gets one item a card and the points of the others are shared out over them,
  // so that a level's worth is kept whatever its layout.
  if (!open.empty()) {
    PrepareFeature(*take(open));
    --cardWithValue;
  }
  CardList pool = covered;
  // Example with 5 items, 2 covered and 2 open cards: one open card already has its item, so 4
  // items face 2 covered cards and the other open card joins the pool. Three more items land and
  // the points of the fifth are spread.
  if (static_cast<int32_t>(covered.size()) < cardWithValue) pool.insert(pool.end(), open.begin(), open.end());
  for (int32_t i = 0; i < cardWithValue; ++i) {
    if (!pool.empty())
      PrepareFeature(*take(pool));
    else
      SpreadOnFeature();
  }
}

bool BaseGameItemsManager::IsCardSuitableForFeature(const BaseCard& card) const {
  const auto& model = card.Model();
  if (!model) return false;
  // A card this manager has marked fails too, because PrepareFeature sets tournamentType, so
  // repeated fills put no second item on it.
  return CardValues::IsFreeToBeExtraFeatured(model->cardType) && model->features.UsedByFeature.MechanicsType == Mechanics::NONE &&
         !model->features.tournamentType.has_value() && model->coins < 1;
}

int32_t BaseGameItemsManager::GetItemsByCardModel(const CardModel* model) const {
  for (const auto& [m, points] : itemsMap_)
    if (m == model) return points;
  return 0;
}

void BaseGameItemsManager::PrepareFeature(BaseCard& card) {
  const auto& model = card.Model();
  if (!model) return;
  itemsMap_.emplace_back(model.get(), GetPoints());
  // Set before SetCardModel, so that the extra feature receives a record that already names the
  // event's kind.
  model->features.tournamentType = static_cast<int32_t>(EventType());
  card.extraFeature().SetCardModel(*model);
}

void BaseGameItemsManager::SpreadOnFeature() {
  // Without any placed item there is nobody to share with, and the division below would be by
  // zero.
  if (itemsMap_.empty()) return;
  const int32_t points = GetPoints();
  const auto n = static_cast<int32_t>(itemsMap_.size());
  for (auto& [model, p] : itemsMap_) p += points / n;
  // 7 points over 3 cards add 2 to each, and the card that got its item first takes the 1 left
  // over, so the sum is kept.
  itemsMap_.front().second += points % n;
}

// --- counting them in the round ---

BaseItemsOnCardsGameManager::~BaseItemsOnCardsGameManager() { BaseItemsOnCardsGameManager::Destroy(); }

void BaseItemsOnCardsGameManager::SetItemsManager(std::shared_ptr<BaseGameItemsManager> items) {
  itemsManager_ = std::move(items);
  // If Init has already run with a round, the new manager gets it here; otherwise Init injects it,
  // so both orders work.
  if (itemsManager_ && session_) itemsManager_->InjectDependencies(cardStorage_, session_);
}

void BaseItemsOnCardsGameManager::Init(const LiveOpsRoundContext& context) {
  collectedItems_ = context.collectedPoints;
  if (!context.gameSessionModel) return;
  cardStorage_ = context.cardStorage;
  session_ = context.gameSessionModel;
  if (itemsManager_) itemsManager_->InjectDependencies(cardStorage_, session_);
  actionManager_ = context.actionManager;
  if (actionManager_)
    listener_ = actionManager_->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { OnAddedAction(a); });
  if (context.undoManager)
    undo_ = context.undoManager->OnUndoAction.Subscribe([this](const BaseAction::ActionPtr& a) { OnUndoAction(a); });
}

// The destructor calls this again, so the pointer and the id are cleared to keep the listener from
// being removed twice. Both callbacks capture `this` and must be gone before the object is. The
// items manager's Destroy runs on each call, so an override has to bear a second one.
void BaseItemsOnCardsGameManager::Destroy() {
  if (actionManager_ && listener_) actionManager_->RemoveListenerOfAdding(typeid(CardAction), listener_);
  actionManager_ = nullptr;
  listener_ = 0;
  undo_.Reset();
  if (itemsManager_) itemsManager_->Destroy();
}

bool BaseItemsOnCardsGameManager::IsSameLiveopsCard(const BaseCard& card) const {
  const auto& model = card.Model();
  return model && model->features.tournamentType == static_cast<int32_t>(EventType());
}

int32_t BaseItemsOnCardsGameManager::GetNumberItemsFromCard(const CardModel* model) const {
  return itemsManager_ ? itemsManager_->GetItemsByCardModel(model) : 0;
}

void BaseItemsOnCardsGameManager::CountItemsForDroppedCard(const BaseCard& card) {
  AddCollectedItems(GetNumberItemsFromCard(card.Model().get()));
}

// OnAddedAction calls this without checking for the event's mark, so an override also receives
// cards without an item; here their lookup gives 0.
void BaseItemsOnCardsGameManager::CountItemsForDeckCard(const BaseCard& card) {
  AddCollectedItems(GetNumberItemsFromCard(card.Model().get()));
}

// The points are looked up again at the undo, so they match what the drop added as long as the
// card's entry kept its value.
void BaseItemsOnCardsGameManager::UndoCountItemsForDroppedCard(const CardModel* model) {
  AddCollectedItems(-GetNumberItemsFromCard(model));
}

void BaseItemsOnCardsGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  const auto* cards = dynamic_cast<const CardAction*>(action.get());
  const CardPtr first = cards ? cards->GetFirstCard() : nullptr;
  if (!first) return;
  if (action->type == kDropCardFromField && IsSameLiveopsCard(*first))
    CountItemsForDroppedCard(*first);
  else if (action->type == kMoveCardFromDeckEndGame)
    CountItemsForDeckCard(*first);
}

void BaseItemsOnCardsGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  // Only field drops are counted back; undoing a deck move leaves the count as it is.
  if (!action || action->type != kDropCardFromField) return;
  const auto* cards = dynamic_cast<const CardAction*>(action.get());
  const CardPtr first = cards ? cards->GetFirstCard() : nullptr;
  if (first && IsSameLiveopsCard(*first)) UndoCountItemsForDroppedCard(first->Model().get());
}

}  // namespace Tillbrook::Game
