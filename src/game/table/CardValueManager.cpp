#include "game/table/CardValueManager.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "game/table/TableCopy.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

// A shoe value GetAbsentValue may complete the target with: its suit when the target lacks a rank,
// else its rank.
bool Completes(const CardValueModel& target, bool bySuit, const CardValueModel& v) {
  return bySuit ? v.suit == target.suit : v.rank == target.rank;
}

// A new pack's values at their places in the shoe's list: ranks up, each in suit order, from the
// list's end.
const std::array<CardValueModel, 52>& FreshPack() {
  static const std::array<CardValueModel, 52> pack = [] {
    static constexpr CARD_SUIT kSuitOrder[] = {CARD_SUIT::CLUBS, CARD_SUIT::HEARTS, CARD_SUIT::SPADES, CARD_SUIT::DIAMONDS};
    std::array<CardValueModel, 52> values;
    size_t at = values.size();
    for (int r = 1; r <= 13; ++r)
      for (CARD_SUIT s : kSuitOrder) values[--at] = CardValueModel(s, static_cast<CARD_RANK>(r));
    return values;
  }();
  return pack;
}

// A new pack, its values copied one by one from the made-once pack in their places: a copy of
// the whole array is one block move, which GCC makes a `rep movsq`, and that instruction's
// start-up on AMD cores costs more than the few dozen moves of the values themselves.
struct Pack {
  template <size_t... kAt>
  Pack(const std::array<CardValueModel, 52>& fresh, std::index_sequence<kAt...>) : values{fresh[kAt]...} {}
  std::array<CardValueModel, 52> values;
};

}  // namespace

CardValueManager::CardValueManager() { AddDeck(); }

void CardValueManager::AddDeck() {
  ++changes_;
  // Every round opens a pack or two: its 52 values are copied from the made-once pack in one
  // allocation rather than made one allocation each. Every value shares the pack's ownership, so
  // a value a card keeps outlives the shoe.
  const auto pack = std::make_shared<Pack>(FreshPack(), std::make_index_sequence<52>());
  // The pack goes after the shoe's values, so before them in the list, in reverse. Its handles are
  // made in their places of a new list, the shoe's moved in behind them, rather than empty places
  // made first and each filled again.
  std::vector<CardValuePtr> shoe;
  shoe.reserve(pack->values.size() + gameDeck_.size());
  for (CardValueModel& value : pack->values) {
    // The list has room for the whole pack: the append's own growth, which it would check for at
    // every value, cannot happen.
    if (shoe.size() == shoe.capacity()) __builtin_unreachable();
    shoe.emplace_back(pack, &value);
  }
  std::move(gameDeck_.begin(), gameDeck_.end(), std::back_inserter(shoe));
  gameDeck_ = std::move(shoe);
  // Uniform shuffle of the whole shoe, old values mixed in with the new pack (positions in shoe
  // order, counted from the list's end).
  // The global generator's draws, made on a local copy that is written back.
  Platform::RandomGenerator random = Platform::Random::Global();
  const size_t last = gameDeck_.size() - 1;
  for (int32_t i = static_cast<int32_t>(gameDeck_.size()) - 1; i > 0; --i) {
    const int32_t j = random.Range(0, i + 1);
    gameDeck_[last - static_cast<size_t>(i)].swap(gameDeck_[last - static_cast<size_t>(j)]);
  }
  Platform::Random::Global() = random;
}

// Out of the lookups' way: the deal looks a rank up for nearly every card it values.
void CardValueManager::NoValueOfRank(CARD_RANK rank) {
  if (rank == CARD_RANK::NONE)
    Platform::Log::Error("GB:", "a card value of rank NONE was asked for");
  else
    Platform::Log::Error("GB:", "no card value of rank " + std::to_string(static_cast<int>(rank)) + " exists");
}

template <class Match>
CardValuePtr CardValueManager::FindFirst(Match match) {
  const size_t at = FirstPlace(match);
  return at < gameDeck_.size() ? gameDeck_[at] : nullptr;
}

CardValuePtr CardValueManager::GetCardValue(CARD_SUIT suit) {
  if (suit == CARD_SUIT::NONE) {
    Platform::Log::Error("GB:", "a card value of suit NONE was asked for");
    return nullptr;
  }
  auto v = FindFirst([suit](const CardValueModel& m) { return m.suit == suit; });
  if (!v) Platform::Log::Error("GB:", "no card value of suit " + std::to_string(static_cast<int>(suit)) + " exists");
  return v;
}

CardValuePtr CardValueManager::GetCardValue(const CardValueModel& value) {
  const CARD_RANK rank = value.rank;
  const CARD_SUIT suit = value.suit;
  if (rank == CARD_RANK::NONE || suit == CARD_SUIT::NONE) {
    Platform::Log::Error("GB:", "a card value without rank or suit was asked for");
    return nullptr;
  }
  auto v = FindFirst([rank, suit](const CardValueModel& m) { return m.rank == rank && m.suit == suit; });
  if (!v) Platform::Log::Error("GB:", "no card value of that rank and suit exists");
  return v;
}

CardValuePtr CardValueManager::GetRandomCardValue() {
  if (gameDeck_.empty()) AddDeck();
  const int32_t i = Platform::Random::Range(0, static_cast<int32_t>(gameDeck_.size()));
  return gameDeck_[gameDeck_.size() - 1 - static_cast<size_t>(i)];
}

std::vector<CardValuePtr> CardValueManager::GetModels(const CardValueModel& target) const {
  std::vector<CardValuePtr> out;
  const bool bySuit = target.NeededToAddRank();
  for (auto v = gameDeck_.rbegin(); v != gameDeck_.rend(); ++v)
    if (Completes(target, bySuit, **v)) out.push_back(*v);
  return out;
}

CardValuePtr CardValueManager::GetAbsentValue(const CardValueModel& target) {
  // Only a value with exactly one of rank and suit can be completed; any other would loop on
  // refills without ever finding a candidate.
  const bool hasRank = target.rank != CARD_RANK::NONE, hasSuit = target.suit != CARD_SUIT::NONE;
  if (hasRank == hasSuit) {
    Platform::Log::Error("GB:", "GetAbsentValue needs a value with exactly one of rank and suit");
    return nullptr;
  }
  // GetModels' choice, counted and then walked to in place: no list of the shoe's values is built.
  const bool bySuit = target.NeededToAddRank();
  const auto matches = [&](const CardValuePtr& v) { return Completes(target, bySuit, *v); };
  auto count = static_cast<int32_t>(std::count_if(gameDeck_.begin(), gameDeck_.end(), matches));
  if (gameDeck_.empty() || count == 0) {
    AddDeck();
    count = static_cast<int32_t>(std::count_if(gameDeck_.begin(), gameDeck_.end(), matches));
  }
  if (count == 0) return nullptr;
  int32_t pick = Platform::Random::Range(0, count);
  for (auto v = gameDeck_.rbegin(); v != gameDeck_.rend(); ++v)
    if (matches(*v) && pick-- == 0) return *v;
  return nullptr;
}

int32_t CardValueManager::GetAmountAvailableCardValues(CARD_RANK rank) const {
  return static_cast<int32_t>(
      std::count_if(gameDeck_.begin(), gameDeck_.end(), [rank](const CardValuePtr& v) { return v->rank == rank; }));
}

std::array<int32_t, 14> CardValueManager::GetAmountsAvailableByRank() const {
  std::array<int32_t, 14> counts{};
  // Unrolled: the deal counts the whole shoe for most cards it values, and the loop's own steps
  // were nearly half of each value's count.
#pragma GCC unroll 4
  for (const CardValuePtr& v : gameDeck_) {
    const auto rank = static_cast<size_t>(v->rank);
    if (rank < counts.size()) ++counts[rank];
  }
  return counts;
}

CardValuePtr CardValueManager::TakeCardValue(CARD_RANK rank) {
  // The first of the rank from the shoe's front is also the first place UseCardValue would find
  // that very object at: a copy of it before would have been of the rank too.
  const size_t at = RankPlace(rank);
  return at < gameDeck_.size() ? TakeAt(at) : nullptr;
}

void CardValueManager::Destroy() {
  ++changes_;
  gameDeck_.clear();
  gameDeck_.shrink_to_fit();
}

void CardValueManager::CopyStateFrom(const CardValueManager& source, TableCopyMap& map) {
  ++changes_;
  // The copy's own shoe values are dropped; each, offered to the map in its turn, becomes a copy
  // of the source's where nothing else holds it.
  const size_t count = source.gameDeck_.size();
  if (gameDeck_.size() > count) gameDeck_.resize(count);
  // The value offered is the slot's own: the map moves from it only when it takes it, and the
  // slot then takes the map's answer, the offered one let go unless taken.
  for (size_t i = 0; i < gameDeck_.size(); ++i) {
    CardValuePtr& own = gameDeck_[i];
    own = map.Value(source.gameDeck_[i], std::move(own));
  }
  gameDeck_.reserve(count);
  for (size_t i = gameDeck_.size(); i < count; ++i) gameDeck_.push_back(map.Value(source.gameDeck_[i]));
}

}  // namespace Tillbrook::Game
