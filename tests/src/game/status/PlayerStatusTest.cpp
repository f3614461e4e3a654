// The player status over its tables: levels and ranks by XP (the ends of both tables), pending XP
// that only becomes XP when shown, the analytics of a move, the grant for old players, and the
// dialog's level-by-level replay with the level's chest booked together with its XP.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "game/status/PlayerStatusManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/BaseAnalyticsManager.h"

namespace {
using namespace Tillbrook::Game;

// Entry i of the costs is the total XP at which level i begins, and its reward is 100 * i coins,
// so index 2 of the usual table costs 50 and pays 200. Entry r of the ranks is the level at which
// rank r begins. The default level list is cleared first, since the entries are appended.
std::shared_ptr<PlayerStatusConfig> Tables(std::vector<int32_t> costs, std::vector<int32_t> ranks) {
  auto config = std::make_shared<PlayerStatusConfig>();
  config->levelRewardsList.clear();
  for (size_t i = 0; i < costs.size(); ++i)
    config->levelRewardsList.push_back({costs[i], {RewardData{RewardTypes::coins, 100 * static_cast<int32_t>(i), ""}}});
  config->rangCostList = std::move(ranks);
  config->PlayerStatusXpTable.Set("gameX1", 10);
  config->PlayerStatusXpTable.Set("dicesRoll", 3);
  return config;
}

// A player status on a small scene of its own, with a profile, tables and analytics that a test
// can read and change directly. By the end of the constructor the start-up routine has been
// started, so a test sees the state after any grant.
struct Status {
  explicit Status(std::shared_ptr<PlayerStatusConfig> tables = Tables({0, 20, 50, 90, 140}, {0, 2, 2, 4}),
                  std::shared_ptr<UserProfileData> existing = nullptr)
      : config(std::move(tables)) {
    profile = existing ? existing : std::make_shared<UserProfileData>();
    // A profile passed in keeps its values, because its old progress is what such a test is about;
    // only a new one gets the defaults.
    if (!existing) profile->InitDefaultValuesOnCreate();
    // Each update notice of the profile stores XP, pending XP and coins as they stand at that
    // moment. The length of the list is therefore the number of writes, and one entry shows which
    // values went out together.
    writes = profile->OnUpdated.Add([this](Tillbrook::Game::DataItem&) {
      const auto& r = *profile->PlayerStatusUserData;
      written.push_back({r.Xp, r.PendingXp, profile->coins});
    });
    root = Platform::SceneObject::Create("App");
    analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    status = root->AddComponent<PlayerStatusManager>();
    // The sources and the analytics are set before the routine starts, because the start-up grant
    // already needs the profile and the tables.
    status->SetProfileSource([this] { return profile; });
    status->SetConfigSource([this] { return config; });
    status->SetAnalytics(analytics);
    status->StartRoutine(status->Init());
  }
  ~Status() {
    // The handler captures this, and a profile passed in can outlive the fixture, so a handler
    // left behind would write into a dead object at the next update.
    profile->OnUpdated.Remove(writes);
    Platform::SceneObject::Destroy(root.get());
  }
  std::vector<Corvanta::Analytics::HACustomEvent> Sent(const std::string& name) const {
    std::vector<Corvanta::Analytics::HACustomEvent> out;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) out.push_back(e);
    return out;
  }
  // The result of Find is dereferenced unchecked, so the event must hold the key; std::get throws
  // if the value is kept as another type than int64_t.
  static int64_t Int(const Corvanta::Analytics::HACustomEvent& e, const char* key) { return std::get<int64_t>(*e.Find(key)); }
  PlayerStatusUserData& Record() { return *profile->PlayerStatusUserData; }

  struct Written {
    int32_t xp, pending, coins;
  };
  // Declared first, so it is built before the other members and destroyed after them, when the
  // scene is already gone.
  Platform::Engine engine;
  std::shared_ptr<PlayerStatusConfig> config;
  std::shared_ptr<UserProfileData> profile;
  std::vector<Written> written;
  Platform::HandlerId writes = 0;
  std::shared_ptr<Platform::SceneObject> root;
  // Plain pointers to components of root. They are valid only until the destructor destroys the
  // scene.
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  PlayerStatusManager* status = nullptr;
};

TEST(PlayerStatusTest, LevelsAndRanksFollowTheTablesToTheirEnds) {
  Status s;
  // At 50 XP the level is 2, where ranks 1 and 2 both begin, so the answer is rank 1. Rank 2 is
  // never reached: level 4 goes straight to rank 3.
  struct Case {
    int32_t xp, level, rank;
  };
  // Costs 0 20 50 90 140; ranks start at levels 0, 2, 2 (a repeat counts at its first place), 4.
  for (const Case c : {Case{0, 0, 0}, Case{19, 0, 0}, Case{20, 1, 0}, Case{49, 1, 0}, Case{50, 2, 1}, Case{89, 2, 1},
                       Case{90, 3, 1}, Case{140, 4, 3}, Case{10'000, 4, 3}}) {
    // Writing the record directly skips the pending XP and the events. Level and rank are worked
    // out from the XP at each question, so nothing else has to be refreshed.
    s.Record().Xp = c.xp;
    EXPECT_EQ(s.status->CurrentLevel(), c.level) << c.xp << " XP";
    EXPECT_EQ(s.status->CurrentRank(), c.rank) << c.xp << " XP";
  }
  EXPECT_EQ(s.status->MaxLevel(), 4);
  EXPECT_EQ(s.status->LastRankIndex(), 3);
  // The progress is the width of the step, not the total: 20 - 0 from level 0 and 140 - 90 = 50
  // from level 3.
  EXPECT_EQ(s.status->NextLevelProgressXp(0), 20);
  EXPECT_EQ(s.status->NextLevelProgressXp(3), 50);
  EXPECT_EQ(s.status->NextLevelProgressXp(4), 0) << "nothing lies past the top level";
  EXPECT_EQ(s.status->NextReward(4).Cost, 140) << "past the end reads the last entry";
  // A rank past the table answers with the level of the last one.
  EXPECT_EQ(s.status->LevelByRank(9), 4);
  EXPECT_EQ(s.status->NextRang(3), 4);
  // Rank 1 begins at level 2, and level 2 costs 50.
  EXPECT_EQ(s.status->XpByRank(1), 50);
  EXPECT_EQ(s.status->CurrentRangLevel(3), 1) << "level 3 is the second level of rank 1";
}

TEST(PlayerStatusTest, EarnedXpWaitsUntilShownAndAnUnknownKeyEarnsNothing) {
  Status s;
  EXPECT_TRUE(s.status->AddPendingXp("gameX1"));
  // The last argument multiplies the table's value: 3 * 3 = 9, which with the 10 from before makes
  // 19 pending.
  EXPECT_TRUE(s.status->AddPendingXp("dicesRoll", 3));
  // The key is missing from the XP table, so the call returns false and sends no event: three
  // calls leave two getExp events.
  EXPECT_FALSE(s.status->AddPendingXp("decorX"));
  EXPECT_EQ(s.status->CurrentXp(), 0);
  EXPECT_EQ(s.status->PendingXp(), 19);
  EXPECT_EQ(s.status->PendingBadgeXp(), 19);
  ASSERT_EQ(s.Sent("getExp").size(), 2u);
  EXPECT_EQ(Status::Int(s.Sent("getExp")[1], "amount"), 9);
  EXPECT_FALSE(s.status->NeedToShowDialog()) << "19 of 20: the badge plays it";
  EXPECT_TRUE(s.status->NeedToShowBadgeProgress());
}

// Which intro is due, over XP, a tap on the badge and what was learned. The ranks start at levels
// 0, 2 and 4: from level 1 the next level opens a rank.
TEST(PlayerStatusTest, TheIntrosAreDueByTheNextLevelARankOrATapUntilLearned) {
  Status s;
  // One row gives the state on the left and the three expected answers on the right; the text
  // names the row when a check fails.
  struct Case {
    const char* what;
    int32_t xp, pending;
    bool tapped;
    std::vector<Knowledge> known;
    bool badgeFtue, dialogFtue, showDialog;
  };
  const Knowledge badge = Knowledge::PLAYER_STATUS_BADGE, levels = Knowledge::PLAYER_STATUS_RANK_PROGRESS,
                  card = Knowledge::CUSTOMIZATION_EDIT_PROFILE;
  // With 0 XP the next level needs 20, so 10 pending leaves the dialog shut and 20 opens it. With
  // 20 XP the player is at level 1, and level 2 opens rank 1, which makes the dialog's intro due
  // with nothing pending. That intro goes away only when both of its tips are learned.
  for (const Case& c : std::vector<Case>{
           {"XP short of the next level", 0, 10, false, {}, false, false, false},
           {"the next level reached", 0, 20, false, {}, true, false, true},
           {"a tap with nothing to replay", 0, 0, true, {}, true, true, true},
           {"the badge learned", 0, 20, false, {badge}, false, false, true},
           {"a tap once the badge is learned", 0, 0, true, {badge}, false, true, false},
           {"the next level opens a rank", 20, 0, false, {badge}, false, true, false},
           {"one of the dialog's tips learned", 20, 0, false, {badge, levels}, false, true, false},
           {"both of the dialog's tips learned", 20, 0, true, {badge, levels, card}, false, false, false},
           {"the top level", 140, 50, false, {}, true, false, false},
       }) {
    // The rows share one status, so what was learned is replaced for each of them; otherwise the
    // badge learned in the fourth row would carry over to the last.
    s.profile->learningProgressData = std::make_shared<LearningProgressData>();
    for (Knowledge k : c.known) s.status->KnowledgeWasGot(k);
    s.Record().Xp = c.xp;
    s.Record().PendingXp = c.pending;
    s.status->TappedOnBadge = c.tapped;
    EXPECT_EQ(s.status->NeedToShowBadgeFtue(), c.badgeFtue) << c.what;
    EXPECT_EQ(s.status->NeedToShowDialogFtue(), c.dialogFtue) << c.what;
    EXPECT_EQ(s.status->NeedToShowDialog(), c.showDialog) << c.what;
  }
  // The last row left nothing learned, so the badge is the only knowledge here, and learning it
  // must not mark another one.
  s.status->KnowledgeWasGot(badge);
  EXPECT_TRUE(s.status->HasKnowledge(badge));
  EXPECT_FALSE(s.status->HasKnowledge(levels));
}

TEST(PlayerStatusTest, ABadgeThatShowedNothingMovesNothing) {
  Status s;
  s.status->AddPendingXp("gameX1");
  // An amount of 0 empties the badge's own counter but leaves the 10 pending, so the two counts
  // can differ after this.
  s.status->GotPendingXp(0);
  EXPECT_EQ(s.status->CurrentXp(), 0);
  EXPECT_EQ(s.status->PendingXp(), 10) << "0 is no amount, never all of it";
  EXPECT_EQ(s.status->PendingBadgeXp(), 0);
  // Of the 25 asked for only the 10 that are pending move, so the pending XP ends at 0 and not at
  // -15.
  s.status->GotPendingXp(25);
  EXPECT_EQ(s.status->CurrentXp(), 10) << "never more than is pending";
  EXPECT_EQ(s.status->PendingXp(), 0);
  s.status->AddPendingXp("gameX1");
  s.status->AddPendingXp("gameX1");
  // The two new gains of 10 go on top of the 10 already moved, which gives 30.
  s.status->GotAllPendingXp();
  EXPECT_EQ(s.status->CurrentXp(), 30);
  EXPECT_EQ(s.status->PendingXp(), 0);
}

TEST(PlayerStatusTest, AJumpOverLevelsAndARankSendsOneRankChangeThenOneLevelUp) {
  Status s;
  s.profile->totalPlayedLevelsAmount = 7;
  // Six gains of 10 make 60 XP. Moved in one go they pass 20 and 50 but not 90, so the level jumps
  // from 0 to 2 and the rank from 0 to 1.
  for (int i = 0; i < 6; ++i) s.status->AddPendingXp("gameX1");
  s.status->GotAllPendingXp();
  EXPECT_EQ(s.status->CurrentLevel(), 2);
  const auto& sent = s.analytics->SentEvents();
  // The size is unsigned, so with fewer than two events the index size - 2 would wrap round; the
  // assertion stops the test before that.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2].name(), "rankChange");
  EXPECT_EQ(Status::Int(sent[sent.size() - 2], "rank"), 1);
  EXPECT_EQ(sent.back().name(), "levelUp");
  // The event names the level reached, not the one skipped on the way.
  EXPECT_EQ(Status::Int(sent.back(), "level"), 2);
  EXPECT_EQ(Status::Int(sent.back(), "levels"), 7);
  EXPECT_EQ(s.Record().PlayedLevelsOnLastLevelUp, 7) << "the next level-up counts from here";
}

TEST(PlayerStatusTest, AnOldPlayerGetsTheXpOfTheMapsRankOnceAndANewPlayerNone) {
  auto old = std::make_shared<UserProfileData>();
  old->InitDefaultValuesOnCreate();
  old->currentGladeId = 3;
  // Map 1 stands for rank 1, which begins at level 2, and that level costs 50 XP.
  old->currentMapId = 1;
  {
    // The inner block ends this status before the next one starts on the same profile, as if the
    // game had been closed and opened again.
    Status s(Tables({0, 20, 50, 90, 140}, {0, 2, 2, 4}), old);
    EXPECT_EQ(s.status->CurrentXp(), 50) << "the XP at which rank 1 begins";
    EXPECT_EQ(s.status->PendingXp(), 0);
    s.Record().Xp = 60;
  }
  // By the same rule map 3 would be worth 140 XP, so a second grant would show in the value below.
  old->currentMapId = 3;
  Status again(Tables({0, 20, 50, 90, 140}, {0, 2, 2, 4}), old);
  EXPECT_EQ(again.status->CurrentXp(), 60) << "a player with XP is never granted again";
  Status fresh;
  EXPECT_EQ(fresh.status->CurrentXp(), 0);
}

TEST(PlayerStatusTest, TheReplayFillsLevelByLevelAndStopsAtTheTop) {
  // The widths of the steps between the usual costs 0, 20, 50, 90 and 140. There is none for level
  // 4, and at() throws if the plan asks for it.
  const auto span = [](int32_t level) { return std::vector<int32_t>{20, 30, 40, 50}.at(static_cast<size_t>(level)); };
  struct Case {
    // The XP is counted from the start of the level, not as a total. In the third row 60 pending
    // splits into 15 to finish level 0 (20 - 5), 30 for the whole of level 1 and 15 of the 40 in
    // level 2. In the fourth only 10 of the 500 fit below the top, and the rest gets no step.
    int32_t level, xp, pending;
    std::vector<PlayerStatusReplayStep> steps;
  };
  const std::vector<Case> cases{
      {0, 5, 10, {{0, 5, 10, false}}},
      {0, 5, 15, {{0, 5, 15, true}}},
      {0, 5, 60, {{0, 5, 15, true}, {1, 0, 30, true}, {2, 0, 15, false}}},
      {3, 40, 500, {{3, 40, 10, true}}},
      {4, 0, 50, {}},
      {1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const auto steps = PlanPendingXpReplay(c.level, c.xp, c.pending, 4, span);
    // The lengths must agree before the loop indexes both lists.
    ASSERT_EQ(steps.size(), c.steps.size()) << "level " << c.level << " pending " << c.pending;
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].level, c.steps[i].level);
      EXPECT_EQ(steps[i].fromXp, c.steps[i].fromXp);
      EXPECT_EQ(steps[i].amount, c.steps[i].amount);
      EXPECT_EQ(steps[i].completesLevel, c.steps[i].completesLevel);
    }
  }
}

TEST(PlayerStatusTest, ALevelsChestAndItsXpAreWrittenTogether) {
  Status s;
  for (int i = 0; i < 3; ++i) s.status->AddPendingXp("gameX1");
  // The three gains wrote to the profile as well; they are dropped so that only the writes of the
  // level itself are counted.
  s.written.clear();
  // A new profile may start with coins, so the chest is checked as a difference.
  const int32_t coinsBefore = s.profile->coins;
  // The callback raises a notice of its own, and the XP changes too. One entry is still expected,
  // so the notices have to be held back until the chest and the 20 XP are both in place; the other
  // 10 stay pending.
  s.status->GotLevelWithRewards(20, [&] {
    s.profile->coins += 100;
    s.profile->NotifyAboutUpdating();
  });
  ASSERT_EQ(s.written.size(), 1u) << "one write: a kill keeps both the chest and its level's XP, or neither";
  EXPECT_EQ(s.written[0].xp, 20);
  EXPECT_EQ(s.written[0].pending, 10);
  EXPECT_EQ(s.written[0].coins, coinsBefore + 100);
}

// A card back is kept in a record of its own inside the profile: granted with the level's XP, the
// two still reach storage in one write.
TEST(PlayerStatusTest, ALevelsCardBackAndItsXpAreWrittenTogether) {
  Status s;
  // The sub-records forward their changes to the profile, as after a load.
  s.profile->InjectChildData();
  // Added to the same scene object as the status, so both managers work on one profile and go away
  // together in the fixture's destructor.
  auto* shirts = s.root->AddComponent<CardShirtsManager>();
  shirts->SetProfileSource([&] { return s.profile; });
  shirts->StartRoutine(shirts->Init());
  for (int i = 0; i < 3; ++i) s.status->AddPendingXp("gameX1");
  s.written.clear();
  // Unlocking changes the card back record and not the profile itself, so its notice comes by
  // another way than that of the coins. It must be held back all the same.
  s.status->GotLevelWithRewards(20, [&] { shirts->UnlockShirt("meadow"); });
  ASSERT_EQ(s.written.size(), 1u) << "one write: a kill keeps both the back and its level's XP, or neither";
  EXPECT_EQ(s.written[0].xp, 20);
  // The record and the model inside it are both pointers and are checked before the list is read
  // through them.
  ASSERT_TRUE(s.profile->CardShirtsUserData && s.profile->CardShirtsUserData->_model);
  const auto& owned = s.profile->CardShirtsUserData->_model->unlockedShirts;
  EXPECT_EQ(std::count(owned.begin(), owned.end(), "meadow"), 1);
}

TEST(PlayerStatusTest, ALevelWithACardBackOrACosmeticIsPaidOnTheRankLayer) {
  const RewardData coins{RewardTypes::coins, 360, ""}, undo{RewardTypes::freeUndo, 1, ""};
  const RewardData back{RewardTypes::cardShirt, 1, "meadow"}, cosmetic{RewardTypes::Cosmetic, 1, "frame"};
  // One card back or cosmetic is enough, wherever it stands in the list: in the last row the first
  // two entries are plain ones. An empty list holds none.
  const std::vector<std::pair<std::vector<RewardData>, bool>> cases = {
      {{}, false},           {{coins}, false},   {{coins, undo}, false},
      {{coins, back}, true}, {{cosmetic}, true}, {{undo, coins, cosmetic, back}, true},
  };
  for (const auto& [rewards, onLayer] : cases) EXPECT_EQ(HoldsCosmeticReward(rewards), onLayer) << rewards.size();
}

}  // namespace

namespace {

// A screen as the status sees it: what it was asked to show, and whether it has the badge's
// progress check (the map) or not (the round).
struct Screen : IPlayerStatusEffects {
  // Decides the answer of QueueProgressCheck, so one type can play both kinds of screen.
  bool hasBadge = false;
  std::vector<std::string> shown;
  std::vector<XpAnimationModel> gains;
  // The name goes into the common list to keep the order against the checks, and the gain itself
  // is kept for its amount and position.
  void ShowXpGain(const XpAnimationModel& gain) override {
    shown.push_back("XP_GAIN");
    gains.push_back(gain);
  }
  // The answer tells the status whether a check is really on its way. After false it must not wait
  // for one, since no answer would ever come.
  bool QueueProgressCheck() override {
    if (hasBadge) shown.push_back("CHECK");
    return hasBadge;
  }
};

TEST(PlayerStatusTest, AGainShowsItsPopUpAnywhereAndOneProgressCheckOnlyWhereTheBadgeIs) {
  Status s;
  Screen round, map;
  map.hasBadge = true;
  IPlayerStatusEffects* active = &round;
  // The source reads active at each gain, so assigning the pointer is enough to change screens.
  s.status->SetEffects([&] { return active; });
  int shown = 0;
  s.status->OnXpGain.Add([&] { ++shown; });

  // The table's 10 is doubled by the last argument, and the pop-up gets the resulting 20 together
  // with the place it starts from.
  ASSERT_TRUE(s.status->AddPendingXp("gameX1", {300, 400, 0}, 2));
  ASSERT_EQ(round.shown, (std::vector<std::string>{"XP_GAIN"})) << "in a round: the pop-up, no check";
  EXPECT_EQ(round.gains[0].XpAmount, 20);
  EXPECT_FLOAT_EQ(round.gains[0].StartAnchor.x, 300);
  EXPECT_FLOAT_EQ(round.gains[0].StartAnchor.y, 400);
  EXPECT_FALSE(s.status->IsCheckQueued());

  active = &map;
  ASSERT_TRUE(s.status->AddPendingXp("gameX1"));
  // A check is still waiting from the gain before, so this one adds only its pop-up to the list.
  ASSERT_TRUE(s.status->AddPendingXp("dicesRoll"));
  EXPECT_FALSE(s.status->AddPendingXp("decorX")) << "an unknown key shows nothing";
  EXPECT_EQ(map.shown, (std::vector<std::string>{"XP_GAIN", "CHECK", "XP_GAIN"}))
      << "one check waits on the map however many gains come";
  EXPECT_EQ(shown, 0) << "the gain is shown only when the map answers the check";
  // The answer raises OnXpGain once for both gains and ends the waiting, which lets the next gain
  // queue a new check.
  s.status->OnXpGainCheck();
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(s.status->AddPendingXp("gameX1"));
  // Three entries from before, plus one pop-up and one check.
  EXPECT_EQ(map.shown.size(), 5u) << "after the answer the next gain queues a check again";
  s.status->OnSceneChanged();
  EXPECT_FALSE(s.status->IsCheckQueued()) << "a scene change drops the waiting check";

  // With no screen the source gives null. The gain must still be booked, and no check may count as
  // queued.
  active = nullptr;
  const int32_t pending = s.status->PendingBadgeXp();
  ASSERT_TRUE(s.status->AddPendingXp("gameX1")) << "between screens the XP is kept, shown nowhere";
  EXPECT_GT(s.status->PendingBadgeXp(), pending);
  EXPECT_FALSE(s.status->IsCheckQueued());
}

TEST(PlayerStatusTest, TheTouchPositionIsKeptClearOfTheSides) {
  struct Case {
    float x;
    int32_t width;
    float expected;
  };
  // 6% of 1080 is 64.8: the margin is 64 whole pixels; of 500 it is 30.
  for (const Case c : {Case{2, 1080, 64}, Case{64, 1080, 64}, Case{540, 1080, 540}, Case{1016, 1080, 1016},
                       Case{1079, 1080, 1016}, Case{-20, 500, 30}, Case{499, 500, 470}}) {
    // The right limit is the width less the margin: 1080 - 64 = 1016 and 500 - 30 = 470. A touch
    // outside the screen, such as -20, is pulled in the same way, while y passes through
    // unchanged.
    const Platform::Vector3 p = PlayerStatusManager::SafeTouchPosition({c.x, 777}, c.width);
    EXPECT_FLOAT_EQ(p.x, c.expected) << c.x << " on " << c.width;
    EXPECT_FLOAT_EQ(p.y, 777);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
}

}  // namespace
