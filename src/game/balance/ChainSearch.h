#pragma once
// Runs of neighbour cards: depth-limited searches for the longest run of cards that continues a
// start card, each card fitting the one before it by the tap rules, optionally with one step
// that skips a rank. The searches that need the round (the available cards, the open deck, the
// shoe) are operations of GameBalanceManager; these need nothing but the cards.
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

// The default depth limit: a run continues its start card by at most this many cards.
inline constexpr int32_t kMaxIterationForChain = 7;

// How much searching one decision of the deal may do. A step is one card a search looks at as
// the next card of a run; counting steps keeps the answers the same on every machine and in
// every replay, and the clock is only the backstop for a machine far slower than the one the
// steps were measured on. Once the allowance is spent, a search still follows its first branch
// to the end and then answers the longest run it has found, so a decision always gets a run
// when there is one.
class ChainSearchBudget {
 public:
  // About 2 ms of searching in a release build on the machine the steps were measured on (a
  // step costs 1.5 to 2 ns there), some ten times what the widest fields of the levels need; the
  // clock stops at a quarter of a 60 Hz frame whatever the steps say.
  static constexpr int64_t kDefaultSteps = 1'000'000;
  static constexpr std::chrono::microseconds kDefaultTime{4'000};

  explicit ChainSearchBudget(int64_t steps = kDefaultSteps, std::chrono::nanoseconds time = kDefaultTime)
      : steps_(steps), time_(time) {}

  // The whole allowance again, for a new decision.
  void Restart() {
    spent_ = 0;
    exhausted_ = false;
  }
  // Takes `steps` steps; false once the allowance is spent. Always inline: the searches spend at
  // every step, and a call for the common case cost more than the case itself.
  [[gnu::always_inline]] bool Spend(int64_t steps) {
    if (exhausted_) return false;
    // Mostly neither the first step, nor the end of the allowance, nor a clock reading is due.
    const int64_t after = spent_ + steps;
    if (spent_ != 0 && after <= steps_ && ((spent_ ^ after) >> kClockShift) == 0) {
      spent_ = after;
      return true;
    }
    return SpendChecked(steps);
  }
  bool Exhausted() const { return exhausted_; }
  int64_t Spent() const { return spent_; }
  int64_t Steps() const { return steps_; }
  // Whether `steps` more steps fit in the allowance: a kept answer is given again only when the
  // search it stands for could have run to its end.
  bool CanPay(int64_t steps) const { return !exhausted_ && spent_ + steps <= steps_; }
  // True the first time any decision of this budget ran out, false ever after.
  bool TakeFirstExhaustion() {
    if (!exhausted_ || reported_) return false;
    reported_ = true;
    return true;
  }

 private:
  static constexpr int kClockShift = 12;  // the clock is read every 4096 steps
  // Spend with every check: the first step sets the deadline, and the clock is read whenever
  // the steps cross a multiple of 4096.
  [[gnu::noinline]] bool SpendChecked(int64_t steps) {
    if (spent_ == 0) deadline_ = std::chrono::steady_clock::now() + time_;
    const int64_t before = spent_;
    spent_ += steps;
    if (spent_ > steps_) return Exhaust();
    if ((before >> kClockShift) != (spent_ >> kClockShift) && std::chrono::steady_clock::now() >= deadline_) return Exhaust();
    return true;
  }
  bool Exhaust() {
    exhausted_ = true;
    return false;
  }

  int64_t steps_;
  std::chrono::nanoseconds time_;
  int64_t spent_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  bool exhausted_ = false;
  bool reported_ = false;
};

// The longest run that continues `card` with cards of `openedCards`, without `card` itself; of
// two equally long runs the one found first (in slot order) wins. Empty slots and dead cards are
// skipped, and a card is used once per run; the list is left as it was. `countOfIteration` is the depth to start at (0), and
// `maxIteration` the depth limit when positive (else kMaxIterationForChain).
// With a budget, the search stops when the budget does (see ChainSearchBudget); without one it
// always searches to the end.
CardList FindChain(const CardPtr& card, CardList& openedCards, int32_t countOfIteration = 0, int32_t maxIteration = 0,
                   ChainSearchBudget* budget = nullptr);

// The same, where one step may instead skip a rank while `filledGap` is false (a wild card or a
// card without rank on such a step takes the gap too). `filledGap` is set for the steps below a
// gap and comes back as it was given.
CardList FindChainWithOneGap(const CardPtr& card, CardList& openedCards, bool& filledGap, int32_t countOfIteration = 0,
                             int32_t maxIterations = 0, ChainSearchBudget* budget = nullptr);

// The run headed by a multirank card, else `defaultList`; an empty list when there are no runs.
// Sorts `chains` in place (multirank-headed runs first, otherwise in the order they had).
CardList GetMajorChain(std::vector<CardList>& chains, CardList defaultList);
// The run GetMajorChain answers, without its sort: the first run headed by a multirank card (the
// sort is stable and ranks those first), or null when no run is.
CardList* FirstMajorChain(std::vector<CardList>& chains);

}  // namespace Tillbrook::Game
