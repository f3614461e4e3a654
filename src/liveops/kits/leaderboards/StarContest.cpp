/*
 * Computes chest targets, chest progress, place boxes and place-change decisions from plain
 * integers and the reward chain, keeping no state between calls.
 */
#include "liveops/kits/leaderboards/StarContest.h"

#include <algorithm>
#include <cstdlib>

namespace Tillbrook::Game::StarContest {

bool ChainIsUsable(const std::vector<RewardPack>& chain) {
  return !chain.empty() && std::all_of(chain.begin(), chain.end(), [](const RewardPack& p) { return p.Coast >= 1; });
}

int32_t ChestTarget(const std::vector<RewardPack>& chain, int32_t index) {
  if (chain.empty()) return 0;
  const auto i = static_cast<size_t>(std::max(0, index));
  return i < chain.size() ? chain[i].Coast : chain.back().Coast;
}

int32_t InsideChest(int32_t stars, int32_t target) { return target == 0 ? stars : stars % target; }

bool ChestDue(int32_t runStars, int32_t pending, int32_t target) {
  if (target < 1) return false;
  // With 25 run stars, 8 of them pending, and a target of 10, 17 % 10 leaves 7 and 7 + 8 = 15
  // makes the chest due.
  return InsideChest(runStars - pending, target) + pending >= target;
}

int32_t BoxByPlace(int32_t place, int32_t bigBoxLastPlace, int32_t boxLastPlace) {
  if (place <= bigBoxLastPlace) return 1;
  if (place <= boxLastPlace) return 2;
  return 0;
}

bool PlaceChangedSignificantly(int32_t shown, int32_t now) {
  if (shown == now) return false;
  // Values 0 to 2 count as the top, so 2 to 3 passes, and so does a swap inside it.
  if (shown < 3 || now < 3) return true;
  return std::abs(now - shown) > 10;
}

}  // namespace Tillbrook::Game::StarContest
