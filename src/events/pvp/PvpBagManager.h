#pragma once
// The duels' two bags, kept in the duel record so that they survive restarts and runs.
//
// The bag of predicted outcomes (GameBalanceBag): every duel takes its first entry. While the
// tutorial runs the bag is refilled with the whole tutorial list before each duel, so every duel of
// that time takes the list's first entry; afterwards what is left of the list is used, in order,
// and an empty bag is rebuilt from the first configured box (each outcome as many times as the box
// says, in the box's order) and shuffled.
//
// The bag of open counts (RewardedCardsBag): how many cards of a streak chest the player may open.
// The very first chest opens the configured first count (taking one such entry out of the bag when
// it holds one); later chests take the bag's last entry. An empty bag is refilled from the
// configuration and shuffled.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/GameBalancers.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class PvpCompetitionConfig;
class PvpCompetitionData;

class PvpBagManager {
 public:
  using Record = std::function<PvpCompetitionData*()>;
  using Config = std::function<std::shared_ptr<const PvpCompetitionConfig>()>;
  // `random`: the game's global generator when none.
  PvpBagManager(Record record, Config config, std::function<bool()> isFtueRunning, Platform::RandomGenerator* random = nullptr);

  // The outcome bag becomes a copy of the tutorial list.
  void FillDefaultGameBalancerBag();
  // Fills the bag as its rules say, then takes its first entry out (None with nothing to take);
  // the record is saved.
  GameBalancers PopGameBalancerFromBag();
  void TryFillGameBalancersBag();
  // The open count of the next chest; the bag is stored with the chest's next save.
  int32_t PopRewardedCardsFromBag();

  // Fisher-Yates from the back, drawing from `random`.
  template <class T>
  static void Shuffle(std::vector<T>& list, Platform::RandomGenerator& random);

 private:
  Platform::RandomGenerator& Random() const;

  Record record_;
  Config config_;
  std::function<bool()> isFtueRunning_;
  Platform::RandomGenerator* random_;
};

}  // namespace Tillbrook::Game
