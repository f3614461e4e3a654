// The slot tournament as an event of the live-ops module: its currency changes (signed, saved at
// once and reported), a won level's currency (one write, announced once), the items' behaviour by
// skin, the tick engine's step, a run that ends without points, and its notifications.
#include <gtest/gtest.h>

#include "SlotsWorld.h"

namespace Tillbrook::Game {
namespace {

using SlotsTest::World;

// Each row of the step table carries the balance and the running total expected after it, so the
// rows depend on their order. The change of -30 takes the balance from 60 to 30 but leaves the
// total at 60, and the later 45 brings them to 75 and 105.
TEST(SlotsEvent, CurrencyChangesAreSignedSavedAtOnceAndOnlyGainsCountTowardTheRun) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
  int raised = 0;
  auto sub = event->CurrencyChangeEvent.Subscribe([&raised](int32_t v) { raised += v; });
  struct Step {
    int32_t change, balance, total;
  };
  for (const Step& s : std::vector<Step>{{60, 60, 60}, {-30, 30, 60}, {0, 30, 60}, {45, 75, 105}}) {
    // Both counts keep growing from the world's construction on, so each step takes its own
    // baseline and checks only the difference.
    const int writes = w.writes, reports = w.Sent("getTournamentCurrency");
    event->ChangeCurrency(s.change);
    EXPECT_EQ(w.Record().currentCollectedCurrency, s.balance) << s.change;
    EXPECT_EQ(w.Record().totalCollectedCurrency, s.total) << s.change;
    EXPECT_EQ(w.writes - writes, s.change == 0 ? 0 : 1) << "each change is saved at once (a bought currency survives a quit)";
    EXPECT_EQ(w.Sent("getTournamentCurrency") - reports, s.change == 0 ? 0 : 1);
  }
  // The listener adds signed amounts: 60 - 30 + 45 is 75, the final balance and not the total of
  // 105.
  EXPECT_EQ(raised, 75);
  event->ChangeCurrency(-30);
  // The report carries the change itself with its sign, not the balance, which is 45 by now.
  EXPECT_EQ(std::get<int64_t>(*w.Last("getTournamentCurrency")->Find("amount")), -30);
}

TEST(SlotsEvent, AWonLevelsCurrencyIsBookedInOneWriteAndAnnouncedOnce) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  // The baseline is taken before the call with zero, so a write made by that call would count
  // against the limit below too.
  const int writes = w.writes;
  event->ApplyCollectedCurrency(0);
  EXPECT_EQ(w.SlotGameEvents(), 0) << "nothing collected, nothing announced";
  EXPECT_EQ(w.Sent("getTournamentCurrency"), 0);
  event->ApplyCollectedCurrency(40);
  EXPECT_EQ(w.Record().currentCollectedCurrency, 40);
  EXPECT_EQ(w.Record().pendingCollectedCurrency, 0);
  EXPECT_EQ(w.SlotGameEvents(), 1) << "the missions count a level's currency once";
  EXPECT_EQ(w.gameEvents.back()->Payload().amount, 40);
  EXPECT_LE(w.writes - writes, 1 + 1) << "the pending count and the balance in one write";
  // What a level left pending joins the run at the run's cut-off, announced once too.
  w.Record().pendingCollectedCurrency = 15;
  // The 15 is put straight into the record, as if a level had ended without booking it. The stop
  // must add it to the 40 already held, which gives 55, and announce it as the second game event.
  event->ForceStopEvent();
  EXPECT_EQ(w.Record().currentCollectedCurrency, 55);
  EXPECT_EQ(w.SlotGameEvents(), 2);
  EXPECT_TRUE(w.Record().tournamentRewardApplied);
}

TEST(SlotsEvent, TheRunsSkinChoosesHowTheItemsOnCardsBehave) {
  struct Case {
    std::string skin;
    TournamentItemsGameplayType type;
  };
  for (const Case& c : std::vector<Case>{{"summer", TournamentItemsGameplayType::TimerBased},
                                         {"spring", TournamentItemsGameplayType::TurnBased},
                                         {"plain", TournamentItemsGameplayType::Regular},
                                         {"", TournamentItemsGameplayType::TimerBased}}) {  // drawn: 1 is summer
    // The run's skin is fixed when the world is built, so each case needs a world of its own. With
    // an empty skin the hook that draws one answers 1.
    World w(c.skin);
    const auto event = w.Start();
    ASSERT_NE(event, nullptr) << c.skin;
    EXPECT_EQ(event->GameplayBySkin(c.skin), c.type) << c.skin;
  }
}

TEST(SlotsEvent, TheTickEngineMovesTheCompetitorsByTheCurrencyPerSession) {
  // The pairs pin the rounding as well as the scale: an average of 9 gives no movement at all,
  // just like 0, while 100 gives 450 and 123 gives 550.
  for (const auto& [average, tick] : std::vector<std::pair<int32_t, int32_t>>{{123, 550}, {0, 0}, {9, 0}, {100, 450}})
    EXPECT_EQ(SlotsTournamentLeaderboardManager::PlayerTickFor(average), tick) << average;
}

TEST(SlotsEvent, ARunThatEndsWithoutPointsPaysNothingAndHasNoEnding) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  // No points were added since the start. Both reward flags must still end up set, with nothing
  // pending, so that the stopped run leaves no reward to hand out and no ending to show.
  event->StopEvent();
  EXPECT_TRUE(w.Record().wasStopped);
  EXPECT_TRUE(w.Record().tournamentRewardApplied);
  EXPECT_TRUE(w.Record().participationRewardApplied);
  EXPECT_FALSE(w.Record().pendingParticipationReward);
  EXPECT_FALSE(event->NeedToShowEndingFlow());
}

TEST(SlotsEvent, TheRunHasAStartAndAnEndNotificationADayBeforeItsEnd) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  // Times are in milliseconds and 86'400'000 is one day. The interval is three days long, so the
  // end's notification falls two days after its beginning, at 172'801'000.
  const auto pushes = event->GetPushesForTimeInterval(1000, 1000 + 3 * 86'400'000);
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].key, "SlotsStart");
  EXPECT_EQ(pushes[1].key, "SlotsEnd");
  EXPECT_EQ(pushes[1].startTimestamp, 1000 + 2 * 86'400'000);
}

}  // namespace
}  // namespace Tillbrook::Game
