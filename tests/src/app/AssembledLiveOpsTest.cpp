// A calendar event in the game as `tillbrook` starts it: an event of the SlotsForGold type, declared
// in this file alone (the game's own coin slots are set aside while it runs), runs the packaged
// starting calendar's SlotsForGold run. With the clock moved it starts
// at its real start (the calendar time plus the player's shift), its record survives a restart, it
// stops at its end and grants its reward once. And the built event types over the packaged calendar,
// reached by the developer clock flag.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "app/LiveOpsWiring.h"
#include "core/ClockShift.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/engine/Log.h"
#include "src/app/AssembledGame.h"
#include "src/app/StandInServer.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

// Only this file's test runs the event; in the other tests of the program it has no type.
bool LiveOpsarmed = false;
// A bundle the event needs besides, when a test names one.
std::string neededBundle;

class TestSlotsForGoldEvent : public BaseCalendarEventManager {
 public:
  explicit TestSlotsForGoldEvent(const LiveOpsEventContext& context)
      : profile_(context.profile), type_(LiveOpsarmed ? LiveOpsEventType::SlotsForGold : LiveOpsEventType::None) {}
  LiveOpsEventType EventType() const override { return type_; }
  BaseEventDataItem* EventRecord() const override {
    const auto profile = profile_ ? profile_() : nullptr;
    return profile ? profile->SlotsForGoldUserData.get() : nullptr;
  }
  void ForceStopEvent() override { endingDropped_ = true; }
  std::vector<std::string> EssentialBundles() const override {
    return neededBundle.empty() ? std::vector<std::string>{} : std::vector<std::string>{neededBundle};
  }
  // The run's record is saved with its start (the count of runs included).
  void InitEvent(const std::string& eventId) override {
    BaseCalendarEventManager::InitEvent(eventId);
    SaveRecord();
  }
  // The run's prize is paid with its ending, unless the ending was dropped.
  void StopEvent() override {
    const bool wasRunning = Model().isActive;
    endingDropped_ = false;
    TrySkipEventEnding();
    if (wasRunning && !endingDropped_) {
      RewardData coins;
      coins.RewardType = RewardTypes::coins;
      coins.Count = 100;
      SimpleRewardManager prize(RewardServices::Default(), {coins}, "SlotsForGold");
      prize.ApplyRewards(nullptr);
    }
    LiveopsEventManager::StopEvent();
  }

 private:
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  LiveOpsEventType type_;
  bool endingDropped_ = false;
};

const LiveOpsEventRegistration kSlotsForGold("TestSlotsForGold", [](const LiveOpsEventContext& context) {
  return std::make_shared<TestSlotsForGoldEvent>(context);
});

// While armed, the game's own coin slots make way for this file's event of their type.
struct Armed {
  Armed() {
    LiveOpsarmed = true;
    if (const LiveOpsEventMaker* own = LiveOpsEventTypes::Find("SlotsForGold")) {
      coinSlots = *own;
      LiveOpsEventTypes::Unregister("SlotsForGold");
    }
  }
  ~Armed() {
    LiveOpsarmed = false;
    if (coinSlots) LiveOpsEventTypes::Register("SlotsForGold", std::move(coinSlots));
  }
  LiveOpsEventMaker coinSlots;
};

LiveOpsManager* LiveOpsModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<LiveopsEventManager> SlotsForGold() {
  LiveOpsManager* module = LiveOpsModule();
  return module ? module->ManagerOfType("TestSlotsForGold") : nullptr;
}

TEST(AssembledLiveOps, ACalendarRunStartsAtItsRealStartSurvivesARestartAndPaysOnceAtItsEnd) {
  const Armed arm;
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  // The packaged starting calendar's SlotsForGold run: days 4 to 6 after the install day, calendar time.
  const auto profile = game.Profile();
  const int64_t installDay = TimeTools::UtcDayStart(profile->InstallTime());
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const int64_t realStart = installDay + 4 * TimeTools::kMsPerDay + shift;
  const int64_t realEnd = installDay + 6 * TimeTools::kMsPerDay + shift;
  ASSERT_NE(SlotsForGold(), nullptr);
  EXPECT_FALSE(SlotsForGold()->Model().isActive);
  const auto moveTo = [&](int64_t ms) { clock.clock->shiftSeconds += (ms - TimeManager::Now()) / 1000 + 1; };

  moveTo(realStart - 3000);
  LiveOpsModule()->Tick();
  EXPECT_FALSE(SlotsForGold()->Model().isActive) << "not before its real start";
  moveTo(realStart);
  LiveOpsModule()->Tick();
  ASSERT_TRUE(SlotsForGold()->Model().isActive);
  EXPECT_EQ(SlotsForGold()->Model().currentEventId, "tut_slotsforgold_1");
  EXPECT_EQ(SlotsForGold()->EndTimestamp(), realEnd);
  const nlohmann::json stored = game.StoredProfile()["SlotsForGoldUserData"];
  EXPECT_TRUE(stored["model"]["isActive"].get<bool>());
  EXPECT_EQ(stored["eventCount"].get<int>(), 1);

  // A restart within the run goes on with it.
  moveTo(realStart + 5 * TimeTools::kMsPerHour);
  ASSERT_TRUE(game.Restart());
  ASSERT_NE(SlotsForGold(), nullptr);
  EXPECT_TRUE(SlotsForGold()->Model().isActive);
  EXPECT_EQ(SlotsForGold()->Model().currentEventId, "tut_slotsforgold_1");
  EXPECT_EQ(game.Profile()->SlotsForGoldUserData->eventCount, 1) << "the same run, not a new one";
  const int32_t coinsBefore = game.Profile()->Coins();

  // The per-second step stops it at its end and its prize is paid once.
  moveTo(realEnd - 3000);
  LiveOpsModule()->Tick();
  EXPECT_TRUE(SlotsForGold()->Model().isActive);
  moveTo(realEnd);
  LiveOpsModule()->Tick();
  EXPECT_FALSE(SlotsForGold()->Model().isActive);
  const int32_t coinsAfter = game.Profile()->Coins();
  EXPECT_GT(coinsAfter, coinsBefore);
  LiveOpsModule()->Tick();
  ASSERT_TRUE(game.Restart());
  EXPECT_FALSE(SlotsForGold()->Model().isActive) << "the finished run does not start again";
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter) << "paid once";
  EXPECT_TRUE(game.StoredProfile()["SlotsForGoldUserData"]["tutorialEventPassed"].get<bool>());
  EXPECT_FALSE(game.StoredProfile()["SlotsForGoldUserData"]["model"]["isActive"].get<bool>());
  EXPECT_TRUE(game.StoredProfile()["SlotsForGoldUserData"]["model"]["Entry"].is_null());
}

// An event whose bundle the game does not have asks the game's background downloader for it; the
// download that cannot happen (no server here) is logged as such, the run does not start, and the
// module's next checks ask again.
TEST(AssembledLiveOps, AnEventWhoseBundleIsMissingAsksTheDownloaderAndDoesNotStartWithoutIt) {
  const Armed arm;
  neededBundle = "slotsforgold_not_packaged";
  struct Reset {
    ~Reset() { neededBundle.clear(); }
  } reset;
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  const auto profile = game.Profile();
  const int64_t realStart = TimeTools::UtcDayStart(profile->InstallTime()) + 4 * TimeTools::kMsPerDay +
                            TimeTools::NormalizeShift(profile->InstallTimeRounded());
  clock.clock->shiftSeconds += (realStart - TimeManager::Now()) / 1000 + 1;
  Platform::LogCapture log;
  LiveOpsModule()->Tick();
  ASSERT_NE(SlotsForGold(), nullptr);
  EXPECT_FALSE(SlotsForGold()->Model().isActive) << "not started without its bundle";
  const auto notArrived = [&log] {
    for (const auto& l : log.Lines())
      if (l.message.find("slotsforgold_not_packaged did not arrive") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(game.player().StepUntil(notArrived, 60 * 10)) << "the failed download is said";
  const EventBundleLoader* loader = SlotsForGold()->BundleLoader();
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->IsAsked("slotsforgold_not_packaged"));
  EXPECT_FALSE(SlotsForGold()->Model().isActive);
  EXPECT_FALSE(SlotsForGold()->IsCurrentMetaGameEventActive());
  const auto asks = [&log] {
    int n = 0;
    for (const auto& l : log.Lines())
      n += l.message.find("asks for 1 bundle(s), first slotsforgold_not_packaged") != std::string::npos;
    return n;
  };
  const int asked = asks();
  EXPECT_GE(asked, 1);
  for (int i = 0; i < 60; ++i) LiveOpsModule()->Tick();
  EXPECT_GT(asks(), asked) << "asked again at the module's next check";
  EXPECT_FALSE(SlotsForGold()->Model().isActive);
}

}  // namespace

#ifdef TILLBROOK_DEV_TOOLS
namespace {

// A start of the game as `tillbrook --clock-shift H` makes it: the flag applied once the
// preferences are open, before the first frame.
bool StartWithClockShift(AssembledGame& game, int hours) {
  if (!game.Launch()) return false;
  SetDeveloperClockShift(hours);
  return game.CompleteStartUp();
}

struct NoClockShift {
  ~NoClockShift() {
    ClockShift::SetHours(0);
    TimeManager::OnHoursShiftChanged();
  }
};

int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool Runs(LiveOpsEventType type, const std::string& id) {
  const auto manager = LiveOpsModule() ? LiveOpsModule()->GetManagerByType(type) : nullptr;
  return manager && manager->IsCurrentMetaGameEventActive() && manager->Model().currentEventId == id;
}

}  // namespace

// A new install, played past its first round and brought by the developer panel to the glade
// before the endless one (the master league's place), is started again and again as
// `tillbrook --clock-shift H` starts it, with H an hour before and after the start and the end of
// each built event type's first run that its requirements allow: each run starts at its real start,
// goes on over the restarts within it, and stops at its end. Every start logs the calendar's types
// without a built event, once. The invite event needs the server's referral key, so the stand-in
// server answers.
TEST(AssembledClockFlag, EachBuiltTypesRunStartsAndStopsAtItsRealTimeAcrossRestarts) {
  const NoClockShift reset;
  TillbrookTest::StandInServer standIn(/*inviteEvent=*/true);
  standIn.server.SetSummary({{"actions",
                              {{{"action", "ClientVersions"},
                                {"data", {{"minVersion", "0.0.1"}, {"inviteUrl", "https://tillbrook.example/i/{0}"}}}}}}});
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  TillbrookTest::DeveloperPanel()->controller().SetLevel(120);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (game.Profile()->CurrentGladeId() < 11) {
    const int32_t before = game.Profile()->CurrentGladeId();
    TillbrookTest::DeveloperPanel()->controller().NextGlade();
    ASSERT_EQ(game.Profile()->CurrentGladeId(), before + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  game.Profile()->SetPlayedLevelsAmount(40);

  // Each built type's first run that starts four days on (past every type's days since the install).
  const int64_t shift = LiveOpsModule()->Calendar().Shift();
  const int64_t t0 = TimeManager::Now();
  std::map<LiveOpsEventType, EventCalendarEntry> runs;
  for (const auto& [id, entry] : LiveOpsModule()->Calendar().Calendar()) {
    if (!LiveOpsModule()->GetManagerByType(entry.Type) || entry.StartTimestamp + shift < t0 + 96 * TimeTools::kMsPerHour)
      continue;
    // The fireworks wait for a seasoned player (many more levels played than this one's); their run
    // is the story of AssembledLevelEventGames.
    if (entry.Type == LiveOpsEventType::Fireworks) continue;
    auto& run = runs[entry.Type];
    if (run.ID.empty() || entry.StartTimestamp < run.StartTimestamp) run = entry;
  }
  for (LiveOpsEventType type :
       {LiveOpsEventType::SimpleMission, LiveOpsEventType::Dices, LiveOpsEventType::CascadeOffer, LiveOpsEventType::Viral,
        LiveOpsEventType::MasterLeague, LiveOpsEventType::PvpCompetition, LiveOpsEventType::Decor})
    ASSERT_TRUE(runs.contains(type)) << LiveOpsEventTypeName(type) << " has a run in the packaged calendar";
  // The endless levels run on the last glade only; they come after.
  runs.erase(LiveOpsEventType::EndlessLevels);

  // What each whole hour of shift must show: per run, whether it runs then.
  std::map<int, std::vector<std::pair<const EventCalendarEntry*, bool>>> checks;
  const auto hourOf = [&](int64_t ms) { return static_cast<int>((ms + shift - t0) / TimeTools::kMsPerHour); };
  for (const auto& [type, run] : runs) {
    checks[hourOf(run.StartTimestamp) - 1].push_back({&run, false});
    checks[hourOf(run.StartTimestamp) + 2].push_back({&run, true});
    checks[hourOf(run.EndTimestamp) - 1].push_back({&run, true});
    checks[hourOf(run.EndTimestamp) + 2].push_back({&run, false});
  }
  for (const auto& [hours, expected] : checks) {
    game.Stop();
    Platform::LogCapture log;
    ASSERT_TRUE(StartWithClockShift(game, hours));
    EXPECT_NEAR(static_cast<double>(TimeManager::Now() - WallClockMs() - TillbrookTest::ShiftedClock::AheadOfWallMs()),
                hours * 3.6e6, 60'000)
        << "the flag moves the clock";
    int skippedLines = 0;
    for (const auto& line : log.Lines())
      if (line.message.starts_with("calendar runs without a built event are skipped: ")) {
        ++skippedLines;
        EXPECT_EQ(line.message.find("Vegetables"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("Racing"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("SimpleMission"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("Decor"), std::string::npos) << line.message;
      }
    EXPECT_EQ(skippedLines, 1) << "at " << hours << " h";
    for (const auto& [run, running] : expected)
      EXPECT_EQ(Runs(run->Type, run->ID), running) << run->ID << " at " << hours << " h";
  }

  // On the last glade the endless levels run, and go on after a restart.
  TillbrookTest::DeveloperPanel()->controller().NextGlade();
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_EQ(game.Profile()->CurrentGladeId(), 12);
  const auto endless = LiveOpsModule()->GetManagerByType(LiveOpsEventType::EndlessLevels);
  ASSERT_TRUE(game.player().StepUntil([&] { return endless->IsCurrentMetaGameEventActive(); }, 60 * 5));
  const std::string endlessRun = endless->Model().currentEventId;
  game.Stop();
  ASSERT_TRUE(StartWithClockShift(game, checks.rbegin()->first + 1));
  EXPECT_TRUE(Runs(LiveOpsEventType::EndlessLevels, endlessRun));
  EXPECT_FALSE(LiveOpsModule()->GetManagerByType(LiveOpsEventType::MasterLeague)->IsCurrentMetaGameEventActive());
}
#endif
