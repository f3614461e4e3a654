/*
 * Puts water drops on the deck's cards and adds up what they are worth when a level ends. The
 * items manager picks the cards and books an amount for each; the game manager creates it in Init,
 * reacts to actions that bring cards into the deck, and reads the booked amounts back for the
 * total, the reward of a left card and the end tip. Init must run first: until then there is no
 * deck to count and no queue for the tip.
 */
#include "events/vegetables/VegetablesGame.h"

#include <cmath>

#include "core/ActionManager.h"
#include "game/boosters/BoosterActionTypes.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Random.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"

namespace Tillbrook::Game {

// ---- the drops on the deck ----

int32_t VegetablesGameItemsManager::DropsOf(int32_t dropsPerCard, float rewardMultiplier) {
  // Halves go to the even neighbour: 5 x 0.5 = 2.5 gives 2, and 7 x 0.5 = 3.5 gives 4. A product
  // that yields no int32 counts as 0 drops, and a negative one is raised to 0.
  const auto rounded = Platform::RoundHalfEvenToInt32(static_cast<double>(dropsPerCard) * static_cast<double>(rewardMultiplier));
  return rounded ? std::max(0, *rounded) : 0;
}

int32_t VegetablesGameItemsManager::GetTotalCardsCount() const {
  const auto storage = CardStorageOf();
  return storage ? static_cast<int32_t>(storage->GetCards(TypesOfCardPlaces::DECK).size()) : 0;
}

int32_t VegetablesGameItemsManager::GetPoints() { return _config ? _config->DropsPerCard : 0; }

void VegetablesGameItemsManager::PrepareFeature(BaseCard& card) {
  const auto& model = card.Model();
  if (!model) return;
  BaseGameItemsManager::PrepareFeature(card);
  // The base booked the plain points; the card holds them times the round's multiplier.
  const auto session = SessionOf();
  const int32_t drops = DropsOf(GetPoints(), session ? session->rewardMultiplier : 1.0f);
  // The entry is found by the model's address and overwritten, so the booked amount equals the one
  // set on the card's extra feature. With 20 drops per card and a multiplier of 1.5 both are 30.
  for (auto& [m, points] : MutableItemsMap())
    if (m == model.get()) points = drops;
  card.extraFeature().SetItemAmount(drops);
}

// Both arguments are ignored; the target count is the whole deck. With ten suitable cards, four
// open and six covered, one open card is taken first, leaving nine candidates for a count of nine,
// so all get drops. If one of the ten is unsuitable, eight candidates remain for nine and the
// method stops after the first card.
void VegetablesGameItemsManager::PrepareCards(int32_t, int32_t) {
  const auto storage = CardStorageOf();
  if (!storage) return;
  int32_t count = GetTotalCardsCount();
  CardList open, covered;
  for (const auto& card : storage->GetCards(TypesOfCardPlaces::DECK)) {
    const auto& model = card ? card->Model() : nullptr;
    if (!model || !IsCardSuitableForFeature(*card) || model->patternId != -1) continue;
    (model->lockedBy.empty() ? open : covered).push_back(card);
  }
  // Removes a random card from the list it is given, so no card is drawn twice. The list must not
  // be empty.
  auto take = [](CardList& list) {
    const int32_t i = Platform::Random::Range(0, static_cast<int32_t>(list.size()));
    CardPtr card = list[static_cast<size_t>(i)];
    list.erase(list.begin() + i);
    return card;
  };
  if (!open.empty()) {
    PrepareFeature(*take(open));
    --count;
  }
  if (static_cast<int32_t>(open.size() + covered.size()) < count) return;
  CardList pool = covered;
  // Open cards join the pool only when the covered ones cannot fill the count alone.
  if (static_cast<int32_t>(covered.size()) < count) pool.insert(pool.end(), open.begin(), open.end());
  for (int32_t i = 0; i < count && !pool.empty(); ++i) PrepareFeature(*take(pool));
}

// ---- the level's part ----

void VegetablesGameManager::Init(const LiveOpsRoundContext& context) {
  BaseItemsOnCardsGameManager::Init(context);
  storage_ = context.cardStorage;
  queue_ = context.actionManager;
  SetItemsManager(std::make_shared<VegetablesGameItemsManager>(_tournamentConfig));
}

VegetablesGameItemsManager* VegetablesGameManager::Items() const {
  // Null when the base holds no manager or one of another type, so callers must check.
  return dynamic_cast<VegetablesGameItemsManager*>(ItemsManager().get());
}

int32_t VegetablesGameManager::DropsInDeck() const {
  if (!storage_) return 0;
  int32_t drops = 0;
  // Amounts come from each card's booked entry, not from the deck size times the configured drops,
  // so cards that carry none add nothing.
  for (const auto& card : storage_->GetCards(TypesOfCardPlaces::DECK))
    if (card && IsSameLiveopsCard(*card)) drops += GetNumberItemsFromCard(card->Model().get());
  return drops;
}

int32_t VegetablesGameManager::CollectedItems() const { return BaseItemsOnCardsGameManager::CollectedItems() + DropsInDeck(); }

IHasLeftCardsReward::Reward VegetablesGameManager::RewardOfLeftCard(const BaseCard& card) const {
  Reward reward;
  // A card that does not belong to this event gives a default Reward, with no currency, amount or
  // template set here.
  if (!IsSameLiveopsCard(card)) return reward;
  reward.currencyType = CurrencyTypes::Drops;
  reward.amount = GetNumberItemsFromCard(card.Model().get());
  reward.popUpTemplate = VegetablesTemplates::kPopupOnCard;
  return reward;
}

bool VegetablesGameManager::TryShowEndGameTip(std::function<void()> then) {
  // False means that no tip was queued and that the callback will not be called, so the caller
  // must go on by itself. After true, the callback runs when the tip ends.
  if (!queue_ || !hasKnowledge_ || !gotKnowledge_ || hasKnowledge_(Knowledge::VEGETABLES_GAME_HINT)) return false;
  // A level that pays no drops has nothing to point at; the hint waits for one that has. (The left
  // cards are off the deck by now, on their way to being paid.)
  if (CollectedItems() < 1) return false;
  // Recorded as it is queued: a game closed on the tip does not show it again.
  gotKnowledge_(Knowledge::VEGETABLES_GAME_HINT);
  ShowTipToTargetData data;
  data.assetName = TipTemplates::kVegetablesGameHint;
  data.tipByKnowledge = Knowledge::VEGETABLES_GAME_HINT;
  data.offsetZ = -1;
  // The queued tip can outlive this manager. The weak pointer expires with alive_, and the
  // callback is then dropped instead of run.
  data.EndedCallback = [alive = std::weak_ptr<bool>(alive_), then = std::move(then)] {
    if (alive.lock() && then) then();
  };
  queue_->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), Knowledge::VEGETABLES_GAME_HINT,
                                                      VegetablesActionTypes::VEGETABLES_GAME_HINT, Priority::MAJOR));
  return true;
}

void VegetablesGameManager::GiveDrops(const CardList& cards) {
  VegetablesGameItemsManager* items = Items();
  if (!items) return;
  for (const auto& card : cards) {
    // Cards already recognised as this event's are skipped, so their drops are not worked out a
    // second time.
    if (!card || !card->Model() || IsSameLiveopsCard(*card)) continue;
    items->PrepareFeature(*card);
    card->extraFeature().Show();
  }
}

void VegetablesGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnAddedAction(action);
  const auto* cards = dynamic_cast<const CardAction*>(action.get());
  // An action of a listed type still does nothing here unless it is a CardAction with a card list.
  if (!cards || !cards->cards()) return;
  const std::string& type = action->type;
  if (type == CardActionTypes::STREAK_CARD_REWARD || type == CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD ||
      type == CardActionTypes::ADD_CARD_TO_DECK_FROM_STREAK || type == BoosterActionTypes::APPLY_BOOSTER_WILDCARD ||
      type == CardActionTypes::ADD_CARDS_TO_DECK || type == BoosterActionTypes::ADD_BOOSTER_TORNADO) {
    GiveDrops(*cards->cards());
  } else if (type == BoosterActionTypes::APPLY_BOOSTER_EXTRA_CARDS) {
    // This booster can bring cards in two places, the action's data and its own card list, so both
    // are served.
    if (const auto* list = action->DataAs<CardList>()) GiveDrops(*list);
    GiveDrops(*cards->cards());
  }
}

void VegetablesGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnUndoAction(action);
  const auto* cards = dynamic_cast<const CardAction*>(action.get());
  if (!cards || !cards->cards()) return;
  const std::string& type = action->type;
  // The cards the undo takes back out of the deck hide their drops (they keep their entry).
  if (type == CardActionTypes::ADD_CARDS_TO_DECK || type == CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD ||
      type == CardActionTypes::ADD_CARD_TO_DECK_FROM_STREAK || type == CardActionTypes::STREAK_CARD_REWARD)
    for (const auto& card : *cards->cards())
      if (card && IsSameLiveopsCard(*card)) card->extraFeature().Hide();
}

}  // namespace Tillbrook::Game
