#pragma once
// The invite event's configuration: the tip templates, the invitee's level goal and welcome reward,
// the reminder hours, and the inviter's prizes: rows of StagesAmount stages, one stage per friend
// registered under the inviter's key, the last stage of a row its main prize. After the configured
// rows the last row repeats. Checked when it loads: at least one stage, at least one row, each row
// with a pack per stage, hours of the day only.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/RewardPack.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct InviteRequirements {
  int32_t Levels = 0;
  int32_t Glade = 0;
  int32_t Stars = 0;
  int32_t Days = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(Levels);
    TB_F(Glade);
    TB_F(Stars);
    TB_F(Days);
  }
  bool IsRequirementsPassed(int32_t levels) const { return levels >= Levels; }
};

class ViralConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(ViralConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::string FtueInviteButtonIntroducingTipName;
  std::string FtueRewardIntroducingTipName;
  std::string FtueBadgeTipName;
  InviteRequirements Requirements;
  std::vector<RewardData> WelcomeFriendRewards;
  std::vector<int32_t> NotificationHours;
  int32_t StagesAmount = 1;
  std::vector<RewardPacks> ProgressRewards;

  template <class V>
  void Fields(V& v) {
    TB_F(FtueInviteButtonIntroducingTipName);
    TB_F(FtueRewardIntroducingTipName);
    TB_F(FtueBadgeTipName);
    TB_F(Requirements);
    TB_F(WelcomeFriendRewards);
    TB_F(NotificationHours);
    TB_F(StagesAmount);
    TB_F(ProgressRewards);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<ViralConfig>& c);

  // The row of prizes of a friend count: row min(f / S, rows - 1); none without rows.
  const RewardPacks* GetRewardPack(int32_t friends) const;
  // The stage of a friend count within its row (f mod S).
  int32_t StageOf(int32_t friends) const;
  // The rewards of the stage a friend count opens (empty when the row has no pack for it).
  std::vector<RewardData> StageRewards(int32_t friends) const;
  // The chest a stage is shown in: 9 for a row's first stage, 10 for its last, 11 between.
  int32_t ChestType(int32_t friends) const;
};

}  // namespace Tillbrook::Game
