#pragma once
// The run-time deal: gives every card its value while the round is played, from the round's
// shoe. A value is chosen by a weighted pick between dealing actions (a value that fits nothing
// in play, one that fits an open field card, one that fits the open-deck card); the weights come
// from the level's balance record. Two one-time triggers change the weights during the round,
// and added cards put the level's weights back once. The predicted-result deal derives from it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/balance/ChainSearch.h"
#include "game/balance/ICanOverrideCards.h"
#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "game/table/LevelRecords.h"
#include "game/table/ListRoom.h"

namespace Tillbrook::Game {

class CardStorage;
class CardValueManager;
class GameSessionModel;
class OpenDeckManager;
class UnlockedCardManager;

// The ranks each field card left out of a run may not take, by card. Flat and kept from plan to
// plan: the deal looks every candidate up here at every step of every run, and a map rebuilt per
// plan cost more than the runs' own work.
class UnsuitableRanks {
 public:
  using Entry = std::pair<const CardModel*, std::vector<CARD_RANK>>;
  using const_iterator = std::vector<Entry>::const_iterator;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.begin() + static_cast<std::ptrdiff_t>(live_); }
  bool empty() const { return live_ == 0; }
  size_t size() const { return live_; }
  // Inline, as the card's slot answers nearly every look-up: the plan asks for each candidate at
  // every step and every run's end.
  const_iterator find(const CardModel* model) const { return entries_.begin() + static_cast<std::ptrdiff_t>(Index(model)); }
  // The card's list, an empty one added when it has none.
  std::vector<CARD_RANK>& operator[](const CardModel* model) { return entries_[PlaceOf(model)].second; }
  // The place of the card's list, an empty one added when it has none: the card's until clear().
  size_t PlaceOf(const CardModel* model) {
    const size_t found = Index(model);
    if (found < live_) return found;
    Add(model);
    return live_ - 1;
  }
  // The list at a place PlaceOf or find answered.
  std::vector<CARD_RANK>& At(size_t place) { return entries_[place].second; }
  void clear();
  // Room for as many lists and ids as `other` has, for a table about to take its lists.
  void ReserveLike(const UnsuitableRanks& other);
  // Room for `count` lists, for a plan about to leave out up to that many cards.
  void Reserve(size_t count);

 private:
  static constexpr int32_t kDirect = 1 << 16;   // ids below this are found through slots_
  size_t Index(const CardModel* model) const {  // live_ when absent
    if (model) {
      const int32_t id = model->id;
      if (id >= 0 && id < kDirect && static_cast<size_t>(id) < slots_.size()) {
        const size_t at = slots_[static_cast<size_t>(id)];
        if (at > 0 && at <= live_ && entries_[at - 1].first == model) return at - 1;
      }
    }
    return sharedIds_ && model ? Walk(model) : live_;
  }
  size_t Walk(const CardModel* model) const;  // Index by walking the entries
  // A new entry for a card that has none. In line (below): the plan adds one for every card it
  // leaves out, and the call's frame cost about as much as the addition.
  std::vector<CARD_RANK>& Add(const CardModel* model);
  [[gnu::noinline, gnu::cold]] static void SlotsFor(std::vector<uint32_t>& slots, size_t id);

  std::vector<Entry> entries_;  // the first live_ in use, the rest keep their lists' room
  std::vector<int32_t> ids_;    // each entry's card id as it was added
  size_t live_ = 0;
  std::vector<uint32_t> slots_;  // by card id: 1 + the entry last added for that id
  bool sharedIds_ = false;       // two live cards with one id, or one outside the slots
};

inline std::vector<CARD_RANK>& UnsuitableRanks::Add(const CardModel* model) {
  const int32_t id = model ? model->id : -1;
  // A new table adds each card's list once, past every entry kept: the entry is made with its
  // card and its id is added, rather than made empty and both written again.
  if (live_ == entries_.size()) {
    AppendWithRoom(entries_, Entry(model, std::vector<CARD_RANK>()));
    AppendWithRoom(ids_, id);
  } else {
    ids_[live_] = id;
    Entry& kept = entries_[live_];
    kept.first = model;
    kept.second.clear();
  }
  Entry& entry = entries_[live_++];
  if (id < 0 || id >= kDirect) {
    sharedIds_ = true;
    return entry.second;
  }
  const auto at = static_cast<size_t>(id);
  if (at >= slots_.size()) SlotsFor(slots_, at);
  const size_t before = slots_[at];
  if (before > 0 && before < live_ && ids_[before - 1] == id) sharedIds_ = true;  // the earlier one is found by walking
  slots_[at] = static_cast<uint32_t>(live_);
  return entry.second;
}

// The cards the deal decided itself, in the order it decided them. The deal asks whether a card
// is among them for nearly every card it opens or draws, while the list grows over the round: a
// set of bits by each card's address tells most cards that are not among them without a walk.
class DecidedCards {
 public:
  const CardList& List() const { return cards_; }
  bool empty() const { return cards_.empty(); }
  bool Contains(const CardPtr& card) const {
    const size_t bit = Bit(card.get());
    if (!(bits_[bit / 64] & (uint64_t{1} << (bit % 64)))) return false;
    return std::find(cards_.begin(), cards_.end(), card) != cards_.end();
  }
  void push_back(const CardPtr& card) {
    cards_.push_back(card);
    Note(card.get());
  }
  void clear() {
    cards_.clear();
    bits_ = {};
  }
  // The counterparts of the source's cards, through `map`, in place of this list's.
  void CopyFrom(const DecidedCards& source, class TableCopyMap& map);

 private:
  static size_t Bit(const BaseCard* card) {
    const auto at = reinterpret_cast<std::uintptr_t>(card) >> 4;
    return static_cast<size_t>((at ^ (at >> 8)) % 256);
  }
  void Note(const BaseCard* card) {
    const size_t bit = Bit(card);
    bits_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  CardList cards_;
  std::array<uint64_t, 4> bits_{};  // a card of the list sets its bit; a bit may stand for others
};

class GameBalanceManager {
 public:
  using ACTION = GameBalanceConfig::ACTION;
  // (action, weight) pairs, ascending by weight (stable, so equal weights keep their order).
  using WeightTable = std::vector<std::pair<ACTION, int32_t>>;

  static constexpr int32_t MAX_ITERATION_FOR_CHAIN = 7;

  GameBalanceManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                     std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<GameSessionModel> gameSessionModel);
  virtual ~GameBalanceManager();
  GameBalanceManager(const GameBalanceManager&) = delete;
  GameBalanceManager& operator=(const GameBalanceManager&) = delete;

  // ---- the round's calls (virtual in this order) ----
  // A tap on a card, before the field and the deck handle it: runs the triggers.
  virtual void DetectCardActions(const CardPtr& baseCard);
  // Cards were added to the deck: the level's weights come back, once.
  virtual void AddCards(bool isAdsBonus);
  // Round start and each new pattern: values of the preset cards, the open field cards and the
  // deck's top card.
  virtual void PrepareCards(bool keepValues);
  // Deals a drawn card.
  virtual void OpenCardInOpenDeck(const CardPtr& targetCard);
  // Deals each card of the list in order.
  virtual void OpenCardsOnField(std::span<const CardPtr> targetCards);
  // Deals one field card that has just opened (a card with a value is left alone).
  virtual void OpenCardsOnField(const CardPtr& targetCard);
  virtual void Destroy();
  // Takes the whole deal of the same moment on another table of the level (a deal of the same
  // class, built over this table's managers): settings, shoe, counters and what it remembers of
  // cards (through `map`). False when the source holds what a copy does not take.
  virtual bool CopyStateFrom(const GameBalanceManager& source, class TableCopyMap& map);

  void SetOverrideCardsManagers(OverrideCardsList managers) { overrideCardsManagers = std::move(managers); }
  const OverrideCardsList& OverrideCardsManagers() const { return overrideCardsManagers; }

  void CheckConditionForHandAndField();
  void PrepareCardsOnField();
  void PrepareCardsInDeck();
  void SetAbsentValueForCards(const CardList& cards);
  // The hooks and the deal of a card just drawn onto the open deck.
  void TryOverrideOpenedCard(const CardPtr& targetCard);
  ACTION DetectAction(const WeightTable& table) const;
  void SetCardValueByAction(ACTION action, const CardPtr& card);
  // Leaving the round: every card of the place without a complete value gets a random one.
  void SetRandomValuesForAllCards(TypesOfCardPlaces typePlace);

  // ---- value searches (the shoe is left unchanged) ----
  CardValuePtr FindCardValue(std::span<const CARD_RANK> neighborsRanks, bool strictly);
  CardValuePtr FindCardValue(const std::vector<CARD_RANK>& neighborsRanks, bool strictly) {
    return FindCardValue(std::span<const CARD_RANK>(neighborsRanks), strictly);
  }
  CardValuePtr FindNeighborsCardValue(const CardList& openedCards);
  CardValuePtr FindSuitableCardValue(const CardList& openedCards, bool strictly);
  CardValuePtr FindUnsuitableCardValue(const CardList& openedCards, bool strictly);
  CardValuePtr FindUnsuitableCardValue(const CardModel& card, bool strictly);
  CardValuePtr FindCardValueByExceptionList(const CardValueModel& cardValue, bool strictly,
                                            const std::vector<CARD_RANK>& exceptions);
  CardValuePtr FindCardSuit(const CardValueModel& cardValue);

  // ---- value operations ----
  void SetValueByNeighborOnField(const CardPtr& card);
  void SetValueByNeighborInOpenDeck(const CardPtr& card);
  void SetUnsuitableValues(const CardPtr& targetCard, bool strictly);
  void SetSuitableValues(const CardPtr& targetCard);
  void SetValueByNeighbor(const CardPtr& targetCard, const CardPtr& neighborCard);
  void SetSuitableForCard(const CardPtr& targetCard, const CardList& suitableForCard);
  void SetValueSuitableForOtherCard(const CardPtr& card, const CardList& otherCard);
  void SetValueUnsuitableForCards(const CardPtr& targetCard, const CardList& unsuitableCards);
  // Writes the found value into targetCard's record only (the caller redraws the face) and takes it
  // out of the shoe; whether a value was found.
  bool SetSuitableValueExceptParticularValues(CardModel& targetCard, const CardModel& card, bool strictly,
                                              const std::vector<CARD_RANK>& exceptions);
  void SetRandomValue(const CardPtr& targetCard);

  // ---- runs of neighbour cards (ChainSearch.cpp; the searches over plain card lists are in
  // ChainSearch.h) ----
  // One run per present card of the list, that card in front, shortest runs first. Without gap
  // the run continues the card over the list's other cards; with gap every entry gets the same
  // one-gap run from the open-deck top over the available open field cards.
  std::vector<CardList> Chains(const CardList& allOpenedCards, bool withGap, int32_t maxIterations) const;
  // The major run of Chains(cards, false, 0): its first run headed by a multirank card, else its
  // first run (`last` false) or its last one; empty without a present card. The same searches in
  // the same order, but only the one run is made into a list, and nothing is sorted.
  CardList MajorChain(const CardList& cards, bool last) const;
  // FindChain(card, cards) in this deal's search budget and search lists.
  CardList ChainFrom(const CardPtr& card, const CardList& cards) const;
  // ChainFrom(card, cards).size(), without gathering the run's cards.
  size_t ChainLengthFrom(const CardPtr& card, const CardList& cards) const;
  // The length of every entry of Chains(cards, true, maxIterations), and so of its major run: each
  // is a card of the list and the one one-gap run; 0 when the list has no present card. For the
  // rules that only weigh how long that run is.
  size_t GapChainLength(const CardList& cards, int32_t maxIterations) const;
  // The same over the available open field cards, read once for the test and the run.
  size_t GapChainLength(int32_t maxIterations) const;
  // The longest of the runs Chains(cards, false, 0) gives (the last of them); empty without cards.
  CardList LongestChain(const CardList& cards) const;
  // How many separate runs the available open field cards form, longest first; stops once the
  // count exceeds `limit` (a negative limit counts them all).
  int32_t HowManyChains(int32_t limit) const;
  // The least and the most HowManyChains(limit) can answer now: each run holds a present available
  // card and at most kMaxIterationForChain more, and the count stops at limit + 1. It reads the
  // available open field cards for HowManyChainsOverRead, unless `read`: then it weighs the cards
  // the last GapChainLength(int) read, none changed since. A rule that weighs the count against a
  // number the bounds already decide need not count.
  std::pair<int32_t, int32_t> ChainCountBounds(int32_t limit, bool read) const;
  // HowManyChains(limit) over the available open field cards as the last GapChainLength(int) or
  // ChainCountBounds read them, for a rule that asks the count right after them with no card
  // changed in between: the field is not walked again for the same list.
  int32_t HowManyChainsOverRead(int32_t limit) const;
  // Deals `targetCard` so that it fills the gap of the best one-gap run, or extends it.
  void FindChainWithGapAndFillIt(const CardPtr& targetCard, const CardList& lastOpenedCards, bool strictlyByHand,
                                 bool strictlyFindCard);
  // Deals `targetCard` as the missing link of `cards`, or as their continuation.
  void InsertMissingValues(const CardList& cards, const CardPtr& targetCard, bool strictlyFindCard);
  // Deals every valueless card of the run as the link between its neighbours; the cards dealt.
  CardList InsertMissingValueOnly(const CardList& cards);
  // Raised by half on levels with multirank, net or keylock cards.
  int32_t GetSpecificLimit(int32_t limit) const;

  // ---- the search budget ----
  // Each call of the round (a tap, a draw, a card opening, a new pattern) is one decision, and
  // all its chain searches share one budget (ChainSearchBudget), so no decision can hold up the
  // frame it was made in. A decision is opened by the round's calls (a call made from within one
  // joins it) and by each search operation, so a search asked for outside a round's call is a
  // decision of its own. The first decision of a round that runs out is logged; the later ones
  // are not, as they are the same layout asking again.
  class SearchDecision {
   public:
    // Inline: the deal opens a decision for nearly every question it answers.
    explicit SearchDecision(const GameBalanceManager& deal) : deal_(deal) {
      if (deal_.openDecisions_++ == 0) deal_.searchBudget_.Restart();
    }
    ~SearchDecision() {
      if (--deal_.openDecisions_ == 0 && deal_.searchBudget_.TakeFirstExhaustion()) LogExhaustion();
    }
    SearchDecision(const SearchDecision&) = delete;
    SearchDecision& operator=(const SearchDecision&) = delete;

   private:
    void LogExhaustion() const;
    const GameBalanceManager& deal_;
  };
  // The budget of the open decision, for the behaviours' own searches.
  ChainSearchBudget* SearchBudget() const { return &searchBudget_; }
  // Tests and tools choose another allowance; it applies from the next decision.
  void SetSearchBudget(const ChainSearchBudget& budget) { searchBudget_ = budget; }

  // ---- state, for tests, tools and the derived deals ----
  const GameBalanceConfig& config() const { return *config_; }
  const GameBalanceConfig& originConfig() const { return *originConfig_; }
  const WeightTable& WeightsForField() const { return weightsForField_; }
  const WeightTable& WeightsForOpenDeck() const { return weightsForOpenDeck_; }
  int32_t TotalWeight(const WeightTable& table) const;
  bool ChangedBalanceToWin() const { return changedBalanceToWin_; }
  bool ChangedBalanceToLose() const { return changedBalanceToLose_; }
  bool ChangedBalanceBack() const { return changedBalanceBack_; }
  CardValueManager* cardValueManager() const { return cardValueManager_.get(); }
  bool IsDestroyed() const { return destroyed_; }

 protected:
  // The neighbour ranks of the available open field cards (GameRules::GetNeighbors of them).
  std::vector<CARD_RANK> AvailableNeighborRanks() const;
  // The ranks of the available open field cards and of the open-deck top when it has a value, as
  // a set (bit r for rank r).
  uint32_t AvailableAndOpenTopRankBits() const;
  void RebuildWeights();
  void SendTwistTrigger() const;
  // Gives the value to the card object (face redrawn) and, when `use`, takes it out of the shoe.
  void GiveValue(const CardPtr& card, const CardValuePtr& value, bool use);

  std::unique_ptr<CardValueManager> cardValueManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  std::shared_ptr<GameBalanceConfig> originConfig_;
  std::shared_ptr<GameBalanceConfig> config_;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  UnsuitableRanks unsuitableCardList_;
  DecidedCards listOfChangedCards_;
  WeightTable weightsForOpenDeck_;
  WeightTable weightsForField_;
  int32_t totalOpenDeck_ = 0;
  int32_t totalField_ = 0;
  OverrideCardsList overrideCardsManagers;
  bool changedBalanceToWin_ = false;
  bool changedBalanceToLose_ = false;
  bool changedBalanceBack_ = false;
  bool destroyed_ = false;

  // While one is alive, FindCardValue counts the shoe once and reads that count again while the
  // shoe's list is unchanged or changed only by TakeOut, which keeps the count. A card's setter
  // may rewrite the value it is given in place (an only-suit card drops the rank) while that value
  // is still in the shoe: the holder is told of every value a card is given (Given), and a count
  // whose rank it changed is counted again. For a caller that gives cards their values with no
  // other code run in between (no hooks); Release ends it early.
  class ShoeCountsHeld {
   public:
    explicit ShoeCountsHeld(GameBalanceManager& deal);
    ~ShoeCountsHeld() { Release(); }
    ShoeCountsHeld(const ShoeCountsHeld&) = delete;
    ShoeCountsHeld& operator=(const ShoeCountsHeld&) = delete;
    void Release();
    // `card` takes `value` (none: nothing to give) through its setter. In line (below): the plan
    // gives nearly every card it deals its value through it.
    void Given(BaseCard& card, const CardValuePtr& value);

   private:
    GameBalanceManager* deal_;
  };
  // UseCardValue, a held count of the shoe following the value taken out.
  void TakeOut(const CardValuePtr& value);
  // Whether FindCardValueByExceptionList finds a value, with the very same draws and refills but
  // no value looked up, told only whether each neighbour of the value's rank (lower, higher) is
  // among the exceptions: the plan asks it of its candidates only to choose one of them, and keeps
  // their exceptions as the runs' ends they were left out at.
  bool FindsCardValueExcepting(const CardValueModel& cardValue, bool strictly, bool lowerExcepted, bool higherExcepted);

 private:
  // The shoe's count by rank (CardValueManager::GetAmountsAvailableByRank), kept while held.
  struct ShoeCounts {
    bool held = false;
    bool valid = false;
    uint64_t changes = 0;
    std::array<int32_t, 14> byRank{};
  };
  ShoeCounts shoeCounts_;
  const std::array<int32_t, 14>& CountsByRank();
  // The value searches, answering only whether they find a value, the value found, or the value
  // found and whether the search has taken it out of the shoe already (as TakeOut would).
  enum class Asked { kWhether, kValue, kTakenOut };
  struct Found {
    CardValuePtr value;
    bool takenOut = false;
  };
  template <Asked kAsked>
  using SearchAnswer =
      std::conditional_t<kAsked == Asked::kWhether, bool, std::conditional_t<kAsked == Asked::kValue, CardValuePtr, Found>>;
  template <Asked kAsked>
  SearchAnswer<kAsked> SearchCardValue(std::span<const CARD_RANK> neighborsRanks, bool strictly);
  // The search of the value's neighbours (its rank NONE: of none), each one excepted as told.
  template <Asked kAsked>
  SearchAnswer<kAsked> SearchNeighboursExcepting(const CardValueModel& cardValue, bool strictly, bool lowerExcepted,
                                                 bool higherExcepted);
  template <Asked kAsked>
  SearchAnswer<kAsked> SearchByExceptionList(const CardValueModel& cardValue, bool strictly,
                                             const std::vector<CARD_RANK>& exceptions);
  // GetCardValue(rank) taken out of the shoe at once, a held count following it as TakeOut's does.
  CardValuePtr TakeFirstOfRank(CARD_RANK rank);
  // Whether the held counts are those of the shoe at `changes`.
  bool CountsFollowing(uint64_t changes) const;
  // The held counts after a take-out of a value of `rank` from the shoe at `before`, when they
  // were following it: one fewer of the rank if exactly that one value left, else left to be
  // counted again.
  void CountOneTaken(bool following, uint64_t before, size_t rank);

  mutable ChainSearchBudget searchBudget_;
  mutable int32_t openDecisions_ = 0;
  // HowManyChains' last answer: what it read of the cards, what its searches cost, the count.
  struct RunCount {
    bool valid = false;
    std::vector<int32_t> key;
    int64_t cost = 0;
    int32_t runs = 0;
    // Whether the kept answer stands for cards read as `read` and the budget can pay its search.
    bool Holds(const std::vector<int32_t>& read, const ChainSearchBudget& budget) const {
      return valid && read == key && budget.CanPay(cost);
    }
    // The kept answer, its search's cost spent as the search would have spent it; kept no longer
    // once that spent the budget.
    int32_t GiveAgain(ChainSearchBudget& budget) {
      budget.Spend(cost);
      if (budget.Exhausted()) valid = false;
      return runs;
    }
    // After a search begun at `before` steps: its answer is kept when no budget ran out, before
    // it or during it. The key read is taken rather than copied: the caller's list is left with
    // the room of the key kept before, which its next reading writes over whole.
    void Keep(std::vector<int32_t>& read, const ChainSearchBudget& budget, bool exhaustedBefore, int64_t before, int32_t answer) {
      valid = !exhaustedBefore && !budget.Exhausted();
      if (!valid) return;
      key.swap(read);
      cost = budget.Spent() - before;
      runs = answer;
    }
  };
  mutable RunCount runCount_;
  mutable std::vector<int32_t> runCountKey_;
  // GapChainLength(int)'s last search in the same way (`runs` is the run's length): the field
  // limits ask it again for each card of an opening and again as each freed card is opened, mostly
  // over the same cards.
  mutable RunCount gapRunCount_;
  mutable std::vector<int32_t> gapRunCountKey_;
  // The run searches' lists, kept from one search to the next (ChainSearch.cpp): the deal
  // searches at nearly every card it values. Made at the first search.
  mutable std::shared_ptr<void> runSearchBuffers_;
  mutable CardList runSearchCards_;  // the available open cards a search reads
  // HowManyChains over `source`, the available open field cards as just read.
  int32_t CountRunsOver(const CardList& source, int32_t limit) const;
  // The one-gap run from the open-deck top over the available open field cards (Chains' gap entries).
  CardList GapRunFromTop(int32_t limit, ChainSearchBudget* budget) const;
  // The same over `available`, the available open field cards as just read.
  CardList GapRunFromTopOver(const CardList& available, int32_t limit, ChainSearchBudget* budget) const;
};

[[gnu::always_inline]] inline void GameBalanceManager::ShoeCountsHeld::Given(BaseCard& card, const CardValuePtr& value) {
  const CARD_RANK rank = value ? value->rank : CARD_RANK::NONE;
  card.SetCardValue(value);
  // A setter that rewrote the shoe's value in place leaves the held count behind.
  if (deal_ && value && value->rank != rank) deal_->shoeCounts_.valid = false;
}

}  // namespace Tillbrook::Game
