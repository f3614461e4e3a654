// The tournament engines as logic over a record and an injected clock: identities in rotation and
// ranks around the player's, the tick engine's curves, sessions, catch-ups and dense places, the
// time engine's single-precision points and places, and the league moves at their ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "accounts/PlayerAvatar.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

// Runs two engines for the competitors' scores, and the parts both draw on, against plain records,
// so a test can set any state and read the result straight from the record. TickRun and TimeRun
// each build a TournamentWorld, a set of functions through which a manager reaches its record,
// clock, random generator and event sender. The tick engine moves competitors a step along their
// curves when a session begins; the time engine computes their scores from the time elapsed. Both
// take identities from a rotation whose positions are saved, so a new manager over the same
// records carries on where the last one stopped.
std::shared_ptr<BotsConfig> Catalogue(int registered, int unknown, int pvp = 3) {
  auto c = std::make_shared<BotsConfig>();
  // Names carry their list position, so an expected name such as R22 also tells which index the
  // rotation reached.
  for (int i = 0; i < registered; ++i) c->botsRegistered.push_back({"R" + std::to_string(i), "", "DE", 0, 0});
  for (int i = 0; i < unknown; ++i) c->botsUnknown.push_back({"U" + std::to_string(i), "", "", 0, 0});
  for (int i = 0; i < pvp; ++i) c->pvpBots.push_back({"P" + std::to_string(i), "", "", 0, 0});
  return c;
}

std::vector<std::string> Names(const std::vector<BotsProfileManager::Pair>& bots) {
  std::vector<std::string> out;
  for (const auto& [id, bot] : bots) out.push_back(bot.name);
  return out;
}

// Of 30 competitors a share of 0.7 gives 21 registered and 9 unknown ones. The saved value is the
// last position used, so drawing starts one after it: from 0 it takes 1 to 21, and the next
// contest starts at 22.
TEST(TournamentIdentities, RotationTakesRegisteredThenUnknownWrapsCapsAndSavesItsPositions) {
  auto record = std::make_shared<BotsProfileManagerDataItem>();
  BotsProfileManager bots(Catalogue(25, 12), [&] { return record; });

  const auto first = bots.GetBots(30, 0.7f);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first[0].second.name, "R1") << "a new profile starts at position 1";
  EXPECT_EQ(first[20].second.name, "R21");
  EXPECT_EQ(first[21].second.name, "U1");
  EXPECT_EQ(first[21].first, 26) << "unknown identities' ids follow the registered list";
  EXPECT_EQ(record->lastUsedBotRegistered, 21);
  EXPECT_EQ(record->lastUsedBotUnknown, 9);
  // The next contest goes on from there and wraps: 22, 23, 24, 0, 1, ...
  const auto second = bots.GetBots(30, 0.7f);
  EXPECT_EQ(Names(second)[0], "R22");
  EXPECT_EQ(Names(second)[3], "R0");
  // The second draw takes 22, 23 and 24, then 0 to 17, which makes 21. The unknown list of 12 goes
  // on with 10 and 11 and then wraps to U0.
  EXPECT_EQ(record->lastUsedBotRegistered, 17);
  EXPECT_EQ(Names(second)[21], "U10");
  EXPECT_EQ(Names(second)[23], "U0");

  // All registered: the unknown position stays.
  const int32_t unknownBefore = record->lastUsedBotUnknown;
  EXPECT_EQ(bots.GetBots(5, 1.0f).size(), 5u);
  EXPECT_EQ(record->lastUsedBotUnknown, unknownBefore);

  // More than a list holds: each identity once; a saved position beyond a shortened list wraps.
  record->lastUsedBotRegistered = 60;
  record->lastUsedBotUnknown = 0;
  // 40 are asked for and the list holds 25, so 25 come back. The draw isn't filled up with repeats
  // or from the unknown list.
  const auto many = bots.GetBots(40, 1.0f);
  ASSERT_EQ(many.size(), 25u);
  std::set<int32_t> ids;
  for (const auto& [id, bot] : many) ids.insert(id);
  EXPECT_EQ(ids.size(), 25u);
  EXPECT_EQ(many.front().second.name, "R11") << "position 61 of a list of 25 continues at 11";
}

TEST(TournamentIdentities, RotationPositionsAndDuelOpponentsAsTheTableSays) {
  struct Case {
    int32_t length, from, amount;
    std::vector<int32_t> positions;
    int32_t last;
  };
  // Positions run on from the start and wrap at the length: 5 from position 9 of 10 are 9, 0, 1,
  // 2, 3. When nothing is drawn, the last position is the one before the start (3 for a start at
  // 4), so the next draw begins at the same place.
  const std::vector<Case> cases{
      {10, 9, 5, {9, 0, 1, 2, 3}, 3}, {10, 1, 3, {1, 2, 3}, 3}, {10, 4, 0, {}, 3}, {10, 0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
      {4, 2, 9, {2, 3, 0, 1}, 1},  // capped at the list
      {4, 7, 2, {3, 0}, 0},        // a start beyond the list wraps
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a call that left the last position unset would fail.
    int32_t last = -99;
    EXPECT_EQ(BotsProfileManager::GetBotsFromList(c.length, c.from, c.amount, last), c.positions) << c.from << "+" << c.amount;
    EXPECT_EQ(last, c.last) << c.from << "+" << c.amount;
  }

  auto record = std::make_shared<BotsProfileManagerDataItem>();
  BotsProfileManager bots(Catalogue(2, 2, 3), [&] { return record; });
  EXPECT_EQ(bots.PopPvpBot().name, "P0") << "the first duel opponent is at position 0";
  // Unlike the two other positions, this one is the next to use and not the last used: 7 in a list
  // of 3 wraps to 1, which gives P1, and 2 is stored for the next duel.
  record->lastUsedPvpBot = 7;
  EXPECT_EQ(bots.PopPvpBot().name, "P1");
  EXPECT_EQ(record->lastUsedPvpBot, 2);
  // Ids run through the registered list and then the unknown one: with 2 of each, id 3 is U1. Id 4
  // is beyond both, and the duel opponents have no id here.
  ASSERT_NE(bots.GetBotDataById(3), nullptr);
  EXPECT_EQ(bots.GetBotDataById(3)->name, "U1");
  EXPECT_EQ(bots.GetBotDataById(4), nullptr);
}

TEST(TournamentIdentities, RanksSpreadAroundThePlayersRankWithinTheRanks) {
  const auto config = std::make_shared<BotsRankConfig>();
  Platform::RandomGenerator random(5);
  struct Case {
    int32_t rows, playerRank, lastRank;
    std::map<int32_t, int> counts;  // rank -> rows, 0 for rows that drew none
  };
  // The rows are shared between the rank below the player's, his own and the one above, and ranks
  // outside 1 to the last are pulled back in. For player rank 1 the 5 rows of rank 0 therefore
  // join the 20 of rank 1, which makes 25. With 20 rows the rounded shares are 3, 13 and 3, so one
  // row is left without a rank.
  const std::vector<Case> cases{
      {30, 4, 10, {{3, 5}, {4, 20}, {5, 5}}},
      {20, 4, 10, {{3, 3}, {4, 13}, {5, 3}, {0, 1}}},
      {9, 4, 10, {{3, 2}, {4, 6}, {5, 1}}},  // 2 + 6 + 2 ranks for 9 rows: the last is not given
      {30, 0, 10, {{1, 30}}},
      {30, 1, 10, {{1, 25}, {2, 5}}},
      {30, 10, 10, {{9, 5}, {10, 25}}},
  };
  for (const Case& c : cases) {
    std::vector<TournamentPlayerData> rows(static_cast<size_t>(c.rows));
    // The pointers are taken once the vector has its final size; growing it afterwards would leave
    // them dangling. The order in which rows get their ranks is random, so the test compares
    // counts per rank.
    std::vector<TournamentPlayerData*> pointers;
    for (auto& r : rows) pointers.push_back(&r);
    BotsRankGenerator(config, c.playerRank, c.lastRank, random).GenerateRanksForBots(pointers);
    std::map<int32_t, int> counts;
    for (const auto& r : rows) ++counts[r.Rank];
    EXPECT_EQ(counts, c.counts) << c.rows << " rows, player rank " << c.playerRank;
  }
}

TEST(TournamentIdentities, OnlyHttpsPicturesOnTheCataloguesHostsAreKeptAndTheQueueLoadsThemAsCompetitors) {
  const std::vector<std::string> hosts{"pictures.tillbrook.example"};
  struct Case {
    std::string address;
    bool kept;
  };
  // The host has to match an entry as a whole, without regard to case; an address that merely
  // starts with the host's name is refused. A user part, a port, a path with dot segments, a
  // space, another scheme or an overlong address is refused as well. Refusal shows as an empty
  // string.
  const std::vector<Case> cases{
      {"https://pictures.tillbrook.example/bots/anna.png", true},
      {"https://PICTURES.tillbrook.example/bots/anna.png", true},
      {"http://pictures.tillbrook.example/bots/anna.png", false},
      {"https://other.example/bots/anna.png", false},
      {"https://pictures.tillbrook.example.evil.example/a.png", false},
      {"https://user@pictures.tillbrook.example/a.png", false},
      {"https://pictures.tillbrook.example:8080/a.png", false},
      {"https://pictures.tillbrook.example/../../etc/passwd", false},
      {"https://pictures.tillbrook.example/a b.png", false},
      {"file:///etc/passwd", false},
      {"https://pictures.tillbrook.example/" + std::string(600, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SafePictureAddress(c.address, hosts).empty(), !c.kept) << c.address.substr(0, 80);

  BotsConfig config;
  config.pictureHosts = hosts;
  config.botsRegistered = {{"Anna", "https://pictures.tillbrook.example/anna.png", "DE", 0, 0},
                           {"Bert", "https://tracker.example/x.png", "", 0, 0}};
  // Validate works on the configuration in place and returns how many entries it had to correct.
  // Bert keeps his row and loses the address alone.
  EXPECT_EQ(config.Validate(), 1);
  EXPECT_EQ(config.botsRegistered[0].imageUrl, "https://pictures.tillbrook.example/anna.png");
  EXPECT_EQ(config.botsRegistered[1].imageUrl, "") << "shown without a picture";

  TournamentPlayerData row;
  row.name = "Anna";
  row.avatar = config.botsRegistered[0].imageUrl;
  const PlayerAvatarData avatar = BotAvatarData(row);
  EXPECT_FALSE(avatar.IsUser) << "never fetched as the player's own picture";
  EXPECT_EQ(avatar.AvatarLink, row.avatar);
}

// --- the tick engine ---

TEST(TournamentTickEngine, CurvesWrapOnceAndAPreparedStepPassesOverTheEntryAfterIt) {
  BotProgressData curve;
  curve.ticks = {10, 20, 30, 40, 50};
  EXPECT_EQ(curve.GetNextTickIndex(4), 0) << "read from the last position the curve continues at 0";
  EXPECT_EQ(curve.GetNextTickPoints(4, -1), 10);
  // Position 10 leads to 11, and taking off the length 5 once leaves 6, which is still outside, so
  // no points are given.
  EXPECT_EQ(curve.GetNextTickPoints(10, -1), 0) << "still beyond the curve after the wrap";
  // The entry after position 1 is 30 and the second argument caps it at 25. The calls with -1 read
  // without a cap.
  EXPECT_EQ(curve.GetNextTickPoints(1, 25), 25) << "limited to the clamp";
  EXPECT_EQ(curve.GetNextTickPoints(1, 0), 30) << "a limit of 0 never applies";

  // Preparing reads the entry after the current position, and the prepare and apply pair moves two
  // positions on. The entries 10, 30 and 50 are therefore passed over in the first round, and the
  // points are 20 + 40 + 10 = 70.
  TournamentBotModel bot;
  bot.progressData = curve;
  std::vector<int32_t> read;
  for (int i = 0; i < 3; ++i) {
    read.push_back(bot.SetPointsAfterTicks(1, -1));
    bot.ApplyTickPoints();
  }
  EXPECT_EQ(read, (std::vector<int32_t>{20, 40, 10})) << "positions 1, 3, then 0 after the wrap";
  EXPECT_EQ(bot.playerData.points, 70);
}

TEST(TournamentTickEngine, DensePlacesShareEqualScores) {
  struct Case {
    std::vector<int32_t> points;
    std::vector<int32_t> places;
  };
  // Equal scores share a place and the next score takes the next number, with no gap: for 10, 40,
  // 40, 0, 40 the three 40s are 1, 10 is 2 and 0 is 3. The rows stay in the order given.
  const std::vector<Case> cases{
      {{50, 50, 40}, {1, 1, 2}},
      {{10, 40, 40, 0, 40}, {2, 1, 1, 3, 1}},
      {{0, 0, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<TournamentPlayerData> rows(c.points.size());
    std::vector<TournamentPlayerData*> pointers;
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i].points = c.points[i];
      // A place from an earlier round, which SetDensePlaces must move to lastPlace before it
      // writes the new one.
      rows[i].place = 7;
      pointers.push_back(&rows[i]);
    }
    SetDensePlaces(pointers);
    std::vector<int32_t> places;
    for (const auto& r : rows) places.push_back(r.place);
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(rows[0].lastPlace, 7);
  }
}

TEST(TournamentTickEngine, AbsenceCatchUpsAreZeroOneOrTwo) {
  const int64_t h = Corvanta::Core::Utils::DateTime::kTicksPerHour;
  const int64_t last = 1'000 * h;
  struct Case {
    int64_t lastTick, now;
    int32_t extra;
  };
  // A last tick of 0 means that no tick has happened yet, so there is nothing to catch up.
  // Otherwise one step is added beyond 8 hours and a second beyond 16, both limits exclusive, and
  // a longer absence adds no more.
  const std::vector<Case> cases{
      {0, last + 100 * h, 0},   {last, last + 8 * h, 0},      {last, last + 8 * h + 1, 1},
      {last, last + 16 * h, 1}, {last, last + 16 * h + 1, 2}, {last, last + 400 * h, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultTournamentBotsStrategy::ExtraTicksForAbsence(c.lastTick, c.now), c.extra) << (c.now - c.lastTick) / h;
}

// A run of the tick engine over a record on a held clock, with sessions the test opens.
struct TickRun {
  static inline const int64_t kStart = kInstallDay + 10 * kDay;
  ClockGuard clock{kStart + kHour};
  std::shared_ptr<BotsProfileManagerDataItem> rotation = std::make_shared<BotsProfileManagerDataItem>();
  std::shared_ptr<DicesUserData> record = std::make_shared<DicesUserData>();
  Platform::RandomGenerator random{3};
  std::vector<HACustomEvent> sent;
  int32_t session = 1;
  // In milliseconds, as the world's msSinceLastSessionEnd answers it.
  int64_t sinceLastSession = 0;
  TournamentLeaderboardConfig config;
  std::unique_ptr<TournamentLeaderboardManager> manager;

  // `held`: a record the test holds elsewhere (a profile's) in place of a record of its own.
  explicit TickRun(int32_t curves = 30, std::shared_ptr<DicesUserData> held = nullptr) {
    if (held) record = std::move(held);
    // Curve ids start at 1 and all curves hold the same values, so expected points don't depend on
    // which competitor got which curve. The smallest entry is 20, which gives tests a lower bound
    // for a whole step.
    for (int32_t id = 1; id <= curves; ++id) {
      BotProgressData c;
      c.Id = id;
      c.ticks = {20, 30, 40, 50, 60, 70};
      config._botsProgressDefault.push_back(c);
    }
    config._botPartialTicksValues = {5, 10};
    record->wasStarted = true;
    // The last argument is the default step of 5 that a competitor ahead of the player takes. The
    // configuration has to be filled before this line, as the manager is built from it.
    manager = std::make_unique<TournamentLeaderboardManager>(World(), config, 5);
    manager->Init();
    manager->OnTournamentStart();
  }
  // The application started again: a new manager over the same record, its halves not prepared yet.
  void Restart() {
    // OnTournamentStart isn't called here, as it would draw new competitors; the ones in the
    // record are kept.
    manager = std::make_unique<TournamentLeaderboardManager>(World(), config, 5);
    manager->Init();
  }
  // The functions hold this object's address and read its fields when called, so a test can change
  // session or sinceLastSession on a living manager. The struct must stay where it is for as long
  // as its manager is used.
  TournamentWorld World() {
    TournamentWorld w;
    w.record = [this] { return record.get(); };
    w.nowMs = [this] { return clock.clock->nowMs; };
    w.runStartMs = [] { return kStart; };
    w.runEndMs = [] { return kStart + 3 * kDay; };
    w.playerRank = [] { return 3; };
    w.lastRank = [] { return 10; };
    w.userName = [] { return std::string("Me"); };
    w.sessionIndex = [this] { return session; };
    w.msSinceLastSessionEnd = [this] { return sinceLastSession; };
    w.bots = std::make_shared<BotsProfileManager>(Catalogue(40, 20), [this] { return rotation; });
    w.ranks = std::make_shared<BotsRankConfig>();
    w.random = &random;
    w.send = [this](const HACustomEvent& e) { sent.push_back(e); };
    w.typeName = "Dices";
    return w;
  }
  int32_t BotPoints() const {
    int32_t sum = 0;
    // Adds points that are prepared but not yet applied. The active half holds its step this way,
    // and the sum of applied points alone would miss it.
    for (const auto& b : record->allBots) sum += b.playerData.points + b.CurrentTickPoints;
    return sum;
  }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
};

TEST(TournamentTickEngine, ARunDrawsThirtyNamedCompetitorsWithTheirCurves) {
  TickRun run;
  ASSERT_EQ(run.record->allBots.size(), 30u);
  std::set<int32_t> ids;
  for (const auto& bot : run.record->allBots) {
    ids.insert(bot.Id());
    EXPECT_EQ(bot.playerData.Id, bot.Id()) << "the curve selects the row of its id";
    EXPECT_FALSE(bot.playerData.name.empty());
    // The world gives the player rank 3, so the competitors' ranks lie between 2 and 4.
    EXPECT_GE(bot.playerData.Rank, 2);
    EXPECT_LE(bot.playerData.Rank, 4);
  }
  EXPECT_EQ(ids.size(), 30u);
  EXPECT_EQ(run.record->botStrategy, TournamentBotStrategy::Default);
  // Fewer curves than rows: only the curves' competitors run.
  TickRun few(12);
  EXPECT_EQ(few.record->allBots.size(), 12u);
}

// A run's competitors start from the configured points, one value each in the order they are
// drawn; a shorter list leaves the rest at none, a value below 0 counts as none; the board places
// the player behind those ahead of him.
TEST(TournamentTickEngine, ARunsCompetitorsStartFromTheConfiguredPoints) {
  TickRun run;
  for (const auto& bot : run.record->allBots) EXPECT_EQ(bot.playerData.points, 0) << "no start points configured";
  // Set before Restart, since the manager is built from the configuration. The start that follows
  // has to replace the 30 competitors, not add 30 more.
  run.config._botsStartPoints = {40, 25, 25, -3, 7};
  run.Restart();
  run.manager->OnTournamentStart();
  ASSERT_EQ(run.record->allBots.size(), 30u);
  // Sorted before comparing, because the test doesn't rely on the order of the competitors in the
  // record. The -3 counts as 0, so four values are left and 26 zeros fill the rest.
  std::vector<int32_t> points;
  for (const auto& bot : run.record->allBots) points.push_back(bot.playerData.points);
  std::sort(points.begin(), points.end(), std::greater<>());
  std::vector<int32_t> expected{40, 25, 25, 7};
  expected.resize(30, 0);
  EXPECT_EQ(points, expected);
  // With 10 points the player is behind 40, 25 and 25. Equal scores share a place, so 40 is first,
  // both 25s are second and he can't be better than third.
  run.manager->Refresh(10, false);
  EXPECT_GE(run.manager->GetLeaderboardData().userPlayer.place, 3) << "behind the two scores above his at least";
}

TEST(TournamentTickEngine, SessionsTickOncePerSessionAfterHalfAnHourAndCatchUpAfterAnAbsence) {
  TickRun run;
  // No time has passed since the last session, yet this call ticks: the limit of half an hour
  // applies from the second tick on. No finish is reported either, as there is no earlier session
  // to close.
  run.manager->TryRefreshBotsOnNewSession();
  EXPECT_EQ(run.record->tournamentTickCount, 1) << "the first tick of a run always starts a session";
  ASSERT_TRUE(run.record->currentSessionStats);
  EXPECT_EQ(run.record->currentSessionStats->sessionIndex, 1);
  EXPECT_EQ(run.Sent("tournamentBotTick"), 1);
  EXPECT_EQ(run.Sent("tournamentSessionFinish"), 0);
  const auto* strategy = dynamic_cast<DefaultTournamentBotsStrategy*>(run.manager->BotsStrategy());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->ActiveIds().size(), 15u);
  // Odd ids are the active half and even ids the sleeping half.
  for (int32_t id : strategy->ActiveIds()) EXPECT_EQ(id % 2, 1);
  // The run began an hour ago: the sleeping half has not moved, the active half moved in part.
  for (const auto& bot : run.record->allBots)
    if (bot.Id() % 2 == 0) {
      EXPECT_EQ(bot.playerData.points, 0);
    }
  EXPECT_GT(run.BotPoints(), 0);

  run.manager->TryRefreshBotsOnNewSession();
  EXPECT_EQ(run.record->tournamentTickCount, 1) << "once per session";

  // A new session 30 minutes after the last: no tick; 31 minutes: a tick.
  struct Step {
    int64_t minutes;
    int32_t ticks;
  };
  // The first case leaves the count at 1, so exactly 30 minutes isn't enough. The session number
  // goes up in both cases, which means it is the time alone that holds the tick back.
  for (const Step s : {Step{30, 1}, Step{31, 2}}) {
    ++run.session;
    run.sinceLastSession = s.minutes * 60'000;
    run.manager->TryRefreshBotsOnNewSession();
    EXPECT_EQ(run.record->tournamentTickCount, s.ticks) << s.minutes << " minutes";
  }
  EXPECT_EQ(run.Sent("tournamentSessionFinish"), 1);
  // The stored index counts the sessions that ticked. The application is at session 3 by now, but
  // its second session gave no tick, so this is the run's second.
  EXPECT_EQ(run.record->currentSessionStats->sessionIndex, 2);

  // Away for 20 hours, the application closed: two catch-up steps, reported as the absence.
  run.clock.Set(run.clock.clock->nowMs + 20 * kHour);
  run.Restart();
  ++run.session;
  run.sinceLastSession = 20 * 60 * 60'000;
  const int32_t before = run.BotPoints();
  run.manager->TryRefreshBotsOnNewSession();
  // The count goes up by one for the whole visit, however many catch-up steps it brings.
  EXPECT_EQ(run.record->tournamentTickCount, 3);
  // The bound is 30 competitors times the smallest curve entry of 20 times two steps, which is
  // 1200.
  EXPECT_GT(run.BotPoints(), before + 30 * 20 * 2) << "every competitor took at least two whole steps";
  const HACustomEvent& tick = run.sent.back();
  EXPECT_EQ(tick.name(), "tournamentBotTick");
  EXPECT_EQ(std::get<std::string>(*tick.Find("from")), "UserOutTime");
}

// The limit is inclusive: at 47 hours the even ids still have no points, at 48 hours they have
// moved. Applied points are enough for this check, as the sleeping half doesn't hold its step
// back.
TEST(TournamentTickEngine, TheFirstTickMovesTheSleepingHalfOnlyTwoDaysIntoTheRun) {
  for (const int64_t hours : {47, 48}) {
    TickRun run;
    run.clock.Set(TickRun::kStart + hours * kHour);
    run.manager->TryRefreshBotsOnNewSession();
    int32_t sleeping = 0;
    for (const auto& bot : run.record->allBots)
      if (bot.Id() % 2 == 0) sleeping += bot.playerData.points;
    EXPECT_EQ(sleeping > 0, hours >= 48) << hours << " hours";
  }
}

TEST(TournamentTickEngine, ACompetitorAheadOfThePlayerTakesOnlyTheDefaultStep) {
  TickRun run;
  run.manager->TryRefreshBotsOnNewSession();
  TournamentBotModel& ahead = run.record->allBots.front();
  ahead.playerData.points = 1000;
  ahead.CurrentTickPoints = 77;
  run.Restart();
  ++run.session;
  // An hour lets the new session tick, while the clock itself stands still, so no catch-up step
  // for an absence is mixed into the expected sum.
  run.sinceLastSession = 60 * 60'000;
  run.manager->TryRefreshBotsOnNewSession();
  // The sleeping half applied its step at once; the active half holds it for its partial steps.
  TournamentBotModel& after = run.record->allBots.front();
  // The sum of applied and prepared points is the same whichever half this competitor belongs to.
  // Keeping the 77 as well would give more than 1005.
  EXPECT_EQ(after.playerData.points + after.CurrentTickPoints, 1005) << "the prepared 77 were dropped for the step of 5";
}

TEST(TournamentTickEngine, TheStopTakesOneLastStepOnlyWhenStoppedAndEightHoursAfterTheLastTick) {
  struct Case {
    bool stopped;
    int64_t lastTickHoursBeforeEnd;
    bool ticked;
  };
  // Both conditions are needed: 20 hours without the stop flag give no tick, and with the flag 7
  // hours are too few. Exactly 8 hours are enough here, unlike the catch-up after an absence,
  // which needs more than 8.
  for (const Case c : {Case{false, 20, false}, Case{true, 20, true}, Case{true, 7, false}, Case{true, 8, true}}) {
    TickRun run;
    run.manager->TryRefreshBotsOnNewSession();
    const int64_t end = TickRun::kStart + 3 * kDay;
    // The record keeps this time in DateTime ticks, while the test counts in milliseconds. The
    // clock stays one hour into the run, before all of these times, so the gap must be measured to
    // the run's end and not to now.
    run.record->lastBotTickTimestamp =
        Corvanta::Core::Utils::TimeTools::FromUnixMilliseconds(end - c.lastTickHoursBeforeEnd * kHour).Ticks;
    run.record->wasStopped = c.stopped;
    run.Restart();
    // The session above has already sent one tick, so the stop's own tick is counted as a
    // difference.
    const int before = run.Sent("tournamentBotTick");
    run.manager->OnTournamentStop();
    EXPECT_EQ(run.Sent("tournamentBotTick") - before, c.ticked ? 1 : 0) << c.stopped << " " << c.lastTickHoursBeforeEnd;
  }
}

TEST(TournamentTickEngine, PointsPlacesAndThePreviousResultAfterTheRun) {
  TickRun run;
  run.manager->TryRefreshBotsOnNewSession();
  EXPECT_EQ(run.manager->GetPlayerTick(), 0) << "a new run counts no sessions";
  const auto data = run.manager->GetLeaderboardData();
  EXPECT_EQ(data.LastShownLBPlace, run.manager->UserPlace()) << "never shown: the current place";
  EXPECT_EQ(data.LastShownLBPoints, 0);

  // A start value worse than any place on a board of 31, so the first comparison passes. After
  // that a rising score must not make the place worse, and 100000 is more than the competitors can
  // have reached.
  int32_t lastPlace = 1 << 20;
  for (const int32_t score : {0, 30, 200, 100000}) {
    run.record->SetPoints(score);
    run.manager->Refresh(score, true);
    EXPECT_LE(run.manager->UserPlace(), lastPlace) << score;
    lastPlace = run.manager->UserPlace();
    EXPECT_EQ(run.record->leaderboardPlace, lastPlace);
  }
  EXPECT_EQ(lastPlace, 1);
  const auto ordered = run.manager->GetLeaderboardData().OrderedPlayerList();
  EXPECT_TRUE(ordered.front().isUser);

  // Saving comes first: it raises the tournament index and stores the place, and the event sent
  // next reports both, index 1 and previous place 1.
  run.manager->TrySaveDataToPreviousLb();
  run.manager->SendTournamentResultEvent(0, "Dices");
  EXPECT_EQ(run.record->tournamentIndex, 1);
  EXPECT_EQ(run.record->previousLbData.Points, 100000);
  const HACustomEvent& results = run.sent.back();
  EXPECT_EQ(results.name(), "tournamentResults");
  // The numbers are read as int64_t; std::get throws if the event holds another type, so the type
  // is checked along with the value.
  EXPECT_EQ(std::get<int64_t>(*results.Find("desiredPlace")), -1);
  EXPECT_EQ(std::get<int64_t>(*results.Find("rewards")), 0);
  EXPECT_EQ(std::get<int64_t>(*results.Find("tournamentIndex")), 1);
  EXPECT_EQ(std::get<int64_t>(*results.Find("previousPlace")), 1);
}

TEST(TournamentTickEngine, ACorruptedSaveWithTheFirstIdTwiceKeepsOneCompetitorPerId) {
  TickRun run;
  // A copy, because inserting a vector's own elements through its iterators isn't allowed: growth
  // would invalidate them.
  auto bots = run.record->allBots;
  run.record->allBots.insert(run.record->allBots.end(), bots.begin(), bots.begin() + 3);
  run.record->allBots.push_back(bots.front());
  // Init is what cleans the record: 30 competitors plus 3 copies plus one more of the first make
  // 34, and one per id is left.
  TournamentLeaderboardManager again(run.World(), run.config, 5);
  again.Init();
  EXPECT_EQ(run.record->allBots.size(), 30u);
}

// --- the time engine ---

struct TimeRun {
  static inline const int64_t kStart = kInstallDay + 20 * kDay;
  static inline const int64_t kEnd = kStart + 3 * kDay;
  ClockGuard clock{kStart};
  std::shared_ptr<BotsProfileManagerDataItem> rotation = std::make_shared<BotsProfileManagerDataItem>();
  // Held as the base type, so that the record of another event can take its place, as the save
  // test below does with the slots' one.
  std::shared_ptr<BaseTournamentDataItem> record = std::make_shared<DicesUserData>();
  Platform::RandomGenerator random{9};
  std::vector<HACustomEvent> sent;

  // No start or end of the run is set here; this engine gets them through LeaderboardTime in Make,
  // which lets a test choose another length for the run.
  TournamentWorld World() {
    TournamentWorld w;
    w.record = [this] { return record.get(); };
    w.nowMs = [this] { return clock.clock->nowMs; };
    w.playerRank = [] { return 2; };
    w.lastRank = [] { return 10; };
    w.bots = std::make_shared<BotsProfileManager>(Catalogue(30, 10), [this] { return rotation; });
    w.ranks = std::make_shared<BotsRankConfig>();
    w.random = &random;
    w.send = [this](const HACustomEvent& e) { sent.push_back(e); };
    return w;
  }
  std::unique_ptr<LeaderboardManager> Make(LeaderboardParams params, int64_t start = kStart, int64_t end = kEnd) {
    return std::make_unique<LeaderboardManager>(std::move(params), LeaderboardTime{start, end}, World());
  }
};

// With these defaults the last result is first place with 600 points. The table holds one share
// for each place, and its length is up to the caller.
LeaderboardParams Params(std::vector<float> table, int32_t step = 1, int32_t points = 600, int32_t place = 1) {
  LeaderboardParams p;
  p.DefaultResultsTable = std::move(table);
  p.MinPointsStep = step;
  p.DefaultPlayerPoints = points;
  p.DefaultPlayerPlace = place;
  p.MinPointsToCountAsPlayed = 1;
  return p;
}

TEST(TournamentTimeEngine, TheTargetPlaceMovesDownFromTheTopAndUpFromBelow) {
  // Places count from 0 here. Above place 9 the target is two further down, and from 9 on it is
  // five further up, in both cases 9 at most: 1 gives 3, 8 gives 9 and not 10, 12 gives 7, 20
  // gives 9 and not 15.
  const std::vector<std::pair<int32_t, int32_t>> cases{{1, 3}, {8, 9}, {9, 4}, {20, 9}, {0, 2}, {14, 9}, {12, 7}};
  for (const auto& [previous, target] : cases)
    EXPECT_EQ(LeaderboardManager::CalculateDesiredPlayerPlace(previous), target) << previous;
}

TEST(TournamentTimeEngine, PointsAreSinglePrecisionRoundedHalfToEvenAndCutToTheStep) {
  struct Case {
    float share;
    int32_t previousPoints;
    int64_t atMs;  // since the start
    int32_t step;
    int32_t base, points;
  };
  // The table's index 2 (the default previous place) holds the share under test.
  const int64_t full = 3 * kDay - 3 * kHour;
  // The base is the previous points divided by the share, rounded. A place's points are base times
  // share times a growth factor of 0.1 plus 0.9 of the elapsed share, rounded again and then cut
  // down to a multiple of the step. Growth is complete three hours before the end, which is the
  // time called full.
  const std::vector<Case> cases{
      {2.0f, 5, full, 1, 2, 4},              // base 2.5 -> 2 (to even)
      {2.0f, 7, full, 1, 4, 8},              // base 3.5 -> 4 (to even)
      {1.0f, 25, 0, 1, 25, 2},               // 25 x 0.1 = 2.5 -> 2
      {1.0f, 35, 0, 1, 35, 4},               // 3.5 -> 4
      {1.0f, 570, full, 10, 570, 570},       // at the end of the growth: all of it
      {1.0f, 570, 0, 10, 570, 50},           // 57 -> 50 with a step of 10
      {1.0f, 1000, full / 2, 1, 1000, 550},  // halfway: 0.1 + 0.45
      {0.3f, 1000, full, 1, 3333, 1000},     // 1000 / 0.3 = 3333.33 -> 3333; x 0.3 = 999.9 -> 1000
  };
  for (const Case& c : cases) {
    TimeRun run;
    // The other shares are 9, so reading the wrong index would give a clearly different base: 1000
    // divided by 9 is 111, not 1000.
    auto manager = run.Make(Params({9, 9, c.share, 9, 9, 9, 9, 9, 9, 9}, c.step, c.previousPoints));
    run.clock.Set(TimeRun::kStart + c.atMs);
    EXPECT_EQ(manager->PointsBase(), c.base) << c.share << " " << c.previousPoints;
    EXPECT_EQ(manager->CurrentPointsForPlace(2), c.points) << c.share << " " << c.previousPoints << " at " << c.atMs;
  }
}

TEST(TournamentTimeEngine, TheElapsedShareIsHeldBetweenTheStartAndTheEndAndAShortRunIsGuarded) {
  TimeRun run;
  auto manager = run.Make(Params({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1000));
  struct Case {
    int64_t at;
    float share;
  };
  // Times outside the run are held at 0 and 1, and 1 is reached three hours before the end
  // already. The exact comparison of floats works because the share is expected to be held at
  // these two values.
  for (const Case c : {Case{TimeRun::kStart - kDay, 0.0f}, Case{TimeRun::kStart, 0.0f}, Case{TimeRun::kEnd - 3 * kHour, 1.0f},
                       Case{TimeRun::kEnd + kDay, 1.0f}}) {
    run.clock.Set(c.at);
    EXPECT_EQ(manager->TimePassedPercent(), c.share) << (c.at - TimeRun::kStart) / kHour << " h";
    EXPECT_GE(manager->CurrentPointsForPlace(0), 100) << "never below the starting tenth";
  }
  // This run lasts two hours, so the point three hours before its end lies before its start and
  // the length of the growth would be negative. The share has to jump from 0 to 1 and not be
  // divided by that length.
  auto shortRun = run.Make(Params({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1000), TimeRun::kStart, TimeRun::kStart + 2 * kHour);
  run.clock.Set(TimeRun::kStart - 1);
  EXPECT_EQ(shortRun->TimePassedPercent(), 0.0f);
  run.clock.Set(TimeRun::kStart + 1);
  EXPECT_EQ(shortRun->TimePassedPercent(), 1.0f) << "a run within the last three hours counts as over once begun";
}

TEST(TournamentTimeEngine, TheBoardShowsTwentyNineCompetitorsThePlayerAboveTiesAndTheReplayOfHisLastRun) {
  TimeRun run;
  std::vector<float> table(30, 1.0f);
  auto manager = run.Make(Params(table, 1, 1000));
  manager->CreateNewBotsAndTimePointsMap();
  // The record stores 30 competitors, but the board shows 29 of them and the player; the row with
  // id 30 is left out.
  ASSERT_EQ(run.record->botsList.size(), 30u);
  EXPECT_EQ(run.rotation->lastUsedBotRegistered, 21);
  run.clock.Set(TimeRun::kEnd);
  auto board = manager->GetLeaderboardDataForCurrentTime();
  ASSERT_EQ(board.size(), 30u);
  EXPECT_TRUE(std::none_of(board.begin(), board.end(), [](const auto& r) { return r.Id == 30; }));
  // Places are 1 to 30 without sharing, unlike the tick engine's dense places, so the order among
  // ties decides who stands where.
  for (size_t i = 0; i < board.size(); ++i) EXPECT_EQ(board[i].place, static_cast<int32_t>(i) + 1);
  EXPECT_EQ(board.back().isUser, true) << "no points yet";
  // Tied with all bots (1000 each at the end): the player is first, the bots keep their order.
  manager->SetPlayerPoints(1000);
  manager->Refresh();
  EXPECT_EQ(run.record->leaderboardPlace, 1) << "the stored place is the player's place now, not his last";
  board = manager->GetLeaderboardDataForCurrentTime();
  EXPECT_TRUE(board.front().isUser);
  EXPECT_EQ(board[1].Id, 1);
  EXPECT_EQ(board[2].Id, 2);

  // Past the threshold, bot 29 replays the previous run: what the player had at this moment.
  run.record->previousLbData.TimePointsMap = {{0.2f, 40}, {0.6f, 50}, {0.9f, 7}};
  run.clock.Set(TimeRun::kStart + (3 * kDay - 3 * kHour) / 2);
  board = manager->GetLeaderboardDataForCurrentTime();
  const auto competitor = std::find_if(board.begin(), board.end(), [](const auto& r) { return r.Id == 29; });
  ASSERT_NE(competitor, board.end());
  EXPECT_EQ(competitor->points, 40);
}

TEST(TournamentTimeEngine, PointsMakeATimeMapAndTheResultIsKeptOnlyPastTheThreshold) {
  TimeRun run;
  LeaderboardParams p = Params({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1000);
  p.MinPointsToCountAsPlayed = 50;
  auto manager = run.Make(p);
  manager->CreateNewBotsAndTimePointsMap();  // the run's start
  EXPECT_EQ(run.record->previousLbData.Place, 0) << "the default previous place, less one";
  EXPECT_EQ(run.record->previousLbData.Points, 1000);
  // Adding nothing must leave no entry in the time map, or a later replay would hold a moment
  // without a gain.
  manager->AddPlayerPoints(0);
  EXPECT_TRUE(run.record->currentTimePointsMap.empty());
  run.clock.Set(TimeRun::kStart + (3 * kDay - 3 * kHour) / 4);
  manager->AddPlayerPoints(30);
  ASSERT_EQ(run.record->currentTimePointsMap.size(), 1u);
  EXPECT_FLOAT_EQ(run.record->currentTimePointsMap[0].Time, 0.25f);
  manager->Refresh();
  // The player has 30 points and the limit is 50, so the result isn't kept. A second 30 makes 60
  // and the same call stores it, together with the map.
  manager->TrySaveDataToPreviousLb();
  EXPECT_EQ(run.record->tournamentIndex, 0) << "below the threshold the previous result stays";
  manager->AddPlayerPoints(30);
  manager->Refresh();
  manager->TrySaveDataToPreviousLb();
  EXPECT_EQ(run.record->tournamentIndex, 1);
  EXPECT_EQ(run.record->previousLbData.Points, 60);
  // Both gains came at the same moment, as the clock didn't move between them, and still make two
  // entries.
  EXPECT_EQ(run.record->previousLbData.TimePointsMap.size(), 2u);
  manager->SendTournamentResultEvent(0, "Dices");
  ASSERT_FALSE(run.sent.empty());
  EXPECT_EQ(run.sent.back().name(), "tournamentResults");
}

// The profile keeps the written text of its sub-records and writes again only those that changed
// since. The engines move a board between saves without a save of their own: the profile's next
// save, for another change, stores the moved board, as a whole write of the profile does.
TEST(TournamentEngines, ABoardMovedBetweenSavesIsInTheProfilesNextSaveAsAWholeWriteHasIt) {
  Platform::Testing::TempDir dir;
  // The directory is declared before the database, so it is destroyed after it and the file is
  // closed before its folder goes.
  auto opened = Platform::Prefs::Open(dir / "prefs.db");
  ASSERT_TRUE(opened.ok()) << opened.error;
  std::shared_ptr<Platform::Prefs> prefs(std::move(*opened));
  DataStorage<UserProfileData> storage("UserProfile", std::make_shared<PreferencesDataProxy>(prefs, false), false);
  auto profile = std::make_shared<UserProfileData>();
  profile->Id = 1;
  storage.Set(profile, 0, false);
  profile->InjectData(std::make_shared<ProfileData>());

  // The run works directly on the profile's own record, and so does the time engine below with the
  // slots' one. That lets the engines change data the profile has already written as text.
  TickRun tick(30, profile->DicesUserData);
  TimeRun time;
  time.record = profile->SlotsUserData;
  std::vector<float> table(30, 1.0f);
  auto timeManager = time.Make(Params(table, 1, 1000));
  timeManager->CreateNewBotsAndTimePointsMap();
  const auto stored = [&] { return prefs->GetString("UserProfile1"); };
  // The reference: all fields written anew, without any text kept from an earlier save.
  const auto whole = [&] {
    std::string text;
    StoredJson::WriteFieldsText(*profile, text);
    return text;
  };
  // Notifies for a record that no engine touches. The moved board must be found and written
  // although nothing announced its change.
  const auto anotherRecordsSave = [&] { profile->FreeHelpers->Notify(); };
  int32_t stars = 0;
  // The number grows with each call, so the profile's own field really changes each time.
  const auto profilesOwnSave = [&] { profile->SetStars(++stars); };
  struct Move {
    const char* what;
    std::function<void()> move;
    std::function<void()> nextSave;
  };
  // The moves run in this order on one profile, each from the state the last one left. The refresh
  // with 0 points needs the one with 100000 before it, or the places would have nothing to return
  // to.
  const std::vector<Move> moves = {
      {"the tick engine's competitors of a new run", [&] { tick.manager->OnTournamentStart(); }, anotherRecordsSave},
      {"the tick engine's places under the player's new points", [&] { tick.manager->Refresh(100000, false); },
       anotherRecordsSave},
      {"the tick engine's places as they were", [&] { tick.manager->Refresh(0, false); }, profilesOwnSave},
      {"the time engine's board a day later",
       [&] {
         time.clock.Set(TimeRun::kStart + kDay);
         timeManager->GetLeaderboardDataForCurrentTime();
       },
       anotherRecordsSave},
      {"the time engine's board at the end",
       [&] {
         time.clock.Set(TimeRun::kEnd);
         timeManager->GetLeaderboardDataForCurrentTime();
       },
       profilesOwnSave}};
  // Brings the stored text up to date with the setup above, so that a difference found later comes
  // from the move being tested.
  anotherRecordsSave();
  Platform::LogCapture log;  // a developer build checks each write against a whole one
  for (const auto& [what, move, nextSave] : moves) {
    const std::string before = stored();
    move();
    EXPECT_EQ(stored(), before) << what << ": the move saves nothing by itself";
    nextSave();
    EXPECT_NE(stored(), before) << what;
    EXPECT_EQ(stored(), whole()) << what;
    EXPECT_FALSE(log.Contains("changed without telling")) << what;
  }
}

TEST(TournamentTimeEngine, AResultsTableWithAValueOfZeroOrLessIsRefusedWhenItLoads) {
  struct Case {
    std::vector<float> table;
    int32_t step;
    bool refused;
  };
  // Besides a share of 0 or less, a table that is too short (5 values) and a step of 0 are
  // refused.
  const std::vector<Case> cases{
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, false}, {{1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, 1, true},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, -2}, 1, true}, {{1, 1, 1, 1, 1}, 1, true},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, true},
  };
  for (const Case& c : cases) {
    LeaderboardConfig config;
    config.Params = Params(c.table, c.step);
    EXPECT_EQ(config.Validate(), c.refused ? 1 : 0);
    // Validate replaces what it refuses, so the parameters can be used after it in either case.
    EXPECT_TRUE(config.Params.IsValid()) << "a refused table falls back to the defaults";
  }
  // Handed one anyway, the engine counts a share of 0 as 1 rather than dividing by it.
  TimeRun run;
  // Validate isn't called on this path, so the engine itself has to cope with the zeros. 500
  // divided by 1 gives the expected base of 500.
  auto manager = run.Make(Params({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 500));
  EXPECT_EQ(manager->PointsBase(), 500);
}

// --- leagues ---

TEST(TournamentLeagues, MovesOneStepWithinWoodAndDiamondAndWaitsToBeShown) {
  struct Case {
    LeagueType from;
    bool up;
    LeagueType to;
    bool changed;
  };
  // None lies below Wood: a rise leads from it into Wood, and a fall leaves it as it is. At either
  // end of the scale nothing changes, no event is sent and there is nothing to show.
  const std::vector<Case> cases{
      {LeagueType::Wood, true, LeagueType::Bronze, true},      {LeagueType::Gold, true, LeagueType::Diamond, true},
      {LeagueType::Diamond, true, LeagueType::Diamond, false}, {LeagueType::Wood, false, LeagueType::Wood, false},
      {LeagueType::Silver, false, LeagueType::Bronze, true},   {LeagueType::None, true, LeagueType::Wood, true},
      {LeagueType::None, false, LeagueType::None, false},
  };
  for (const Case& c : cases) {
    auto record = std::make_shared<UserLeagueData>();
    record->currentLeague = c.from;
    record->previousLeague = c.from;
    std::vector<HACustomEvent> sent;
    LeaguesManager leagues([&] { return record; }, [&](const HACustomEvent& e) { sent.push_back(e); });
    leagues.OnTournamentComplete(c.up, 4);
    EXPECT_EQ(record->currentLeague, c.to);
    EXPECT_EQ(leagues.NeedToShow(), c.changed);
    ASSERT_EQ(sent.size(), c.changed ? 1u : 0u);
    if (c.changed) {
      EXPECT_EQ(std::get<std::string>(*sent[0].Find("league")), TournamentAnalytics::LeagueName(c.to));
      EXPECT_EQ(std::get<int64_t>(*sent[0].Find("place")), 4);
    }
  }
  // Two changes before the dialog: it shows the league before the second and the current one.
  auto record = std::make_shared<UserLeagueData>();
  LeaguesManager leagues([&] { return record; }, {});
  leagues.Upgrade(1);
  leagues.Upgrade(1);
  EXPECT_EQ(leagues.PreviousLeague(), LeagueType::Bronze);
  EXPECT_EQ(leagues.CurrentLeague(), LeagueType::Silver);
  // Marks the change as seen; until this call NeedToShow keeps asking for the dialog.
  leagues.OnChangeLeagueShown();
  EXPECT_FALSE(leagues.NeedToShow());
}

}  // namespace
}  // namespace Tillbrook::Game
