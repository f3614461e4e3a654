// The playable loop killed at every step: the game as it ships, in a child process, goes from the map
// through the level-start dialog into a round and back; at each step it reports what the player has
// (levels, coins, stars, bet, boosters, what was learned) and is killed (SIGKILL, no goodbye). Started
// again over the same data folder, it has all of it: every change was written when it was made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/boosters/BetManager.h"
#include "game/table/UnlockedCardManager.h"
#include "map/LevelStartDialog.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/storage/TempDir.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/ChildRuns.h"

namespace TillbrookTest {
namespace {

using namespace Tillbrook::Game;
using namespace ChildRuns;

#ifdef TILLBROOK_DEV_TOOLS

enum class Step { Map, LevelStart, Round, Back };

const char* Name(Step s) {
  switch (s) {
    case Step::Map: return "Map";
    case Step::LevelStart: return "LevelStart";
    case Step::Round: return "Round";
    case Step::Back: return "Back";
  }
  return "?";
}

struct State {
  int32_t completed = -1;
  int32_t played = -1;
  int32_t coins = -1;
  int32_t stars = -1;
  int32_t pendingStars = -1;
  int32_t bet = -1;
  int32_t learned = -1;
  int32_t boosters = -1;  // pieces of every booster in stock
  // Coins the round has won and not yet booked: written with every change, booked at the next start.
  int32_t unbooked = -1;
  bool operator==(const State&) const = default;
};

std::string LoopKilledText(const State& s) {
  return "completed " + std::to_string(s.completed) + ", played " + std::to_string(s.played) + ", coins " +
         std::to_string(s.coins) + ", stars " + std::to_string(s.stars) + ", pending stars " + std::to_string(s.pendingStars) +
         ", bet " + std::to_string(s.bet) + ", learned " + std::to_string(s.learned) + ", booster pieces " +
         std::to_string(s.boosters);
}

State LoopKilledRead(AssembledGame& game) {
  State s;
  auto p = game.Profile();
  s.completed = p->CompleteLevelsAmount();
  s.played = p->PlayedLevelsAmount();
  s.coins = static_cast<int32_t>(p->Coins());
  s.unbooked = p->unbookedRoundCoins;
  s.stars = p->Stars();
  s.pendingStars = p->PendingStars();
  const auto bets = AppManager::GetInheritorsOf<BetManager>();
  s.bet = bets.empty() ? 0 : bets.front()->GetBet();
  s.learned = p->learningProgressData ? static_cast<int32_t>(p->learningProgressData->HaveGotKnowledge().size()) : 0;
  s.boosters = 0;
  if (p->GameBoostersData)
    for (const auto& b : p->GameBoostersData->BoosterProfiles) s.boosters += b.Amount;
  return s;
}

bool LoopKilledRoundWaits(AssembledGame& game) { return game.player().Round() && game.player().RoundWaitsForPlayer(); }

// Plays the loop up to the step, reports and dies there.
[[noreturn]] void PlayTo(const std::filesystem::path& data, Step step, int fd) {
  AssembledGame game(data);
  // The first game, won; the map comes, its start dialogs answered.
  if (!game.StartPastTheFirstRound()) _exit(4);
  if (step == Step::Map) {
    Report(fd, LoopKilledRead(game));
    Die();
  }
  // The level-start dialog, the bet raised in it.
  // The player goes on as the bot does (a mission's popup answered, play pressed) until it shows.
  if (!game.player().StepUntil([&] { return game.player().MapWaitsForPlayer(); }, 60 * 10)) _exit(7);
  for (int i = 0; i < 60 * 10 && !dynamic_cast<LevelStartDialog*>(game.player().TopDialog()); ++i) game.player().PlayStep();
  if (!game.player().StepUntil([&] { return dynamic_cast<LevelStartDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 5))
    _exit(8);
  game.player().Step(40);
  if (!TapDialogAction(game.player(), "IncreaseBet")) _exit(9);
  game.player().Step(20);
  if (step == Step::LevelStart) {
    Report(fd, LoopKilledRead(game));
    Die();
  }
  // Into the round (paid at the raised bet); a card played.
  for (int i = 0; i < 20 && !game.player().Round(); ++i) {
    TapDialogAction(game.player(), "StartGame");
    game.player().Step(20);
  }
  if (!game.player().StepUntil([&] { return LoopKilledRoundWaits(game); }, 60 * 30)) _exit(10);
  if (auto fits = game.player().Round()->unlockedCardManager()->GetAvailableNeighborCardsForHand(); !fits.empty())
    game.player().TapCard(fits.front());
  game.player().Step(30);
  if (step == Step::Round) {
    Report(fd, LoopKilledRead(game));
    Die();
  }
  // Won, and back on the map with the stars flown.
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  if (!game.PlayUntilMap()) _exit(11);
  game.player().Step(60 * 3);
  Report(fd, LoopKilledRead(game));
  Die();
}

[[noreturn]] void StartAgain(const std::filesystem::path& data, int fd) {
  AssembledGame game(data);
  if (!game.Start()) _exit(3);
  Report(fd, LoopKilledRead(game));
  game.Stop();
  _exit(0);
}

class AssembledLoopKilled : public ::testing::TestWithParam<Step> {};

TEST_P(AssembledLoopKilled, NothingIsLostWhenTheGameIsKilledAtThisStep) {
  const Step step = GetParam();
  Platform::Testing::TempDir dir;
  const auto data = dir.path() / "data";
  std::vector<State> before, after;
  int status = 0;
  ASSERT_TRUE(RunChild([&](int fd) { PlayTo(data, step, fd); }, before, status));
  ASSERT_EQ(before.size(), 1u) << "the loop did not reach " << Name(step) << " (" << status << ")";
  ASSERT_TRUE(KilledBySigkill(status)) << "not killed at " << Name(step);
  ASSERT_TRUE(RunChild([&](int fd) { StartAgain(data, fd); }, after, status));
  ASSERT_EQ(after.size(), 1u) << "the game did not start again (" << status << ")";
  // A round's coins won before the kill are the player's: the restart books them.
  State expected = before[0];
  expected.coins += expected.unbooked;
  expected.unbooked = 0;
  EXPECT_EQ(after[0].unbooked, 0);
  after[0].unbooked = 0;
  EXPECT_EQ(LoopKilledText(after[0]), LoopKilledText(expected)) << "killed at " << Name(step);
  if (step == Step::Round) {
    EXPECT_GT(before[0].unbooked, 0) << "the played card's coins were written as they were won";
  }
  if (step != Step::Map) {
    EXPECT_EQ(after[0].bet, 2) << "the raised bet";
  }
  if (step == Step::Back) {
    EXPECT_EQ(after[0].completed, 2) << "the second level";
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, AssembledLoopKilled, ::testing::Values(Step::Map, Step::LevelStart, Step::Round, Step::Back),
                         [](const auto& info) { return std::string(Name(info.param)); });

#endif

}  // namespace
}  // namespace TillbrookTest
