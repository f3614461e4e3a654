#pragma once
// The racing event's configuration assets (asset type "GameConfigs", from the event's bundle):
//   RacingConfig      the stages' score marks, the progress gifts and the podium rewards per stage,
//                     and the tips' templates;
//   RacingBotsConfig  the rivals' types with their settings per league: active and sleep minutes of
//                     a cycle, minutes per game, and the chance to win a game behind and ahead of
//                     the player.
// Values that cannot make a race are refused when they load (reported, the default kept): fewer than
// two stage marks or marks that do not rise, no gift or a gift of no cost, no podium pack; a rival's
// league settings with no game time, negative or overlong times, or chances outside 0..1, and a type
// with no league settings at all (it is left out of the races). With the stage marks refused the
// event does not run (IsUsable).
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/RacingRecords.h"
#include "economy/rewards/RewardPack.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// The podium rewards of one stage: the lists of places 1, 2 and 3.
struct VictoryRewardPack {
  std::vector<RewardData> Rewards_0;
  std::vector<RewardData> Rewards_1;
  std::vector<RewardData> Rewards_2;

  template <class V>
  void Fields(V& v) {
    TB_F(Rewards_0);
    TB_F(Rewards_1);
    TB_F(Rewards_2);
  }
  // Places 1 to 3; an empty list for any other place.
  std::vector<RewardData> GetRewardsByPlace(int32_t place) const;
  bool Empty() const { return Rewards_0.empty() && Rewards_1.empty() && Rewards_2.empty(); }
};

class RacingConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(RacingConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string spotlightLoseRaceTemplate = "RacingLoseSpotlight";
  std::string ftueBadgeTipTemplateName = "RacingBadgeTip";
  std::string RacingBadgeHideHint = "RacingBadgeHideTip";
  // Carried by the asset; the races do not read it.
  int32_t RacesPlayedToEventCountAsPlayed = 3;
  // The cumulative score marks of the stages: stage k runs from mark k to mark k + 1; past the list
  // the marks go on by the list's last step.
  std::vector<int32_t> Stages;
  std::vector<RewardPack> ProgressRewards;
  std::vector<VictoryRewardPack> VictoryReward;

  template <class V>
  void Fields(V& v) {
    TB_F(spotlightLoseRaceTemplate);
    TB_F(ftueBadgeTipTemplateName);
    TB_F(RacingBadgeHideHint);
    TB_F(RacesPlayedToEventCountAsPlayed);
    TB_F(Stages);
    TB_F(ProgressRewards);
    TB_F(VictoryReward);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<RacingConfig>& c);
  // Two rising marks or more, a gift and a podium pack: a race can be run and paid.
  bool IsUsable() const;

  static bool StagesAreUsable(const std::vector<int32_t>& stages);
  static bool GiftsAreUsable(const std::vector<RewardPack>& gifts);
};

// A rival type's settings in one league (32-bit floats; times in minutes).
struct RacingBotLeagueConfig {
  float activeTime = 0;
  float sleepTime = 0;
  float gameTime = 0;
  float winProbability = 0;
  float leadingWinProbability = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(activeTime);
    TB_F(sleepTime);
    TB_F(gameTime);
    TB_F(winProbability);
    TB_F(leadingWinProbability);
  }
  // The longest cycle a league may have: a run of the calendar lasts days, not years (and the
  // minutes, as milliseconds, stay far inside 64 bits).
  static constexpr float kMaxCycleMinutes = 60.f * 24 * 366;
  // The shortest game a rival plays.
  static constexpr float kMinGameMinutes = 0.1f;
  bool IsUsable() const;
};

struct RacingBotConfig {
  RacingBotType botType = RacingBotType::Antagonist;
  // Entry k for stage k, the last entry for every later stage.
  std::vector<RacingBotLeagueConfig> leaguesConfig;

  template <class V>
  void Fields(V& v) {
    TB_FR(botType, Within(0, kLastRacingBotType));
    TB_F(leaguesConfig);
  }
};

class RacingBotsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(RacingBotsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<RacingBotConfig> botConfigs;

  template <class V>
  void Fields(V& v) {
    TB_F(botConfigs);
  }
  // Every league setting that cannot be played is dropped, then every type left with none.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<RacingBotsConfig>& c);
};

}  // namespace Tillbrook::Game
