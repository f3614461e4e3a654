#pragma once
// What the special-card round tests share: the starter levels of assets/mechaniclevels, each case's
// round, and the level run that undoes every step once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Constants.h"
#include "game/table/RoundScenes.h"
#include "platform/engine/Engine.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "src/round/mechanics/MechanicRoundSupport.h"

namespace Tillbrook::Game::SpecialCardsTesting {

using MechanicRoundTesting::ReadMechanicLevel;

// Each case's round over its level, in a world of its own with an engine: made on the first Start and
// living as long as the case. A case that makes its own rounds starts none.
class LevelRound : public ::testing::Test {
 protected:
  EndRoundTesting::Round& Start(const nlohmann::json& level, EndRoundTesting::RoundOptions options = {}) {
    engine_.emplace();
    world_.emplace(100000);
    round_ = std::make_unique<EndRoundTesting::Round>(*world_, level, std::move(options));
    return *round_;
  }

 private:
  // The mechanics' rules are played without the screen that will show a duel (not built yet).
  const RoundScenes::Registration duelScreen_{Constants::Scenes::PvpGameScene};
  std::optional<Platform::Engine> engine_;
  std::optional<EndRoundTesting::World> world_;
  std::unique_ptr<EndRoundTesting::Round> round_;
};

// The level loads and passes the level check; `step` (a bot that knows the values) wins it, and
// every one of its steps is undone once and played again, the table after each undo (`snapshot`)
// being the table before the step.
inline void WinWithAnUndoOfEveryStep(const std::string& name, const std::function<std::string(EndRoundTesting::Round&)>& snapshot,
                                     const std::function<std::optional<TapResult>(EndRoundTesting::Round&)>& step) {
  SCOPED_TRACE(name);
  const RoundScenes::Registration duelScreen(Constants::Scenes::PvpGameScene);
  EndRoundTesting::World world(100000);
  const auto started = MechanicRoundTesting::StartStarterLevel(world, name);
  ASSERT_NE(started, nullptr);
  EndRoundTesting::Round& round = *started;
  int steps = 0;
  while (!round.driver->Table().Cleared() && steps < 60) {
    const std::string before = snapshot(round);
    auto first = step(round);
    ASSERT_TRUE(first && first->delivered()) << "stuck at " << before;
    ++steps;
    if (round.driver->Table().Cleared()) break;  // the round is won: nothing to take back
    round.Undo();
    EXPECT_EQ(snapshot(round), before) << "step " << steps << " undone";
    auto again = step(round);
    ASSERT_TRUE(again && again->delivered());
  }
  round.Finish();
  EXPECT_TRUE(round.driver->Table().Cleared()) << round.driver->DescribeTable();
}

}  // namespace Tillbrook::Game::SpecialCardsTesting
