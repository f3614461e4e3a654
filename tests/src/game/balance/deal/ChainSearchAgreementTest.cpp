// The run searches answer exactly what the straightforward depth-first search answers (the same
// cards in the same order, ties going to the run found first), on random fields of every kind of
// card the tap rules tell apart; and a search that runs out of budget still answers a true run.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/balance/ChainSearch.h"
#include "game/balance/ChainSorters.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

// The null test has to come first, because slots may be empty and the other two calls go through
// the pointer.
bool Usable(const CardPtr& card) { return card && card->IsAlive() && card->Model(); }

// The straightforward search: every candidate in slot order, a used card hidden from the deeper
// steps by clearing its slot, the first path reaching a new greatest length kept, and a stop once
// a path is as long as any path could be.
class PlainRunSearch {
 public:
  // Holds the caller's list by reference and empties slots in it while searching, so the list must
  // outlive the object. Passing filledGap as true means the one gap is already used, which leaves
  // only neighbour steps.
  PlainRunSearch(CardList& slots, int32_t limit, int32_t depth, bool withGap, bool filledGap)
      : slots_(slots), limit_(limit), depth_(depth), withGap_(withGap), filledGap_(filledGap) {
    size_t usable = 0;
    for (const auto& slot : slots_)
      if (Usable(slot)) ++usable;
    // With limit 7, depth 5 and ten usable cards this is min(10, 2) = 2. The max with 0 keeps a
    // depth beyond the limit from turning into a huge size_t.
    longestPossible_ = std::min(usable, static_cast<size_t>(std::max(limit - depth, 0)));
  }

  // The search records slot indices, and they become cards only here, once every slot has been
  // refilled. Good for one call per object, since best_ and done_ are not reset.
  CardList Run(const CardModel& from) {
    if (longestPossible_ > 0) Step(from, depth_);
    CardList run;
    for (size_t index : best_) run.push_back(slots_[index]);
    return run;
  }

 private:
  // Extends path_ by one card that may follow `from`, then recurses from that card. The slots,
  // path_ and filledGap_ are all back as they were when it returns.
  void Step(const CardModel& from, int32_t depth) {
    if (depth >= limit_) return;
    const size_t count = slots_.size();
    // done_ ends the loops of all levels in turn. There is no early return out of the middle of a
    // step, so each level still puts its card back in its slot.
    for (size_t i = 0; i < count && !done_; ++i) {
      CardPtr& slot = slots_[i];
      if (!Usable(slot)) continue;
      const CardModel& model = *slot->Model();
      const bool neighbour = GameRules::AreNeighbors(from, model);
      // Tested independently of `neighbour`: a card that passes both tests, as a wild card can,
      // still uses up the gap.
      const bool gapStep = withGap_ && !filledGap_ && GameRules::AreGapNeighbors(from, model);
      if (!neighbour && !gapStep) continue;
      path_.push_back(i);
      // Strictly greater, so a later path of equal length never replaces the first one found.
      if (path_.size() > best_.size()) {
        best_ = path_;
        if (best_.size() >= longestPossible_) done_ = true;
      }
      // With a single slot the deeper step could only see the slot just emptied, so it is skipped.
      if (count > 1 && !done_) {
        // Moving the card out leaves the slot null, which Usable rejects, so the card cannot
        // appear twice in a path. `held` also keeps the card alive while the deeper step works on
        // a reference to its model.
        CardPtr held = std::move(slot);
        if (gapStep) filledGap_ = true;
        Step(*held->Model(), depth + 1);
        // Resetting to false is exact, because a gap step is only taken while the flag is false.
        // The next candidates at this level may then use the gap themselves.
        if (gapStep) filledGap_ = false;
        slot = std::move(held);
      }
      path_.pop_back();
    }
  }

  CardList& slots_;
  const int32_t limit_;
  const int32_t depth_;
  const bool withGap_;
  bool filledGap_;
  bool done_ = false;
  size_t longestPossible_ = 0;
  std::vector<size_t> path_;
  std::vector<size_t> best_;
};

// Returns the run without its start card. A maxIteration of zero or less selects the default
// limit, and a depth at or past the limit gives an empty run.
CardList PlainFindChain(const CardPtr& card, CardList& slots, int32_t depth, int32_t maxIteration, bool withGap, bool filledGap) {
  if (!Usable(card)) return {};
  const int32_t limit = maxIteration > 0 ? maxIteration : kMaxIterationForChain;
  if (depth >= limit) return {};
  return PlainRunSearch(slots, limit, depth, withGap, filledGap).Run(*card->Model());
}

// Builds one chain per usable card, with that card as its head, so a card on its own still yields
// a chain of one.
std::vector<CardList> PlainChains(const CardList& cards, int32_t maxIterations) {
  std::vector<CardList> result;
  CardList list = cards;
  for (size_t i = 0; i < list.size(); ++i) {
    // A copy rather than a reference, because the slot is cleared next and must be refilled from
    // it.
    const CardPtr card = list[i];
    if (!Usable(card)) continue;
    // Hides the start card from its own search; otherwise a run such as 4 5 could lead back to the
    // same 4.
    list[i] = nullptr;
    CardList chain = PlainFindChain(card, list, 0, maxIterations, false, true);
    list[i] = card;
    chain.insert(chain.begin(), card);
    result.push_back(std::move(chain));
  }
  // The sort must be stable: chains that compare equal stay in slot order, and PlainHowManyChains
  // relies on that when it takes the last one.
  std::stable_sort(result.begin(), result.end(), SorterChains());
  return result;
}

// Greedy count: take the longest chain, remove its cards, repeat. For 4, 5 and 9 the first pass
// removes two cards and the second finds the 9 alone, giving 2. The list comes by value because it
// is used up.
int32_t PlainHowManyChains(CardList source, int32_t limit) {
  int32_t remaining = static_cast<int32_t>(source.size());
  int32_t runs = 0;
  while (remaining > 0 && !source.empty()) {
    const std::vector<CardList> chains = PlainChains(source, 0);
    // Reached when none of the cards left is usable.
    if (chains.empty() || chains.back().empty()) return runs;
    const CardList& longest = chains.back();
    ++runs;
    // Stops when the chain takes all that is left, or when the count has passed the limit: limit 0
    // answers at most 1, limit 2 at most 3. A negative limit switches the cap off.
    if (remaining == static_cast<int32_t>(longest.size()) || (limit >= 0 && runs > limit)) return runs;
    // Each card is sure to be found, as chains are built from this very list without repeats;
    // erasing at end() would be undefined. `longest` lives in `chains`, so shrinking `source` does
    // not disturb it.
    for (const auto& card : longest) source.erase(std::find(source.begin(), source.end(), card));
    remaining -= static_cast<int32_t>(longest.size());
  }
  return runs;
}

// How a random field is made: the share (in percent) of each kind of card, how many ranks the
// ranked cards spread over, and how big the fields get.
struct FieldMix {
  std::string name;
  int maxCards;
  int ranks;  // ranked cards take ranks from ACE on, this many of them
  // The type shares are tried in order, each on what the earlier ones left: wild 10 and multirank
  // 20 give about 10% and 18%. The value shares below are rolled separately, so a wild card can
  // also end up without a value.
  int wild = 0;
  int multirank = 0;
  int keylock = 0;
  int noValue = 0;
  int suitOnly = 0;
  int missing = 0;  // empty slots and dead cards
};

// GoogleTest picks this up by argument-dependent lookup and shows the mix by name in its messages.
void PrintTo(const FieldMix& mix, std::ostream* out) { *out << mix.name; }

class Table {
 public:
  Table() {
    storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    for (auto p : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::CLOUD, TypesOfCardPlaces::NEXT_PATTERNS})
      storage->RegisterCardPlace(p);
    // The managers and the deal share one storage, so cards placed through it are the ones
    // HowManyChains counts, although it is given no list.
    openDeck = std::make_shared<OpenDeckManager>(storage);
    unlocked = std::make_shared<UnlockedCardManager>(storage, openDeck);
    session = std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
    deal = std::make_unique<GameBalanceManager>(storage, unlocked, openDeck, session);
    // The steps of the default allowance, without the clock: a slow build must not change answers.
    deal->SetSearchBudget(ChainSearchBudget(ChainSearchBudget::kDefaultSteps, std::chrono::hours(1)));
  }

  // A random card of the mix, in `place` (NONE: in no place). Missing cards are null or dead.
  CardPtr RandomCard(const FieldMix& mix, std::mt19937& random, TypesOfCardPlaces place, bool mayBeMissing) {
    // Each call draws one number even for a share of 0, so adding or reordering calls changes
    // every field that follows from the same seed.
    auto percent = [&](int share) { return static_cast<int>(random() % 100) < share; };
    if (mayBeMissing && percent(mix.missing)) {
      if (random() % 2 == 0) return nullptr;
      // A dead card is created but never put in a place; it appears only in the slot list the test
      // builds.
      CardPtr dead = storage->CreateCard(Valued(CARD_TYPE::REGULAR_CARD, mix, random), nullptr);
      dead->Destroy();
      return dead;
    }
    CARD_TYPE type = CARD_TYPE::REGULAR_CARD;
    if (percent(mix.wild))
      type = CARD_TYPE::WILD_CARD;
    else if (percent(mix.multirank))
      type = CARD_TYPE::MULTIRANK_CARD;
    else if (percent(mix.keylock))
      type = CARD_TYPE::KEYLOCK_CARD;
    auto model = Valued(type, mix, random);
    if (percent(mix.noValue)) {
      model->cardValue = std::make_shared<CardValueModel>();
    } else if (percent(mix.suitOnly)) {
      // Keeps the suit already drawn and drops the rank, so the card can match by suit alone under
      // the rule set next.
      model->cardValue = std::make_shared<CardValueModel>(model->cardValue->suit, CARD_RANK::NONE);
      model->cardValue->rule = OnlySuiteCardValueRule::Instance();
    }
    CardPtr card = storage->CreateCard(model, nullptr);
    if (place != TypesOfCardPlaces::NONE) storage->PopCard(card, place);
    return card;
  }

  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<GameSessionModel> session;
  std::unique_ptr<GameBalanceManager> deal;

 private:
  static CardModelPtr Valued(CARD_TYPE type, const FieldMix& mix, std::mt19937& random) {
    auto model = std::make_shared<CardModel>(0);
    model->cardType = type;
    // Rank and suit are drawn in separate statements to fix their order; as arguments of one call
    // their order would be unspecified. `ranks` must be above zero because of the modulo.
    const auto rank = static_cast<CARD_RANK>(1 + random() % static_cast<uint32_t>(mix.ranks));
    const auto suit = static_cast<CARD_SUIT>(1 + random() % 4);
    model->cardValue = std::make_shared<CardValueModel>(suit, rank);
    return model;
  }
};

// Writes each card as type:rank/suit, with "-" for a slot without card or model, so a failing
// field can be rebuilt from the trace.
std::string Describe(const CardList& cards) {
  std::string out;
  for (const auto& card : cards) {
    if (!out.empty()) out += ' ';
    if (!card || !card->Model()) {
      out += "-";
      continue;
    }
    const CardModel& m = *card->Model();
    out += std::to_string(static_cast<int>(m.cardType)) + ":" +
           (m.cardValue
                ? std::to_string(static_cast<int>(m.cardValue->rank)) + "/" + std::to_string(static_cast<int>(m.cardValue->suit))
                : std::string("?"));
  }
  return out;
}

class ChainSearchAgreementTest : public ::testing::TestWithParam<FieldMix> {};

TEST_P(ChainSearchAgreementTest, FindChainAndOneGapRunsMatchThePlainSearch) {
  const FieldMix& mix = GetParam();
  // The fixed seed gives the same fields on each run. Plain modulo is used throughout because the
  // results of the standard distributions differ between libraries.
  std::mt19937 random(20261227);
  for (int field = 0; field < 150; ++field) {
    Table table;
    // The + 1 makes maxCards reachable, and 0 can come up too, which covers the empty field.
    const int count = static_cast<int>(random() % static_cast<uint32_t>(mix.maxCards + 1));
    CardList slots;
    for (int i = 0; i < count; ++i) slots.push_back(table.RandomCard(mix, random, TypesOfCardPlaces::FIELD, true));
    // A start card of its own, or one of the slots (it then stays available to its own run).
    const CardPtr start = count > 0 && random() % 3 == 0 ? slots[random() % slots.size()]
                                                         : table.RandomCard(mix, random, TypesOfCardPlaces::NONE, false);
    const int32_t maxIteration = random() % 3 == 0 ? static_cast<int32_t>(random() % 10) : 0;
    // Depths of 0 to 3 can meet or exceed a small limit; both searches must then answer an empty
    // run.
    const int32_t depth = random() % 4 == 0 ? static_cast<int32_t>(random() % 4) : 0;
    SCOPED_TRACE("field " + std::to_string(field) + " start " + Describe({start}) + " slots " + Describe(slots) + " depth " +
                 std::to_string(depth) + " limit " + std::to_string(maxIteration));
    const CardList before = slots;

    // The plain search gets its own copy because it writes to its slots, so the check against
    // `before` concerns only the search under test.
    CardList reference = slots;
    EXPECT_EQ(FindChain(start, slots, depth, maxIteration), PlainFindChain(start, reference, depth, maxIteration, false, true));
    EXPECT_EQ(slots, before);
    // With true the gap counts as used before the search starts, so only neighbour steps may
    // remain.
    for (const bool given : {false, true}) {
      bool filledGap = given;
      EXPECT_EQ(FindChainWithOneGap(start, slots, filledGap, depth, maxIteration),
                PlainFindChain(start, reference, depth, maxIteration, true, given));
      EXPECT_EQ(filledGap, given);
      EXPECT_EQ(slots, before);
    }
  }
}

TEST_P(ChainSearchAgreementTest, ChainsAndRunCountsMatchThePlainSearch) {
  const FieldMix& mix = GetParam();
  std::mt19937 random(7);
  for (int field = 0; field < 40; ++field) {
    // A fresh table per field, since HowManyChains would otherwise count cards left over from
    // earlier fields.
    Table table;
    const int count = static_cast<int>(random() % static_cast<uint32_t>(mix.maxCards + 1));
    for (int i = 0; i < count; ++i) table.RandomCard(mix, random, TypesOfCardPlaces::FIELD, false);
    const CardList available = table.unlocked->GetAvailableOpenedCard();
    SCOPED_TRACE("field " + std::to_string(field) + ": " + Describe(available));
    const int32_t maxIterations = random() % 3 == 0 ? static_cast<int32_t>(1 + random() % 9) : 0;
    EXPECT_EQ(table.deal->Chains(available, false, maxIterations), PlainChains(available, maxIterations));
    EXPECT_EQ(table.deal->HowManyChains(-1), PlainHowManyChains(available, -1));
    // A limit of 2 lets the count reach 3 at most, which exercises the early stop that -1 switches
    // off.
    EXPECT_EQ(table.deal->HowManyChains(2), PlainHowManyChains(available, 2));
  }
}

// The numbers fill FieldMix by position: maxCards, ranks, wild, multirank, keylock, noValue,
// suitOnly, missing. Reordering the struct would silently change the mixes. GoogleTest accepts
// only unique names of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Fields, ChainSearchAgreementTest,
                         ::testing::Values(FieldMix{"RandomRanks", 40, 13}, FieldMix{"WildAndMultirank", 40, 13, 10, 20},
                                           FieldMix{"FewRanksManyCopies", 18, 3, 0, 10},
                                           FieldMix{"FewRanksWithWildCards", 24, 4, 8, 10},
                                           FieldMix{"SuitOnlyCardsMakeSuitsMatter", 30, 13, 5, 10, 0, 0, 15},
                                           FieldMix{"KeylocksValuelessAndMissingCards", 30, 13, 8, 10, 10, 10, 5, 15}),
                         [](const ::testing::TestParamInfo<FieldMix>& info) { return info.param.name; });

// A field where no run reaches the depth limit, so that the search has to look at everything.
CardList HardField(Table& table, int count) {
  CardList cards;
  for (int i = 0; i < count; ++i) {
    auto model = std::make_shared<CardModel>(0);
    // Sixes link only through the two fives, so a run from a five is at most 6 5 6 and from a six
    // 5 6 5 6. The many equal sixes leave a great number of such paths to try.
    model->cardValue =
        std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(1 + i % 4), i < 2 ? CARD_RANK::FIVE : CARD_RANK::SIX);
    CardPtr card = table.storage->CreateCard(model, nullptr);
    table.storage->PopCard(card, TypesOfCardPlaces::FIELD);
    cards.push_back(card);
  }
  return cards;
}

// An empty run passes, so callers check for emptiness themselves where it matters. The start card
// must not be null.
bool IsRun(const CardPtr& start, const CardList& run) {
  const CardModel* before = start->Model().get();
  for (const auto& card : run) {
    if (!GameRules::AreNeighbors(*before, *card->Model())) return false;
    before = card->Model().get();
  }
  return true;
}

TEST(ChainSearchBudgetTest, ASpentBudgetStillAnswersARunFoundByThen) {
  Table table;
  const CardList field = HardField(table, 30);
  CardList slots(field.begin() + 1, field.end());
  const CardList full = FindChain(field.front(), slots);
  // A single step, far too little for this field. The object keeps what was spent between calls,
  // so the later search below starts with it already used up.
  ChainSearchBudget budget(1);
  const CardList cut = FindChain(field.front(), slots, 0, 0, &budget);
  EXPECT_TRUE(budget.Exhausted());
  EXPECT_FALSE(cut.empty());
  EXPECT_LE(cut.size(), full.size());
  EXPECT_TRUE(IsRun(field.front(), cut));
  // Later searches of the same decision follow their first branch only, and still answer a run.
  const CardList later = FindChain(field.back(), slots, 0, 0, &budget);
  EXPECT_FALSE(later.empty());
  EXPECT_TRUE(IsRun(field.back(), later));
  budget.Restart();
  EXPECT_FALSE(budget.Exhausted());
}

TEST(ChainSearchBudgetTest, TheClockStopsADecisionThatWouldOutlastIt) {
  Table table;
  const CardList field = HardField(table, 60);
  // The step allowance is set far out of reach, so that only the zero time limit can end the
  // search.
  const int64_t steps = ChainSearchBudget::kDefaultSteps * 1000;
  table.deal->SetSearchBudget(ChainSearchBudget(steps, std::chrono::nanoseconds(0)));
  Platform::LogCapture log;
  {
    // One decision asking again and again, as a behaviour might.
    const GameBalanceManager::SearchDecision decision(*table.deal);
    // The cap of 20 asks ends the loop even if the budget never runs out, in which case the checks
    // below fail instead of the test hanging.
    for (int ask = 0; ask < 20 && !table.deal->SearchBudget()->Exhausted(); ++ask)
      for (const auto& chain : table.deal->Chains(field, false, 0))
        EXPECT_TRUE(IsRun(chain.front(), CardList(chain.begin() + 1, chain.end())));
  }
  EXPECT_TRUE(table.deal->SearchBudget()->Exhausted());
  // Fewer steps spent than allowed shows that the clock, not the step count, ended the search.
  EXPECT_LT(table.deal->SearchBudget()->Spent(), steps);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST(ChainSearchBudgetTest, TheDealLogsARunOutBudgetOncePerRoundAndEachDecisionStartsAfresh) {
  Table table;
  const CardList field = HardField(table, 30);
  table.deal->SetSearchBudget(ChainSearchBudget(1));
  Platform::LogCapture log;
  const auto first = table.deal->Chains(field, false, 0);
  // Even without budget each card must still head a chain of its own. An assertion, because the
  // following checks would mean little on a short list.
  ASSERT_EQ(first.size(), field.size());
  for (const auto& chain : first) EXPECT_TRUE(IsRun(chain.front(), CardList(chain.begin() + 1, chain.end())));
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("budget"));
  // Both calls run short again on the same deal, yet the warning count must stay at one.
  table.deal->HowManyChains(-1);
  table.deal->Chains(field, false, 0);
  EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
  // With the allowance back to its default, a decision on the same field searches to the end.
  table.deal->SetSearchBudget(ChainSearchBudget(ChainSearchBudget::kDefaultSteps, std::chrono::hours(1)));
  // Equality with the plain search shows that nothing from the cut-short searches carries over
  // into the new allowance.
  EXPECT_EQ(table.deal->Chains(field, false, 0), PlainChains(field, 0));
  EXPECT_FALSE(table.deal->SearchBudget()->Exhausted());
}

}  // namespace
}  // namespace Tillbrook::Game
