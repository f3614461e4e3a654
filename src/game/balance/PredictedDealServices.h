#pragma once
// What the predicted-result deal needs from outside the round.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Tillbrook::Game {

class IExtraCardBoxes;

struct PredictedDealServices {
  // The start-up summary's cohort group of a split test ("more_truthful_balance",
  // "new_chain_generator"); without it every player is in the control group 0.
  std::function<int32_t(std::string_view testName)> cohort;
  // The player's extra-card victory boxes (the profile's balance record). Without them the box
  // rule of added cards picks a victory at random and says so in the log.
  std::shared_ptr<IExtraCardBoxes> extraCardBoxes;
};

}  // namespace Tillbrook::Game
