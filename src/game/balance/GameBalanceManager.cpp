#include "game/balance/GameBalanceManager.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <typeinfo>

#include "game/balance/GetTwistTriggerEvent.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/ListRoom.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/TableCopy.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

GameBalanceManager::WeightTable SortedTable(GameBalanceManager::WeightTable table) {
  // Ascending by weight, equal weights in their order: a stable insertion sort, as a table holds
  // two or three actions and every deal sorts its two at its start (the library's stable sort
  // takes a buffer from the heap for them).
  for (size_t i = 1; i < table.size(); ++i)
    for (size_t j = i; j > 0 && table[j].second < table[j - 1].second; --j) std::swap(table[j], table[j - 1]);
  return table;
}

int32_t Sum(const GameBalanceManager::WeightTable& table) {
  int32_t total = 0;
  for (const auto& [action, weight] : table) total += weight;
  return total;
}

bool HasCompleteValue(const CardPtr& card) { return card && card->Model() && card->Model()->HasValue(); }

}  // namespace

size_t UnsuitableRanks::Walk(const CardModel* model) const {
  for (size_t i = 0; i < live_; ++i)
    if (entries_[i].first == model) return i;
  return live_;
}

// The slots of the ranks' lists with room for `id`: they grow by doubling, not to each new id, as
// a new table's first plan adds its cards in ascending ids, and empty slots past the highest id
// answer as the slots' end does. A handful of times a table: kept out of the additions' way.
void UnsuitableRanks::SlotsFor(std::vector<uint32_t>& slots, size_t id) {
  slots.resize(std::max({id + 1, 2 * slots.size(), size_t{64}}), 0);
}

void UnsuitableRanks::clear() {
  live_ = 0;
  sharedIds_ = false;
}

void UnsuitableRanks::Reserve(size_t count) {
  entries_.reserve(count);
  ids_.reserve(count);
}

void UnsuitableRanks::ReserveLike(const UnsuitableRanks& other) {
  entries_.reserve(other.live_);
  ids_.reserve(other.live_);
  // Ids past the slots are found as absent as ids whose slot is empty: more empty slots answer the same.
  if (slots_.size() < other.slots_.size()) slots_.resize(other.slots_.size(), 0);
}

void DecidedCards::CopyFrom(const DecidedCards& source, TableCopyMap& map) {
  map.Cards(source.cards_, cards_);
  bits_ = {};
  for (const CardPtr& card : cards_) Note(card.get());
}

GameBalanceManager::GameBalanceManager(std::shared_ptr<CardStorage> cardStorage,
                                       std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                       std::shared_ptr<OpenDeckManager> openDeckManager,
                                       std::shared_ptr<GameSessionModel> gameSessionModel)
    : cardStorage_(std::move(cardStorage)),
      unlockedCardManager_(std::move(unlockedCardManager)),
      openDeckManager_(std::move(openDeckManager)),
      gameSessionModel_(std::move(gameSessionModel)) {
  if (gameSessionModel_ && gameSessionModel_->LevelModel && gameSessionModel_->LevelModel->balance)
    originConfig_ = gameSessionModel_->LevelModel->balance;
  else
    originConfig_ = std::make_shared<GameBalanceConfig>();
  config_ = originConfig_->Clone();
  cardValueManager_ = std::make_unique<CardValueManager>();
  RebuildWeights();
}

GameBalanceManager::~GameBalanceManager() = default;

void GameBalanceManager::RebuildWeights() {
  if (!config_) return;
  weightsForField_ = SortedTable({{ACTION::GET_RANDOM_CARD, config_->FIELD_PROB_RANDOM},
                                  {ACTION::GET_FIELD_NEIGHBOR, config_->FIELD_PROB_FIELD},
                                  {ACTION::GET_OPEN_DECK_NEIGHBOR, config_->FIELD_PROB_HAND}});
  weightsForOpenDeck_ =
      SortedTable({{ACTION::GET_RANDOM_CARD, config_->HAND_PROB_RANDOM}, {ACTION::GET_FIELD_NEIGHBOR, config_->HAND_PROB_FIELD}});
  totalField_ = Sum(weightsForField_);
  totalOpenDeck_ = Sum(weightsForOpenDeck_);
}

int32_t GameBalanceManager::TotalWeight(const WeightTable& table) const {
  if (&table == &weightsForField_) return totalField_;
  if (&table == &weightsForOpenDeck_) return totalOpenDeck_;
  return Sum(table);
}

// ---- the round's calls ----

void GameBalanceManager::DetectCardActions(const CardPtr&) {
  const SearchDecision decision(*this);
  CheckConditionForHandAndField();
}

void GameBalanceManager::CheckConditionForHandAndField() {
  if (destroyed_ || !config_ || !cardStorage_ || config_->LockTriggers) return;
  const int32_t F = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t N = cardStorage_->CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  const int32_t D = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
  const auto& cond = config_->conditionsOfTurnHelpTrigger;

  if (!changedBalanceToWin_ && D < cond.CARDS_IN_HAND_LESS_THEN && F + N > cond.CARDS_ON_FIELD_MORE_THEN) {
    changedBalanceToWin_ = true;
    GameBalanceConfig& c = *config_;
    c.FIELD_PROB_FIELD += c.HELPFUL_FIELD_PROB_FIELD;
    c.HAND_PROB_FIELD = c.HELPFUL_HAND_PROB_FIELD;
    c.HAND_PROB_RANDOM = c.HELPFUL_HAND_PROB_RANDOM;
    c.FIELD_PROB_RANDOM -= c.HELPFUL_FIELD_PROB_RANDOM;
    c.FIELD_PROB_HAND = c.HELPFUL_FIELD_PROB_HAND;
    c.FIELD_PROB_FIELD = std::max(0, c.FIELD_PROB_FIELD);
    c.HAND_PROB_FIELD = std::max(0, c.HAND_PROB_FIELD);
    c.HAND_PROB_RANDOM = std::max(0, c.HAND_PROB_RANDOM);
    c.FIELD_PROB_RANDOM = std::max(0, c.FIELD_PROB_RANDOM);
    RebuildWeights();
    SendTwistTrigger();
  }

  if (!changedBalanceToLose_ && D - (F + N) >= cond.CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD) {
    changedBalanceToLose_ = true;
    config_->HAND_PROB_RANDOM = config_->COMPLICATED_HAND_PROB_RANDOM;
    config_->HAND_PROB_FIELD = config_->COMPLICATED_HAND_PROB_FIELD;
    RebuildWeights();
    SendTwistTrigger();
  }
}

void GameBalanceManager::SendTwistTrigger() const {
  if (config_) GetTwistTriggerEvent::Send(*config_);
}

void GameBalanceManager::AddCards(bool) {
  const SearchDecision decision(*this);
  if (destroyed_ || !config_ || !originConfig_) return;
  if (changedBalanceBack_ || config_->LockTriggers) return;
  changedBalanceBack_ = true;
  config_ = originConfig_->Clone();
  RebuildWeights();
}

void GameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  PrepareCardsOnField();
  PrepareCardsInDeck();
}

void GameBalanceManager::PrepareCardsOnField() {
  if (!cardStorage_) return;
  SetAbsentValueForCards(cardStorage_->CopyCards(TypesOfCardPlaces::FIELD));
  if (unlockedCardManager_) OpenCardsOnField(unlockedCardManager_->GetAllOpenedCard());
}

void GameBalanceManager::PrepareCardsInDeck() {
  if (!cardStorage_) return;
  SetAbsentValueForCards(cardStorage_->CopyCards(TypesOfCardPlaces::DECK));
  CardPtr top;
  if (cardStorage_->TryGetLastCard(TypesOfCardPlaces::DECK, top) && top) TryOverrideOpenedCard(top);
}

void GameBalanceManager::SetAbsentValueForCards(const CardList& cards) {
  if (!cardValueManager_) return;
  for (const auto& card : cards) {
    if (!card || !card->Model() || !card->Model()->cardValue) continue;
    const CardModel& model = *card->Model();
    if (model.NeededToAddRankOrSuit()) {
      CardValuePtr value = cardValueManager_->GetAbsentValue(*model.cardValue);
      if (value) GiveValue(card, value, true);
    } else if (model.HasValue()) {
      // Preset values are reserved: the card takes the shoe's own equal object.
      CardValuePtr value = cardValueManager_->GetCardValue(*model.cardValue);
      if (value) GiveValue(card, value, true);
    }
  }
}

void GameBalanceManager::TryOverrideOpenedCard(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_ || !targetCard) return;
  // Most deals have no mechanic that overrides a drawn card: with none, no hook list is copied
  // for every draw (a hook added during the draw would not be called either way).
  if (overrideCardsManagers.empty()) {
    OpenCardInOpenDeck(targetCard);
    return;
  }
  const OverrideCardsList hooks = overrideCardsManagers;
  for (const auto& hook : hooks)
    if (hook && !hook->IsAfterBalancer()) hook->TryOverrideCardInHand(targetCard);
  OpenCardInOpenDeck(targetCard);
  for (const auto& hook : hooks)
    if (hook && hook->IsAfterBalancer()) hook->TryOverrideCardInHand(targetCard);
}

void GameBalanceManager::OpenCardInOpenDeck(const CardPtr& targetCard) {
  if (destroyed_ || !targetCard || !targetCard->Model()) return;
  if (targetCard->Model()->HasValue()) return;
  SetCardValueByAction(DetectAction(weightsForOpenDeck_), targetCard);
}

void GameBalanceManager::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  const SearchDecision decision(*this);
  for (const auto& card : targetCards) OpenCardsOnField(card);
}

void GameBalanceManager::OpenCardsOnField(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_ || !targetCard || !targetCard->Model()) return;
  if (targetCard->Model()->HasValue()) return;
  SetCardValueByAction(DetectAction(weightsForField_), targetCard);
}

GameBalanceManager::ACTION GameBalanceManager::DetectAction(const WeightTable& table) const {
  const int32_t total = TotalWeight(table);
  // As the level designers tuned it: r runs from 1 to T - 1, so the heaviest action loses one
  // unit of its weight.
  const int32_t r = total <= 1 ? 1 : Platform::Random::Range(1, total);
  int32_t running = 0;
  for (const auto& [action, weight] : table) {
    running += weight;
    if (running >= r) return action;
  }
  return ACTION::GET_RANDOM_CARD;
}

void GameBalanceManager::SetCardValueByAction(ACTION action, const CardPtr& card) {
  if (destroyed_ || !card || !card->Model()) return;
  switch (action) {
    case ACTION::GET_UNSUITABLE: SetUnsuitableValues(card, true); break;
    case ACTION::GET_OPEN_DECK_NEIGHBOR: SetValueByNeighborInOpenDeck(card); break;
    case ACTION::GET_FIELD_NEIGHBOR: SetValueByNeighborOnField(card); break;
    case ACTION::GET_RANDOM_CARD:
    default: SetUnsuitableValues(card, false); break;
  }
  if (cardValueManager_ && card->Model() && card->Model()->cardValue) cardValueManager_->UseCardValue(card->Model()->cardValue);
}

void GameBalanceManager::SetRandomValuesForAllCards(TypesOfCardPlaces typePlace) {
  if (!cardValueManager_ || !cardStorage_) return;
  for (const auto& card : cardStorage_->CopyCards(typePlace)) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    if (card->Model()->HasValue()) continue;
    CardValuePtr value = cardValueManager_->GetRandomCardValue();
    if (value) GiveValue(card, value, true);
  }
}

void GameBalanceManager::Destroy() {
  if (cardValueManager_) cardValueManager_->Destroy();
  cardValueManager_.reset();
  cardStorage_.reset();
  unlockedCardManager_.reset();
  openDeckManager_.reset();
  originConfig_.reset();
  config_.reset();
  unsuitableCardList_.clear();
  listOfChangedCards_.clear();
  overrideCardsManagers.clear();
  changedBalanceToWin_ = false;
  changedBalanceToLose_ = false;
  changedBalanceBack_ = false;
  destroyed_ = true;
}

// ---- searches ----

std::vector<CARD_RANK> GameBalanceManager::AvailableNeighborRanks() const {
  return unlockedCardManager_ ? unlockedCardManager_->GetAvailableOpenedNeighborRanks() : std::vector<CARD_RANK>{};
}

uint32_t GameBalanceManager::AvailableAndOpenTopRankBits() const {
  // Its one reader takes the ranks as a set, and the deal asks it for every card it blocks: the
  // ranks are gathered as bits, without the cards' order and its sorting.
  uint32_t present = unlockedCardManager_ ? unlockedCardManager_->GetAvailableOpenedRankBits() : 0;
  if (openDeckManager_) {
    // The top is read in place: no handle is taken, and an empty open deck adds no rank, as the
    // placeholder card answered for it has no value.
    const BaseCard* top = openDeckManager_->PeekLastOpenedCard();
    if (top && top->Model() && top->Model()->HasValue()) {
      const auto rank = static_cast<uint32_t>(top->Model()->cardValue->rank);
      if (rank >= static_cast<uint32_t>(CARD_RANK::ACE) && rank <= static_cast<uint32_t>(CARD_RANK::KING)) present |= 1u << rank;
    }
  }
  return present;
}

GameBalanceManager::ShoeCountsHeld::ShoeCountsHeld(GameBalanceManager& deal) : deal_(&deal) {
  deal_->shoeCounts_.held = true;
  deal_->shoeCounts_.valid = false;
}

void GameBalanceManager::ShoeCountsHeld::Release() {
  if (!deal_) return;
  deal_->shoeCounts_.held = false;
  deal_->shoeCounts_.valid = false;
  deal_ = nullptr;
}

void GameBalanceManager::TakeOut(const CardValuePtr& value) {
  if (!cardValueManager_) return;
  const uint64_t before = cardValueManager_->Changes();
  const bool following = CountsFollowing(before) && value;
  const auto rank = static_cast<size_t>(value ? value->rank : CARD_RANK::NONE);
  cardValueManager_->UseCardValue(value);
  CountOneTaken(following, before, rank);
}

bool GameBalanceManager::CountsFollowing(uint64_t changes) const {
  const ShoeCounts& kept = shoeCounts_;
  return kept.held && kept.valid && kept.changes == changes;
}

void GameBalanceManager::CountOneTaken(bool following, uint64_t before, size_t rank) {
  ShoeCounts& kept = shoeCounts_;
  // Exactly one value left the shoe, found without a refill: one fewer of its rank.
  if (!following || cardValueManager_->Changes() != before + 1 || rank >= kept.byRank.size()) return;
  --kept.byRank[rank];
  kept.changes = cardValueManager_->Changes();
}

const std::array<int32_t, 14>& GameBalanceManager::CountsByRank() {
  ShoeCounts& kept = shoeCounts_;
  if (CountsFollowing(cardValueManager_->Changes())) {
    // A kept count that drifted from the shoe would change the deal's choices without a sound:
    // debug builds, and so every test, count again at each reuse.
    assert(kept.byRank == cardValueManager_->GetAmountsAvailableByRank());
    return kept.byRank;
  }
  kept.byRank = cardValueManager_->GetAmountsAvailableByRank();
  kept.changes = cardValueManager_->Changes();
  kept.valid = kept.held;
  return kept.byRank;
}

CardValuePtr GameBalanceManager::TakeFirstOfRank(CARD_RANK rank) {
  const uint64_t before = cardValueManager_->Changes();
  const bool following = CountsFollowing(before);
  CardValuePtr value = cardValueManager_->TakeCardValue(rank);
  CountOneTaken(following && value, before, static_cast<size_t>(rank));
  return value;
}

template <GameBalanceManager::Asked kAsked>
GameBalanceManager::SearchAnswer<kAsked> GameBalanceManager::SearchCardValue(std::span<const CARD_RANK> neighborsRanks,
                                                                             bool strictly) {
  // A value still in the shoe.
  const auto answer = [](CardValuePtr value) -> SearchAnswer<kAsked> {
    if constexpr (kAsked == Asked::kValue)
      return value;
    else if constexpr (kAsked == Asked::kTakenOut)
      return Found{std::move(value), false};
    else
      return value != nullptr;
  };
  if (!cardValueManager_) return SearchAnswer<kAsked>{};
  const std::array<int32_t, 14>& counts = CountsByRank();
  const auto countOf = [&](CARD_RANK rank) {
    const auto r = static_cast<size_t>(rank);
    return r < counts.size() ? counts[r] : cardValueManager_->GetAmountAvailableCardValues(rank);
  };
  // The ranks most left in the shoe, in list order (a rank listed twice counts twice); one of
  // them at random. Counted in place, the greatest count and how many ranks have it in one walk:
  // the deal asks this for nearly every card it values.
  // The counts of a list of up to a pack's ranks are kept for the pick's walk.
  std::array<int32_t, 16> listed;
  const size_t size = neighborsRanks.size();
  const bool kept = size <= listed.size();
  int32_t best = 0;
  int32_t tied = 0;
  for (size_t i = 0; i < size; ++i) {
    const int32_t count = countOf(neighborsRanks[i]);
    if (kept) listed[i] = count;
    if (count > best) {
      best = count;
      tied = 1;
    } else if (count == best) {
      ++tied;
    }
  }
  if (best > 0) {
    int32_t pick = Platform::Random::Range(0, tied);
    for (size_t i = 0; i < size; ++i) {
      const CARD_RANK rank = neighborsRanks[i];
      if ((kept ? listed[i] : countOf(rank)) != best || pick-- != 0) continue;
      if constexpr (kAsked == Asked::kWhether) {
        // The shoe holds one of this rank, so the lookup would find it without a refill.
        if (rank != CARD_RANK::NONE) return true;
      }
      if constexpr (kAsked == Asked::kTakenOut) {
        CardValuePtr value = TakeFirstOfRank(rank);
        const bool takenOut = value != nullptr;
        return Found{std::move(value), takenOut};
      } else {
        return answer(cardValueManager_->GetCardValue(rank));
      }
    }
  }
  if (!strictly || neighborsRanks.empty()) return answer(cardValueManager_->GetRandomCardValue());
  const CARD_RANK rank =
      neighborsRanks[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(neighborsRanks.size())))];
  return answer(cardValueManager_->GetAbsentValue(CardValueModel(CARD_SUIT::NONE, rank)));
}

CardValuePtr GameBalanceManager::FindCardValue(std::span<const CARD_RANK> neighborsRanks, bool strictly) {
  return SearchCardValue<Asked::kValue>(neighborsRanks, strictly);
}

CardValuePtr GameBalanceManager::FindNeighborsCardValue(const CardList& openedCards) {
  return FindCardValue(GameRules::GetNeighbors(openedCards), false);
}

CardValuePtr GameBalanceManager::FindSuitableCardValue(const CardList& openedCards, bool strictly) {
  return FindCardValue(GameRules::GetNeighbors(openedCards), strictly);
}

CardValuePtr GameBalanceManager::FindUnsuitableCardValue(const CardList& openedCards, bool strictly) {
  return FindCardValue(GameRules::GetNonNeighbors(openedCards), strictly);
}

namespace {

// GameRules::RanksOutsideNeighborsOf the one rank of each index (NONE's: of no rank), made once:
// the plan asks it for every deck card it deals.
struct RanksOutsideOne {
  std::array<std::array<CARD_RANK, 13>, 14> ranks{};
  std::array<size_t, 14> count{};
};
const RanksOutsideOne& OutsideOneRank() {
  static const RanksOutsideOne table = [] {
    RanksOutsideOne made;
    for (size_t r = 0; r < made.ranks.size(); ++r) {
      const uint32_t bits = r >= static_cast<size_t>(CARD_RANK::ACE) && r <= static_cast<size_t>(CARD_RANK::KING) ? 1u << r : 0u;
      made.count[r] = GameRules::RanksOutsideNeighborsOf(bits, made.ranks[r]);
    }
    return made;
  }();
  return table;
}

}  // namespace

CardValuePtr GameBalanceManager::FindUnsuitableCardValue(const CardModel& card, bool strictly) {
  const CARD_RANK rank = card.cardValue ? card.cardValue->rank : CARD_RANK::NONE;
  const auto at = rank >= CARD_RANK::ACE && rank <= CARD_RANK::KING ? static_cast<size_t>(rank) : size_t{0};
  const RanksOutsideOne& outside = OutsideOneRank();
  return FindCardValue(std::span<const CARD_RANK>(outside.ranks[at].data(), outside.count[at]), strictly);
}

template <GameBalanceManager::Asked kAsked>
GameBalanceManager::SearchAnswer<kAsked> GameBalanceManager::SearchNeighboursExcepting(const CardValueModel& cardValue,
                                                                                       bool strictly, bool lowerExcepted,
                                                                                       bool higherExcepted) {
  if (cardValue.rank == CARD_RANK::NONE) return SearchCardValue<kAsked>(std::span<const CARD_RANK>(), strictly);
  const std::array<CARD_RANK, 2> neighbours = {GameRules::GetNeighborIsLower(cardValue.rank),
                                               GameRules::GetNeighborIsHigher(cardValue.rank)};
  // One neighbour is left out only while the other stays: with both excepted both are searched.
  if (lowerExcepted != higherExcepted)
    return SearchCardValue<kAsked>(std::span<const CARD_RANK>(&neighbours[lowerExcepted ? 1 : 0], 1), strictly);
  return SearchCardValue<kAsked>(std::span<const CARD_RANK>(neighbours), strictly);
}

template <GameBalanceManager::Asked kAsked>
GameBalanceManager::SearchAnswer<kAsked> GameBalanceManager::SearchByExceptionList(const CardValueModel& cardValue, bool strictly,
                                                                                   const std::vector<CARD_RANK>& exceptions) {
  // Most askers except nothing: both neighbours are the candidates, as the list's walks would keep.
  // One search for both cases, so that it is put in line once.
  bool lowerExcepted = false, higherExcepted = false;
  if (!exceptions.empty() && cardValue.rank != CARD_RANK::NONE) {
    const auto excepted = [&exceptions](CARD_RANK r) {
      return std::find(exceptions.begin(), exceptions.end(), r) != exceptions.end();
    };
    lowerExcepted = excepted(GameRules::GetNeighborIsLower(cardValue.rank));
    higherExcepted = excepted(GameRules::GetNeighborIsHigher(cardValue.rank));
  }
  return SearchNeighboursExcepting<kAsked>(cardValue, strictly, lowerExcepted, higherExcepted);
}

CardValuePtr GameBalanceManager::FindCardValueByExceptionList(const CardValueModel& cardValue, bool strictly,
                                                              const std::vector<CARD_RANK>& exceptions) {
  return SearchByExceptionList<Asked::kValue>(cardValue, strictly, exceptions);
}

bool GameBalanceManager::FindsCardValueExcepting(const CardValueModel& cardValue, bool strictly, bool lowerExcepted,
                                                 bool higherExcepted) {
  return SearchNeighboursExcepting<Asked::kWhether>(cardValue, strictly, lowerExcepted, higherExcepted);
}

CardValuePtr GameBalanceManager::FindCardSuit(const CardValueModel& cardValue) {
  if (!cardValueManager_) return nullptr;
  return cardValueManager_->GetCardValue(cardValue.suit);
}

// ---- value operations ----

void GameBalanceManager::GiveValue(const CardPtr& card, const CardValuePtr& value, bool use) {
  if (!card || !value) return;
  card->SetCardValue(value);
  if (use && cardValueManager_ && card->Model() && card->Model()->cardValue)
    cardValueManager_->UseCardValue(card->Model()->cardValue);
}

void GameBalanceManager::SetValueByNeighborOnField(const CardPtr& card) {
  GiveValue(card, FindCardValue(AvailableNeighborRanks(), false), false);
}

void GameBalanceManager::SetValueByNeighborInOpenDeck(const CardPtr& card) {
  CardList neighbour;
  if (openDeckManager_) {
    CardPtr top = openDeckManager_->GetLastOpenedCard();
    if (HasCompleteValue(top)) neighbour.push_back(top);
  }
  GiveValue(card, FindNeighborsCardValue(neighbour), false);
}

void GameBalanceManager::SetUnsuitableValues(const CardPtr& targetCard, bool strictly) {
  std::array<CARD_RANK, 13> ranks{};
  const size_t count = GameRules::RanksOutsideNeighborsOf(AvailableAndOpenTopRankBits(), ranks);
  GiveValue(targetCard, FindCardValue(std::span<const CARD_RANK>(ranks.data(), count), strictly), true);
}

void GameBalanceManager::SetSuitableValues(const CardPtr& targetCard) {
  GiveValue(targetCard, FindCardValue(AvailableNeighborRanks(), false), true);
}

void GameBalanceManager::SetValueByNeighbor(const CardPtr& targetCard, const CardPtr& neighborCard) {
  CardList one;
  if (neighborCard) one.push_back(neighborCard);
  GiveValue(targetCard, FindNeighborsCardValue(one), false);
}

void GameBalanceManager::SetSuitableForCard(const CardPtr& targetCard, const CardList& suitableForCard) {
  GiveValue(targetCard, FindSuitableCardValue(suitableForCard, true), true);
}

void GameBalanceManager::SetValueSuitableForOtherCard(const CardPtr& card, const CardList& otherCard) {
  SetSuitableForCard(card, otherCard);
}

void GameBalanceManager::SetValueUnsuitableForCards(const CardPtr& targetCard, const CardList& unsuitableCards) {
  GiveValue(targetCard, FindUnsuitableCardValue(unsuitableCards, false), true);
}

bool GameBalanceManager::SetSuitableValueExceptParticularValues(CardModel& targetCard, const CardModel& card, bool strictly,
                                                                const std::vector<CARD_RANK>& exceptions) {
  if (!card.cardValue) return false;
  // A value of a rank the search looks up is taken out of the shoe as it is found.
  Found found = card.cardType == CARD_TYPE::ONLY_SUIT_CARD
                    ? Found{FindCardSuit(*card.cardValue), false}
                    : SearchByExceptionList<Asked::kTakenOut>(*card.cardValue, strictly, exceptions);
  if (!found.value) return false;
  targetCard.cardValue = std::move(found.value);
  if (!found.takenOut) TakeOut(targetCard.cardValue);
  return true;
}

void GameBalanceManager::SetRandomValue(const CardPtr& targetCard) {
  if (!targetCard || !targetCard->Model() || !cardValueManager_) return;
  if (targetCard->Model()->HasValue()) return;
  GiveValue(targetCard, cardValueManager_->GetRandomCardValue(), true);
}

bool GameBalanceManager::CopyStateFrom(const GameBalanceManager& source, TableCopyMap& map) {
  if (typeid(source) != typeid(*this) || !source.overrideCardsManagers.empty() || !overrideCardsManagers.empty()) return false;
  if (source.destroyed_ || destroyed_ || !source.cardValueManager_ || !cardValueManager_) return false;
  cardValueManager_->CopyStateFrom(*source.cardValueManager_, map);
  config_ = source.config_ ? source.config_->Clone() : nullptr;
  unsuitableCardList_.clear();
  unsuitableCardList_.ReserveLike(source.unsuitableCardList_);
  for (const auto& [model, ranks] : source.unsuitableCardList_) unsuitableCardList_[map.Model(model).get()] = ranks;
  listOfChangedCards_.CopyFrom(source.listOfChangedCards_, map);
  weightsForOpenDeck_ = source.weightsForOpenDeck_;
  weightsForField_ = source.weightsForField_;
  totalOpenDeck_ = source.totalOpenDeck_;
  totalField_ = source.totalField_;
  changedBalanceToWin_ = source.changedBalanceToWin_;
  changedBalanceToLose_ = source.changedBalanceToLose_;
  changedBalanceBack_ = source.changedBalanceBack_;
  searchBudget_ = source.searchBudget_;
  openDecisions_ = source.openDecisions_;
  runCount_ = source.runCount_;
  return !map.Refused();
}

}  // namespace Tillbrook::Game
