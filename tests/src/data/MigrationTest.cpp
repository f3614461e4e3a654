// Profiles saved by older builds: a table of old texts and the records they become.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/PreferencesDataProxy.h"
#include "data/SaveVersionConverter.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using Platform::LogCapture;
using Testing::kFixedNow;
using Testing::Parse;

// An old per-event model with every member the conversion needs.
Json OldModel(const std::string& entityId, std::int64_t endTime, const std::string& skin = "default") {
  // The end time decides what a converted record becomes, so it is a parameter, along with the id
  // and the skin. Members that a single tournament type needs, such as prevMultiplier, are added
  // by the cases.
  Json m = Parse(R"({"wasStarted":true,"wasStopped":false,"leaderboardPlace":4,"pendingCollectedCurrency":1,
    "currentCollectedCurrency":2,"totalCollectedCurrency":3,"pendingCollectedPoints":5,"currentMultiplier":2,
    "currentCollectedPoints":120,"lastShownLBPoints":100,"lastShownLBPlace":6,"tournamentTickCount":9,
    "tournamentSessionCount":2,"lastBotTickTimestamp":638450000000000001,"lastTournamentPlayedDay":638450000000000002,
    "allBots":[{"playerData":{"Id":3,"points":50,"name":"Bot"},"progressData":{"Id":3,"ticks":[1,2]},"lastTickIndex":1}],
    "pendingStageCompleted":1,"tournamentRewardApplied":false,"pendingParticipationReward":true,
    "participationRewardApplied":false,"introShowed":true,"DEFAULT_PLAYER_TICK":7})");
  m["entityId"] = entityId;
  m["skinId"] = skin;
  m["endTime"] = endTime;
  return m;
}

// Every member of OldModel, as the present record holds it.
void ExpectEveryOldMember(const BaseTournamentDataItem& r) {
  // wasStopped is not checked here because it does not have to survive as stored: the model holds
  // false, yet the ended gem hunt expects true.
  EXPECT_TRUE(r.wasStarted);
  EXPECT_EQ(r.leaderboardPlace, 4);
  EXPECT_EQ(r.pendingCollectedCurrency, 1);
  EXPECT_EQ(r.currentCollectedCurrency, 2);
  EXPECT_EQ(r.totalCollectedCurrency, 3);
  EXPECT_EQ(r.pendingCollectedPoints, 5);
  EXPECT_EQ(r.currentMultiplier, 2);
  EXPECT_EQ(r.currentCollectedPoints, 120);
  EXPECT_EQ(r.lastShownLBPoints, 100);
  EXPECT_EQ(r.lastShownLBPlace, 6);
  EXPECT_EQ(r.tournamentTickCount, 9);
  EXPECT_EQ(r.tournamentSessionCount, 2);
  // Both big values lie beyond 2^53, where a double can no longer hold each integer. Near
  // 638450000000000000 doubles are 128 apart, so a detour through double would turn the endings
  // 001 and 002 both into 000, and these exact comparisons would fail.
  EXPECT_EQ(r.lastBotTickTimestamp, 638450000000000001);
  EXPECT_EQ(r.lastTournamentPlayedDay, 638450000000000002);
  EXPECT_EQ(r.allBots.size(), 1u);
  EXPECT_EQ(r.pendingStageCompleted, 1);
  EXPECT_FALSE(r.tournamentRewardApplied);
  EXPECT_TRUE(r.pendingParticipationReward);
  EXPECT_FALSE(r.participationRewardApplied);
  EXPECT_TRUE(r.introShowed);
  EXPECT_EQ(r.DEFAULT_PLAYER_TICK, 7);
}

// m_keys stays empty while the models sit in m_values, so a case passes only if the conversion
// finds a model by its own entityId and does not depend on the keys.
Json OldTournament(const std::string& weekly, const std::string& active, std::vector<Json> models) {
  Json t = Json::object();
  t["lastActiveWeeklyTournamentEntityId"] = weekly;
  t["lastActiveTournamentEntityId"] = active;
  t["tournamentModels"] = Json::object();
  t["tournamentModels"]["m_keys"] = Json::array();
  t["tournamentModels"]["m_values"] = models;
  return t;
}

// The old text is a function, so each row can build it from the times of the running test. The
// check gets the log captured during the load of its own row, which lets a row count errors from
// zero.
struct Case {
  const char* name;
  std::function<Json()> oldText;
  std::function<void(const UserProfileData&, const LogCapture&)> check;
};

class MigrationTest : public Testing::DataTest {
 protected:
  // Sends the text through the real load path: it is stored under the collection name followed by
  // the id 1, and the conversion runs as part of the load. Returns null if the load gives no item
  // 1, so callers have to test the result.
  std::shared_ptr<UserProfileData> LoadStored(const std::string& text) {
    EXPECT_TRUE(prefs->SetString("UserProfile1", text));
    PreferencesDataProxy proxy(prefs, true);
    std::shared_ptr<UserProfileData> profile;
    // The callback writes to a local by reference, so the load has to answer before this function
    // returns.
    proxy.Load<UserProfileData>(
        "UserProfile", [&](ItemMap<UserProfileData> items) { profile = items.find(1); }, true);
    return profile;
  }
};

TEST_F(MigrationTest, OldTextsBecomeThePresentRecords) {
  // One hour either side of the fixed clock: 1709650020000 and 1709642820000.
  const std::int64_t future = kFixedNow + 3600000, past = kFixedNow - 3600000;
  const Case cases[] = {
      {"already migrated: not parsed again",
       [&] { return Parse(R"({"Id":1,"version":"2.30.0","decor":{"eventCurrencyAmount":40}})"); },
       [](const UserProfileData& p, const LogCapture&) {
         // A stored version, here 2.30.0, is enough to skip the conversion. It is still raised to
         // the fixture's 2.41.7, while the 40 in the old decor member never reaches the record.
         EXPECT_EQ(p.version, "2.41.7");
         EXPECT_EQ(p.DecorUserData->currentCollectedCurrency, 0);
       }},
      {"no old members: left as read", [] { return Parse(R"({"Id":1,"coins":70})"); },
       [](const UserProfileData& p, const LogCapture& log) {
         EXPECT_EQ(p.coins, 70);
         EXPECT_EQ(p.version, "2.41.7");
         EXPECT_TRUE(p.DecorUserData);
         // Missing old members are a normal case, so the steps must pass over them without logging
         // an error.
         EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
       }},
      {"decor ending in the future",
       [&] {
         Json j = Parse(R"({"Id":1,"decor":{"eventCurrencyAmount":40,"model":{"currentEventId":"decor_5"}}})");
         j["decor"]["tutorialEventEndTimestamp"] = future;
         return j;
       },
       [&](const UserProfileData& p, const LogCapture&) {
         const auto& d = *p.DecorUserData;
         EXPECT_EQ(d.currentCollectedCurrency, 40);
         EXPECT_EQ(d.model.currentEventId, "decor_5");
         // The old text has no isActive; it follows from the end time, 1709650020000, being later
         // than the clock's 1709646420000.
         EXPECT_TRUE(d.model.isActive);
         EXPECT_EQ(d.prolongedEventEndTimestamp, future);
         // The old text names no skin, so this value does not come from the save.
         EXPECT_EQ(d.model.skinId, "garden");
       }},
      {"decor ended, no calendar entry",
       [&] {
         // The old layout is recognised under this member name as well as under "decor".
         Json j = Parse(R"({"Id":1,"DecorUserData":{"eventCurrencyAmount":1,"model":{"currentEventId":"decor_5"}}})");
         j["DecorUserData"]["tutorialEventEndTimestamp"] = past;
         return j;
       },
       [](const UserProfileData& p, const LogCapture&) {
         // An ended decor event loses its id although the text names decor_5, whereas the ended
         // gem hunt below keeps its id.
         EXPECT_EQ(p.DecorUserData->model.currentEventId, "");
         EXPECT_FALSE(p.DecorUserData->model.isActive);
       }},
      {"coin slot without an end time: isActive not copied",
       [] {
         return Parse(
             R"({"Id":1,"slotsForGold":{"model":{"currentEventId":"sfg","isActive":true,"coinsSpent":30,"rewardsGot":2}}})");
       },
       [](const UserProfileData& p, const LogCapture&) {
         const auto& s = *p.SlotsForGoldUserData;
         EXPECT_EQ(s.model.currentEventId, "sfg");
         // The text says true, but without an end time the event does not count as running. The
         // next row adds a future end to the same kind of model and expects true.
         EXPECT_FALSE(s.model.isActive);
         // These two counters move out of the old nested model and into the record itself.
         EXPECT_EQ(s.coinsSpent, 30);
         EXPECT_EQ(s.rewardsGot, 2);
       }},
      {"coin slot running",
       [&] {
         Json j = Parse(
             R"({"Id":1,"SlotsForGoldUserData":{"model":{"currentEventId":"sfg","isActive":true,"coinsSpent":3,"rewardsGot":1}}})");
         j["SlotsForGoldUserData"]["tutorialEventEndTimestamp"] = future;
         return j;
       },
       [&](const UserProfileData& p, const LogCapture&) {
         EXPECT_TRUE(p.SlotsForGoldUserData->model.isActive);
         EXPECT_EQ(p.SlotsForGoldUserData->prolongedEventEndTimestamp, future);
       }},
      {"weekly gem hunt with a multiplier of 0, ended",
       [&] {
         Json m = OldModel("GemHunt_7", past);
         m["prevMultiplier"] = 0;
         m["stagesCompleted"] = Parse("[true,false]");
         // A braced list whose elements are all pairs starting with a string becomes a JSON
         // object, not an array.
         return Json{{"Id", 1}, {"Tournament", OldTournament("GemHunt_7", "", {m})}};
       },
       [](const UserProfileData& p, const LogCapture&) {
         const auto& g = *p.GemHuntUserData;
         // The stored 0 is raised to 1.
         EXPECT_EQ(g.prevMultiplier, 1);
         EXPECT_EQ(g.model.skinId, "TimerBased") << "an old skin \"default\" keeps the fallback";
         EXPECT_EQ(g.model.currentEventId, "GemHunt_7");
         // The old model holds false; the end time, an hour before the clock, turns it into true.
         EXPECT_TRUE(g.wasStopped);
         EXPECT_FALSE(g.model.isActive);
         EXPECT_TRUE(g.tutorialEventPassed);
         EXPECT_EQ(g.stagesCompleted, (std::vector<bool>{true, false}));
         EXPECT_EQ(g.lastBotTickTimestamp, 638450000000000001);
         // ASSERT returns from this lambda only: a wrong size skips the rest of this row's checks,
         // keeps the index below in range, and lets the table go on.
         ASSERT_EQ(g.allBots.size(), 1u);
         EXPECT_EQ(g.allBots[0].playerData.name, "Bot");
         ExpectEveryOldMember(g);
       }},
      {"active dice board, Cyrillic members",
       [&] {
         Json m = OldModel("Dices_2", future, "winter");
         m["pendingCellReward"] = Parse(R"({"cellIndex":5,"cellRewardType":1,"rewards":[{"RewardType":4,"Count":50,"Key":""}]})");
         // The two bytes are the UTF-8 form of the Cyrillic letter that looks like a Latin c, and
         // the key must keep it to be found. A hex escape swallows every hex digit that follows,
         // so this literal works because "u" is not one; before a letter from a to f it would have
         // to be split.
         m["\xD1\x81urrentCellIndex"] = 5;
         m["\xD1\x81urrentRound"] = 2;
         m["pendingRoundRewards"] = Parse(R"([{"RewardType":1,"Count":1,"Key":""}])");
         // The model with the id "other" comes first, so taking the first model instead of
         // matching the id would fail. The member is spelt "tournaments" here, which has to work
         // like "Tournament".
         return Json{{"Id", 1}, {"tournaments", OldTournament("", "Dices_2", {OldModel("other", 0), m})}};
       },
       [&](const UserProfileData& p, const LogCapture&) {
         const auto& d = *p.DicesUserData;
         EXPECT_EQ(d.currentCellIndex, 5);
         EXPECT_EQ(d.currentRound, 2);
         EXPECT_EQ(d.pendingCellReward.rewards.at(0).Count, 50);
         EXPECT_EQ(d.pendingRoundRewards.size(), 1u);
         EXPECT_EQ(d.model.skinId, "winter");
         EXPECT_TRUE(d.model.isActive);
         EXPECT_EQ(d.prolongedEventEndTimestamp, future);
         ExpectEveryOldMember(d);
       }},
      {"dice members spelt with a Latin c are not found",
       [&] {
         Json m = OldModel("Dices_2", future);
         m["pendingCellReward"] = Parse(R"({"cellIndex":5})");
         // Same members as in the row above, apart from the first letter of this key and the next.
         m["currentCellIndex"] = 5;
         m["currentRound"] = 2;
         m["pendingRoundRewards"] = Json::array();
         return Json{{"Id", 1}, {"Tournament", OldTournament("", "Dices_2", {m})}};
       },
       [](const UserProfileData& p, const LogCapture& log) {
         EXPECT_TRUE(log.Contains("Convertation tournament error: "));
         EXPECT_EQ(p.DicesUserData->model.currentEventId, "") << "the half-made record is dropped";
         // The version rises even though the step failed. Since a stored version skips the
         // conversion, as in the first row, the failed step is not tried again once this profile
         // is saved.
         EXPECT_EQ(p.version, "2.41.7");
       }},
      {"active slot machine",
       [&] {
         Json m = OldModel("Slots_1", future);
         m["pendingRewardItem"] = Parse(R"({"RewardType":20,"Count":3,"Key":""})");
         return Json{{"Id", 1}, {"Tournament", OldTournament("", "Slots_1", {m})}};
       },
       [](const UserProfileData& p, const LogCapture&) {
         // The old skin is "default", so the slot machine's own fallback is kept; the dice row
         // shows that a real name such as "winter" is copied.
         EXPECT_EQ(p.SlotsUserData->model.skinId, "spring");
         // The save holds the bare number 20, so this ties that number to the enum name.
         // Renumbering the enum would change what old saves mean.
         EXPECT_EQ(p.SlotsUserData->pendingRewardItem.RewardType, RewardTypes::SlotsBucks);
       }},
      {"vegetables without the old vegetables record: the profile keeps its own",
       [&] {
         Json m = OldModel("Vegetables_1", future);
         m["eventProgressData"] = Parse(R"({"PassedStages":2})");
         return Json{{"Id", 1}, {"Tournament", OldTournament("", "Vegetables_1", {m})}};
       },
       [](const UserProfileData& p, const LogCapture& log) {
         // Unlike the dice row with its missing members, a missing vegetables record is not an
         // error: the active tournament is passed over silently.
         EXPECT_EQ(p.VegetablesUserData->model.currentEventId, "");
         EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
       }},
      {"vegetables with the old model",
       [&] {
         Json m = OldModel("Vegetables_1", future);
         m["eventProgressData"] = Parse(R"({"PassedStages":2})");
         // The vegetables record is put together from two places: eventProgressData comes from the
         // tournament model, while the drops and the plants come from this separate member, under
         // "_model".
         Json veg = Parse(R"({"_model":{"lastEventId":"v0","tryIndex":2,"pouredDrops":8,"freeDropsClaimed":true,
           "rewardClaimedStages":[1],"lastGolderCarrotSpawned":3,"mainVegetableState":{"index":0,"maxGrowStage":4,"growState":2,"growType":1},
           "secondaryVegetablesState":[{"index":1,"maxGrowStage":2,"growState":2,"growType":0}]}})");
         return Json{{"Id", 1}, {"Tournament", OldTournament("", "Vegetables_1", {m})}, {"vegetables", veg}};
       },
       [&](const UserProfileData& p, const LogCapture&) {
         const auto& v = *p.VegetablesUserData;
         EXPECT_EQ(v.model.skinId, "pumpkin");
         EXPECT_EQ(v.eventProgressData.PassedStages, 2);
         EXPECT_EQ(v.pouredDrops, 8);
         EXPECT_TRUE(v.freeDropsClaimed);
         EXPECT_EQ(v.mainVegetableState.maxGrowStage, 4);
         ASSERT_EQ(v.secondaryVegetablesState.size(), 1u);
         // This plant has growState 2 with maxGrowStage 2, so it is fully grown; the main one is
         // at 2 of 4.
         EXPECT_TRUE(v.secondaryVegetablesState[0].IsFullyGrown());
         EXPECT_TRUE(v.model.isActive);
       }},
      {"weekly id without a model ends the tournament step",
       [&] {
         Json m = OldModel("Slots_1", future);
         m["pendingRewardItem"] = Parse(R"({"RewardType":20,"Count":3,"Key":""})");
         // The list holds only Slots_1, so GemHunt_9 matches nothing. The same active model
         // converts in the slot machine row, which leaves the weekly id as the cause of the
         // failure here.
         return Json{{"Id", 1}, {"Tournament", OldTournament("GemHunt_9", "Slots_1", {m})}};
       },
       [](const UserProfileData& p, const LogCapture& log) {
         EXPECT_TRUE(log.Contains("Convertation tournament error: "));
         EXPECT_EQ(p.SlotsUserData->model.currentEventId, "") << "an error in the weekly part skips the active part";
       }},
      {"decor step error does not stop the coin slot step",
       [] {
         // This decor lacks the currency amount and the event id that the other decor rows have,
         // which makes its step fail.
         return Parse(
             R"({"Id":1,"decor":{"model":{}},"slotsForGold":{"model":{"currentEventId":"s","coinsSpent":1,"rewardsGot":1}}})");
       },
       [](const UserProfileData& p, const LogCapture& log) {
         EXPECT_TRUE(log.Contains("Convertation Decor error: "));
         // Decor and coin slot fail separately, whereas the weekly and active tournaments share
         // one step and one failure ends both.
         EXPECT_EQ(p.SlotsForGoldUserData->model.currentEventId, "s");
       }},
  };
  // The rows share one preferences file, and each overwrites the record of the row before. The log
  // capture is made anew for each row and before the load, because the conversion logs while
  // loading.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto profile = LoadStored(c.oldText().dump());
    // Here ASSERT ends the whole test, so a null profile is never dereferenced and the later rows
    // do not run.
    ASSERT_TRUE(profile);
    c.check(*profile, log);
  }
}

TEST_F(MigrationTest, ACalendarEntryGivesTheDecorEndTime) {
  const std::int64_t future = kFixedNow + 1000;
  // Hooks() gives access to state shared by the whole process, and this lambda refers to a local
  // of the test. It has to be cleared before the test returns.
  SaveVersionConverter::Hooks().decorCalendarEnd = [&](const std::string& id) -> std::optional<std::int64_t> {
    if (id == "decor_5") return future;
    return std::nullopt;
  };
  UserProfileData p;
  // The stored end is 0, long before the clock, so only the calendar's 1709646421000 can make the
  // event active.
  SaveVersionConverter::UpdateProfileData(
      p, R"({"decor":{"eventCurrencyAmount":1,"model":{"currentEventId":"decor_5"},"tutorialEventEndTimestamp":0}})");
  SaveVersionConverter::Hooks() = {};
  EXPECT_TRUE(p.DecorUserData->model.isActive);
  EXPECT_EQ(p.DecorUserData->prolongedEventEndTimestamp, future);
}

// The record in use may already have listeners, so the conversion fills that same object instead
// of replacing it.
TEST_F(MigrationTest, TheManagersCurrentRecordIsReused) {
  auto current = std::make_shared<DicesUserData>();
  int announced = 0;
  current->OnUpdated.Add([&](DataItem&) { ++announced; });
  SaveVersionConverter::Hooks().currentDicesRecord = [&] { return current; };
  Json m = OldModel("Dices_2", kFixedNow + 5);
  m["pendingCellReward"] = Parse(R"({"cellIndex":1})");
  m["\xD1\x81urrentCellIndex"] = 1;
  m["\xD1\x81urrentRound"] = 1;
  m["pendingRoundRewards"] = Json::array();
  UserProfileData p;
  SaveVersionConverter::UpdateProfileData(p, Json{{"Tournament", OldTournament("", "Dices_2", {m})}}.dump());
  SaveVersionConverter::Hooks() = {};
  // Compares the pointers, not the contents: an equal copy would fail.
  EXPECT_EQ(p.DicesUserData, current);
  // Listeners hear of the conversion once, however many members it fills.
  EXPECT_EQ(announced, 1);
}

TEST_F(MigrationTest, ATextThatIsNotAnObjectSendsABoundedErrorRecord) {
  std::string level, message;
  SaveVersionConverter::Hooks().logCustomMessage = [&](const std::string& l, const std::string& m, const std::string&) {
    level = l;
    message = m;
  };
  // A text of 20002 bytes: an array holding one number of 20000 digits. That overflows a double,
  // and nlohmann's overflow error quotes the whole number, so the error text can be as long as the
  // save itself.
  const std::string huge = "[" + std::string(20000, '1') + "]";
  UserProfileData p;
  LogCapture log;
  SaveVersionConverter::UpdateProfileData(p, huge);
  SaveVersionConverter::Hooks() = {};
  EXPECT_TRUE(log.Contains("Convertation error: "));
  EXPECT_EQ(level, "error");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // two spaces after "from" surround the empty version of a new profile.
  EXPECT_EQ(message.rfind("Tried update profile version from  to 2.41.7\n", 0), 0u) << message.substr(0, 80);
  EXPECT_NE(message.find("\nJSON:\n[1111"), std::string::npos);
  // The allowance of 500 covers the heading and the error text around the excerpt.
  EXPECT_LT(message.size(), SaveVersionConverter::kErrorExcerptBytes + 500) << "never the whole save";
  // The log is held to a stricter rule than the hook's message: not even eight of the digits in a
  // row may appear in it.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("11111111"), std::string::npos) << line.message.substr(0, 200);
  // Even when nothing could be converted, the version is raised.
  EXPECT_EQ(p.version, "2.41.7");
}

TEST_F(MigrationTest, OnlyProfilesAreMigrated) {
  UserLeagueData league;
  // The text carries an old decor member, so it is the type of the item that keeps the version
  // from being set.
  SaveVersionConverter::TryUpdateToNewestVersion(league, R"({"decor":{}})");
  EXPECT_EQ(league.version, "");
}

}  // namespace
}  // namespace Tillbrook::Game
