// The dice tournament as the board's event over the live-ops module: its ticket changes (gains
// count toward the run's total, spending does not; each is saved and reported), the tickets a won
// level books, the board's part in levels made for each round, the run's two notifications, what a
// new run puts back (the pointer and the throws, not the laps or an unpaid cell reward) and the
// sessions it counts (the first level of each application session).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DicesWorld.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesGameManager.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "events/dice/DicesManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

// The board plays its part in levels.
struct DicesEventWorld : DicesTest::World {
  DicesEventWorld() : DicesTest::World(0, 0, true) {}
  int CurrencyReports() const { return Sent("getTournamentCurrency"); }
};

TEST(DicesEvent, TicketsChangeSignedAndSavedAndOnlyGainsCountTowardTheRun) {
  DicesEventWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
  struct Step {
    int32_t change, balance, total;
  };
  for (const Step& s : std::vector<Step>{{30, 30, 30}, {-20, 10, 30}, {0, 10, 30}, {45, 55, 75}, {-55, 0, 75}}) {
    const int writes = w.writes, reports = w.CurrencyReports();
    event->ChangeCurrency(s.change);
    EXPECT_EQ(w.Record().currentCollectedCurrency, s.balance) << s.change;
    EXPECT_EQ(w.Record().totalCollectedCurrency, s.total) << s.change;
    EXPECT_EQ(w.writes - writes, s.change == 0 ? 0 : 1) << "each change is saved at once";
    EXPECT_EQ(w.CurrencyReports() - reports, s.change == 0 ? 0 : 1) << "each change is reported";
  }
}

TEST(DicesEvent, AWonLevelsTicketsJoinTheBalanceAndEachRoundGetsTheBoardsPart) {
  DicesEventWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  const auto part = std::dynamic_pointer_cast<DicesGameManager>(event->CreateGameManager());
  ASSERT_NE(part, nullptr) << "the board's part in levels";
  EXPECT_EQ(event->GameManager(), part);
  w.Record().gameManagerAvailable = true;
  part->Init({});
  ASSERT_TRUE(part->TryChangeItemsCountOnStreak(2.0f));
  w.liveOps->OnRoundEnded(true);
  EXPECT_EQ(w.Record().currentCollectedCurrency, 30);
  EXPECT_EQ(w.Record().totalCollectedCurrency, 30);
  EXPECT_EQ(w.Record().pendingCollectedCurrency, 0);
  EXPECT_GE(w.CurrencyReports(), 1) << "the level's tickets are reported";
  event->DestroyGameManager();
  EXPECT_EQ(event->GameManager(), nullptr);
  const auto next = event->CreateGameManager();
  EXPECT_NE(next, part) << "each round gets a part of its own";
}

TEST(DicesEvent, TheWinDialogCountsALevelsTicketsOntoTheBalanceTheyJoin) {
  struct Case {
    float streak;  // the streak goal's multiplier, 0 for none
    size_t badges;
  };
  for (const Case& c : std::vector<Case>{{2.0f, 1}, {0.0f, 0}}) {
    SCOPED_TRACE(c.streak);
    DicesEventWorld w;
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    w.Record().currentCollectedCurrency = 25;
    w.Record().gameManagerAvailable = true;
    const auto part = std::dynamic_pointer_cast<DicesGameManager>(event->CreateGameManager());
    ASSERT_NE(part, nullptr);
    part->Init({});
    if (c.streak > 0) {
      ASSERT_TRUE(part->TryChangeItemsCountOnStreak(c.streak));
    }
    GameSessionModel session(GameType::Regular, nullptr, nullptr);
    RadevoLevelEndDialogData data;
    event->AddBadgeToWinDialog(session, data);
    ASSERT_EQ(data.LevelEndBadgeDatas.size(), c.badges) << "a level without tickets adds no counter";
    if (c.badges == 0) continue;
    const EventBadgeInDialogData& badge = data.LevelEndBadgeDatas[0];
    EXPECT_EQ(badge.templateName, DicesManager::kLevelEndCounter);
    EXPECT_EQ(badge.prevMultiplier, 25);
    EXPECT_EQ(badge.newMultiplier, 25 + 30);
    EXPECT_EQ(badge.provider, "Dices");

    // The badge shows the old balance and counts up to the new one.
    auto parent = Platform::SceneObject::Create("Dialog");
    auto built = DicesLevelEndCounter::Build(parent.get());
    auto* view = built->GetComponent<DicesLevelEndCounter>();
    ASSERT_NE(view, nullptr);
    view->Init(badge, 1, true);
    EXPECT_EQ(view->ShownBalance(), 25);
    view->AnimateProgress();
    for (int frame = 0; frame < 120 && view->ShownBalance() != 55; ++frame) w.engine.Step(1.0f / 60);
    EXPECT_EQ(view->ShownBalance(), 55);
  }
}

TEST(DicesEvent, TheRunNotifiesAtItsStartAndADayBeforeItsEnd) {
  DicesEventWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  const int64_t start = kInstallDay + DicesEventWorld::kStart, end = kInstallDay + DicesEventWorld::kEnd;
  const auto pushes = event->GetPushesForTimeInterval(start, end);
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].key, "DicesStart");
  EXPECT_EQ(pushes[0].startTimestamp, start);
  EXPECT_EQ(pushes[1].key, "DicesEnd");
  EXPECT_EQ(pushes[1].startTimestamp, end - 86'400'000);
}

TEST(DicesEvent, ANewRunPutsThePointerOnTheFirstCellAndKeepsTheLapsAndAnUnpaidCellReward) {
  DicesEventWorld w;
  DicesUserData& r = w.Record();
  r.model.currentEventId = "dices_0";  // an earlier run
  r.currentCellIndex = 17;
  r.currentRound = 3;
  r.throwAmount = 9;
  r.pendingCellReward = DiceCellReward{17, DiceCellRewardType::Coins, {RewardData{RewardTypes::coins, 200, ""}}};
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(r.model.currentEventId, "dices_1") << "the calendar's run has started";
  EXPECT_EQ(r.currentCellIndex, 1);
  EXPECT_EQ(r.throwAmount, 0);
  EXPECT_EQ(r.currentRound, 3) << "the laps are never reset";
  ASSERT_EQ(r.pendingCellReward.rewards.size(), 1u) << "a reward not yet paid is still owed";
  EXPECT_EQ(r.pendingCellReward.rewards[0].Count, 200);

  // The same run met again (a restart) moves nothing.
  r.currentCellIndex = 8;
  r.throwAmount = 2;
  const auto again = w.Start();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(r.currentCellIndex, 8);
  EXPECT_EQ(r.throwAmount, 2);
}

TEST(DicesEvent, TheTickEngineMovesTheCompetitorsByTheTicketsASessionBrings) {
  struct Case {
    int32_t average, tick;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {9, 0}, {10, 25}, {100, 425}, {130, 575}})
    EXPECT_EQ(DicesTournamentLeaderboardManager::PlayerTickFor(c.average), c.tick) << c.average;
  DicesEventWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  const auto* tick = dynamic_cast<const DicesTournamentLeaderboardManager*>(event->TickManager());
  ASSERT_NE(tick, nullptr) << "the tick cohort runs the board's own engine";
  w.Record().totalCollectedCurrency = 260;
  w.Record().currentCollectedPoints = 900;  // points do not move it
  w.Record().tournamentSessionCount = 2;
  EXPECT_EQ(tick->GetPlayerTick(), 575);
}

TEST(DicesEvent, TheFirstLevelOfEachApplicationSessionCountsOneSessionOfTheRun) {
  DicesEventWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  auto startLevel = [&w] {
    // As the round's screen tells the running events that a level starts.
    for (const auto& handler : w.liveOps->GetManagersOfType<IHasLevelStartHandler>(true)) handler->OnLevelStart();
  };
  startLevel();
  EXPECT_EQ(w.Record().tournamentSessionCount, 1);
  startLevel();
  EXPECT_EQ(w.Record().tournamentSessionCount, 1) << "a second level of the same session";
  // A new process over the same profile is a new session.
  const auto next = w.Start();
  ASSERT_NE(next, nullptr);
  startLevel();
  EXPECT_EQ(w.Record().tournamentSessionCount, 2);
}

// A run's end, for a player who was there and for one away for longer than the event waits: the
// absent player's ending is skipped (the points and tickets a level left pending still join the
// run, its place pays nothing, no result is due), and for both the tickets left are exchanged for
// coins once, taking the ending's due away.
TEST(DicesEvent, AnEndedRunsLeftTicketsAreExchangedOnceAndAnAbsentPlayersEndingIsSkipped) {
  struct Case {
    bool absent;
    int32_t balanceAfterStop, pointsAfterStop;
    bool resultDue;
  };
  // A paid place puts the points a level left pending on the board too; the tickets wait for the ending.
  for (const Case& c : std::vector<Case>{{false, 30, 40, true}, {true, 42, 40, false}}) {
    SCOPED_TRACE(c.absent ? "absent" : "present");
    DicesEventWorld w;
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    DicesUserData& r = w.Record();
    event->ChangeCurrency(30);
    r.pendingCollectedCurrency = 12;
    r.pendingCollectedPoints = 40;
    EXPECT_EQ(event->LeftTickets(), 0) << "a running run's tickets are still to be thrown";
    EXPECT_FALSE(event->ExchangeLeftTickets(nullptr));
    w.clock.clock->nowMs = kInstallDay + DicesEventWorld::kEnd + kHour;
    const int64_t today = Corvanta::Core::Utils::TimeTools::PlayDayIndex(w.clock.clock->nowMs);
    w.profile->LastPlayedDayInterval = c.absent ? today - 8 : today;
    w.liveOps->Tick();
    ASSERT_TRUE(r.wasStopped);
    EXPECT_TRUE(r.tournamentRewardApplied);
    EXPECT_EQ(r.currentCollectedCurrency, c.balanceAfterStop);
    EXPECT_EQ(r.currentCollectedPoints, c.pointsAfterStop);
    EXPECT_EQ(r.lastSeenDialogTimestamp == BaseEventDataItem::kNeverUnixMs, c.resultDue);
    EXPECT_TRUE(event->NeedToShowEndingFlow());

    // The ending's first step: what a level left pending joins the run.
    event->ApplyCollectedCurrencies();
    EXPECT_EQ(r.pendingCollectedCurrency, 0);
    EXPECT_EQ(r.pendingCollectedPoints, 0);
    EXPECT_EQ(r.currentCollectedCurrency, 42);
    EXPECT_EQ(event->LeftTickets(), 42);
    EXPECT_EQ(event->CoinsForLeftTickets(), 42 * DicesTournamentConfig{}.coinsPerLeftTicket);

    const int reports = w.CurrencyReports();
    ASSERT_TRUE(event->ExchangeLeftTickets(nullptr));
    EXPECT_EQ(r.currentCollectedCurrency, 0);
    EXPECT_EQ(w.CurrencyReports(), reports + 1) << "the tickets given up are reported";
    EXPECT_FALSE(event->ExchangeLeftTickets(nullptr)) << "exchanged once";
    if (!c.resultDue) {
      EXPECT_FALSE(event->NeedToShowEndingFlow()) << "nothing is left to show";
    }
  }
}

}  // namespace
}  // namespace Tillbrook::Game
