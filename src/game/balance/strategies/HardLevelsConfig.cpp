/*
 * Checks a loaded hard-level configuration for usability and answers two lookups on it. Check
 * looks for the first reason the start points could not be served. GetLevelId and GetBalancersList
 * only read the lists, and both also cope with empty ones.
 */
#include "game/balance/strategies/HardLevelsConfig.h"

#include <algorithm>

#include "core/ListExtender.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(HardLevelsConfig)

void HardLevelsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<HardLevelsConfig>& c) {
  if (StartPointsMode.empty()) return;
  std::string why;
  // The order matters only for the message: the first failing test names the reason. Gaps below 1
  // would stop positions from moving forward.
  if (LevelIds.empty())
    why = "no level ids";
  else if (TutorialBalancers.empty() && BagBalancers.empty())
    why = "no outcomes";
  else if (StartPointModeGaps.empty())
    why = "no gaps to continue the start points";
  else if (std::any_of(StartPointModeGaps.begin(), StartPointModeGaps.end(), [](int32_t g) { return g < 1; }))
    why = "a gap below 1";
  else if (!std::is_sorted(StartPointsMode.begin(), StartPointsMode.end()))
    why = "start points not in ascending order";
  if (why.empty()) return;
  Platform::Log::Error("GB:", "HardLevelsConfig refused: " + why + "; there are no hard levels");
  // The list is known to be non-empty here, so this condition fails whichever reason was found.
  c.That(
      "StartPointsMode", &HardLevelsConfig::StartPointsMode, [](const std::vector<int32_t>& v) { return v.empty(); },
      "must be served by level ids, outcomes and gaps of at least 1");
}

int32_t HardLevelsConfig::GetLevelId(int32_t nextLevel) const {
  if (LevelIds.empty()) return -1;
  const auto count = static_cast<int32_t>(LevelIds.size());
  // The remainder keeps the sign of nextLevel: with 5 ids, -2 gives -2 and becomes index 3.
  int32_t i = nextLevel % count;
  if (i < 0) i += count;
  return LevelIds[static_cast<size_t>(i)];
}

std::vector<GameBalancers> HardLevelsConfig::GetBalancersList(int32_t level) const {
  std::vector<GameBalancers> shuffled = BagBalancers;
  Corvanta::Core::Extensions::ListExtender::Shuffle(shuffled);
  // With 3 tutorial outcomes, level 3 still gets them first; level 4 gets the shuffled bag alone.
  if (level > static_cast<int32_t>(TutorialBalancers.size())) return shuffled;
  std::vector<GameBalancers> bag = TutorialBalancers;
  bag.insert(bag.end(), shuffled.begin(), shuffled.end());
  return bag;
}

}  // namespace Tillbrook::Game
