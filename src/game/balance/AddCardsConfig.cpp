/*
 * Checks the balance records for extra cards and finds victory boxes by id. The container's
 * Check() replaces a missing record with defaults before it validates both, so neither pointer is
 * null afterwards.
 */
#include "game/balance/AddCardsConfig.h"

#include <algorithm>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

namespace {
// Tests only the numeric range, so it relies on None being the lowest value and
// DefeatWith10PercentOfCards the highest. An outcome added beyond that end is rejected until the
// bound moves; None itself passes.
bool IsKnownBalancer(GameBalancers b) {
  const int32_t v = static_cast<int32_t>(b);
  return v >= static_cast<int32_t>(GameBalancers::None) && v <= static_cast<int32_t>(GameBalancers::DefeatWith10PercentOfCards);
}
}  // namespace

void AddCardsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<AddCardsConfig>& c) {
  for (auto field : {&AddCardsConfig::CASE_1, &AddCardsConfig::CASE_2, &AddCardsConfig::CASE_3, &AddCardsConfig::CASE_4,
                     &AddCardsConfig::ChanceToWinInNegativeScenario}) {
    // Maps the member pointer back to its name for the report. A field added to the loop without a
    // branch here would be reported as ChanceToWinInNegativeScenario.
    const char* name = field == &AddCardsConfig::CASE_1   ? "CASE_1"
                       : field == &AddCardsConfig::CASE_2 ? "CASE_2"
                       : field == &AddCardsConfig::CASE_3 ? "CASE_3"
                       : field == &AddCardsConfig::CASE_4 ? "CASE_4"
                                                          : "ChanceToWinInNegativeScenario";
    c.Range(name, field, 0.0f, 1.0f);
  }
  c.AtLeast("MinChainLength", &AddCardsConfig::MinChainLength, 0.0f);
  c.AtLeast("MaxUselessAddsThreshold", &AddCardsConfig::MaxUselessAddsThreshold, 0);
  c.That("LoosePredictionInNegativeScenario", &AddCardsConfig::LoosePredictionInNegativeScenario, IsKnownBalancer,
         "must name an outcome");
  // An empty list passes, since all_of is true when there is nothing to test.
  c.That(
      "VictoryList", &AddCardsConfig::VictoryList,
      [](const std::vector<GameBalancers>& list) { return std::all_of(list.begin(), list.end(), IsKnownBalancer); },
      "must name outcomes only");
}

// The result points into ExtraCardBoxes, so it must not be kept past a change to that list or the
// life of the config.
const VictoryBox* AddCardsConfig::FindBox(int32_t id) const {
  for (const auto& box : ExtraCardBoxes)
    if (box.Id == id) return &box;
  return nullptr;
}

void AddCardsConfigsContainer::Check(Corvanta::Core::ResourceManagement::ConfigCheck<AddCardsConfigsContainer>& c) {
  // A record the text left out, or wrote as something else, is the record of defaults.
  if (!RegularConfig) {
    c.Report("RegularConfig", "is missing");
    RegularConfig = std::make_shared<AddCardsConfig>();
  }
  if (!AdsBonusConfig) {
    c.Report("AdsBonusConfig", "is missing");
    AdsBonusConfig = std::make_shared<AddCardsConfig>();
  }
  RegularConfig->Validate();
  AdsBonusConfig->Validate();
}

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(AddCardsConfig)
TB_CONFIG_ASSET_JSON(AddCardsConfigsContainer)
}  // namespace Tillbrook::Game
