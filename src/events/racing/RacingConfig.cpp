/*
 * Decides whether race and bot settings can be played. For the race, Check and IsUsable share the
 * same predicates, one handing them to the config check with a message and the other giving a
 * plain yes or no. For the bots, Check also repairs the table in place, so that each type left has
 * at least one league and every league left is usable.
 */
#include "events/racing/RacingConfig.h"

#include <algorithm>
#include <cmath>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(RacingConfig)
TB_CONFIG_ASSET_JSON(RacingBotsConfig)

std::vector<RewardData> VictoryRewardPack::GetRewardsByPlace(int32_t place) const {
  // Places count from 1 and the reward fields from 0; any other place, such as the 0 of a racer
  // not yet placed, earns an empty list.
  switch (place) {
    case 1: return Rewards_0;
    case 2: return Rewards_1;
    case 3: return Rewards_2;
    default: return {};
  }
}

bool RacingConfig::StagesAreUsable(const std::vector<int32_t>& stages) {
  // The size test comes first because front() on an empty list is undefined. With the first mark
  // at 0 or more, the strict rise below keeps the rest positive: {0, 10, 25} passes, {0, 10, 10}
  // does not.
  if (stages.size() < 2 || stages.front() < 0) return false;
  for (size_t i = 1; i < stages.size(); ++i)
    if (stages[i] <= stages[i - 1]) return false;
  return true;
}

bool RacingConfig::GiftsAreUsable(const std::vector<RewardPack>& gifts) {
  if (gifts.empty()) return false;
  for (const auto& g : gifts) {
    // One reward with a count above 0 is enough for a gift, but a single gift that fails makes the
    // whole list unusable.
    const bool pays = std::any_of(g.Rewards.begin(), g.Rewards.end(), [](const RewardData& r) { return r.Count > 0; });
    if (g.Coast < 1 || !pays) return false;
  }
  return true;
}

void RacingConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<RacingConfig>& c) {
  c.That("Stages", &RacingConfig::Stages, StagesAreUsable, "must hold two marks or more, from 0 up, each above the one before");
  c.That("ProgressRewards", &RacingConfig::ProgressRewards, GiftsAreUsable,
         "must hold one gift or more, each costing 1 won level or more and paying something");
  c.NotEmpty("VictoryReward", &RacingConfig::VictoryReward);
  c.AtLeast("RacesPlayedToEventCountAsPlayed", &RacingConfig::RacesPlayedToEventCountAsPlayed, 0);
}

// The races-played minimum from Check is not part of this answer.
bool RacingConfig::IsUsable() const {
  return StagesAreUsable(Stages) && GiftsAreUsable(ProgressRewards) && !VictoryReward.empty();
}

bool RacingBotLeagueConfig::IsUsable() const {
  const auto chance = [](float p) { return std::isfinite(p) && p >= 0 && p <= 1; };
  const auto minutes = [](float m) { return std::isfinite(m) && m >= 0 && m <= kMaxCycleMinutes; };
  // Active and sleep time are limited together as well as singly, since they form one cycle. The
  // game length has a lower limit because RacingBot divides by it.
  return minutes(activeTime) && minutes(sleepTime) && activeTime + sleepTime <= kMaxCycleMinutes && std::isfinite(gameTime) &&
         gameTime >= kMinGameMinutes && gameTime <= kMaxCycleMinutes && chance(winProbability) && chance(leadingWinProbability);
}

void RacingBotsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<RacingBotsConfig>& c) {
  for (auto& bot : botConfigs) {
    auto& leagues = bot.leaguesConfig;
    // A league whose settings cannot be played races as the nearest usable league before it (after
    // it for the first ones), so that the later entries keep their leagues.
    const auto first = std::find_if(leagues.begin(), leagues.end(), [](const RacingBotLeagueConfig& l) { return l.IsUsable(); });
    if (first == leagues.end()) {
      // An empty list is not reported here; the drop after the loop covers it.
      if (!leagues.empty())
        c.Report("botConfigs.leaguesConfig",
                 "must have minutes from 0 to a year, a game of 0.1 minutes or more and chances "
                 "from 0 to 1 (the type has no such league and is left out)");
      leagues.clear();
      continue;
    }
    // Starting from the first usable league fills the unusable ones ahead of it too: {bad, A, bad,
    // B} becomes {A, A, A, B}. Entries are replaced, not removed, because the stage number is the
    // index into this list.
    RacingBotLeagueConfig last = *first;
    bool fixed = false;
    for (auto& l : leagues) {
      if (l.IsUsable()) {
        last = l;
        continue;
      }
      l = last;
      fixed = true;
    }
    if (fixed)
      c.Report("botConfigs.leaguesConfig",
               "must have minutes from 0 to a year, a game of 0.1 minutes or more and chances from 0 to 1 (the nearest usable "
               "league's settings are used)");
  }
  const size_t before = botConfigs.size();
  // Done after the loop, as erasing during it would invalidate the iteration.
  // GetLeagueConfigForStage then finds a league for every type that remains.
  std::erase_if(botConfigs, [](const RacingBotConfig& b) { return b.leaguesConfig.empty(); });
  if (botConfigs.size() != before)
    c.Report("botConfigs", "must give every type one league setting or more (the type was dropped)");
}

}  // namespace Tillbrook::Game
