#include "events/gemhunt/GemHuntGame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/ProfileSubRecords.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {

GemHuntGameItemsManager::GemHuntGameItemsManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

int32_t GemHuntGameItemsManager::Value(int32_t bet, int32_t step, float rewardMultiplier) {
  const double exact = static_cast<double>(bet) * step * static_cast<double>(rewardMultiplier);
  const double down = std::floor(exact);
  const double rest = exact - down;
  double value = down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) value = down + 1;
  return static_cast<int32_t>(value);
}

int32_t GemHuntGameItemsManager::Level() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 0;
}

int32_t GemHuntGameItemsManager::GetTotalCardsCount() const {
  return world_.multipliers ? world_.multipliers().GetNumberCardsPerLevel(Level()) : 0;
}

void GemHuntGameItemsManager::PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) {
  lastCardIndex_ = 0;
  counters_.clear();
  // A level started under the buff is valued with it and is not doubled again.
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  isMultipliersModified_ = factor > 1.0f;
  BaseGameItemsManager::PrepareCards(currentPatternId, numberOfAvailableCards);
  ShowAmounts();
}

int32_t GemHuntGameItemsManager::GetPoints() {
  const std::vector<int32_t> steps =
      world_.multipliers ? world_.multipliers().GetValuesForMultiplier(Level()) : std::vector<int32_t>{};
  if (lastCardIndex_ < 0 || lastCardIndex_ >= static_cast<int32_t>(steps.size())) return 0;
  const auto session = SessionOf();
  const int32_t bet = session ? session->bet : 1;
  const float reward = session ? session->rewardMultiplier : 1.0f;
  return Value(bet, steps[static_cast<size_t>(lastCardIndex_)], reward);
}

void GemHuntGameItemsManager::PrepareFeature(BaseCard& card) {
  BaseGameItemsManager::PrepareFeature(card);
  ++lastCardIndex_;
  const int32_t limit = world_.type == GemHuntGameplayType::TimerBased  ? world_.timerLimit
                        : world_.type == GemHuntGameplayType::TurnBased ? world_.turnLimit
                                                                        : 0;
  if (limit < 1) return;
  counters_.emplace_back(&card, limit);
  card.extraFeature().SetItemCounter(limit);
}

std::vector<const BaseCard*> GemHuntGameItemsManager::CountDownMove(const std::vector<const BaseCard*>& ignore) {
  std::vector<const BaseCard*> counted;
  const auto storage = CardStorageOf();
  if (!storage) return counted;
  const CardList& field = storage->GetCards(TypesOfCardPlaces::FIELD);
  for (auto& [card, left] : counters_) {
    if (left < 1 || !card->IsOpen() || std::find(ignore.begin(), ignore.end(), card) != ignore.end()) continue;
    if (std::none_of(field.begin(), field.end(), [c = card](const CardPtr& f) { return f.get() == c; })) continue;
    --left;
    card->extraFeature().SetItemCounter(left);
    if (left < 1) card->extraFeature().SetItemAmount(0);
    counted.push_back(card);
  }
  return counted;
}

void GemHuntGameItemsManager::GiveMoveBack(const std::vector<const BaseCard*>& cards) {
  for (auto& [card, left] : counters_) {
    if (std::find(cards.begin(), cards.end(), card) == cards.end()) continue;
    ++left;
    card->extraFeature().SetItemCounter(left);
    card->extraFeature().SetItemAmount(CollectableGems(card->Model().get()));
  }
}

std::optional<int32_t> GemHuntGameItemsManager::CounterOf(const CardModel* model) const {
  for (const auto& [card, left] : counters_)
    if (card->Model().get() == model) return left;
  return std::nullopt;
}

int32_t GemHuntGameItemsManager::CollectableGems(const CardModel* model) const {
  const std::optional<int32_t> left = CounterOf(model);
  return left && *left < 1 ? 0 : GetItemsByCardModel(model);
}

void GemHuntGameItemsManager::OnSecondPassed() {
  for (auto& [card, left] : counters_) {
    if (left < 1 || !card->IsOpen()) continue;
    --left;
    card->extraFeature().SetItemCounter(left);
    // Out of time: the gems are gone from the card.
    if (left < 1) card->extraFeature().SetItemAmount(0);
  }
}

void GemHuntGameItemsManager::SpreadOnFeature() {
  BaseGameItemsManager::SpreadOnFeature();
  ++lastCardIndex_;
}

bool GemHuntGameItemsManager::TryApplyBuffToPoints() {
  if (isMultipliersModified_) return false;
  const float factor = world_.buffFactor ? world_.buffFactor() : 1.0f;
  if (factor <= 1.0f) return false;
  isMultipliersModified_ = true;
  for (auto& [model, gems] : MutableItemsMap()) gems = static_cast<int32_t>(std::trunc(static_cast<double>(factor) * gems));
  ShowAmounts();
  return true;
}

void GemHuntGameItemsManager::ShowAmounts() {
  const auto storage = CardStorageOf();
  if (!storage) return;
  for (TypesOfCardPlaces place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS})
    for (const auto& card : storage->GetCards(place))
      if (card && card->Model() && card->Model()->features.tournamentType == static_cast<int32_t>(EventType()))
        card->extraFeature().SetItemAmount(CollectableGems(card->Model().get()));
}

// --- the round's part ---

GemHuntGameManager::GemHuntGameManager(GemHuntRoundWorld world) : world_(std::move(world)) {}

void GemHuntGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  SetItemsManager(std::make_shared<GemHuntGameItemsManager>(world_));
  if (world_.type == GemHuntGameplayType::TimerBased && context.secondPassed)
    seconds_ = context.secondPassed->Subscribe([this] {
      if (GemHuntGameItemsManager* items = Items()) items->OnSecondPassed();
    });
}

void GemHuntGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnAddedAction(action);
  GemHuntGameItemsManager* items = Items();
  if (!items || world_.type != GemHuntGameplayType::TurnBased || !action) return;
  if (action->type != CardActionTypes::DROP_CARD_FROM_FIELD && action->type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
    return;
  const auto* move = dynamic_cast<const CardAction*>(action.get());
  // A card a booster or a mechanic removes is no move of the player's.
  if (!move || !CardAction::IsRegularCardDrop(*move)) return;
  std::vector<const BaseCard*> ignore;
  if (const CardPtr first = move->GetFirstCard()) ignore.push_back(first.get());
  for (const auto& sub : action->GetSubActionsByType(CardActionTypes::OPEN_CARDS))
    if (const auto* opened = dynamic_cast<const CardAction*>(sub.get()); opened && opened->cards())
      for (const auto& c : *opened->cards()) ignore.push_back(c.get());
  moves_.emplace_back(action.get(), items->CountDownMove(ignore));
}

void GemHuntGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnUndoAction(action);
  GemHuntGameItemsManager* items = Items();
  if (!items || !action) return;
  for (auto it = moves_.rbegin(); it != moves_.rend(); ++it)
    if (it->first == action.get()) {
      items->GiveMoveBack(it->second);
      moves_.erase(std::next(it).base());
      return;
    }
}

void GemHuntGameManager::Destroy() {
  seconds_.Reset();
  BaseItemsOnCardsGameManager::Destroy();
}

void GemHuntGameManager::CountItemsForDroppedCard(const BaseCard& card) {
  const GemHuntGameItemsManager* items = Items();
  if (items) AddCollectedItems(items->CollectableGems(card.Model().get()));
}

void GemHuntGameManager::UndoCountItemsForDroppedCard(const CardModel* model) {
  const GemHuntGameItemsManager* items = Items();
  if (items) AddCollectedItems(-items->CollectableGems(model));
}

GemHuntGameItemsManager* GemHuntGameManager::Items() const {
  return dynamic_cast<GemHuntGameItemsManager*>(ItemsManager().get());
}

int32_t GemHuntGameManager::CurrentMultiplier() const {
  const GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  return record ? record->currentMultiplier : 1;
}

void GemHuntGameManager::IncreaseMultiplier() {
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  const int32_t top = world_.config ? std::max(1, world_.config->MaxMultiplier) : 1;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = std::clamp(record->currentMultiplier + 1, 1, top);
}

void GemHuntGameManager::OnGameWin(int32_t /*amount*/) {
  seconds_.Reset();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  IncreaseMultiplier();
  if (const GemHuntGameItemsManager* items = Items())
    record->lastCardsWithItemsOnLevelStart = items->CardsWithItemsOnLevelStart();
  record->lastCollectedCardsCount = 0;
  record->Notify();
  if (world_.send) {
    Corvanta::Analytics::HACustomEvent e("tournamentPointsMultiplier");
    e.AddParams("value", world_.multipliers ? world_.multipliers().GetSum(record->currentMultiplier) : 0);
    e.AddParams("type", std::string("GemHunt"));
    world_.send(e);
  }
}

void GemHuntGameManager::OnGameLose() {
  seconds_.Reset();
  GemHuntUserData* record = world_.record ? world_.record() : nullptr;
  if (!record) return;
  record->prevMultiplier = record->currentMultiplier;
  record->currentMultiplier = 1;
  // Saved now: a game closed after a loss must not start the next level at the old level.
  record->Notify();
}

void GemHuntGameManager::OnBuffStarted() {
  GemHuntGameItemsManager* items = Items();
  if (items && items->TryApplyBuffToPoints()) AddCollectedItems(CollectedItems());
}

}  // namespace Tillbrook::Game
