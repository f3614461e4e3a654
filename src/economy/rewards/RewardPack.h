#pragma once
// A reward list reached at a progress mark, as configurations hold them (event stages, invite
// progress), and the text form of one reward.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

struct RewardPack {
  int32_t Id = 0;
  int32_t Coast = 0;  // the progress, score or points at which the pack is reached (each event's unit)
  std::vector<RewardData> Rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(Id);
    TB_F(Coast);
    TB_F(Rewards);
  }
};

struct RewardPacks {
  std::vector<RewardPack> Pack;

  template <class V>
  void Fields(V& v) {
    TB_F(Pack);
  }
};

// The type's name and the key joined by one space, trailing spaces removed ("coins",
// "AlbumPack 2").
std::string GetTypeKeyString(const RewardData& reward);

}  // namespace Tillbrook::Game
