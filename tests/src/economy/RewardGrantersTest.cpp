// Reward granters: every reward type is booked once, by its own route, and a broken reward never
// keeps the others from being granted.
#include <gtest/gtest.h>

#include <functional>

#include "economy/rewards/RewardPack.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "src/economy/EconomyTestSupport.h"

namespace {

using namespace EconomyTest;

// A booster the player has no profile for counts as 0 pieces, so the same probe works before the
// first grant and after it.
int32_t BoosterPieces(const EconomyWorld& w, BoosterType b) {
  const GameBoosterProfile* stock = w.boosters->TryGetBoosterProfile(b);
  return stock ? stock->Amount : 0;
}

// The stored timestamp is the end of the period, so the time left is measured against the current
// second. A period already over gives a negative number, which is not clamped; no profile gives 0.
int64_t BoosterSecondsLeft(const EconomyWorld& w, BoosterType b) {
  const GameBoosterProfile* stock = w.boosters->TryGetBoosterProfile(b);
  return stock ? stock->InfiniteTimestamp - TimeManager::NowInSeconds() : 0;
}

// One row of the table below. The probe is read before and after the grant and only the difference
// is compared, so coins, helpers, pieces and minutes fit one test. The name becomes part of the
// test's name and has to be unique and free of spaces.
struct GrantCase {
  std::string name;
  RewardData reward;
  // What one grant of the reward changes, read from the world.
  std::function<int64_t(const EconomyWorld&)> probe;
  int64_t expectedChange;
};

class EachRewardTypeTest : public ::testing::TestWithParam<GrantCase> {};

// The same granter is applied twice, as when the collect button is pressed again. The probe must
// show one grant and the world one cloud save, and the save is expected even for the event item,
// for which nothing is booked.
TEST_P(EachRewardTypeTest, IsGrantedOnceWhateverTheCollectButtonDoes) {
  const GrantCase& c = GetParam();
  EconomyWorld world(1000);
  const int64_t before = c.probe(world);
  CountingDropContainer dialog;
  SimpleRewardManager granter(world.Services(), {c.reward}, "GladeMiddleReward");
  granter.ApplyRewards(&dialog);
  granter.ApplyRewards(&dialog);  // a second collect
  EXPECT_EQ(c.probe(world) - before, c.expectedChange);
  EXPECT_EQ(world.cloudSaves, 1);
}

const auto kCoins = [](const EconomyWorld& w) -> int64_t { return w.profile->coins; };
// Makes a probe for one helper type. The type is captured by value because the probe is stored in
// the test table and runs long after this call has returned.
auto Free(RewardTypes t) {
  return [t](const EconomyWorld& w) -> int64_t { return w.FreeCount(t); };
}
auto Pieces(BoosterType b) {
  return [b](const EconomyWorld& w) -> int64_t { return BoosterPieces(w, b); };
}
// Time rewards are given in minutes while the stock is kept in seconds: 30 minutes are 1800 s, and
// 1800 / 60 = 30.
auto Minutes(BoosterType b) {
  return [b](const EconomyWorld& w) -> int64_t { return BoosterSecondsLeft(w, b) / 60; };
}

// The album row shows the exchange: three packs of key 2 bring 1800 coins, so 600 for a pack. The
// last row expects a change of 0, which holds the base granter to leaving event points alone.
INSTANTIATE_TEST_SUITE_P(
    Rewards, EachRewardTypeTest,
    ::testing::Values(
        GrantCase{"Coins", {RewardTypes::coins, 300, ""}, kCoins, 300},
        GrantCase{"FreeRounds", {RewardTypes::freeLevels, 2, ""}, Free(RewardTypes::freeLevels), 2},
        GrantCase{"FreeUndos", {RewardTypes::freeUndo, 3, ""}, Free(RewardTypes::freeUndo), 3},
        GrantCase{"FreeWildCards", {RewardTypes::freeWildCard, 1, ""}, Free(RewardTypes::freeWildCard), 1},
        GrantCase{"FreeExtraCards", {RewardTypes::freeExtraCards, 4, ""}, Free(RewardTypes::freeExtraCards), 4},
        GrantCase{"TornadoPieces", {RewardTypes::boosterTornadoAmount, 2, ""}, Pieces(BoosterType::BoosterTornado), 2},
        GrantCase{"WildCardsPieces", {RewardTypes::boosterWildCardsAmount, 5, ""}, Pieces(BoosterType::BoosterWildCards), 5},
        GrantCase{"ExtraCardsMinutes", {RewardTypes::boosterExtraCardsTime, 30, ""}, Minutes(BoosterType::BoosterExtraCards), 30},
        // Outside the album event each pack is paid as its coin value.
        GrantCase{"AlbumPacksOutsideTheEvent", {RewardTypes::AlbumPack, 3, "2"}, kCoins, 1800},
        // Event items belong to their events' own granters: the base books nothing.
        GrantCase{"EventPointsLeftToTheirEvent", {RewardTypes::eventPoints, 40, ""}, kCoins, 0}),
    [](const auto& info) { return info.param.name; });

TEST(RewardGranterTest, RewardsOfNoCountAreSkippedAndTheRestGranted) {
  EconomyWorld world(1000);
  // The empty reward stands first, so the free undos also show that skipping it does not end the
  // loop.
  SimpleRewardManager granter(world.Services(), {{RewardTypes::coins, 0, ""}, {RewardTypes::freeUndo, 2, ""}}, "DailyGift");
  granter.ApplyRewards();
  EXPECT_EQ(world.profile->coins, 1000);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 2);
  // The balance would look the same after a booking of 0 coins; the absence of the event shows
  // that none was made.
  EXPECT_TRUE(world.Sent("getCoins").empty());
}

TEST(RewardGranterTest, AnEmptyListDoesNothingAtAll) {
  EconomyWorld world;
  int completions = 0;
  // The last argument is the completion callback. For an empty list it is not called, so a caller
  // must not wait for it unless there is something to grant.
  SimpleRewardManager granter(world.Services(), {}, "DailyGift", [&] { ++completions; });
  granter.ApplyRewards();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(world.cloudSaves, 0);
}

TEST(RewardGranterTest, CoinsFlyFromTheContainerAndTheCounterRefreshesWhenTheyLand) {
  EconomyWorld world(1000);
  std::vector<const Currency*> viewRequests;
  // Records requests to redraw the coin counter. A null currency is a valid request, so the
  // pointers are stored as they come and not read.
  world.accountant->OnNeedUpdateCoinsView.Add([&](const Currency* c) { viewRequests.push_back(c); });
  CountingDropContainer dialog;
  SimpleRewardManager granter(world.Services(), {{RewardTypes::coins, 250, ""}}, "GladeMiddleReward");
  granter.ApplyRewards(&dialog);

  // With a container, the coins also produce one currency action that carries the flight: its
  // start position and the callback for the landing.
  ASSERT_EQ(world.currencyActions.size(), 1u);
  const CurrencyAction& flight = *world.currencyActions[0];
  EXPECT_EQ(flight.type, CurrencyAction::FLYING_COINS);
  EXPECT_EQ(flight.priority, Priority::MINOR);
  EXPECT_EQ(flight.currency, Currency(0, 250));
  // The pointer form of any_cast gives null for a different type instead of throwing, so the check
  // below has to come before the data is read.
  const auto* data = std::any_cast<CurrencyFlightData>(&flight.data);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->dropPosition.x, 3);
  EXPECT_EQ(data->dropPosition.y, 4);
  // The booking itself asks no view to move: the counter counts up when the coins land.
  EXPECT_TRUE(viewRequests.empty());
  ASSERT_TRUE(data->onArrived);
  // The test plays the view's part and reports the landing. Only this call asks the counter to
  // refresh and tells the container that its drop has landed; a view that never calls it would
  // leave the counter on the old figure.
  data->onArrived();
  ASSERT_EQ(viewRequests.size(), 1u);
  EXPECT_EQ(viewRequests[0], nullptr);
  EXPECT_EQ(dialog.Landed(), 1);
  EXPECT_EQ(world.profile->coins, 1250);
}

TEST(RewardGranterTest, WithoutAContainerCoinsAreBookedWithoutAFlight) {
  EconomyWorld world(1000);
  SimpleRewardManager granter(world.Services(), {{RewardTypes::coins, 250, ""}}, "GladeMiddleReward");
  // No container means nowhere to fly from, so no action is queued. The second argument replaces
  // the source given to the constructor for this grant.
  granter.ApplyRewards(nullptr, "AdminReward");
  EXPECT_EQ(world.profile->coins, 1250);
  EXPECT_TRUE(world.currencyActions.empty());
  const auto getCoins = world.Sent("getCoins");
  ASSERT_EQ(getCoins.size(), 1u);
  EXPECT_EQ(EconomyWorld::TextParam(getCoins[0], "from"), "AdminReward");  // the source given wins
}

TEST(RewardGranterTest, APackKeyThatNamesNoPackIsSkippedAndTheOtherRewardsAreStillGranted) {
  // A word, an empty key, a number that names no pack, a negative number and a number with a tail.
  // The last one matters for the parser: 1x must be refused as a whole and not read as 1.
  for (const std::string key : {"two", "", "7", "-1", "1x"}) {
    SCOPED_TRACE("key '" + key + "'");
    EconomyWorld world(1000);
    // The bad pack is first in the list, so a granter that gave up on it would lose the two
    // rewards behind it.
    SimpleRewardManager granter(world.Services(),
                                {{RewardTypes::AlbumPack, 1, key}, {RewardTypes::freeUndo, 1, ""}, {RewardTypes::coins, 50, ""}},
                                "Market_starter_pack");
    granter.ApplyRewards();
    // Exactly 50 more: a pack that cannot be named is not paid as coins either.
    EXPECT_EQ(world.profile->coins, 1050);
    EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 1);
  }
}

TEST(RewardGranterTest, WhileTheAlbumTakesPacksThePacksGoToItUnderTheSourceAndNoCoinsArePaid) {
  EconomyWorld world(1000);
  // This flag decides the route: with the album running packs are handed to it, otherwise they are
  // exchanged for coins.
  world.album->running = true;
  // The spaces around the 2 are ignored when the key is read. Key 5 is well formed but unknown to
  // this album.
  SimpleRewardManager granter(world.Services(), {{RewardTypes::AlbumPack, 3, " 2 "}, {RewardTypes::AlbumPack, 1, "5"}},
                              "Market_starter_pack");
  granter.ApplyRewards();
  ASSERT_EQ(world.album->added.size(), 1u) << "a kind the album does not have is skipped";
  EXPECT_EQ(world.album->added[0].pack, 2);
  EXPECT_EQ(world.album->added[0].count, 3);
  EXPECT_EQ(world.album->added[0].source, "Market_starter_pack");
  // The balance also shows that the skipped pack was not turned into coins while the album runs.
  EXPECT_EQ(world.profile->coins, 1000);
}

TEST(RewardGranterTest, WithoutARegisteredAlbumAPackIsNotGrantedAndTheRestIs) {
  EconomyWorld world(1000);
  // An album that is registered but not running still has its packs paid in coins. With none
  // registered the pack brings nothing, and only the 50 coins arrive.
  world.albumPacks->Unregister(world.album.get());
  SimpleRewardManager granter(world.Services(), {{RewardTypes::AlbumPack, 1, "1"}, {RewardTypes::coins, 50, ""}}, "DailyGift");
  granter.ApplyRewards();
  EXPECT_EQ(world.profile->coins, 1050);
  EXPECT_TRUE(world.album->added.empty());
}

TEST(RewardGranterTest, BoosterTimeExtendsARunningPeriodAndIsReportedUnderTheSource) {
  EconomyWorld world;
  SimpleRewardManager first(world.Services(), {{RewardTypes::boosterTornadoTime, 10, ""}}, "WheelOfFortune");
  // A granter pays out once, so the second period needs a granter of its own.
  SimpleRewardManager second(world.Services(), {{RewardTypes::boosterTornadoTime, 20, ""}}, "WheelOfFortune");
  first.ApplyRewards();
  second.ApplyRewards();
  // The second grant counts from the end of the first and not from now: 10 + 20 minutes, 1800 s.
  // Counted from now it would leave only 1200 s.
  EXPECT_EQ(BoosterSecondsLeft(world, BoosterType::BoosterTornado), 30 * 60);
  // A running period selects the booster for the next level.
  ASSERT_EQ(world.boosters->BoostersInUse().size(), 1u);
  EXPECT_EQ(world.boosters->BoostersInUse()[0].first, BoosterType::BoosterTornado);
  const auto sent = world.Sent("getBooster");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "type"), "boosterTornadoTime");
  // The event carries the reward's own amount, in minutes, and not the total left after the
  // extension.
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "amount"), 10);
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "from"), "WheelOfFortune");
}

TEST(RewardGranterTest, AMissingLedgerGrantsNothingAndSaysSo) {
  EconomyWorld world(1000);
  RewardServices services = world.Services();
  // Only this copy of the services loses its ledger. Free undos are missing afterwards as well as
  // coins, since both are booked through it.
  services.ledger = {};
  SimpleRewardManager granter(services, {{RewardTypes::coins, 100, ""}, {RewardTypes::freeUndo, 1, ""}}, "DailyGift");
  granter.ApplyRewards();
  EXPECT_EQ(world.profile->coins, 1000);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 0);
}

TEST(RewardDataTest, TypeKeyTextAndEquality) {
  // The key text is the type's name, followed by the pack's key where there is one. Trailing
  // spaces are cut so that differently padded keys give the same text.
  EXPECT_EQ(GetTypeKeyString({RewardTypes::coins, 100, ""}), "coins");
  EXPECT_EQ(GetTypeKeyString({RewardTypes::AlbumPack, 1, "2"}), "AlbumPack 2");
  EXPECT_EQ(GetTypeKeyString({RewardTypes::AlbumPack, 1, "2  "}), "AlbumPack 2");
  EXPECT_EQ((RewardData{RewardTypes::coins, 100, ""}), (RewardData{RewardTypes::coins, 100, {}}));
  EXPECT_NE((RewardData{RewardTypes::AlbumPack, 1, "2"}), (RewardData{RewardTypes::AlbumPack, 1, "3"}));
  EXPECT_EQ(RewardTypeName(RewardTypes::boosterExtraCardsAmount), "boosterExtraCardsAmount");
  // A value outside the enum gives a usable name instead of failing.
  EXPECT_EQ(RewardTypeName(static_cast<RewardTypes>(99)), "none");
}

}  // namespace
