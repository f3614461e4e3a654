/*
 * Tests the configured boxes and picks the one for a glade. HasUsableBoxes applies IsUsableBox to
 * the boxes; Check uses it to refuse a bad configuration, and the strategy asks it again before
 * drawing. GetRibbonSettingsForGladeId takes a zero-based position, whatever its parameter is
 * called.
 */
#include "game/balance/strategies/RibbonStrategyConfig.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(RibbonStrategyConfig)

namespace {

bool IsKnownOutcome(GameBalancers b) {
  const auto v = static_cast<int32_t>(b);
  return v >= static_cast<int32_t>(GameBalancers::Default) &&
         v <= static_cast<int32_t>(GameBalancers::DefeatWith10PercentOfCards);
}

}  // namespace

// An unknown outcome spoils the box even with a count of 0, because the loop returns before
// looking at the count. A box whose counts are all 0 is not drawable.
bool RibbonStrategyConfig::IsUsableBox(const GameBalancersBox& box) {
  bool drawable = false;
  for (const auto& [outcome, count] : box) {
    if (!IsKnownOutcome(outcome)) return false;
    if (count >= 1) drawable = true;
  }
  return drawable;
}

bool RibbonStrategyConfig::HasUsableBoxes() const {
  return !BalancerBoxes.empty() && std::all_of(BalancerBoxes.begin(), BalancerBoxes.end(), IsUsableBox);
}

void RibbonStrategyConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<RibbonStrategyConfig>& c) {
  if (!HasUsableBoxes()) {
    std::string why = BalancerBoxes.empty() ? "no boxes" : "a box without an outcome to draw or with an unknown outcome";
    // Names just the first unusable box; with no boxes the loop does not run.
    for (size_t i = 0; i < BalancerBoxes.size(); ++i)
      if (!IsUsableBox(BalancerBoxes[i])) {
        why += " (box " + std::to_string(i) + ")";
        break;
      }
    Platform::Log::Error("GB:", "RibbonStrategyConfig refused: " + why + "; regular levels get the plain deal");
    c.That(
        "BalancerBoxes", &RibbonStrategyConfig::BalancerBoxes,
        [](const std::vector<GameBalancersBox>& boxes) {
          return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), IsUsableBox);
        },
        "must hold boxes that each have an outcome to draw");
  }
  c.AtLeast("minFreeHelperAmountToLockVictory", &RibbonStrategyConfig::minFreeHelperAmountToLockVictory, 0);
  c.AtLeast("minCoinAmountToLockVictory", &RibbonStrategyConfig::minCoinAmountToLockVictory, 0);
  c.AtLeast("startFromGlade", &RibbonStrategyConfig::startFromGlade, 1);
}

const GameBalancersBox* RibbonStrategyConfig::GetRibbonSettingsForGladeId(int32_t gladeId, int32_t& index) const {
  if (BalancerBoxes.empty()) {
    index = -1;
    return nullptr;
  }
  const int32_t count = static_cast<int32_t>(BalancerBoxes.size());
  // With four boxes, 2 gives index 2, while -1 and 7 both give 3. The returned pointer is into
  // BalancerBoxes and lasts only until that list changes.
  index = (gladeId >= 0 && gladeId < count) ? gladeId : count - 1;
  return &BalancerBoxes[static_cast<size_t>(index)];
}

}  // namespace Tillbrook::Game
