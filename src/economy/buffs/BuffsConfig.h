#pragma once
// What buffs exist and how they are bought: per kind, the purchasable strengths (a length in
// minutes and the in-game products that start it) and the time windows in which the kind may run,
// and the least time between two showings of a buff's dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct BuffPowerConfig {
  int32_t lengthInMinutes = 0;
  std::vector<std::string> purchaseIds;

  template <class V>
  void Fields(V& v) {
    TB_F(lengthInMinutes);
    TB_F(purchaseIds);
  }
};

struct BuffCalendarConfig {
  int64_t startTimestamp = 0;
  int64_t endTimestamp = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(startTimestamp);
    TB_F(endTimestamp);
  }
};

struct BuffConfig {
  BuffType buffType = BuffType::None;
  std::vector<BuffPowerConfig> powerConfigs;
  std::vector<BuffCalendarConfig> calendarConfigs;

  template <class V>
  void Fields(V& v) {
    TB_F(buffType);
    TB_F(powerConfigs);
    TB_F(calendarConfigs);
  }
};

class BuffsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(BuffsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t dialogShowsLimitMinutes = 0;
  std::vector<BuffConfig> configsList;

  template <class V>
  void Fields(V& v) {
    TB_F(dialogShowsLimitMinutes);
    TB_F(configsList);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<BuffsConfig>& c);
};

}  // namespace Tillbrook::Game
