/*
 * Deals duel outcomes and chest open counts from two lists that live in the duel record, so the
 * manager holds no bag contents itself. The record and configuration are fetched anew through
 * callbacks on each call, and either may be null. Taking an outcome runs the refill first, and
 * both bags are mixed by the same shuffle.
 */
#include "events/pvp/PvpBagManager.h"

#include <algorithm>

#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpCompetitionConfig.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

template <class T>
void PvpBagManager::Shuffle(std::vector<T>& list, Platform::RandomGenerator& random) {
  auto n = static_cast<int32_t>(list.size());
  while (n > 1) {
    // k must stay below n, so the draw comes before n drops; with n = 4, k = 3 leaves the last
    // entry in place.
    const int32_t k = random.Range(0, n);
    --n;
    std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
  }
}
// The template's body is visible only in this source file, so a further element type needs its own
// instantiation here to link from elsewhere.
template void PvpBagManager::Shuffle<GameBalancers>(std::vector<GameBalancers>&, Platform::RandomGenerator&);
template void PvpBagManager::Shuffle<int32_t>(std::vector<int32_t>&, Platform::RandomGenerator&);

PvpBagManager::PvpBagManager(Record record, Config config, std::function<bool()> isFtueRunning, Platform::RandomGenerator* random)
    : record_(std::move(record)), config_(std::move(config)), isFtueRunning_(std::move(isFtueRunning)), random_(random) {}

Platform::RandomGenerator& PvpBagManager::Random() const { return random_ ? *random_ : Platform::Random::Global(); }

void PvpBagManager::FillDefaultGameBalancerBag() {
  PvpCompetitionData* record = record_ ? record_() : nullptr;
  const auto config = config_ ? config_() : nullptr;
  if (!record || !config) return;
  record->GameBalanceBag = config->FtueGameBalancersBags;
}

void PvpBagManager::TryFillGameBalancersBag() {
  PvpCompetitionData* record = record_ ? record_() : nullptr;
  const auto config = config_ ? config_() : nullptr;
  if (!record || !config) return;
  if (isFtueRunning_ && isFtueRunning_()) {
    record->GameBalanceBag = config->FtueGameBalancersBags;
    return;
  }
  // The second check also guards front(), which is undefined on an empty vector.
  if (!record->GameBalanceBag.empty() || config->GameBalancerBags.empty()) return;
  std::vector<GameBalancers> bag;
  for (const auto& [outcome, count] : config->GameBalancerBags.front())
    for (int32_t i = 0; i < count; ++i) bag.push_back(outcome);
  Shuffle(bag, Random());
  record->GameBalanceBag = std::move(bag);
}

GameBalancers PvpBagManager::PopGameBalancerFromBag() {
  TryFillGameBalancersBag();
  PvpCompetitionData* record = record_ ? record_() : nullptr;
  // Without a configuration the refill does nothing, yet entries already in the record are still
  // dealt.
  if (!record || record->GameBalanceBag.empty()) return GameBalancers::None;
  const GameBalancers first = record->GameBalanceBag.front();
  record->GameBalanceBag.erase(record->GameBalanceBag.begin());
  record->Notify();
  return first;
}

int32_t PvpBagManager::PopRewardedCardsFromBag() {
  PvpCompetitionData* record = record_ ? record_() : nullptr;
  const auto config = config_ ? config_() : nullptr;
  if (!record || !config) return 0;
  std::vector<int32_t>& bag = record->RewardedCardsBag;
  if (bag.empty()) {
    bag = config->RewardedCardsBag;
    Shuffle(bag, Random());
  }
  const int32_t first = config->FirstPointsStreakRewardedCardCount;
  // The counter is only read here: until it rises above 0, each call returns the first count again
  // and removes another matching entry.
  if (record->ClaimedPointsStreakRewardCounter > 0) {
    if (bag.empty()) return first;
    const int32_t last = bag.back();
    bag.pop_back();
    return last;
  }
  // With first = 2, a bag of {3, 2, 1, 2} becomes {3, 1, 2}.
  if (const auto it = std::find(bag.begin(), bag.end(), first); it != bag.end()) bag.erase(it);
  return first;
}

}  // namespace Tillbrook::Game
