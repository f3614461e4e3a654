#pragma once
// What the board-game tournaments' test worlds (the dice's, the slot machine's) give their runs
// alike: a competitors' catalogue, a leaderboard of 30 competitors' curves and place rewards for 30
// places.
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/RewardPack.h"
#include "liveops/kits/leaderboards/BotsProfile.h"

namespace LiveOpsTest {

using Tillbrook::Game::BotProgressData;
using Tillbrook::Game::BotsConfig;
using Tillbrook::Game::RewardData;
using Tillbrook::Game::RewardPack;
using Tillbrook::Game::RewardTypes;

// 100 coins for the 30th place up to 3,000 for the first.
inline std::vector<RewardPack> ThirtyPlaceRewards() {
  std::vector<RewardPack> packs;
  for (int32_t place = 1; place <= 30; ++place)
    packs.push_back(RewardPack{place, 0, {RewardData{RewardTypes::coins, 100 * (31 - place), ""}}});
  return packs;
}

// 30 competitors climbing 10, 15, 20, 25 and 30 points a tick; the player starts on 300.
template <class Board>
std::shared_ptr<Board> ThirtyCurvesBoard() {
  auto c = std::make_shared<Board>();
  for (int32_t id = 1; id <= 30; ++id) {
    BotProgressData curve;
    curve.Id = id;
    curve.ticks = {10, 15, 20, 25, 30};
    c->TournamentParams._botsProgressDefault.push_back(curve);
  }
  c->TournamentParams._botPartialTicksValues = {5};
  c->Params.DefaultPlayerPoints = 300;
  return c;
}

inline std::shared_ptr<BotsConfig> CompetitorsCatalogue() {
  auto c = std::make_shared<BotsConfig>();
  for (int i = 0; i < 40; ++i) c->botsRegistered.push_back({"Registered " + std::to_string(i), "", "", 0, 0});
  for (int i = 0; i < 12; ++i) c->botsUnknown.push_back({"Unknown " + std::to_string(i), "", "", 0, 0});
  return c;
}

}  // namespace LiveOpsTest
