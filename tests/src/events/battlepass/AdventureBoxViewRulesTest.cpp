// The rules behind the battle pass's views: the pack's eight looks, the points bar's replay split
// stage by stage, the reward dialog's two rows, the mission texts and icons, the track's places,
// the golden ticket reminder's timing and merged booster time, the badge's popup counters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "events/battlepass/AdventureBoxViewRules.h"

namespace {
using namespace Tillbrook::Game;
using S = RewardsPackStateType;

// The reward is the same for every pack, so the cases below differ only by the two flags and the
// arguments beside the pack.
BattlePassRewardsPack Pack(bool premium, bool claimed) {
  BattlePassRewardsPack p;
  p.isPremium = premium;
  p.isClaimed = claimed;
  p.rewards.push_back({RewardTypes::coins, 100, ""});
  return p;
}

// The rules are tried in order and the first match decides, so a case may also satisfy later
// rules. The first one is claimed, premium without a ticket and not reached, yet it reads Claiming
// because the claim is running. Reordering the checks behind GetStateType changes these results.
TEST(AdventureBoxViewRules, APackLooksByItsFirstMatchingRule) {
  struct Case {
    const char* name;
    bool premium, claimed, claiming;
    // A stage counts as reached when current >= stage: 4 against 5 is locked, 5 against 5 is
    // ready. Before the first stage current is -1, which keeps even stage 0 locked.
    int32_t current, stage;
    bool hasPremium;
    int32_t unlocking;
    // In these cases zero and above means the premium unlocking is under way, -1 that there is
    // none, and -2 that it is still to come. With -2 the pack stays LockedByPremium although the
    // ticket is already owned.
    float premiumUnlocking;
    S expected;
  };
  const Case cases[] = {
      {"claiming wins over everything", true, true, true, -1, 5, false, 1, 0.f, S::Claiming},
      {"claimed", false, true, false, 10, 5, false, 1, -1.f, S::Claimed},
      {"premium without the ticket", true, false, false, 10, 5, false, 0, -1.f, S::LockedByPremium},
      {"premium with the unlocking pending", true, false, false, 10, 5, true, 0, -2.f, S::LockedByPremium},
      {"not reached", false, false, false, 4, 5, false, 0, -1.f, S::LockedByStage},
      {"premium just bought, not reached", true, false, false, 4, 5, true, 0, 0.3f, S::UnlockingPremium},
      {"premium just bought, reached", true, false, false, 5, 5, true, 0, 0.f, S::UnlockingPremiumAndStage},
      {"reached now in a chain", false, false, false, 7, 5, false, 2, -1.f, S::UnlockingStage},
      {"reached", false, false, false, 5, 5, false, 0, -1.f, S::ReadyToClaim},
      {"premium reached with the ticket", true, false, false, 5, 5, true, 0, -1.f, S::ReadyToClaim},
      {"nothing reached yet", false, false, false, -1, 0, false, 0, -1.f, S::LockedByStage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        GetStateType(Pack(c.premium, c.claimed), c.claiming, c.current, c.hasPremium, c.stage, c.unlocking, c.premiumUnlocking),
        c.expected)
        << c.name;
}

BattlePassProgressState State(int32_t stage, int32_t level, int32_t next, bool max = false) {
  BattlePassProgressState s;
  // The steps expected below show this next number, not the current one: a bar filling at stage 0
  // reads 1.
  s.stageNumber = stage;
  s.nextStageNumber = stage + 1;
  s.levelExperience = level;
  s.nextLevelExperience = next;
  s.isMaxExperienceReached = max;
  return s;
}

TEST(AdventureBoxViewRules, TheBarReplaysStageByStageSharingTheTime) {
  // Points needed to finish a stage: 20 at stage 0, 30 at stage 1, 50 at stage 3. The two states
  // carry only their own maxima, so those of the stages between them must come from here.
  const auto experience = [](int32_t stage) { return 10 * (stage + 2); };
  // From 5 of 20 at stage 0 over three stages to 6 of 50 at stage 3.
  const auto steps = SplitProgress(State(0, 5, 20), State(3, 6, 50), 0.3f, experience);
  // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
  ASSERT_EQ(steps.size(), 4u);
  // The first step starts at 5 / 20 = 0.25, the middle ones run the whole bar, and the last stops
  // at 6 / 50. Four steps share 0.3 s, which gives 0.075 s each.
  const std::vector<ProgressStep> expected{
      {0.25f, 1.f, 5, 20, 20, 1, false, 0.075f},
      {0.f, 1.f, 0, 30, 30, 2, false, 0.075f},
      {0.f, 1.f, 0, 40, 40, 3, false, 0.075f},
      {0.f, 6.f / 50, 0, 6, 50, 4, false, 0.075f},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_FLOAT_EQ(steps[i].from, expected[i].from) << i;
    EXPECT_FLOAT_EQ(steps[i].to, expected[i].to) << i;
    EXPECT_EQ(steps[i].fromValue, expected[i].fromValue) << i;
    EXPECT_EQ(steps[i].toValue, expected[i].toValue) << i;
    EXPECT_EQ(steps[i].maxValue, expected[i].maxValue) << i;
    EXPECT_EQ(steps[i].stage, expected[i].stage) << i;
    EXPECT_FLOAT_EQ(steps[i].duration, expected[i].duration) << i;
  }
  EXPECT_TRUE(SplitProgress(State(2, 4, 30), State(2, 4, 30), 0.3f, experience).empty()) << "nothing moved";
  // No stage is passed, so a single step from 4 to 10 gets the whole duration.
  const auto within = SplitProgress(State(2, 4, 40), State(2, 10, 40), 0.3f, experience);
  ASSERT_EQ(within.size(), 1u) << "points within one stage";
  EXPECT_FLOAT_EQ(within[0].duration, 0.3f);
  EXPECT_EQ(within[0].toValue, 10);
  // The end state has 0 of 0 points, so the maximum is recognised by its flag and not by a ratio.
  const auto toMax = SplitProgress(State(58, 0, 40), State(59, 0, 0, true), 0.2f, experience);
  ASSERT_EQ(toMax.size(), 2u);
  EXPECT_FALSE(toMax[0].isMaxLevel);
  EXPECT_TRUE(toMax[1].isMaxLevel) << "the last step ends at the maximum";
}

// The split is a table, not a halving: 6 rewards go 2 and 4, 12 go 5 and 7, while up to 4 or from
// 13 on all stay in the first row.
TEST(AdventureBoxViewRules, RewardsFillTheFirstRowThenTheSecond) {
  // Count -> how many go to the first row.
  const std::vector<std::pair<int32_t, int32_t>> firstRow{{1, 1}, {2, 2}, {3, 3},  {4, 4},  {5, 3},  {6, 2},   {7, 3},
                                                          {8, 4}, {9, 4}, {10, 5}, {11, 5}, {12, 5}, {13, 13}, {20, 20}};
  for (const auto& [count, primary] : firstRow) {
    int32_t seen = 0;
    bool secondStarted = false;
    for (int32_t k = 0; k < count; ++k) {
      const bool p = IsRewardPrimal(count, k);
      if (p) {
        ++seen;
        // The count alone would accept alternating rows. Once a reward goes to the second row, no
        // later one may return to the first, so the reading order stays the reward order.
        EXPECT_FALSE(secondStarted) << count << ": the first row's rewards come first";
      } else {
        secondStarted = true;
      }
    }
    EXPECT_EQ(seen, primary) << count;
  }
  EXPECT_FLOAT_EQ(SecondaryRowScale(5), 1.f);
  EXPECT_FLOAT_EQ(SecondaryRowScale(6), 0.7f);
}

// Filters match by exact case here, unlike in the icon set below: "hearts" finds no key. An
// unknown filter or a kind without a text gives an empty key, and the rank kind's key does not
// name the rank.
TEST(AdventureBoxViewRules, MissionTextKeysByKindAndFilter) {
  struct Case {
    GameEventType kind;
    const char* filter;
    const char* key;
  };
  const Case cases[] = {
      {GameEventType::CollectCardOfSuit, "HEARTS", "adven_box_mission_collect_cards_hearts"},
      {GameEventType::CollectCardOfSuit, "CLUBS", "adven_box_mission_collect_cards_clubs"},
      {GameEventType::CollectCardOfSuit, "hearts", ""},
      {GameEventType::CollectCardOfColor, "BLACK", "adven_box_mission_collect_cards_black"},
      {GameEventType::CollectCardOfColor, "GREEN", ""},
      {GameEventType::CollectCardOfRank, "QUEEN", "adven_box_mission_collect_cards_rank"},
      {GameEventType::WinStreak, "", "standard_text_win_levels_in_a_row"},
      {GameEventType::CollectEventCurrencyGemHunt, "", "adven_box_mission_collect_currency_gemhunt"},
      {GameEventType::CollectEventCurrencySquirrelMarket, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MissionsLocalization::GetLocalizationKey(c.kind, c.filter), c.key) << c.filter;
}

TEST(AdventureBoxViewRules, CardFilteredMissionsShowThreeSmallCards) {
  using C = MissionIconCard;
  // The fields are suit, rank and colour, with colour 1 for red and 2 for black. A rank filter
  // repeats its rank in alternating colours; suit and colour filters show ranks 1, 13 and 12 in
  // one suit.
  const std::vector<C> queen{{3, 12, 1}, {1, 12, 2}, {3, 12, 1}};
  EXPECT_EQ(GenerateMissionIconSet("QUEEN"), queen) << "red diamond, black spade, red diamond";
  EXPECT_EQ(GenerateMissionIconSet("queen"), queen) << "case is ignored";
  const std::vector<C> hearts{{2, 1, 1}, {2, 13, 1}, {2, 12, 1}};
  EXPECT_EQ(GenerateMissionIconSet("HEARTS"), hearts);
  const std::vector<C> clubs{{4, 1, 2}, {4, 13, 2}, {4, 12, 2}};
  EXPECT_EQ(GenerateMissionIconSet("Clubs"), clubs);
  // A colour is shown by a single suit: RED uses suit 3, not the 2 of HEARTS, and BLACK uses 1,
  // not the 4 of CLUBS.
  const std::vector<C> red{{3, 1, 1}, {3, 13, 1}, {3, 12, 1}};
  EXPECT_EQ(GenerateMissionIconSet("RED"), red);
  const std::vector<C> black{{1, 1, 2}, {1, 13, 2}, {1, 12, 2}};
  EXPECT_EQ(GenerateMissionIconSet("BLACK"), black);
  EXPECT_TRUE(GenerateMissionIconSet("MOON").empty());
  EXPECT_EQ(RankSign(12) + RankSign(10) + RankSign(1), "Q10A");
}

TEST(AdventureBoxViewRules, StagesHaveTheirPlaceInTheirTier) {
  EXPECT_EQ(GetCappedStage(-1), 0);
  EXPECT_EQ(GetCappedStage(0), 0);
  EXPECT_EQ(GetCappedStage(19), 19);
  // Tiers hold 20 stages, so 25 is place 25 - 20 = 5; the displayed number adds one.
  EXPECT_EQ(GetCappedStage(25), 5);
  EXPECT_EQ(StageString(25), "6") << "every tier reads 1 to 20";
  EXPECT_EQ(StageString(19), "20");
  // With no stage reached the position is 0 itself. Going through the capped stage 0 would give
  // half a card, 100.
  EXPECT_FLOAT_EQ(GetStageViewPos(-1, 200, 0.5f), 0);
  // (5 + 0.5) * 200 = 1100.
  EXPECT_FLOAT_EQ(GetStageViewPos(25, 200, 0.5f), 1100) << "five cards and half of the sixth";
}

TEST(AdventureBoxViewRules, TheReminderWaitsTwoDaysAndTheTenthStage) {
  const int64_t now = 1'000'000'000'000;
  // Both limits are inclusive: exactly the timeout has passed, and index 9 is the tenth stage.
  EXPECT_TRUE(NeedToShowTicketBait(false, now, now - kTicketBaitTimeoutMs, 9));
  // Time and stage both allow the reminder here, so only the ticket can hold it back. The next two
  // cases likewise fail by one condition each, by 1 ms and by one stage.
  EXPECT_FALSE(NeedToShowTicketBait(true, now, 0, 30)) << "the ticket is owned";
  EXPECT_FALSE(NeedToShowTicketBait(false, now, now - kTicketBaitTimeoutMs + 1, 30)) << "shown within two days";
  EXPECT_FALSE(NeedToShowTicketBait(false, now, 0, 8)) << "before the tenth stage";
}

// Times of different boosters add up into one entry, 15 + 30 + 20 = 65, placed last, while the
// other rewards keep their order.
TEST(AdventureBoxViewRules, TheReminderMergesTheBoosterTimesAtTheEnd) {
  const std::vector<RewardData> in{{RewardTypes::boosterTornadoTime, 15, ""},
                                   {RewardTypes::coins, 500, ""},
                                   {RewardTypes::boosterTornadoTime, 30, ""},
                                   {RewardTypes::boosterExtraCardsTime, 20, ""},
                                   {RewardTypes::freeUndo, 2, ""}};
  const std::vector<RewardData> out{
      {RewardTypes::coins, 500, ""}, {RewardTypes::freeUndo, 2, ""}, {RewardTypes::boosterTornadoTime, 65, ""}};
  EXPECT_EQ(MergeBoosterTimes(in), out);
  // Without any booster time the list comes back unchanged, with no entry of zero added.
  const std::vector<RewardData> none{{RewardTypes::coins, 5, ""}};
  EXPECT_EQ(MergeBoosterTimes(none), none);
  EXPECT_STREQ(TicketBaitRewardsClip(false, true), "NoSuperPrizeAppear");
  EXPECT_STREQ(TicketBaitRewardsClip(true, true), "AllAppear");
}

TEST(AdventureBoxViewRules, TheBadgesPopupCountsTheGain) {
  EXPECT_EQ(PopupProgressText(4, 7), "+3");
  // Zero still takes a plus sign, while a loss shows only its own minus.
  EXPECT_EQ(PopupProgressText(9, 9), "+0");
  EXPECT_EQ(PopupProgressText(5, 3), "-2");
  EXPECT_STREQ(PopupCounterClip(7, 10), "Counter_no_complete");
  EXPECT_STREQ(PopupCounterClip(10, 10), "Counter_complete");
}

TEST(AdventureBoxViewRules, TheGoalsBarSetsAtFirstThenTweensAndWrapsOverAPassedStage) {
  struct Case {
    const char* name;
    // Empty until the bar has shown a value; then there is nothing to tween from, and the one move
    // has zero duration.
    std::optional<float> last;
    float value;
    std::vector<GoalsBarMove> moves;
  };
  // Each move takes the full time, so wrapping over a stage lasts twice as long, unlike
  // SplitProgress, which shares one duration.
  const float d = kGoalsTweenSeconds;
  const Case cases[] = {
      {"the first look sets it", std::nullopt, 0.4f, {{0.4f, 0.4f, 0.f}}},
      {"more points fill on", 0.2f, 0.6f, {{0.2f, 0.6f, d}}},
      {"the same value tweens in place", 0.5f, 0.5f, {{0.5f, 0.5f, d}}},
      {"a passed stage fills to the end, then from the start", 0.8f, 0.2f, {{0.8f, 1.f, d}, {0.f, 0.2f, d}}},
  };
  // Only fractions are passed in, so a drop such as 0.8 to 0.2 is what tells of a passed stage; an
  // equal value does not wrap.
  for (const Case& c : cases) EXPECT_EQ(GoalsBarMoves(c.last, c.value), c.moves) << c.name;
}

}  // namespace
