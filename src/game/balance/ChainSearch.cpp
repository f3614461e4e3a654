// The chain searches: the plain ones over card lists, and the operations of the run-time deal
// that search the round's open cards and deal a card into a run.
#include "game/balance/ChainSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "game/balance/ChainSorters.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/Cards.h"
#include "game/table/FitKey.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {

bool Usable(const CardPtr& card) { return card && card->IsAlive() && card->Model(); }

// `list` resized to `size`: the searches' lists mostly have that size already from the last
// search over the same cards, and the library's resize is a call even then.
template <class T>
void SizeTo(std::vector<T>& list, size_t size) {
  if (list.size() != size) list.resize(size);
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
// The classes of the slots are worked out once and shared by all the searches over the same
// slots; whether two classes fit is asked of the tap rules once, on one card of each, and kept
// for every later search of the thread (see KeyMask and FitTable).

class RunSearch {
 public:
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  // A card that can come next at one step: its slot, its class, and whether it takes the gap.
  struct Candidate {
    size_t slot;
    int32_t cls;
    bool gapStep;
  };

  // The lists a search works in; a search made with them leaves them to the next one.
  struct Buffers {
    std::vector<FitKey> keys;
    std::vector<const CardModel*> models;
    std::vector<int32_t> startClass;
    std::vector<int32_t> classOf;
    std::vector<uint8_t> used;
    std::vector<size_t> path;
    std::vector<size_t> best;
    std::vector<size_t> lengthOfClass;   // LongestRun's per class: its run's length, once searched
    std::vector<size_t> leaderRun;       // LongestRun's run of its leader so far
    std::vector<size_t> firstOfClass;    // per class: its first member slot, kNoSlot when none
    std::vector<size_t> nextInClass;     // per slot: the next member slot of its class
    std::vector<uint64_t> slotsOfClass;  // per class: its member slots as bits (up to 64 slots)
    std::vector<size_t> keyIndex;        // per class: KeyIndex of its key
    std::vector<int32_t> classOfKey = std::vector<int32_t>(kKeyIndices);  // per key of the search: its class
    std::vector<Candidate> candidates;
  };

  // Per key: the keys it has been asked against, and those that fit it, whole and across a gap.
  // The tap rules read nothing but the keys of the two cards and are the same in every round, so
  // one table serves every search of the thread, whatever deal or round it belongs to.
  struct FitTable {
    std::array<KeyMask, kKeyIndices> neighbourKnown{};
    std::array<KeyMask, kKeyIndices> neighbours{};
    std::array<KeyMask, kKeyIndices> gapKnown{};
    std::array<KeyMask, kKeyIndices> gapNeighbours{};
  };
  static FitTable& Fits() {
    thread_local FitTable table;
    return table;
  }

  // `extraStart`: a start card that is not one of the slots, or null. `buffers`: lists kept by the
  // caller for its searches (at most one search alive on them at a time), or null for its own.
  // `keyNumbers`: per slot, its key's number as the classing below would read it (KeyNumber, -1
  // for a slot it skips), when the caller has read the cards already; null to read them here.
  RunSearch(const CardList& slots, const CardModel* extraStart, Buffers* buffers = nullptr, const int32_t* keyNumbers = nullptr)
      : slots_(slots),
        own_(buffers ? nullptr : std::make_unique<Buffers>()),
        b_(buffers ? *buffers : *own_),
        fits_(Fits()),
        keys_(b_.keys),
        models_(b_.models),
        startClass_(b_.startClass),
        class_(b_.classOf),
        used_(b_.used),
        path_(b_.path),
        best_(b_.best),
        narrow_(slots.size() <= 64) {
    const size_t count = slots_.size();
    // The lists by slot are read below the count of slots alone: a list kept from a search over
    // more cards is left as it is rather than cut down (the searches over the available cards,
    // the run counts and the runs from one card alternate between lists of different lengths),
    // and grown only for a wider one.
    if (startClass_.size() < count) {
      startClass_.resize(count);
      class_.resize(count);
    }
    // Room for a class of every key at once: a class is added by plain stores and counted in
    // classes_ (each class has a key of its own, so there are never more classes than keys).
    if (keys_.size() < kKeyIndices) {
      keys_.resize(kKeyIndices);
      models_.resize(kKeyIndices);
      b_.keyIndex.resize(kKeyIndices);
      b_.slotsOfClass.resize(kKeyIndices);
    }
    // The slots are classed without suits first: only a card without a rank (a key of kind kValue
    // and rank NONE) makes the suits matter, and then they are classed again. The members of
    // each class are kept in slot order, so that a step looks only at the classes that fit the
    // card before it, each at its first free member: the same candidates in the same order as a
    // walk of every slot. Up to 64 slots a class's members are one word of slot bits, and a
    // step's first free members are gathered as bits, which puts them in slot order at once.
    bool suitMatters = false;
    for (bool classed = false; !classed;) {
      classes_ = 0;
      members_ = KeyMask{};
      presentSlots_ = 0;
      rankless_ = false;
      candidates_ = 0;
      for (size_t i = 0; i < count; ++i) {
        if (keyNumbers ? keyNumbers[i] < 0 : !Usable(slots_[i])) {
          startClass_[i] = kNoClass;
          class_[i] = kNoClass;
          continue;
        }
        const CardModel& model = *slots_[i]->Model();
        const int32_t c = ClassOf(keyNumbers ? KeyOfNumber(keyNumbers[i]) : KeyOf(model, suitMatters), model);
        startClass_[i] = c;
        if (narrow_) presentSlots_ |= uint64_t{1} << i;
        if (keys_[static_cast<size_t>(c)].kind == FitKey::kFitsNothing) {
          class_[i] = kNoClass;
          continue;
        }
        class_[i] = c;
        ++candidates_;
        members_.Set(b_.keyIndex[static_cast<size_t>(c)]);
        if (narrow_) b_.slotsOfClass[static_cast<size_t>(c)] |= uint64_t{1} << i;
      }
      if (extraStart) extraClass_ = ClassOf(KeyOf(*extraStart, suitMatters), *extraStart);
      classed = suitMatters || !rankless_ || keyNumbers;  // the numbers were read with the suits they need
      suitMatters = rankless_;
    }
    if (narrow_) return;
    used_.assign(count, 0);
    b_.firstOfClass.assign(classes_, kNoSlot);
    b_.nextInClass.resize(count);
    for (size_t i = count; i-- > 0;) {
      if (class_[i] == kNoClass) continue;
      size_t& first = b_.firstOfClass[static_cast<size_t>(class_[i])];
      b_.nextInClass[i] = first;
      first = i;
    }
  }

  RunSearch(const RunSearch&) = delete;
  RunSearch& operator=(const RunSearch&) = delete;

  int32_t SlotClass(size_t slot) const { return startClass_[slot]; }
  // Whether the slot holds a card that can start a run (and was not removed).
  bool Present(size_t slot) const { return startClass_[slot] != kNoClass; }
  // The slot takes no further part, as a start card or in a run: the searches after this one
  // answer what they would over the list without it.
  void Remove(size_t slot) {
    if (class_[slot] != kNoClass && narrow_) {
      --candidates_;
      b_.slotsOfClass[static_cast<size_t>(class_[slot])] &= ~(uint64_t{1} << slot);
    } else if (class_[slot] != kNoClass) {
      --candidates_;
      size_t* link = &b_.firstOfClass[static_cast<size_t>(class_[slot])];
      while (*link != slot) link = &b_.nextInClass[*link];
      *link = b_.nextInClass[slot];
    }
    class_[slot] = kNoClass;
    startClass_[slot] = kNoClass;
    if (narrow_) presentSlots_ &= ~(uint64_t{1} << slot);
  }
  bool Narrow() const { return narrow_; }
  // Up to 64 slots: the slots that are Present, as bits.
  uint64_t PresentSlots() const { return presentSlots_; }
  int32_t ExtraClass() const { return extraClass_; }
  std::vector<size_t>& LengthOfClass() { return b_.lengthOfClass; }
  size_t Classes() const { return classes_; }
  std::vector<size_t>& LeaderRun() { return b_.leaderRun; }
  // The last search's run is exchanged with `into` (no copy): the search's own answer then holds
  // what `into` held, until the next search clears it.
  void TakeRun(std::vector<size_t>& into) { into.swap(best_); }

  // The run from a card of `startClass`, as slot indices; `hiddenSlot` takes no part.
  const std::vector<size_t>& Find(int32_t startClass, size_t hiddenSlot, int32_t limit, int32_t depth, bool withGap,
                                  bool filledGap, ChainSearchBudget* budget) {
    best_.clear();
    path_.clear();
    done_ = false;
    if (budget) budget->Spend(static_cast<int64_t>(slots_.size()));  // what a search costs before its first step
    if (startClass == kNoClass || keys_[static_cast<size_t>(startClass)].kind == FitKey::kFitsNothing) return best_;
    size_t candidates = candidates_;
    if (hiddenSlot != kNoSlot && class_[hiddenSlot] != kNoClass) --candidates;
    longestPossible_ = std::min(candidates, static_cast<size_t>(std::max(limit - depth, 0)));
    if (longestPossible_ == 0) return best_;
    limit_ = limit;
    depth_ = depth;
    withGap_ = withGap;
    filledGap_ = filledGap;
    budget_ = budget;
    if (narrow_) {
      usedSlots_ = hiddenSlot != kNoSlot ? uint64_t{1} << hiddenSlot : 0;
      pathLength_ = 0;
      NarrowStep(startClass, 0);
      return best_;
    }
    if (b_.candidates.size() < (longestPossible_ + 1) * classes_) b_.candidates.resize((longestPossible_ + 1) * classes_);
    if (hiddenSlot != kNoSlot) used_[hiddenSlot] = 1;
    Step(startClass, 0);
    if (hiddenSlot != kNoSlot) used_[hiddenSlot] = 0;
    return best_;
  }

  CardList Cards(const std::vector<size_t>& indices) const {
    CardList run;
    run.reserve(indices.size());
    for (size_t index : indices) run.push_back(slots_[index]);
    return run;
  }

 private:
  static constexpr int32_t kNoClass = -1;

  static FitKey KeyOfNumber(int32_t number) {
    return {static_cast<FitKey::Kind>(number >> 16), (number >> 8) & 0xff, number & 0xff};
  }
  // The class of `key`, a new one (with `model` as its card) the first time the key is met.
  [[gnu::always_inline]] int32_t ClassOf(const FitKey& key, const CardModel& model) {
    // The class a key was given is looked up by the key's number; an entry left by an earlier
    // search names a class of another key, or none yet, and is given anew.
    int32_t& known = b_.classOfKey[KeyIndex(key)];
    if (known >= 0 && static_cast<size_t>(known) < classes_ && keys_[static_cast<size_t>(known)] == key) return known;
    assert(classes_ < kKeyIndices);
    const size_t c = classes_++;
    keys_[c] = key;
    models_[c] = &model;
    b_.keyIndex[c] = KeyIndex(key);
    b_.slotsOfClass[c] = 0;
    rankless_ = rankless_ || key.Rankless();
    known = static_cast<int32_t>(c);
    return known;
  }

  // The keys of the search's run members that fit a card of `from`, whole (and, with `gap`,
  // across a gap): asked of the tap rules, on one card of each, the first time a search of the
  // thread meets the two keys.
  [[gnu::always_inline]] KeyMask Fitting(int32_t from, bool gap) {
    const size_t key = b_.keyIndex[static_cast<size_t>(from)];
    // Mostly every member is known already: the tap rules are asked out of line.
    if (!members_.Without(fits_.neighbourKnown[key]).Empty())
      Ask(from, fits_.neighbourKnown[key], fits_.neighbours[key], &GameRules::AreNeighbors);
    const KeyMask whole = fits_.neighbours[key] & members_;
    if (!gap) return whole;
    if (!members_.Without(fits_.gapKnown[key]).Empty())
      Ask(from, fits_.gapKnown[key], fits_.gapNeighbours[key], &GameRules::AreGapNeighbors);
    return whole | (fits_.gapNeighbours[key] & members_);
  }
  [[gnu::noinline]] void Ask(int32_t from, KeyMask& known, KeyMask& fits, bool (*rule)(const CardModel&, const CardModel&)) {
    const CardModel& model = *models_[static_cast<size_t>(from)];
    members_.Without(known).ForEach([&](size_t other) {
      if (rule(model, *models_[static_cast<size_t>(b_.classOfKey[other])])) fits.Set(other);
      known.Set(other);
    });
  }

  // The path is the new longest run. The path grows a card at a time and every length is
  // compared, so the run kept so far is exactly one card shorter: no reallocation, no copy call.
  void KeepPath() {
    const size_t kept = best_.size();
    std::copy(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(kept), best_.begin());
    best_.push_back(path_.back());
  }

  // KeepPath for NarrowStep's path.
  void KeepNarrowPath() {
    const size_t kept = best_.size();
    for (size_t k = 0; k < kept; ++k) best_[k] = pathSlots_[k];
    best_.push_back(pathSlots_[kept]);
  }

  // `level` is the length of the path so far.
  void Step(int32_t fromClass, size_t level) {
    if (depth_ + static_cast<int64_t>(level) >= limit_) return;
    const size_t count = slots_.size();
    if (budget_) budget_->Spend(static_cast<int64_t>(count));
    // The first free member of each class that fits, in slot order.
    Candidate* const first = &b_.candidates[level * classes_];
    Candidate* last = first;
    const bool gapOpen = withGap_ && !filledGap_;
    const KeyMask& gapNeighbours = fits_.gapNeighbours[b_.keyIndex[static_cast<size_t>(fromClass)]];
    Fitting(fromClass, gapOpen).ForEach([&](size_t key) {
      const int32_t c = b_.classOfKey[key];
      const bool gapStep = gapOpen && gapNeighbours.Has(key);
      size_t slot = b_.firstOfClass[static_cast<size_t>(c)];
      while (slot != kNoSlot && used_[slot]) slot = b_.nextInClass[slot];
      if (slot == kNoSlot) return;
      Candidate* at = last++;
      for (; at != first && (at - 1)->slot > slot; --at) *at = *(at - 1);
      *at = {slot, c, gapStep};
    });
    for (const Candidate* next = first; next != last && !done_; ++next) {
      const size_t i = next->slot;
      path_.push_back(i);
      if (path_.size() > best_.size()) {
        KeepPath();
        if (best_.size() >= longestPossible_) done_ = true;
      }
      if (count > 1 && !done_) {
        used_[i] = 1;  // unavailable to the deeper steps
        if (next->gapStep) filledGap_ = true;
        Step(next->cls, level + 1);
        if (next->gapStep) filledGap_ = false;
        used_[i] = 0;
      }
      path_.pop_back();
      if (budget_ && budget_->Exhausted()) done_ = true;
    }
  }

  // Step over up to 64 slots: the same candidates in the same order, the same steps spent.
  void NarrowStep(int32_t fromClass, size_t level) {
    if (depth_ + static_cast<int64_t>(level) >= limit_) return;
    const size_t count = slots_.size();
    if (budget_) budget_->Spend(static_cast<int64_t>(count));
    const bool gapOpen = withGap_ && !filledGap_;
    uint64_t next = 0;  // the first free member of each class that fits, as slot bits
    Fitting(fromClass, gapOpen).ForEach([&](size_t key) {
      const uint64_t free = b_.slotsOfClass[static_cast<size_t>(b_.classOfKey[key])] & ~usedSlots_;
      next |= free & (~free + 1);
    });
    const KeyMask& gapNeighbours = fits_.gapNeighbours[b_.keyIndex[static_cast<size_t>(fromClass)]];
    for (; next != 0 && !done_; next &= next - 1) {
      const size_t i = static_cast<size_t>(std::countr_zero(next));
      pathSlots_[pathLength_++] = static_cast<uint8_t>(i);
      if (pathLength_ > best_.size()) {
        KeepNarrowPath();
        if (best_.size() >= longestPossible_) done_ = true;
      }
      if (count > 1 && !done_) {
        const int32_t c = class_[i];
        const bool gapStep = gapOpen && gapNeighbours.Has(b_.keyIndex[static_cast<size_t>(c)]);
        usedSlots_ |= uint64_t{1} << i;  // unavailable to the deeper steps
        if (gapStep) filledGap_ = true;
        NarrowStep(c, level + 1);
        if (gapStep) filledGap_ = false;
        usedSlots_ &= ~(uint64_t{1} << i);
      }
      --pathLength_;
      if (budget_ && budget_->Exhausted()) done_ = true;
    }
  }

  const CardList& slots_;
  std::unique_ptr<Buffers> own_;  // made only for a search without the caller's lists
  Buffers& b_;
  FitTable& fits_;
  std::vector<FitKey>& keys_;              // per class
  std::vector<const CardModel*>& models_;  // one card of each class
  std::vector<int32_t>& startClass_;       // per slot: its class as a start card; kNoClass when missing
  std::vector<int32_t>& class_;            // per slot: its class as a run member; kNoClass when it cannot be one
  KeyMask members_;                        // the keys of the run members
  size_t classes_ = 0;
  size_t candidates_ = 0;
  bool rankless_ = false;  // some key of the classing under way is of a card without a rank
  int32_t extraClass_ = kNoClass;
  // The search under way.
  std::vector<uint8_t>& used_;  // per slot: on the current path, or hidden
  std::vector<size_t>& path_;
  std::vector<size_t>& best_;
  size_t longestPossible_ = 0;
  int32_t limit_ = 0;
  int32_t depth_ = 0;
  bool withGap_ = false;
  bool filledGap_ = false;
  bool done_ = false;
  ChainSearchBudget* budget_ = nullptr;
  const bool narrow_;       // up to 64 slots: the slots are kept as bits
  uint64_t usedSlots_ = 0;  // NarrowStep's used_
  uint64_t presentSlots_ = 0;
  // NarrowStep's path_: a slot is below 64, a path at most as long as the cards.
  std::array<uint8_t, 64> pathSlots_{};
  size_t pathLength_ = 0;
};

RunSearch::Buffers& BuffersIn(std::shared_ptr<void>& slot) {
  if (slot) return *static_cast<RunSearch::Buffers*>(slot.get());
  // A deal searches hundreds of times over a round's few open cards: its lists get the room of
  // the widest fields at once rather than growing at the first searches of every round.
  auto buffers = std::make_shared<RunSearch::Buffers>();
  constexpr size_t kSlots = 32;
  constexpr size_t kClasses = 16;
  for (auto* list : {&buffers->startClass, &buffers->classOf}) list->reserve(kSlots);
  for (auto* list : {&buffers->path, &buffers->best, &buffers->leaderRun, &buffers->lengthOfClass}) list->reserve(kClasses);
  // The lists by class hold a class of every key from the first search on (see RunSearch).
  slot = buffers;
  return *buffers;
}

int32_t DepthLimit(int32_t maxIteration) { return maxIteration > 0 ? maxIteration : kMaxIterationForChain; }

CARD_RANK RankOf(const CardPtr& card) {
  if (!card || !card->Model() || !card->Model()->cardValue) return CARD_RANK::NONE;
  return card->Model()->cardValue->rank;
}

// A multirank card changes its rank by one at every move in its direction; its stored rank is set
// back so that it shows the dealt rank after `moves` moves. A card without a direction only
// shows its value again.
void MoveMultirankValue(const CardPtr& card, int32_t moves) {
  if (!card || !card->Model()) return;
  // Most cards are plain ones: their exact type tells at once that they are no multirank card,
  // without the class walk of the cast, which only the other kinds take.
  const BaseCard& object = *card;
  if (typeid(object) == typeid(RegularCard) || !dynamic_cast<MultirankCard*>(card.get())) return;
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

// FindChain and FindChainWithOneGap; `buffers` as for RunSearch.
CardList RunFrom(const CardPtr& card, const CardList& openedCards, int32_t countOfIteration, int32_t maxIteration, bool withGap,
                 bool filledGap, ChainSearchBudget* budget, RunSearch::Buffers* buffers) {
  if (!Usable(card)) return {};
  const int32_t limit = DepthLimit(maxIteration);
  if (countOfIteration >= limit) return {};
  RunSearch search(openedCards, card->Model().get(), buffers);
  return search.Cards(search.Find(search.ExtraClass(), RunSearch::kNoSlot, limit, countOfIteration, withGap, filledGap, budget));
}

}  // namespace

CardList FindChain(const CardPtr& card, CardList& openedCards, int32_t countOfIteration, int32_t maxIteration,
                   ChainSearchBudget* budget) {
  return RunFrom(card, openedCards, countOfIteration, maxIteration, false, true, budget, nullptr);
}

CardList FindChainWithOneGap(const CardPtr& card, CardList& openedCards, bool& filledGap, int32_t countOfIteration,
                             int32_t maxIterations, ChainSearchBudget* budget) {
  return RunFrom(card, openedCards, countOfIteration, maxIterations, true, filledGap, budget, nullptr);
}

CardList GetMajorChain(std::vector<CardList>& chains, CardList defaultList) {
  if (chains.empty()) return {};
  std::stable_sort(chains.begin(), chains.end(), MajorityCardSorter());
  const CardList* major = FirstMajorChain(chains);
  return major ? *major : defaultList;
}

CardList* FirstMajorChain(std::vector<CardList>& chains) {
  for (CardList& chain : chains)
    if (!chain.empty() && chain.front() && chain.front()->Model() &&
        MajorityCardSorter::GetCardPriority(*chain.front()->Model()) > 0)
      return &chain;
  return nullptr;
}

// ---- the deal's operations ----

void GameBalanceManager::SearchDecision::LogExhaustion() const {
  std::string level;
  if (deal_.gameSessionModel_ && deal_.gameSessionModel_->LevelFileName) level = " on " + *deal_.gameSessionModel_->LevelFileName;
  Platform::Log::Warning("GB:", "the chain searches of one decision" + level + " ran out of their budget after " +
                                    std::to_string(deal_.searchBudget_.Spent()) +
                                    " steps and used the longest runs found by then (logged once per round)");
}

std::vector<CardList> GameBalanceManager::Chains(const CardList& allOpenedCards, bool withGap, int32_t maxIterations) const {
  const SearchDecision decision(*this);
  ChainSearchBudget* budget = SearchBudget();
  std::vector<CardList> result;
  result.reserve(allOpenedCards.size());
  const CardList& list = allOpenedCards;
  // Each card's run is searched over the others, all over the same list.
  std::optional<RunSearch> search;
  if (!withGap) search.emplace(list, nullptr, &BuffersIn(runSearchBuffers_));
  const int32_t limit = DepthLimit(maxIterations);
  CardList gapRun;
  bool gapRunFound = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const CardPtr& card = list[i];
    if (!Usable(card)) continue;
    const std::vector<size_t>* run = nullptr;
    if (!withGap) {
      run = &search->Find(search->SlotClass(i), i, limit, 0, false, true, budget);
    } else if (!gapRunFound) {
      // The run from the open-deck top does not depend on the entry: searched once.
      gapRun = GapRunFromTop(limit, budget);
      gapRunFound = true;
    }
    // The entry's card heads its run, in one allocation.
    CardList& chain = result.emplace_back();
    chain.reserve((run ? run->size() : gapRun.size()) + 1);
    chain.push_back(card);
    if (run)
      for (size_t slot : *run) chain.push_back(list[slot]);
    else
      chain.insert(chain.end(), gapRun.begin(), gapRun.end());
  }
  std::stable_sort(result.begin(), result.end(), SorterChains());
  return result;
}

CardList GameBalanceManager::MajorChain(const CardList& cards, bool last) const {
  const SearchDecision decision(*this);
#ifndef NDEBUG
  const ChainSearchBudget atStart = searchBudget_;
#endif
  ChainSearchBudget* budget = SearchBudget();
  const int32_t limit = DepthLimit(0);
  // Chains sorts its runs by length and keeps their order otherwise: its first run is the shortest
  // one found first, its last the longest one found last, and its first multirank-headed run the
  // shortest of those found first. Each candidate's run is kept as its slots (a run of this depth
  // limit holds at most kMaxIterationForChain cards).
  struct Kept {
    size_t slot = RunSearch::kNoSlot;
    size_t length = 0;
    std::array<size_t, kMaxIterationForChain> run{};
    size_t runLength = 0;
    void Take(size_t at, size_t chainLength, const std::vector<size_t>& found) {
      assert(found.size() <= kMaxIterationForChain);
      slot = at;
      length = chainLength;
      runLength = std::min(found.size(), run.size());
      std::copy(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(runLength), run.begin());
    }
  };
  Kept pick;
  Kept major;
  {
    RunSearch search(cards, nullptr, &BuffersIn(runSearchBuffers_));
    for (size_t i = 0; i < cards.size(); ++i) {
      if (!Usable(cards[i])) continue;
      const std::vector<size_t>& run = search.Find(search.SlotClass(i), i, limit, 0, false, true, budget);
      const size_t length = run.size() + 1;
      if (MajorityCardSorter::GetCardPriority(*cards[i]->Model()) > 0 &&
          (major.slot == RunSearch::kNoSlot || length < major.length))
        major.Take(i, length, run);
      if (pick.slot == RunSearch::kNoSlot || (last ? length >= pick.length : length < pick.length)) pick.Take(i, length, run);
    }
  }
  const Kept& chosen = major.slot != RunSearch::kNoSlot ? major : pick;
  CardList chain;
  if (chosen.slot != RunSearch::kNoSlot) {
    chain.reserve(chosen.runLength + 1);
    chain.push_back(cards[chosen.slot]);
    for (size_t k = 0; k < chosen.runLength; ++k) chain.push_back(cards[chosen.run[k]]);
  }
#ifndef NDEBUG
  // The answer and the steps spent must be Chains' own: debug builds, and so every test, ask
  // Chains again from the budget as it was and compare.
  const ChainSearchBudget atEnd = searchBudget_;
  searchBudget_ = atStart;
  std::vector<CardList> chains = Chains(cards, false, 0);
  const CardList* expected = FirstMajorChain(chains);
  if (!expected && !chains.empty()) expected = last ? &chains.back() : &chains.front();
  assert(expected ? chain == *expected : chain.empty());
  assert(searchBudget_.Spent() == atEnd.Spent() && searchBudget_.Exhausted() == atEnd.Exhausted());
  searchBudget_ = atEnd;
#endif
  return chain;
}

CardList GameBalanceManager::GapRunFromTop(int32_t limit, ChainSearchBudget* budget) const {
  // FindChainWithOneGap over the available cards, in this deal's own search lists.
  if (!unlockedCardManager_ || !openDeckManager_) return {};
  unlockedCardManager_->GetAvailableOpenedCard(runSearchCards_);
  return GapRunFromTopOver(runSearchCards_, limit, budget);
}

CardList GameBalanceManager::GapRunFromTopOver(const CardList& available, int32_t limit, ChainSearchBudget* budget) const {
  if (!openDeckManager_) return {};
  const CardPtr top = openDeckManager_->GetLastOpenedCard();
  if (!Usable(top)) return {};
  RunSearch gap(available, top->Model().get(), &BuffersIn(runSearchBuffers_));
  return gap.Cards(gap.Find(gap.ExtraClass(), RunSearch::kNoSlot, limit, 0, true, false, budget));
}

CardList GameBalanceManager::ChainFrom(const CardPtr& card, const CardList& cards) const {
  const SearchDecision decision(*this);
  return RunFrom(card, cards, 0, 0, false, true, SearchBudget(), &BuffersIn(runSearchBuffers_));
}

size_t GameBalanceManager::ChainLengthFrom(const CardPtr& card, const CardList& cards) const {
  const SearchDecision decision(*this);
  if (!Usable(card)) return 0;
  RunSearch search(cards, card->Model().get(), &BuffersIn(runSearchBuffers_));
  return search.Find(search.ExtraClass(), RunSearch::kNoSlot, DepthLimit(0), 0, false, true, SearchBudget()).size();
}

size_t GameBalanceManager::GapChainLength(const CardList& cards, int32_t maxIterations) const {
  const SearchDecision decision(*this);
  if (std::none_of(cards.begin(), cards.end(), Usable)) return 0;
  return 1 + GapRunFromTop(DepthLimit(maxIterations), SearchBudget()).size();
}

namespace {
// What the tap rules read of a card, as one number of a kept answer's key; -1 for a card a search skips.
int32_t KeyNumber(const FitKey& fit) { return (static_cast<int32_t>(fit.kind) << 16) | (fit.rank << 8) | fit.suit; }
int32_t KeyNumber(const CardPtr& card, bool suitMatters) {
  return Usable(card) ? KeyNumber(KeyOf(*card->Model(), suitMatters)) : -1;
}

// The length of FindChainWithOneGap's run from `top` over `available`: the run's cards are not
// gathered when only their number is read.
size_t GapRunLength(const CardList& available, const CardModel& top, int32_t limit, ChainSearchBudget* budget,
                    RunSearch::Buffers& buffers) {
  RunSearch gap(available, &top, &buffers);
  return gap.Find(gap.ExtraClass(), RunSearch::kNoSlot, limit, 0, true, false, budget).size();
}
}  // namespace

size_t GameBalanceManager::GapChainLength(int32_t maxIterations) const {
  const SearchDecision decision(*this);
  if (!unlockedCardManager_) return 0;
  CardList& available = runSearchCards_;
  unlockedCardManager_->GetAvailableOpenedCard(available);
  if (std::none_of(available.begin(), available.end(), Usable)) return 0;
  const int32_t limit = DepthLimit(maxIterations);
  ChainSearchBudget* budget = SearchBudget();
  const CardPtr top = openDeckManager_ ? openDeckManager_->GetLastOpenedCard() : nullptr;
  if (!Usable(top)) return 1;  // no run from the top: nothing is searched
  // The run reads only what the tap rules read of the top and of each available card, in list
  // order (the suits always, so that no card without a rank goes unseen): the last answer is
  // given again, at the same cost to the budget, as HowManyChains gives its own.
  std::vector<int32_t>& key = gapRunCountKey_;
  SizeTo(key, available.size() + 2);
  key[0] = limit;
  key[1] = KeyNumber(top, true);
  int32_t* out = key.data() + 2;
  for (const CardPtr& card : available) *out++ = KeyNumber(card, true);
  RunCount& last = gapRunCount_;
  if (last.Holds(key, *budget)) {
#ifndef NDEBUG
    // An answer kept for cards that read the same must be the search's own: debug builds, and so
    // every test, search again on a copy of the budget at each reuse.
    ChainSearchBudget again = *budget;
    const int64_t from = again.Spent();
    const size_t run = GapRunLength(available, *top->Model(), limit, &again, BuffersIn(runSearchBuffers_));
    assert(again.Exhausted() || (run == static_cast<size_t>(last.runs) && again.Spent() - from == last.cost));
#endif
    return 1 + static_cast<size_t>(last.GiveAgain(*budget));
  }
  const int64_t before = budget->Spent();
  const bool exhaustedBefore = budget->Exhausted();
  const size_t run = GapRunLength(available, *top->Model(), limit, budget, BuffersIn(runSearchBuffers_));
  last.Keep(key, *budget, exhaustedBefore, before, static_cast<int32_t>(run));
  return 1 + run;
}

namespace {

// The last entry of Chains over the cards still in `search` (without gap, the default depth
// limit): of the longest runs, the one of the card latest in the list, as its start slot and its
// run (the search's own answer, until its next search); kNoSlot without cards. Cards of one
// class head runs of one length (swap the two cards), so the lengths are searched once per class,
// and then only the winner's run itself.
std::pair<size_t, const std::vector<size_t>*> LongestRun(RunSearch& search, size_t slots, ChainSearchBudget* budget) {
  const int32_t limit = DepthLimit(0);
  std::vector<size_t>& lengthOfClass = search.LengthOfClass();
  if (lengthOfClass.size() < search.Classes()) lengthOfClass.resize(search.Classes());
  KeyMask searched;  // the classes searched, by their numbers (fewer than there are keys)
  size_t winner = RunSearch::kNoSlot;
  size_t longest = 0;
  // When the winner is the very slot its class was searched from, its run is that search's own
  // answer: it is kept, with what the search cost, rather than searched again over the same list.
  std::vector<size_t>& leaderRun = search.LeaderRun();
  size_t leaderSlot = RunSearch::kNoSlot;
  int64_t leaderCost = 0;
  const auto consider = [&](size_t i) {
    const int32_t c = search.SlotClass(i);
    size_t& known = lengthOfClass[static_cast<size_t>(c)];
    if (!searched.Has(static_cast<size_t>(c))) {
      searched.Set(static_cast<size_t>(c));
      const int64_t before = budget ? budget->Spent() : 0;
      const std::vector<size_t>& run = search.Find(c, i, limit, 0, false, true, budget);
      known = run.size();
      if ((winner == RunSearch::kNoSlot || run.size() >= longest) && !(budget && budget->Exhausted())) {
        search.TakeRun(leaderRun);
        leaderSlot = i;
        leaderCost = budget ? budget->Spent() - before : 0;
      }
    }
    if (winner == RunSearch::kNoSlot || known >= longest) {
      winner = i;
      longest = known;
    }
  };
  if (search.Narrow()) {
    for (uint64_t present = search.PresentSlots(); present != 0; present &= present - 1)
      consider(static_cast<size_t>(std::countr_zero(present)));
  } else {
    for (size_t i = 0; i < slots; ++i)
      if (search.Present(i)) consider(i);
  }
  if (winner == RunSearch::kNoSlot) return {winner, nullptr};
  if (winner == leaderSlot && (!budget || budget->CanPay(leaderCost))) {
    // The same search again would spend the same steps and answer the same run.
    if (budget) budget->Spend(leaderCost);
    return {winner, &leaderRun};
  }
  return {winner, &search.Find(search.SlotClass(winner), winner, limit, 0, false, true, budget)};
}

}  // namespace

CardList GameBalanceManager::LongestChain(const CardList& cards) const {
  const SearchDecision decision(*this);
  RunSearch search(cards, nullptr, &BuffersIn(runSearchBuffers_));
  const auto [winner, run] = LongestRun(search, cards.size(), SearchBudget());
  if (winner == RunSearch::kNoSlot) return {};
  CardList chain = search.Cards(*run);
  chain.insert(chain.begin(), cards[winner]);
  return chain;
}

namespace {

int32_t CountRuns(RunSearch& search, size_t slots, int32_t limit, ChainSearchBudget* budget) {
  // Each run taken leaves the list; one search over the whole list serves every round of
  // counting, the cards taken removed from it.
  int32_t remaining = static_cast<int32_t>(slots);
  int32_t runs = 0;
  while (remaining > 0) {
    const auto [winner, run] = LongestRun(search, slots, budget);
    if (winner == RunSearch::kNoSlot) return runs;
    const int32_t length = static_cast<int32_t>(run->size()) + 1;
    ++runs;
    if (remaining == length || (limit >= 0 && runs > limit)) return runs;
    search.Remove(winner);
    for (size_t slot : *run) search.Remove(slot);
    remaining -= length;
  }
  return runs;
}

}  // namespace

int32_t GameBalanceManager::HowManyChains(int32_t limit) const {
  if (!unlockedCardManager_) return 0;
  const SearchDecision decision(*this);
  unlockedCardManager_->GetAvailableOpenedCard(runSearchCards_);
  return CountRunsOver(runSearchCards_, limit);
}

std::pair<int32_t, int32_t> GameBalanceManager::ChainCountBounds(int32_t limit, bool read) const {
  if (!unlockedCardManager_) return {0, 0};
  if (!read) unlockedCardManager_->GetAvailableOpenedCard(runSearchCards_);
  // Read, or left in the search's list by GapChainLength(int).
  assert(runSearchCards_ == unlockedCardManager_->GetAvailableOpenedCard());
  // CountRuns takes every present card into some run before it ends, at least one and at most
  // one more than the depth limit with each run it counts.
  const auto present = static_cast<int32_t>(std::count_if(runSearchCards_.begin(), runSearchCards_.end(), Usable));
  constexpr int32_t kLongest = 1 + kMaxIterationForChain;
  const int32_t least = (present + kLongest - 1) / kLongest;
  const std::pair<int32_t, int32_t> bounds =
      limit < 0 ? std::pair{least, present} : std::pair{std::min(least, limit + 1), std::min(present, limit + 1)};
#ifndef NDEBUG
  // The rules trust these bounds in place of the count: debug builds, and so every test, count
  // from the budget as it was, and give the budget back as it was.
  const ChainSearchBudget atStart = searchBudget_;
  const int32_t runs = HowManyChainsOverRead(limit);
  searchBudget_ = atStart;
  assert(bounds.first <= runs && runs <= bounds.second);
#endif
  return bounds;
}

int32_t GameBalanceManager::HowManyChainsOverRead(int32_t limit) const {
  if (!unlockedCardManager_) return 0;
  const SearchDecision decision(*this);
  // GapChainLength(int) or ChainCountBounds left the available cards in the search's list.
  assert(runSearchCards_ == unlockedCardManager_->GetAvailableOpenedCard());
  return CountRunsOver(runSearchCards_, limit);
}

int32_t GameBalanceManager::CountRunsOver(const CardList& source, int32_t limit) const {
  ChainSearchBudget* budget = SearchBudget();
  // The count reads only what the tap rules read of each card, in list order. The deal asks it
  // again for every card it opens, mostly over the same cards: the last answer is kept with what
  // its searches cost, and given again (at the same cost to the budget) while the cards read
  // the same and the budget can pay for the whole search, so that it answers what a search would.
  // The keys are read without suits first: a card without a rank is the one whose key has kind
  // kValue and rank NONE, and only such a card makes the suits matter (then they are read again).
  std::vector<int32_t>& key = runCountKey_;
  bool suitMatters = false;
  SizeTo(key, source.size() + 1);
  key[0] = limit;
  for (bool read = false; !read;) {
    bool rankless = false;
    int32_t* out = key.data() + 1;
    for (const CardPtr& card : source) {
      if (!Usable(card)) {
        *out++ = -1;
        continue;
      }
      const FitKey fit = KeyOf(*card->Model(), suitMatters);
      rankless = rankless || (fit.kind == FitKey::kValue && fit.rank == static_cast<int32_t>(CARD_RANK::NONE));
      *out++ = KeyNumber(fit);
    }
    read = suitMatters || !rankless;
    suitMatters = rankless;
  }
  if (runCount_.Holds(key, *budget)) return runCount_.GiveAgain(*budget);
  const int64_t before = budget->Spent();
  const bool exhaustedBefore = budget->Exhausted();
  RunSearch search(source, nullptr, &BuffersIn(runSearchBuffers_), key.data() + 1);
  const int32_t runs = CountRuns(search, source.size(), limit, budget);
  runCount_.Keep(key, *budget, exhaustedBefore, before, runs);
  return runs;
}

void GameBalanceManager::FindChainWithGapAndFillIt(const CardPtr& targetCard, const CardList& lastOpenedCards,
                                                   bool strictlyByHand, bool strictlyFindCard) {
  if (destroyed_ || !Usable(targetCard) || !unlockedCardManager_ || !openDeckManager_) return;
  const SearchDecision decision(*this);
  ChainSearchBudget* budget = SearchBudget();
  // The cards of this opening that are not decided yet take no part in the runs.
  for (const auto& card : lastOpenedCards)
    if (card && card->Model()) card->Model()->cardValue = std::make_shared<CardValueModel>();

  // Every run is searched over the same available cards (a start card among them stays
  // available to its own run).
  CardList& available = runSearchCards_;
  unlockedCardManager_->GetAvailableOpenedCard(available);
  const CardPtr top = openDeckManager_->GetLastOpenedCard();
  RunSearch search(available, Usable(top) ? top->Model().get() : nullptr, &BuffersIn(runSearchBuffers_));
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
  // The run from the top wins a tie; it is made with the top in front in one list of its size.
  const std::vector<size_t>* fromTop =
      Usable(top) ? &search.Find(search.ExtraClass(), RunSearch::kNoSlot, limit, 0, true, false, budget) : nullptr;
  const size_t fromTopLength = fromTop ? fromTop->size() : 0;
  if (fromTopLength >= best.size()) {
    CardList chain;
    chain.reserve(fromTopLength + 1);
    chain.push_back(top);
    if (fromTop)
      for (size_t slot : *fromTop) chain.push_back(available[slot]);
    best = std::move(chain);
  }
  InsertMissingValues(best, targetCard, strictlyFindCard);
}

void GameBalanceManager::InsertMissingValues(const CardList& cards, const CardPtr& targetCard, bool strictlyFindCard) {
  if (destroyed_ || !Usable(targetCard) || !cardValueManager_ || cards.empty()) return;
  for (size_t j = 0; j + 1 < cards.size(); ++j) {
    if (!cards[j] || !cards[j]->Model() || !cards[j + 1] || !cards[j + 1]->Model()) continue;
    if (GameRules::AreNeighbors(*cards[j]->Model(), *cards[j + 1]->Model())) continue;
    const CARD_RANK first = RankOf(cards[j]);
    const CARD_RANK second = RankOf(cards[j + 1]);
    if (first == CARD_RANK::NONE || second == CARD_RANK::NONE) break;  // no rank between: continue the run
    CardValuePtr value = cardValueManager_->GetCardValue(GameRules::GetSameNeighbor(first, second));
    if (!value) break;
    GiveValue(targetCard, value, true);
    MoveMultirankValue(targetCard, static_cast<int32_t>(j));
    listOfChangedCards_.push_back(targetCard);
    return;
  }
  const CardPtr& last = cards.back();
  if (!last || !last->Model()) return;
  const bool found = SetSuitableValueExceptParticularValues(*targetCard->Model(), *last->Model(), strictlyFindCard, {});
  const CardValueModel* given = targetCard->Model()->cardValue.get();
  targetCard->SetCardValue(targetCard->Model()->cardValue);
  // A value just found has left the shoe already (see the plan's runs).
  if (targetCard->Model()->cardValue && (!found || targetCard->Model()->cardValue.get() != given))
    cardValueManager_->UseCardValue(targetCard->Model()->cardValue);
  MoveMultirankValue(targetCard, static_cast<int32_t>(cards.size()) - 1);
  listOfChangedCards_.push_back(targetCard);
}

CardList GameBalanceManager::InsertMissingValueOnly(const CardList& cards) {
  CardList dealt;
  if (destroyed_ || !cardValueManager_) return dealt;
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
        rank != CARD_RANK::NONE ? cardValueManager_->GetCardValue(rank) : cardValueManager_->GetRandomCardValue();
    if (!value) continue;
    dealt.push_back(card);
    GiveValue(card, value, true);
    MoveMultirankValue(card, static_cast<int32_t>(i));
    listOfChangedCards_.push_back(card);
  }
  return dealt;
}

int32_t GameBalanceManager::GetSpecificLimit(int32_t limit) const {
  if (!gameSessionModel_ || !gameSessionModel_->LevelModel) return limit;
  for (const auto& mechanic : gameSessionModel_->LevelModel->mechanics) {
    if (!mechanic) continue;
    const Mechanics kind = mechanic->MechanicsType();
    if (kind == Mechanics::MULTIRANK_CARD || kind == Mechanics::NET_CARD || kind == Mechanics::KEYLOCK_CARD)
      return limit + limit / 2;
  }
  return limit;
}

}  // namespace Tillbrook::Game
