// The chain searches: the plain ones over card lists, and the operations of the run-time deal
// that search the round's open cards and deal a card into a run.
#include "game/balance/ChainSearch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/balance/ChainSorters.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/Cards.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {

bool Usable(const CardPtr& card) { return card && card->IsAlive() && card->Model(); }

// What the tap rules read of a card, reduced to a class: two cards of one class fit exactly the
// same cards, whole or across a gap. A keylock card fits nothing; every wild card fits the same;
// a card without a complete value fits only wild cards; otherwise the rank decides, and the
// suit only where some card without a rank (an only-suit card) could meet it.
struct FitKey {
  enum Kind : int32_t { kFitsNothing, kWild, kNoValue, kValue };
  Kind kind = kFitsNothing;
  int32_t rank = 0;
  int32_t suit = 0;
  bool operator==(const FitKey&) const = default;
};

bool IsRanklessValue(const CardModel& model) {
  return model.cardType != CARD_TYPE::KEYLOCK_CARD && model.cardType != CARD_TYPE::WILD_CARD && model.HasValue() &&
         model.cardValue->rank == CARD_RANK::NONE;
}

FitKey KeyOf(const CardModel& model, bool suitMatters) {
  if (model.cardType == CARD_TYPE::KEYLOCK_CARD) return {FitKey::kFitsNothing};
  if (model.cardType == CARD_TYPE::WILD_CARD) return {FitKey::kWild};
  if (!model.HasValue()) return {FitKey::kNoValue};
  const CARD_RANK rank = model.cardValue->rank;
  const bool suit = suitMatters || rank == CARD_RANK::NONE;
  return {FitKey::kValue, static_cast<int32_t>(rank), suit ? static_cast<int32_t>(model.cardValue->suit) : 0};
}

// Depth-first searches over one list of slots, each answering exactly what the plain recursion
// answers (candidates in slot order, a used card unavailable to the steps below it, the first
// path that reaches a new greatest length kept) while walking far less of its tree:
// - of several cards of one class that could come next at one step, only the first is tried:
//   any run through a later one is, card for card, as long as a run through the first (swap
//   the two), so it could never be strictly longer than what the first one already gave;
// - once a path is as long as any path can be (the depth limit, or every card that can take
//   part), nothing found later could replace it, so the search stops there;
// - with a budget, once it is spent the search finishes the branch it is on and stops.
// The classes of the slots, and whether two classes fit (asked of the tap rules once, on one
// card of each), are worked out once and shared by all the searches over the same slots.
class RunSearch {
 public:
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  // `extraStart`: a start card that is not one of the slots, or null.
  RunSearch(const CardList& slots, const CardModel* extraStart) : _slots(slots) {
    const size_t count = _slots.size();
    bool suitMatters = extraStart && IsRanklessValue(*extraStart);
    for (size_t i = 0; i < count && !suitMatters; ++i)
      suitMatters = Usable(_slots[i]) && IsRanklessValue(*_slots[i]->Model());
    _startClass.assign(count, kNoClass);
    _class.assign(count, kNoClass);
    for (size_t i = 0; i < count; ++i) {
      if (!Usable(_slots[i])) continue;
      const int32_t c = ClassOf(*_slots[i]->Model(), suitMatters);
      _startClass[i] = c;
      if (_keys[static_cast<size_t>(c)].kind == FitKey::kFitsNothing) continue;
      _class[i] = c;
      ++_candidates;
    }
    if (extraStart) _extraClass = ClassOf(*extraStart, suitMatters);
    _classes = _keys.size();
    _fit.assign(_classes * _classes, 0);
    _used.assign(count, 0);
  }

  int32_t SlotClass(size_t slot) const { return _startClass[slot]; }
  // Whether the slot holds a card that can start a run (and was not removed).
  bool Present(size_t slot) const { return _startClass[slot] != kNoClass; }
  // The slot takes no further part, as a start card or in a run: the searches after this one
  // answer what they would over the list without it.
  void Remove(size_t slot) {
    if (_class[slot] != kNoClass) --_candidates;
    _class[slot] = kNoClass;
    _startClass[slot] = kNoClass;
  }
  int32_t ExtraClass() const { return _extraClass; }

  // The run from a card of `startClass`, as slot indices; `hiddenSlot` takes no part.
  const std::vector<size_t>& Find(int32_t startClass, size_t hiddenSlot, int32_t limit, int32_t depth, bool withGap,
                                  bool filledGap, ChainSearchBudget* budget) {
    _best.clear();
    _path.clear();
    _done = false;
    if (budget) budget->Spend(static_cast<int64_t>(_slots.size()));  // what a search costs before its first step
    if (startClass == kNoClass || _keys[static_cast<size_t>(startClass)].kind == FitKey::kFitsNothing) return _best;
    size_t candidates = _candidates;
    if (hiddenSlot != kNoSlot && _class[hiddenSlot] != kNoClass) --candidates;
    _longestPossible = std::min(candidates, static_cast<size_t>(std::max(limit - depth, 0)));
    if (_longestPossible == 0) return _best;
    _limit = limit;
    _depth = depth;
    _withGap = withGap;
    _filledGap = filledGap;
    _budget = budget;
    if (_tried.size() < (_longestPossible + 1) * _classes) _tried.resize((_longestPossible + 1) * _classes);
    if (hiddenSlot != kNoSlot) _used[hiddenSlot] = 1;
    Step(startClass, 0);
    if (hiddenSlot != kNoSlot) _used[hiddenSlot] = 0;
    return _best;
  }

  CardList Cards(const std::vector<size_t>& indices) const {
    CardList run;
    run.reserve(indices.size());
    for (size_t index : indices) run.push_back(_slots[index]);
    return run;
  }

 private:
  static constexpr int32_t kNoClass = -1;
  enum FitBits : uint8_t { kNeighbourKnown = 1, kNeighbour = 2, kGapKnown = 4, kGap = 8 };

  int32_t ClassOf(const CardModel& model, bool suitMatters) {
    const FitKey key = KeyOf(model, suitMatters);
    for (size_t c = 0; c < _keys.size(); ++c)
      if (_keys[c] == key) return static_cast<int32_t>(c);
    _keys.push_back(key);
    _models.push_back(&model);
    return static_cast<int32_t>(_keys.size() - 1);
  }

  uint8_t& Cell(int32_t from, int32_t to) { return _fit[static_cast<size_t>(from) * _classes + static_cast<size_t>(to)]; }

  bool Neighbours(int32_t from, int32_t to) {
    uint8_t& cell = Cell(from, to);
    if (!(cell & kNeighbourKnown))
      cell |= kNeighbourKnown | (GameRules::AreNeighbors(*_models[static_cast<size_t>(from)],
                                                         *_models[static_cast<size_t>(to)])
                                     ? kNeighbour
                                     : 0);
    return cell & kNeighbour;
  }

  bool GapNeighbours(int32_t from, int32_t to) {
    uint8_t& cell = Cell(from, to);
    if (!(cell & kGapKnown))
      cell |= kGapKnown | (GameRules::AreGapNeighbors(*_models[static_cast<size_t>(from)],
                                                      *_models[static_cast<size_t>(to)])
                               ? kGap
                               : 0);
    return cell & kGap;
  }

  // `level` is the length of the path so far.
  void Step(int32_t fromClass, size_t level) {
    if (_depth + static_cast<int64_t>(level) >= _limit) return;
    const size_t count = _slots.size();
    if (_budget) _budget->Spend(static_cast<int64_t>(count));
    uint8_t* tried = &_tried[level * _classes];
    std::fill(tried, tried + _classes, uint8_t{0});
    for (size_t i = 0; i < count && !_done; ++i) {
      const int32_t c = _class[i];
      if (c == kNoClass || _used[i] || tried[c]) continue;
      tried[c] = 1;
      const bool neighbour = Neighbours(fromClass, c);
      const bool gapStep = _withGap && !_filledGap && GapNeighbours(fromClass, c);
      if (!neighbour && !gapStep) continue;
      _path.push_back(i);
      if (_path.size() > _best.size()) {
        _best = _path;
        if (_best.size() >= _longestPossible) _done = true;
      }
      if (count > 1 && !_done) {
        _used[i] = 1;  // unavailable to the deeper steps
        if (gapStep) _filledGap = true;
        Step(c, level + 1);
        if (gapStep) _filledGap = false;
        _used[i] = 0;
      }
      _path.pop_back();
      if (_budget && _budget->Exhausted()) _done = true;
    }
  }

  const CardList& _slots;
  std::vector<FitKey> _keys;              // per class
  std::vector<const CardModel*> _models;  // one card of each class
  std::vector<int32_t> _startClass;       // per slot: its class as a start card; kNoClass when missing
  std::vector<int32_t> _class;            // per slot: its class as a run member; kNoClass when it cannot be one
  std::vector<uint8_t> _fit;              // per pair of classes, FitBits
  size_t _classes = 0;
  size_t _candidates = 0;
  int32_t _extraClass = kNoClass;
  // The search under way.
  std::vector<uint8_t> _used;   // per slot: on the current path, or hidden
  std::vector<uint8_t> _tried;  // per level and class: tried at the step on that level
  std::vector<size_t> _path;
  std::vector<size_t> _best;
  size_t _longestPossible = 0;
  int32_t _limit = 0;
  int32_t _depth = 0;
  bool _withGap = false;
  bool _filledGap = false;
  bool _done = false;
  ChainSearchBudget* _budget = nullptr;
};

int32_t DepthLimit(int32_t maxIteration) { return maxIteration > 0 ? maxIteration : kMaxIterationForChain; }

CARD_RANK RankOf(const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->cardValue) return CARD_RANK::NONE;
  return card->Model()->cardValue->rank;
}

// A multirank card changes its rank by one at every move in its direction; its stored rank is set
// back so that it shows the dealt rank after `moves` moves. A card without a direction only
// shows its value again.
void MoveMultirankValue(const CardPtr& card, int32_t moves) {
  if (!card || !card->Model() || !dynamic_cast<MultirankCard*>(card.get())) return;
  const CardModel& model = *card->Model();
  if (!model.cardValue) return;
  const CARD_RANK rank = model.cardValue->rank;
  int32_t direction = 0;
  if (model.features.moveUpCardValue) direction = 1;
  if (model.features.moveDownCardValue) direction = -1;
  if (direction == 0 || rank == CARD_RANK::NONE || moves == 0) {
    card->SetCardValue(model.cardValue);
    return;
  }
  const int32_t zeroBased = static_cast<int32_t>(rank) - 1 - direction * (moves % 13);
  const int32_t wrapped = ((zeroBased % 13) + 13) % 13;
  card->SetCardValue(std::make_shared<CardValueModel>(model.cardValue->suit, static_cast<CARD_RANK>(wrapped + 1)));
}

}  // namespace

CardList FindChain(const CardPtr& card, CardList& openedCards, int32_t countOfIteration, int32_t maxIteration,
                   ChainSearchBudget* budget) {
  if (!Usable(card)) return {};
  const int32_t limit = DepthLimit(maxIteration);
  if (countOfIteration >= limit) return {};
  RunSearch search(openedCards, card->Model().get());
  return search.Cards(search.Find(search.ExtraClass(), RunSearch::kNoSlot, limit, countOfIteration, false, true, budget));
}

CardList FindChainWithOneGap(const CardPtr& card, CardList& openedCards, bool& filledGap, int32_t countOfIteration,
                             int32_t maxIterations, ChainSearchBudget* budget) {
  if (!Usable(card)) return {};
  const int32_t limit = DepthLimit(maxIterations);
  if (countOfIteration >= limit) return {};
  RunSearch search(openedCards, card->Model().get());
  return search.Cards(
      search.Find(search.ExtraClass(), RunSearch::kNoSlot, limit, countOfIteration, true, filledGap, budget));
}

CardList GetMajorChain(std::vector<CardList>& chains, CardList defaultList) {
  if (chains.empty()) return {};
  std::stable_sort(chains.begin(), chains.end(), MajorityCardSorter());
  const CardList& first = chains.front();
  if (!first.empty() && first.front() && first.front()->Model() &&
      MajorityCardSorter::GetCardPriority(*first.front()->Model()) > 0)
    return first;
  return defaultList;
}

// ---- the deal's operations ----

GameBalanceManager::SearchDecision::SearchDecision(const GameBalanceManager& deal) : _deal(deal) {
  if (_deal._openDecisions++ == 0) _deal._searchBudget.Restart();
}

GameBalanceManager::SearchDecision::~SearchDecision() {
  if (--_deal._openDecisions != 0 || !_deal._searchBudget.TakeFirstExhaustion()) return;
  std::string level;
  if (_deal._gameSessionModel && _deal._gameSessionModel->LevelFileName)
    level = " on " + *_deal._gameSessionModel->LevelFileName;
  Platform::Log::Warning("GB:", "the chain searches of one decision" + level + " ran out of their budget after " +
                                    std::to_string(_deal._searchBudget.Spent()) +
                                    " steps and used the longest runs found by then (logged once per round)");
}

std::vector<CardList> GameBalanceManager::Chains(const CardList& allOpenedCards, bool withGap,
                                                 int32_t maxIterations) const {
  const SearchDecision decision(*this);
  ChainSearchBudget* budget = SearchBudget();
  std::vector<CardList> result;
  result.reserve(allOpenedCards.size());
  const CardList& list = allOpenedCards;
  // Each card's run is searched over the others, all over the same list.
  std::optional<RunSearch> search;
  if (!withGap) search.emplace(list, nullptr);
  const int32_t limit = DepthLimit(maxIterations);
  CardList gapRun;
  bool gapRunFound = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const CardPtr& card = list[i];
    if (!Usable(card)) continue;
    CardList chain;
    if (!withGap) {
      chain = search->Cards(search->Find(search->SlotClass(i), i, limit, 0, false, true, budget));
    } else {
      // The run from the open-deck top does not depend on the entry: searched once.
      if (!gapRunFound && _unlockedCardManager && _openDeckManager) {
        CardList available = _unlockedCardManager->GetAvailableOpenedCard();
        bool filledGap = false;
        gapRun = FindChainWithOneGap(_openDeckManager->GetLastOpenedCard(), available, filledGap, 0, maxIterations,
                                     budget);
      }
      gapRunFound = true;
      chain = gapRun;
    }
    chain.insert(chain.begin(), card);
    result.push_back(std::move(chain));
  }
  std::stable_sort(result.begin(), result.end(), SorterChains());
  return result;
}

namespace {

// The last entry of Chains over the cards still in `search` (without gap, the default depth
// limit): of the longest runs, the one of the card latest in the list, as its start slot and its
// run; kNoSlot without cards. Cards of one class head runs of one length (swap the two cards),
// so the lengths are searched once per class, and then only the winner's run itself.
std::pair<size_t, std::vector<size_t>> LongestRun(RunSearch& search, size_t slots, ChainSearchBudget* budget) {
  const int32_t limit = DepthLimit(0);
  std::vector<std::pair<int32_t, size_t>> lengthOfClass;  // (class, length)
  size_t winner = RunSearch::kNoSlot;
  size_t longest = 0;
  for (size_t i = 0; i < slots; ++i) {
    if (!search.Present(i)) continue;
    const int32_t c = search.SlotClass(i);
    auto known = std::find_if(lengthOfClass.begin(), lengthOfClass.end(), [c](const auto& e) { return e.first == c; });
    if (known == lengthOfClass.end()) {
      lengthOfClass.emplace_back(c, search.Find(c, i, limit, 0, false, true, budget).size());
      known = lengthOfClass.end() - 1;
    }
    if (winner == RunSearch::kNoSlot || known->second >= longest) {
      winner = i;
      longest = known->second;
    }
  }
  if (winner == RunSearch::kNoSlot) return {winner, {}};
  return {winner, search.Find(search.SlotClass(winner), winner, limit, 0, false, true, budget)};
}

}  // namespace

CardList GameBalanceManager::LongestChain(const CardList& cards) const {
  const SearchDecision decision(*this);
  RunSearch search(cards, nullptr);
  const auto [winner, run] = LongestRun(search, cards.size(), SearchBudget());
  if (winner == RunSearch::kNoSlot) return {};
  CardList chain = search.Cards(run);
  chain.insert(chain.begin(), cards[winner]);
  return chain;
}

int32_t GameBalanceManager::HowManyChains(int32_t limit) const {
  if (!_unlockedCardManager) return 0;
  const SearchDecision decision(*this);
  // Each run taken leaves the list; one search over the whole list serves every round of
  // counting, the cards taken removed from it.
  const CardList source = _unlockedCardManager->GetAvailableOpenedCard();
  RunSearch search(source, nullptr);
  int32_t remaining = static_cast<int32_t>(source.size());
  int32_t runs = 0;
  while (remaining > 0) {
    const auto [winner, run] = LongestRun(search, source.size(), SearchBudget());
    if (winner == RunSearch::kNoSlot) return runs;
    const int32_t length = static_cast<int32_t>(run.size()) + 1;
    ++runs;
    if (remaining == length || (limit >= 0 && runs > limit)) return runs;
    search.Remove(winner);
    for (size_t slot : run) search.Remove(slot);
    remaining -= length;
  }
  return runs;
}

void GameBalanceManager::FindChainWithGapAndFillIt(const CardPtr& targetCard, const CardList& lastOpenedCards,
                                                   bool strictlyByHand, bool strictlyFindCard) {
  if (_destroyed || !Usable(targetCard) || !_unlockedCardManager || !_openDeckManager) return;
  const SearchDecision decision(*this);
  ChainSearchBudget* budget = SearchBudget();
  // The cards of this opening that are not decided yet take no part in the runs.
  for (const auto& card : lastOpenedCards)
    if (card && card->Model()) card->Model()->cardValue = std::make_shared<CardValueModel>();

  // Every run is searched over the same available cards (a start card among them stays
  // available to its own run).
  const CardList available = _unlockedCardManager->GetAvailableOpenedCard();
  const CardPtr top = _openDeckManager->GetLastOpenedCard();
  RunSearch search(available, Usable(top) ? top->Model().get() : nullptr);
  const int32_t limit = DepthLimit(0);
  CardList best;
  if (!strictlyByHand) {
    std::vector<size_t> longest;
    for (size_t i = 0; i < available.size(); ++i) {
      const std::vector<size_t>& chain = search.Find(search.SlotClass(i), RunSearch::kNoSlot, limit, 0, true, false, budget);
      if (chain.size() > longest.size()) longest = chain;
    }
    best = search.Cards(longest);
  }
  CardList fromTop;
  if (Usable(top))
    fromTop = search.Cards(search.Find(search.ExtraClass(), RunSearch::kNoSlot, limit, 0, true, false, budget));
  if (fromTop.size() >= best.size()) {
    fromTop.insert(fromTop.begin(), top);
    best = std::move(fromTop);
  }
  InsertMissingValues(best, targetCard, strictlyFindCard);
}

void GameBalanceManager::InsertMissingValues(const CardList& cards, const CardPtr& targetCard, bool strictlyFindCard) {
  if (_destroyed || !Usable(targetCard) || !_cardValueManager || cards.empty()) return;
  for (size_t j = 0; j + 1 < cards.size(); ++j) {
    if (!cards[j] || !cards[j]->Model() || !cards[j + 1] || !cards[j + 1]->Model()) continue;
    if (GameRules::AreNeighbors(*cards[j]->Model(), *cards[j + 1]->Model())) continue;
    const CARD_RANK first = RankOf(cards[j]);
    const CARD_RANK second = RankOf(cards[j + 1]);
    if (first == CARD_RANK::NONE || second == CARD_RANK::NONE) break;  // no rank between: continue the run
    CardValuePtr value = _cardValueManager->GetCardValue(GameRules::GetSameNeighbor(first, second));
    if (!value) break;
    GiveValue(targetCard, value, true);
    MoveMultirankValue(targetCard, static_cast<int32_t>(j));
    _listOfChangedCards.push_back(targetCard);
    return;
  }
  const CardPtr& last = cards.back();
  if (!last || !last->Model()) return;
  SetSuitableValueExceptParticularValues(*targetCard->Model(), *last->Model(), strictlyFindCard, {});
  targetCard->SetCardValue(targetCard->Model()->cardValue);
  if (targetCard->Model()->cardValue) _cardValueManager->UseCardValue(targetCard->Model()->cardValue);
  MoveMultirankValue(targetCard, static_cast<int32_t>(cards.size()) - 1);
  _listOfChangedCards.push_back(targetCard);
}

CardList GameBalanceManager::InsertMissingValueOnly(const CardList& cards) {
  CardList dealt;
  if (_destroyed || !_cardValueManager) return dealt;
  for (size_t i = 0; i < cards.size(); ++i) {
    const CardPtr& card = cards[i];
    if (!Usable(card) || card->Model()->HasValue()) continue;
    // A run must start with a card that has a value: there is nothing before the first to fit.
    if (i == 0) continue;
    const CARD_RANK previous = RankOf(cards[i - 1]);
    CARD_RANK rank = CARD_RANK::NONE;
    if (i + 1 < cards.size()) {
      rank = GameRules::GetSameNeighbor(previous, RankOf(cards[i + 1]));
    } else {
      const std::vector<CARD_RANK> neighbours = GameRules::GetNeighbors(previous);
      if (!neighbours.empty()) rank = neighbours.front();
    }
    CardValuePtr value =
        rank != CARD_RANK::NONE ? _cardValueManager->GetCardValue(rank) : _cardValueManager->GetRandomCardValue();
    if (!value) continue;
    dealt.push_back(card);
    GiveValue(card, value, true);
    MoveMultirankValue(card, static_cast<int32_t>(i));
    _listOfChangedCards.push_back(card);
  }
  return dealt;
}

int32_t GameBalanceManager::GetSpecificLimit(int32_t limit) const {
  if (!_gameSessionModel || !_gameSessionModel->LevelModel) return limit;
  for (const auto& mechanic : _gameSessionModel->LevelModel->mechanics) {
    if (!mechanic) continue;
    const Mechanics kind = mechanic->MechanicsType();
    if (kind == Mechanics::MULTIRANK_CARD || kind == Mechanics::NET_CARD || kind == Mechanics::KEYLOCK_CARD)
      return limit + limit / 2;
  }
  return limit;
}

}  // namespace Tillbrook::Game
