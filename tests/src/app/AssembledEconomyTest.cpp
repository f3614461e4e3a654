// The coin balance of the game as it ships: every coin movement of the level start and of the round
// is a booking of the ledger, the balance survives a restart, and a game killed between a win and
// the booking of its coins loses none of them and books them once.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/GameSessionModel.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kEconomyWinningSeed = 1;

AccountantManager* EconomyLedger() {
  const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
  return ledgers.size() == 1 ? ledgers.front() : nullptr;
}

using TillbrookTest::CoinBookingsSent;
using TillbrookTest::Sum;

int EconomyStoredInt(const nlohmann::json& profile, const char* key) {
  return profile.is_object() && profile.contains(key) ? profile[key].get<int>() : -1;
}

TEST(AssembledEconomy, EveryCoinOfTheStartAndTheRoundIsALedgerBookingAndTheBalanceSurvivesARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kEconomyWinningSeed));
  ASSERT_NE(EconomyLedger(), nullptr);
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  const int32_t coins = game.Profile()->Coins();
  const auto bookings = CoinBookingsSent();
  std::string listed;
  for (const auto& b : bookings) listed += " " + b.second + ":" + std::to_string(b.first);
  // A new profile opens with the catalog's starting balance, booked once by the ledger; every
  // coin is a booking.
  ASSERT_NE(game.Profile()->Data, nullptr);
  const int64_t opening = game.Profile()->Data->coins;
  EXPECT_EQ(std::count_if(bookings.begin(), bookings.end(),
                          [&](const auto& b) { return b.second == "StartBalance" && b.first == opening; }),
            1)
      << "the ledger's bookings:" << listed;
  EXPECT_EQ(coins, Sum(bookings)) << "the ledger's bookings:" << listed;
  const auto has = [&](const char* source) {
    return std::any_of(bookings.begin(), bookings.end(), [&](const auto& b) { return b.second == source && b.first > 0; });
  };
  EXPECT_TRUE(has("LevelBonus")) << "the won round's coins";
  EXPECT_EQ(EconomyStoredInt(game.StoredProfile(), "coins"), coins);
  EXPECT_EQ(EconomyStoredInt(game.StoredProfile(), "unbookedRoundCoins"), 0);

  ASSERT_TRUE(game.Restart(kEconomyWinningSeed));
  const auto next = CoinBookingsSent();
  EXPECT_EQ(game.Profile()->Coins(), coins + Sum(next)) << "the balance comes back, changed only by bookings";
  EXPECT_TRUE(std::none_of(next.begin(), next.end(), [](const auto& b) {
    return b.second == "LevelBonus" || b.second == "StartBalance";
  })) << "nothing of the last round is booked again";
}

// The process dies by SIGKILL while the win dialog shows the round's coins, not yet collected.
TEST(AssembledEconomy, AKillBetweenTheWinAndTheBookingLosesNoCoinsAndBooksThemOnce) {
  GTEST_FLAG_SET(death_test_style, "fast");
  AssembledGame game;
  const std::filesystem::path note = game.dataDir() / "owed.txt";
  EXPECT_EXIT(
      {
        game.Start(kEconomyWinningSeed);
        RadevoGameScreen* round = game.player().Round();
        const auto session = round ? round->gameSessionModel() : nullptr;
        AccountantManager* ledger = EconomyLedger();
        for (int i = 0; i < 60 * 600 && session && !session->WasFinished(); ++i) game.player().PlayStep();
        if (!session || !session->IsVictory() || !ledger) std::exit(3);
        game.player().Step(3);  // the frames' writes are committed; the dialog waits for its button
        if (ledger->PendingCoins() <= 0 || !ledger->PendingCoinsSecured()) std::exit(4);
        std::ofstream(note) << game.Profile()->Coins() << ' ' << ledger->PendingCoins();
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  int32_t coinsAtKill = -1, pending = -1;
  std::ifstream(note) >> coinsAtKill >> pending;
  ASSERT_GT(pending, 0) << "the child reached the win with coins pending";

  ASSERT_TRUE(game.Start(kEconomyWinningSeed));
  const auto bookings = CoinBookingsSent();
  const auto owed = std::count_if(bookings.begin(), bookings.end(),
                                  [&](const auto& b) { return b.second == "LevelBonus" && b.first == pending; });
  EXPECT_EQ(owed, 1) << "the round's coins are booked once at the start";
  EXPECT_EQ(game.Profile()->Coins(), coinsAtKill + Sum(bookings)) << "no coin is lost, none counted twice";
  EXPECT_EQ(game.Profile()->unbookedRoundCoins, 0);

  const int32_t coins = game.Profile()->Coins();
  game.Stop();
  EXPECT_EQ(EconomyStoredInt(game.StoredProfile(), "unbookedRoundCoins"), 0);
  ASSERT_TRUE(game.Start(kEconomyWinningSeed));
  const auto again = CoinBookingsSent();
  EXPECT_TRUE(std::none_of(again.begin(), again.end(), [](const auto& b) { return b.second == "LevelBonus"; }))
      << "a second start books nothing more";
  EXPECT_EQ(game.Profile()->Coins(), coins + Sum(again));
}

}  // namespace
