/*
 * Mends the market's configuration as it loads and answers lookups on it: the current box, the
 * item it shows, and the phases of a played game. Check runs the repairs, and the phase lookups
 * rely on the rising totals it leaves. Boxes are counted from 1 in the records but from 0 in the
 * lists, and layouts repeat in a circle.
 */
#include "events/squirrel/SquirrelMarketConfig.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SquirrelMarketConfig)
TB_CONFIG_ASSET_JSON(SquirrelMarketViewConfig)

namespace {
// Also keeps the sums of phase costs within 32 bits: a layout could hold 2147 phases of this cost
// before its total overflowed.
constexpr int32_t kMaxCost = 1'000'000;

std::vector<PhaseData> LayoutAt(const std::vector<ProgressBarPhases>& layouts, int32_t index) {
  if (layouts.empty()) return {};
  const int32_t n = static_cast<int32_t>(layouts.size());
  // The second modulo brings negative indexes into range: with three layouts, 3 gives 0 and -1
  // gives 2.
  const int32_t i = ((index % n) + n) % n;
  return layouts[static_cast<size_t>(i)].Phases;
}

// A layout whose totals do not add up is mended: each total is the running sum of the costs, so
// that the phase of a point count is always well defined.
void MendLayouts(std::vector<ProgressBarPhases>& layouts, const char* field,
                 Corvanta::Core::ResourceManagement::ConfigCheck<SquirrelMarketConfig>& c) {
  for (auto& layout : layouts) {
    int32_t total = 0;
    int32_t number = 0;
    for (auto& phase : layout.Phases) {
      if (phase.Coast < 1 || phase.Coast > kMaxCost) {
        c.Report(field, "phase costs must be from 1 to 1000000");
        // A cost too high becomes 1 as well, unlike a box's cost, which Check clamps to the nearer
        // bound.
        phase.Coast = 1;
      }
      if (phase.RewardCount < 0) {
        c.Report(field, "phase rewards must not be negative");
        phase.RewardCount = 0;
      }
      // The sum takes the cost after mending, so costs 3, 5 and 2 give the totals 3, 8 and 10.
      total += phase.Coast;
      if (phase.TotalCoast != total) {
        c.Report(field, "a phase's total must be the running sum of the costs");
        phase.TotalCoast = total;
      }
      // Numbers follow the order in the list from 1; a loaded number is overwritten without a
      // report.
      phase.Number = ++number;
    }
  }
}
}  // namespace

void SquirrelMarketConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SquirrelMarketConfig>& c) {
  c.Range("TurnBasedMaxCounter", &SquirrelMarketConfig::TurnBasedMaxCounter, 1, 100);
  c.Range("TurnBasedMaxCardsAmount", &SquirrelMarketConfig::TurnBasedMaxCardsAmount, 0, 100);
  // The endless box needs at least one level per item kind; the class's default of 0 is no value.
  if (ItemRepeatsOverGoal < 1 || ItemRepeatsOverGoal > 1000) {
    c.Report("ItemRepeatsOverGoal", "must be from 1 to 1000");
    ItemRepeatsOverGoal = std::clamp(ItemRepeatsOverGoal, 1, 1000);
  }
  c.Range("SquirrelBubbleVisibilityDuration", &SquirrelMarketConfig::SquirrelBubbleVisibilityDuration, 0.0f, 60.0f);
  for (size_t i = 0; i < Boxes.size(); ++i) {
    auto& box = Boxes[i];
    // The id is set to the index without a report, whatever the asset held.
    box.Id = static_cast<int32_t>(i);
    if (box.Coast < 1 || box.Coast > kMaxCost) {
      c.Report("Boxes", "a box's cost must be from 1 to 1000000");
      box.Coast = std::clamp(box.Coast, 1, kMaxCost);
    }
    for (auto& r : box.Rewards)
      if (r.Count < 0) {
        c.Report("Boxes", "reward counts must not be negative");
        r.Count = 0;
      }
  }
  for (auto& chance : CardSuitablePercentage) chance = std::clamp(chance, 0.0f, 1.0f);
  MendLayouts(AvailableProgressBarPhases, "AvailableProgressBarPhases", c);
  MendLayouts(AvailableProgressBarProPhases, "AvailableProgressBarProPhases", c);
}

const RewardPack* SquirrelMarketConfig::GetCurrentBox(int32_t currentBox) const {
  if (Boxes.empty()) return nullptr;
  const int32_t n = std::max(1, currentBox);
  if (n > BoxesCount()) return &Boxes.back();
  // Box 1 is index 0. The pointer leads into `Boxes` and holds only while that list is unchanged.
  return &Boxes[static_cast<size_t>(n - 1)];
}

std::vector<PhaseData> SquirrelMarketConfig::GetProgressPhases(int32_t amountPlayedGames) const {
  return LayoutAt(AvailableProgressBarPhases, amountPlayedGames);
}

std::vector<PhaseData> SquirrelMarketConfig::GetProgressProPhases(int32_t amountPlayedGames) const {
  return LayoutAt(AvailableProgressBarProPhases, amountPlayedGames);
}

std::string SquirrelMarketViewConfig::GetCurrentItemType(const SquirrelMarketData& record) const {
  int32_t n = record.CurrentBox;
  const int32_t count = static_cast<int32_t>(BoxesItems.size());
  // The limit is the number of item kinds, not of boxes. With four kinds, box 5 takes the mixed
  // item, and a mixed item of 2 then gives index 1.
  if (n > count) n = record.CurrentMixedItem;
  if (n < 1 || n > count) return {};
  return GetCurrentItemType(n - 1);
}

std::string SquirrelMarketViewConfig::GetCurrentItemType(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(BoxesItems.size())) return {};
  const std::string& item = BoxesItems[static_cast<size_t>(index)];
  return std::find(SupportedItems.begin(), SupportedItems.end(), item) != SupportedItems.end() ? item : std::string();
}

const PhaseData* PhaseOfPoints(const std::vector<PhaseData>& phases, int32_t points) {
  if (phases.empty()) return nullptr;
  // The first total not below `points` wins, which needs rising totals. With totals 3, 8 and 10, 3
  // points are in the first phase, 4 in the second and 11 in the last. The result points into the
  // caller's list, so that list must outlive it.
  for (const auto& phase : phases)
    if (points <= phase.TotalCoast) return &phase;
  return &phases.back();
}

bool IsLastPhaseComplete(const std::vector<PhaseData>& phases, int32_t points) {
  // The empty test comes first because back() on an empty list is undefined.
  return !phases.empty() && phases.back().IsPhaseCompleted(points);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelMarketConfig)
