// The end of a won round in the game as it ships is booked when the outcome is decided, as one
// write of the profile: the run of wins, the last games of the deal balance, the level's progress
// and the coins won (secured until the win dialog moves them to the balance). A game killed right
// after the decision, before the finale has played, finds all of it at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kRoundBookingWinningSeed = 1;

int StoredInt(const nlohmann::json& profile, const char* key) {
  return profile.is_object() && profile.contains(key) && profile[key].is_number_integer() ? profile[key].get<int>() : -1;
}

// The level of the newest of the last games the deal balance keeps.
int NewestLastGame(const nlohmann::json& profile) {
  if (!profile.is_object() || !profile.contains("threeLastGames") || !profile["threeLastGames"].is_array() ||
      profile["threeLastGames"].empty())
    return -1;
  return StoredInt(profile["threeLastGames"].back(), "globalLevelId");
}

TEST(AssembledRoundBooking, AWonRoundIsBookedAtItsDecisionInOneWriteAndARestartBeforeTheFinaleKeepsAllOfIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  AssembledGame game;
  const std::filesystem::path note = game.dataDir() / "booking.txt";
  ASSERT_TRUE(game.Start(kRoundBookingWinningSeed));
  game.Stop();
  EXPECT_EXIT(
      {
        game.Start(kRoundBookingWinningSeed);
        RadevoGameScreen* round = game.player().Round();
        const auto session = round ? round->gameSessionModel() : nullptr;
        const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
        if (!session || ledgers.size() != 1) std::exit(3);
        const RadevoEndGameManager& end = *round->endGameManager();
        // The storage writes the profile each time the profile announces a change: the
        // announcements of the frame that decides the round are its writes.
        int writes = 0;
        game.Profile()->OnUpdated.Add([&writes](DataItem&) { ++writes; });
        for (int i = 0; i < 60 * 600 && !end.book().Ended(); ++i) {
          writes = 0;
          game.player().PlayStep();
        }
        if (!end.book().Ended() || !session->IsVictory()) std::exit(4);
        // The finale ends the record; it has not played yet.
        if (session->Id && session->Id->empty()) std::exit(5);
        std::ofstream(note) << writes << ' ' << ledgers.front()->PendingCoins() << ' ' << round->streakManager()->Stars() << ' '
                            << session->globalLevelId;
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  int writes = -1, pending = -1, stars = -1, level = -1;
  std::ifstream(note) >> writes >> pending >> stars >> level;
  ASSERT_GE(writes, 0) << "the child reached the decision of a won round";
  EXPECT_EQ(writes, 1) << "the decision writes the profile once";
  ASSERT_GT(pending, 0);

  // What the one write kept, as the next start reads it before it does anything.
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_EQ(StoredInt(stored, "winRowAmount"), 1);
  EXPECT_EQ(NewestLastGame(stored), level) << "the round is the newest of the deal's last games";
  EXPECT_EQ(StoredInt(stored, "completeLevelsAmount"), 1);
  EXPECT_EQ(StoredInt(stored, "playedLevelsAmount"), 1);
  EXPECT_EQ(StoredInt(stored, "pendingStars"), stars);
  EXPECT_EQ(StoredInt(stored, "lastStartedLevel"), 0);
  EXPECT_EQ(StoredInt(stored, "unbookedRoundCoins"), pending) << "the coins won, secured";

  const int32_t coinsAtKill = StoredInt(stored, "coins");
  ASSERT_TRUE(game.Start(kRoundBookingWinningSeed));
  EXPECT_EQ(game.player().ActiveScene(), "RadevoLevelMap") << "the won level is not played again";
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
  EXPECT_EQ(game.Profile()->WinInRowAmount(), 1);
  EXPECT_EQ(game.Profile()->unbookedRoundCoins, 0);
  const auto bookings = TillbrookTest::CoinBookingsSent();
  EXPECT_EQ(std::count_if(bookings.begin(), bookings.end(),
                          [&](const auto& b) { return b.second == "LevelBonus" && b.first == pending; }),
            1)
      << "the round's coins are booked once at the start";
  EXPECT_EQ(game.Profile()->Coins(), coinsAtKill + TillbrookTest::Sum(bookings)) << "no coin lost, none counted twice";
}

}  // namespace
