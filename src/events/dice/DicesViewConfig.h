#pragma once
// The dice tournament's view configuration: the names of its dialogs and its screen's scene, and the
// settings of its items on cards.
#include <cstdint>

#include "liveops/BaseEventRewardManager.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"

namespace Tillbrook::Game {

class DicesViewConfig : public TournamentViewConfig {
  TB_CONFIG_ASSET(DicesViewConfig)
 public:
  DicesViewConfig();
  template <class V>
  void Fields(V& v) {
    TournamentViewConfig::Fields(v);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesViewConfig>& c);
};

// The dice tournament's settings of its items on cards (turns and seconds they count down).
class DicesGameplayTimerConfig : public BaseEventGameplayTimerConfig {
  TB_CONFIG_ASSET(DicesGameplayTimerConfig)
 public:
  template <class V>
  void Fields(V& v) {
    BaseEventGameplayTimerConfig::Fields(v);
  }
  // Limits from 0 to kMaxLimit, the introduction's limits within the full ones, template names
  // plain, the introduction level not negative.
  static constexpr int32_t kMaxLimit = 10'000;
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<DicesGameplayTimerConfig>& c);
};

}  // namespace Tillbrook::Game
