#include "game/table/UnlockedCardManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "game/table/CardStorage.h"
#include "game/table/CardValues.h"
#include "game/table/GameRules.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/TapRules.h"

namespace Tillbrook::Game {

namespace {
const CardList kUnlockedCardManagerNoCards;

// An unlocked net card that fits the target, whose side of the fit the walk has read once.
bool IsFittingNet(const CardModel& m, const GameRules::FitTerms& target) {
  return m.cardType == CARD_TYPE::NET_CARD && m.Unlocked() && GameRules::AreNeighbors(m, target);
}
}  // namespace

UnlockedCardManager::UnlockedCardManager(std::shared_ptr<CardStorage> cardStorage,
                                         std::shared_ptr<OpenDeckManager> openDeckManager)
    : cardStorage_(std::move(cardStorage)), openDeckManager_(std::move(openDeckManager)) {}

const CardList& UnlockedCardManager::Field() const {
  if (!cardStorage_) return kUnlockedCardManagerNoCards;
  return cardStorage_->GetCards(TypesOfCardPlaces::FIELD);
}

CardList UnlockedCardManager::GetAllOpenedCard() const {
  // Room for the whole field, as the deal asks this of a fresh table whose open cards are many.
  CardList out;
  out.reserve(Field().size());
  ForEachOpenedCard([&out](const CardPtr& card) { out.push_back(card); });
  return out;
}

CardList UnlockedCardManager::GetAvailableOpenedCard() const {
  // Room for the whole field: one allocation and one walk instead of growing card by card.
  CardList out;
  out.reserve(Field().size());
  GetAvailableOpenedCard(out);
  return out;
}

void UnlockedCardManager::GetAvailableOpenedCard(CardList& out) const {
  // The caller's list mostly holds the last answer, which differs little from this one: its
  // handles are overwritten in place (the same card again costs no count change) rather than all
  // let go and taken again.
  // The last answer's length is read once, not again after every handle written (which the
  // compiler cannot tell from a change of the list itself).
  const CardList& field = Field();
  // A list of a new table grows to its first answer in one step rather than doubling its way
  // there: the search lists of every table, copies included, start empty.
  if (out.capacity() < field.size()) out.reserve(field.size());
  const size_t kept = out.size();
  size_t n = 0;
  for (const auto& card : field) {
    if (!card || !card->Model() || !IsAvailableOpened(*card->Model())) continue;
    if (n < kept)
      out[n] = card;
    else
      out.push_back(card);
    ++n;
  }
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
}

int32_t UnlockedCardManager::CountAvailableOpenedCards() const {
  int32_t count = 0;
  for (const auto& card : Field())
    if (card && card->Model() && IsAvailableOpened(*card->Model())) ++count;
  return count;
}

bool UnlockedCardManager::MoreUnavailableThan(int32_t n) const {
  if (n < 0) return true;
  int32_t missing = 0;
  for (const auto& card : Field())
    if ((!card || !card->Model() || !IsAvailableOpened(*card->Model())) && ++missing > n) return true;
  return false;
}

int8_t UnlockedCardManager::RankToFile(int32_t position) const {
  const CardList& field = Field();
  if (position < 0 || static_cast<size_t>(position) >= field.size()) return 0;
  const CardPtr& card = field[static_cast<size_t>(position)];
  if (!card || !card->Model()) return 0;
  const CardModel& m = *card->Model();
  if (!IsAvailableOpened(m) || !m.cardValue) return 0;
  const auto rank = static_cast<int32_t>(m.cardValue->rank);
  return rank >= static_cast<int32_t>(CARD_RANK::ACE) && rank <= static_cast<int32_t>(CARD_RANK::KING) ? static_cast<int8_t>(rank)
                                                                                                       : 0;
}

void UnlockedCardManager::Refile(int32_t position) const {
  const auto at = static_cast<size_t>(position);
  const int8_t now = RankToFile(position);
  const int8_t was = index_.filedRank[at];
  if (now == was) return;
  if (was > 0) {
    auto& positions = index_.positionsByRank[static_cast<size_t>(was)];
    const auto it = std::lower_bound(positions.begin(), positions.end(), position);
    if (it != positions.end() && *it == position) positions.erase(it);
  }
  if (now > 0) {
    auto& positions = index_.positionsByRank[static_cast<size_t>(now)];
    const auto it = std::lower_bound(positions.begin(), positions.end(), position);
    if (it == positions.end() || *it != position) positions.insert(it, position);
  }
  index_.filedRank[at] = now;
}

void UnlockedCardManager::SyncIndex() const {
  if (!cardStorage_) return;
  if (index_.pilesVersion != cardStorage_->PilesVersion()) {
    const CardList& field = Field();
    index_.positionOf.clear();
    index_.filedRank.assign(field.size(), 0);
    for (auto& positions : index_.positionsByRank) positions.clear();
    index_.positionOf.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
      if (field[i] && field[i]->Model()) index_.positionOf.emplace_back(field[i]->Model()->id, static_cast<int32_t>(i));
      // Positions come in ascending order: each is filed at the end of its rank's list.
      const int8_t rank = RankToFile(static_cast<int32_t>(i));
      index_.filedRank[i] = rank;
      if (rank > 0) index_.positionsByRank[static_cast<size_t>(rank)].push_back(static_cast<int32_t>(i));
    }
    // A card listed twice keeps its first position, as a map's emplace would: the pairs are made
    // in position order, so sorting them whole puts each id's first position first, as a stable
    // sort by id would, without the stable sort's buffer.
    std::sort(index_.positionOf.begin(), index_.positionOf.end());
    index_.positionOf.erase(std::unique(index_.positionOf.begin(), index_.positionOf.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; }),
                            index_.positionOf.end());
    index_.pilesVersion = cardStorage_->PilesVersion();
    index_.changesSeen = cardStorage_->ChangedCards().size();
    return;
  }
  const std::vector<int32_t>& changed = cardStorage_->ChangedCards();
  for (size_t i = index_.changesSeen; i < changed.size(); ++i) {
    const auto it = std::lower_bound(index_.positionOf.begin(), index_.positionOf.end(), changed[i],
                                     [](const auto& entry, int32_t id) { return entry.first < id; });
    if (it != index_.positionOf.end() && it->first == changed[i]) Refile(it->second);
  }
  index_.changesSeen = changed.size();
}

std::vector<CARD_RANK> UnlockedCardManager::GetAvailableOpenedNeighborRanks() const {
  SyncIndex();
  // Only the first card of each rank can add neighbours; a later card of that rank adds none.
  bool refiled = true;
  while (refiled) {
    refiled = false;
    for (auto& positions : index_.positionsByRank) {
      while (!positions.empty()) {
        const int32_t first = *positions.begin();
        if (RankToFile(first) == index_.filedRank[static_cast<size_t>(first)]) break;
        Refile(first);
        refiled = true;
      }
    }
  }
  std::vector<std::pair<int32_t, CARD_RANK>> firsts;
  for (size_t rank = 0; rank < index_.positionsByRank.size(); ++rank)
    if (!index_.positionsByRank[rank].empty())
      firsts.emplace_back(*index_.positionsByRank[rank].begin(), static_cast<CARD_RANK>(rank));
  std::sort(firsts.begin(), firsts.end());
  std::vector<CARD_RANK> ranks;
  ranks.reserve(firsts.size());
  for (const auto& [position, rank] : firsts) ranks.push_back(rank);
#ifndef NDEBUG
  // Debug builds, and so every test, check the index against a walk of the field: a record edited
  // behind its card's back is caught for a card that left, and must not leave out one that came.
  std::vector<CARD_RANK> walked;
  uint32_t seen = 0;
  for (size_t i = 0; i < Field().size(); ++i) {
    const int8_t rank = RankToFile(static_cast<int32_t>(i));
    if (rank > 0 && !(seen & (1u << rank))) {
      seen |= 1u << rank;
      walked.push_back(static_cast<CARD_RANK>(rank));
    }
  }
  assert(walked == ranks);
#endif
  return GameRules::GetNeighborsOfRanks(ranks);
}

uint32_t UnlockedCardManager::GetAvailableOpenedRankBits() const {
  // A walk of the field, not the index: the deal asks this once per card it blocks, mostly right
  // after a move, when the index would be built anew for this one answer; the walk stops once
  // every rank is in.
  constexpr uint32_t kEveryRank =
      ((2u << static_cast<uint32_t>(CARD_RANK::KING)) - 1) & ~((1u << static_cast<uint32_t>(CARD_RANK::ACE)) - 1);
  uint32_t bits = 0;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (!IsAvailableOpened(m)) continue;
    const auto rank = static_cast<uint32_t>(m.cardValue->rank);
    if (rank < static_cast<uint32_t>(CARD_RANK::ACE) || rank > static_cast<uint32_t>(CARD_RANK::KING)) continue;
    bits |= 1u << rank;
    if (bits == kEveryRank) break;
  }
  return bits;
}

CardList UnlockedCardManager::GetAvailableUnlockedCards() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.Unlocked() && m.HasValue()) out.push_back(card);
  }
  return out;
}

std::vector<CardModelPtr> UnlockedCardManager::GetLockedOpenedCardModels() const {
  std::vector<CardModelPtr> out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (!m.features.lockedByFeatures.empty() || m.features.closedByFeatureState) out.push_back(card->Model());
  }
  return out;
}

bool UnlockedCardManager::IsFreeKeylock(const CardModel& m, bool key) {
  return m.cardType == CARD_TYPE::KEYLOCK_CARD && m.Unlocked() && m.features.keyOfKeylock == key && NoMechanicLock(m);
}

void UnlockedCardManager::AddFreeKeys(CardList& out) const {
  for (const auto& candidate : Field()) {
    if (!candidate || !candidate->Model()) continue;
    if (IsFreeKeylock(*candidate->Model(), true)) out.push_back(candidate);
  }
}

CardList UnlockedCardManager::GetAvailableNeighborCards(const CardPtr& card) const {
  CardList out;
  if (!card || !card->Model()) return out;
  const CardModel& target = *card->Model();
  const GameRules::FitTerms onto = GameRules::FitTermsOf(target);
  // One walk for the dropping cards and the mechanic cards' first pass; the nets follow the
  // dropping cards, then the keys, as GetAvailableMechanicCards lists them.
  CardList nets;
  bool lockKeylockOnField = false;
  for (const auto& candidate : Field()) {
    if (!candidate || !candidate->Model()) continue;
    const CardModel& m = *candidate->Model();
    // The field tap's own rule, so that what the hints, the deal and the bots call playable is
    // what a tap plays.
    if (WouldDrop(m, target, onto) && m.HasValue()) out.push_back(candidate);
    if (IsFittingNet(m, onto)) nets.push_back(candidate);
    if (IsFreeKeylock(m, false)) lockKeylockOnField = true;
  }
  out.insert(out.end(), nets.begin(), nets.end());
  if (lockKeylockOnField) AddFreeKeys(out);
  return out;
}

CardList UnlockedCardManager::GetAvailableMechanicCards(const CardPtr& card) const {
  CardList out;
  if (!card || !card->Model()) return out;
  const GameRules::FitTerms target = GameRules::FitTermsOf(*card->Model());
  bool lockKeylockOnField = false;
  for (const auto& candidate : Field()) {
    if (!candidate || !candidate->Model()) continue;
    const CardModel& m = *candidate->Model();
    if (IsFittingNet(m, target)) out.push_back(candidate);
    if (IsFreeKeylock(m, false)) lockKeylockOnField = true;
  }
  if (lockKeylockOnField) AddFreeKeys(out);
  return out;
}

bool UnlockedCardManager::HasAvailableNeighborCards(const CardPtr& card) const {
  return card && card->Model() && HasAvailableNeighborsOf(*card->Model());
}

bool UnlockedCardManager::HasAvailableNeighborsOf(const CardModel& target) const {
  bool lockKeylockOnField = false;
  bool keyKeylockOnField = false;
  // The answer does not depend on the order of the cards: the walk goes from the top of the pile,
  // where the cards of the upper layers lie, which are the uncovered ones.
  const CardList& field = Field();
  // The target's side of the fit is the same for every card of the walk.
  const GameRules::FitTerms onto = GameRules::FitTermsOf(target);
  for (auto it = field.rbegin(); it != field.rend(); ++it) {
    const CardPtr& candidate = *it;
    if (!candidate || !candidate->Model()) continue;
    const CardModel& m = *candidate->Model();
    // A covered card neither drops nor is a free net or keylock card: most of a field is covered,
    // and this walk runs over the whole of it whenever nothing can be played.
    if (m.Covered()) continue;
    if (WouldDrop(m, target, onto) && m.HasValue()) return true;
    if (IsFittingNet(m, onto)) return true;
    if (IsFreeKeylock(m, true)) keyKeylockOnField = true;
    if (IsFreeKeylock(m, false)) lockKeylockOnField = true;
  }
  return lockKeylockOnField && keyKeylockOnField;
}

bool UnlockedCardManager::HasAvailableNeighborCardsForHand() const {
  // Asked at every draw: the open deck's top is read in place rather than its handle copied, and
  // an empty open deck is judged against the empty record its placeholder card would hold.
  if (!openDeckManager_) return false;
  if (const BaseCard* top = openDeckManager_->PeekLastOpenedCard()) return top->Model() && HasAvailableNeighborsOf(*top->Model());
  static const CardModel kNoTop(0);
  return HasAvailableNeighborsOf(kNoTop);
}

CardList UnlockedCardManager::GetAvailableNeighborCardsForHand() const {
  if (!openDeckManager_) return {};
  return GetAvailableNeighborCards(openDeckManager_->GetLastOpenedCard());
}

CardList UnlockedCardManager::GetAvailableLockedCards() const {
  CardList out;
  for (const auto& card : Field()) {
    if (!card || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (m.features.hasExtraLock && m.LockedByItself()) out.push_back(card);
  }
  return out;
}

bool UnlockedCardManager::IsNoCardsOnField() const { return !HasAvailableNeighborCardsForHand(); }

bool UnlockedCardManager::IsNoAvailableCards() const {
  return IsNoCardsOnField() && (!cardStorage_ || !cardStorage_->HasAnyCards(TypesOfCardPlaces::DECK));
}

void UnlockedCardManager::Destroy() {
  index_ = AvailableIndex{};
  cardStorage_.reset();
  openDeckManager_.reset();
}

}  // namespace Tillbrook::Game
