// The battle pass's reward track over a configuration of its own: stages by points, the progress
// state, the claimable sets with and without the premium, the tiers' claims, the summing of
// rewards, and the layout checks that refuse a track the lookups cannot rely on.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "BattlePassTestSupport.h"
#include "events/battlepass/AdventureBoxRewards.h"

namespace Tillbrook::Game {
namespace {

using namespace BattlePassTesting;

// A track as the tests hold it: points, premium, the record's track state.
struct Rig {
  // The controller asks for the stages through a function at each use, so it works on this very
  // object and not on a copy of its own.
  std::shared_ptr<StagesConfig> stages;
  int32_t points = 0;
  int32_t pending = 0;
  bool premium = false;
  // Stands for the stored record: the controller writes its claims here, and the tests also fill
  // it before Init to start from earlier claims.
  BattlePassData track;
  int saves = 0;
  // The source functions read the members at each call, so a test can change points or premium and
  // see the effect at once. They capture this: a copied Rig would still read the original one, so
  // a Rig is built in place and not copied.
  AdventureBoxRewardsController controller{
      RewardTrackSource{[this] { return std::shared_ptr<const StagesConfig>(stages); }, [this] { return points; },
                        [this] { return pending; }, [this] { return premium; }, [this] { return &track; }, [this] { ++saves; }}};
  explicit Rig(std::shared_ptr<StagesConfig> s) : stages(std::move(s)) {}
};

// The short track of the examples: the start entry, stage 0 at 10, stage 1 at 30, stage 2 at 60.
std::shared_ptr<StagesConfig> Short() {
  // In each entry the second number is the total points at which the stage is reached, the third
  // its tier, and the two lists are the free and the premium rewards. Stage 1 lacks a free reward
  // and stage 2 a premium one on purpose.
  auto c = std::make_shared<StagesConfig>();
  BattlePassStagesConfigMap map;
  // The entry at -1 stands for the state before stage 0. It gives the first step a lower bound: 10
  // - 0 = 10 points to stage 0.
  map.Set(-1, BattlePassStageConfig{-1, 0, 0, {}, {}});
  map.Set(0, BattlePassStageConfig{0, 10, 0, {Coins(100)}, {Undo(1)}});
  map.Set(1, BattlePassStageConfig{1, 30, 0, {}, {Coins(50)}});
  map.Set(2, BattlePassStageConfig{2, 60, 0, {Coins(50)}, {}});
  // Stage holds one map for each tier, and PremiumRewardsForTier has one entry for each. This
  // track has a single tier.
  c->Stage.push_back(map);
  c->PremiumRewardsForTier.push_back(PremiumRewardForTierConfig{{Coins(500)}});
  return c;
}

// Experience is counted from the stage reached, not from zero. At 29 points stage 0 is reached, so
// 29 - 10 = 19 of the 30 - 10 = 20 points to stage 1 are done.
TEST(BattlePassTrack, StagesProgressAndTheNextStepFollowThePoints) {
  Rig rig(Short());
  struct Case {
    int32_t points, stage, levelExperience, nextLevelExperience, nextStage;
  };
  // The rows sit on and just beside the limits: 10 and 30 already count as reached. At 100 points
  // the last stage stands, 100 - 60 = 40 points are beyond it, the step keeps its last size of 30,
  // and the next number is 3 although the track has no stage 3.
  for (const Case& c : std::vector<Case>{{0, -1, 0, 10, 0},
                                         {5, -1, 5, 10, 0},
                                         {10, 0, 0, 20, 1},
                                         {29, 0, 19, 20, 1},
                                         {30, 1, 0, 30, 2},
                                         {35, 1, 5, 30, 2},
                                         {100, 2, 40, 30, 3}}) {
    EXPECT_EQ(rig.controller.GetStageByPoints(c.points), c.stage) << c.points << " points";
    const BattlePassProgressState s = rig.controller.GetBattlePassProgressState(c.points);
    EXPECT_EQ(s.stageNumber, c.stage) << c.points;
    EXPECT_EQ(s.levelExperience, c.levelExperience) << c.points;
    EXPECT_EQ(s.nextLevelExperience, c.nextLevelExperience) << c.points;
    EXPECT_EQ(s.nextStageNumber, c.nextStage) << c.points;
    EXPECT_FALSE(s.isMaxExperienceReached) << c.points;
  }
  EXPECT_EQ(rig.controller.GetNextStageExperience(-1), 10);
  EXPECT_EQ(rig.controller.GetLastStageId(), 2);
  rig.points = 59;
  EXPECT_FALSE(rig.controller.IsLastStagePassed());
  rig.points = 60;
  EXPECT_TRUE(rig.controller.IsLastStagePassed());
  rig.points = 30;
  rig.pending = 30;
  // 30 points reach stage 1 on their own; with the 30 pending ones the sum is 60, the limit of
  // stage 2.
  EXPECT_EQ(rig.controller.GetStageWithPendingPoints(), 2) << "the completed missions' points count ahead";
}

// A stage is claimable on one side when it is reached, has a reward on that side and is not
// claimed there. The two sides are kept apart, so claiming a free reward leaves the premium one of
// the same stage open.
TEST(BattlePassTrack, TheClaimableSetsHoldTheReachedUnclaimedStagesWithTheirPremiumOnlyWithTheTicket) {
  struct Case {
    const char* name;
    int32_t points;
    bool premium;
    std::set<int32_t> claimedFree, claimedPremium;
    std::set<int32_t> free, premiumSet;
    bool any;
  };
  for (const Case& c : std::vector<Case>{
           {"nothing reached", 5, true, {}, {}, {}, {}, false},
           {"stage 0, free only", 10, false, {}, {}, {0}, {}, true},
           {"stage 0 with the ticket", 10, true, {}, {}, {0}, {0}, true},
           // Stage 1 has no free reward and stage 2 no premium one: neither is ever claimable.
           {"all stages, free", 60, false, {}, {}, {0, 2}, {}, true},
           {"all stages with the ticket", 60, true, {}, {}, {0, 2}, {0, 1}, true},
           {"the free ones claimed, then the ticket", 60, true, {0, 2}, {}, {}, {0, 1}, true},
           {"everything claimed", 60, true, {0, 2}, {0, 1}, {}, {}, false},
           {"premium claimed but no ticket any more", 60, false, {0, 2}, {0, 1}, {}, {}, false},
       }) {
    Rig rig(Short());
    rig.points = c.points;
    rig.premium = c.premium;
    // The record keeps the claims as lists while the controller works with sets, so they are
    // filled first and then handed over by Init.
    rig.track.claimedRewardsFree.assign(c.claimedFree.begin(), c.claimedFree.end());
    rig.track.claimedRewardsPremium.assign(c.claimedPremium.begin(), c.claimedPremium.end());
    rig.controller.Init(rig.track);
    const RewardsSet set = rig.controller.GetClaimableRewardsSet();
    EXPECT_EQ(set.rewardsFree, c.free) << c.name;
    EXPECT_EQ(set.rewardsPremium, c.premiumSet) << c.name;
    EXPECT_EQ(rig.controller.IsAnyClaimableReward(), c.any) << c.name;
    // The progress state has its own flag for a waiting reward, and it must agree with the
    // claimable sets in every row.
    EXPECT_EQ(rig.controller.GetBattlePassProgressState(c.points).isRewardPending, c.any) << c.name;
  }
}

// Equal kinds merge into the place of the first one, and comparing vectors checks that order too.
// Album packs merge only with the same id: 1 + 1 of pack 3 make 2, while pack 4 keeps its own
// entry. Other kinds lose their id, as the card shirt shows.
TEST(BattlePassTrack, ARewardListSumsOneRewardPerKindAndKeepsAlbumPacksApart) {
  RewardDataComposite sum;
  sum.AddRewardDatas({Coins(100), Undo(1), Coins(50), RewardData{RewardTypes::AlbumPack, 1, "3"},
                      RewardData{RewardTypes::AlbumPack, 2, "4"}, RewardData{RewardTypes::AlbumPack, 1, "3"},
                      RewardData{RewardTypes::cardShirt, 1, "meadow"}});
  const std::vector<RewardData> want{Coins(150), Undo(1), RewardData{RewardTypes::AlbumPack, 2, "3"},
                                     RewardData{RewardTypes::AlbumPack, 2, "4"}, RewardData{RewardTypes::cardShirt, 1, ""}};
  EXPECT_EQ(sum.GetRewards(), want);

  Rig rig(Short());
  rig.points = 60;
  rig.premium = true;
  const auto paid = rig.controller.GetRewardDatasByRewardsSet(rig.controller.GetClaimableRewardsSet());
  EXPECT_EQ(paid, (std::vector<RewardData>{Coins(200), Undo(1)})) << "100 + 50 free and 50 premium coins merged, one undo";
  EXPECT_EQ(rig.controller.GetRewardsByStage(0), (std::vector<RewardData>{Coins(100), Undo(1)}));
  rig.premium = false;
  // The same stage without the ticket pays its free list alone, so the undo drops out.
  EXPECT_EQ(rig.controller.GetRewardsByStage(0), (std::vector<RewardData>{Coins(100)}));
  EXPECT_TRUE(rig.controller.GetRewardsByStage(7).empty()) << "a stage the track lacks pays nothing";
}

// Marking guards itself: a mark that is not allowed or already made changes nothing and raises no
// event, so a caller may repeat it without harm.
TEST(BattlePassTrack, MarkingAddsToTheClaimedSetsOnceAndAPremiumMarkNeedsTheTicket) {
  Rig rig(Short());
  rig.points = 60;
  int raised = 0;
  const auto sub = rig.controller.RewardClaimedEvent.Subscribe([&] { ++raised; });
  rig.controller.MarkRewardAsClaimed(0, true);
  EXPECT_FALSE(rig.controller.IsRewardClaimed(0, true)) << "no ticket";
  EXPECT_EQ(raised, 0);
  rig.controller.MarkRewardAsClaimed(0, false);
  rig.controller.MarkRewardAsClaimed(0, false);
  EXPECT_TRUE(rig.controller.IsRewardClaimed(0, false));
  EXPECT_EQ(raised, 1) << "a stage already claimed raises nothing";
  RewardsSet both;
  both.rewardsFree = {2};
  both.rewardsPremium = {1};
  // The set holds two stages on two sides, yet listeners are told once, after the count of 1 from
  // the single claim above.
  rig.controller.MarkRewardsAsClaimed(both);
  EXPECT_EQ(raised, 2) << "one notice for a claim of several stages";
  EXPECT_EQ(rig.controller.GetClaimedRewards().rewardsFree, (std::set<int32_t>{0, 2}));
  // Free stages 0 and 2 are claimed and stage 1 has no free reward, so without the ticket nothing
  // is left.
  EXPECT_FALSE(rig.controller.IsAnyClaimableReward());
  rig.premium = true;
  EXPECT_TRUE(rig.controller.IsAnyClaimableReward()) << "the ticket bought late opens stage 0's premium reward";
}

// A tier is 20 stages long: tier 0 holds stages 0 to 19 and tier 1 holds 20 to 39. Stage 19 is
// reached at 10 * 20 = 200 points and stage 39 at 400, so 260 points, at stage 25, have passed
// tier 0 only.
TEST(BattlePassTrack, TiersPassAtTheirLastStageAndTheTicketPaysEachPassedTierOnce) {
  Rig rig(Track(3));
  struct Case {
    int32_t points, lastPassedTier;
    bool tier0Passed, tier1Passed;
  };
  // Stage s is reached at 10 (s + 1) points.
  for (const Case& c : std::vector<Case>{
           {0, -1, false, false}, {60, -1, false, false}, {200, 0, true, false}, {260, 0, true, false}, {400, 1, true, true}}) {
    rig.points = c.points;
    EXPECT_EQ(rig.controller.GetLastPassedTier(), c.lastPassedTier) << c.points;
    EXPECT_EQ(rig.controller.IsTierPassed(0), c.tier0Passed) << c.points;
    EXPECT_EQ(rig.controller.IsTierPassed(1), c.tier1Passed) << c.points;
  }
  // The start entry -1 needs care: (-1 + 1) % 20 is 0 just as for 19 and 39, yet it ends no tier.
  for (const auto& [stage, last] :
       std::vector<std::pair<int32_t, bool>>{{-1, false}, {0, false}, {19, true}, {20, false}, {39, true}})
    EXPECT_EQ(AdventureBoxRewardsController::IsStageLastInTier(stage), last) << stage;
  // 25 / 20 gives tier 1, whose last stage is 1 * 20 + 19 = 39.
  EXPECT_EQ(rig.controller.GetCurrentTierByStage(25), 1);
  EXPECT_EQ(rig.controller.GetLastStageByTier(1), 39);
  EXPECT_EQ(rig.controller.GetMaxTier(), 2);

  rig.points = 400;
  EXPECT_TRUE(rig.controller.GetUnclaimedTierRewards().empty()) << "no ticket, no tier prize";
  rig.premium = true;
  EXPECT_EQ(rig.controller.GetUnclaimedTierRewards(), (std::vector<RewardData>{Coins(3000)})) << "tiers 0 and 1: 1000 + 2000";
  rig.controller.MarkTierRewardsClaimed();
  // The record keeps the index of the last tier paid, not a number of tiers: 1 means that tiers 0
  // and 1 are both done.
  EXPECT_EQ(rig.track.claimedPremiumTierRewards, 1);
  EXPECT_EQ(rig.saves, 1);
  EXPECT_TRUE(rig.controller.GetUnclaimedTierRewards().empty()) << "paid once";
  EXPECT_EQ(rig.controller.GetRewardForTier(9), (std::vector<RewardData>{Coins(3000)})) << "past the end: the last tier's";
}

// The optional second argument is a set of rewards to leave out, so a caller can ask what will
// remain while a claim is still under way.
TEST(BattlePassTrack, ATierHasSomethingToClaimOnlyBesidesWhatIsBeingClaimed) {
  Rig rig(Track(2));
  // 210 points are 10 * (20 + 1), which reaches the first stage of tier 1 and so passes the whole
  // of tier 0.
  rig.points = 210;  // stage 20
  rig.controller.Init(rig.track);
  RewardsSet tier0;
  // Only the free side of stages 0 to 19 is put into the set; the last check depends on the
  // premium side being left out.
  for (int32_t s = 0; s < 20; ++s) tier0.rewardsFree.insert(s);
  EXPECT_TRUE(rig.controller.IsTierHasClaimableReward(0));
  EXPECT_FALSE(rig.controller.IsTierHasClaimableReward(0, tier0)) << "the claim in progress takes all of tier 0's";
  EXPECT_TRUE(rig.controller.IsTierHasClaimableReward(1)) << "tier 1's stages hold rewards";
  EXPECT_FALSE(rig.controller.IsTierHasClaimableReward(5)) << "a tier past the track has nothing";
  rig.premium = true;
  EXPECT_TRUE(rig.controller.IsTierHasClaimableReward(0, tier0)) << "its premium rewards remain";
}

// Each broken track differs from a good one in a single place, so a reported problem can only come
// from that change. The two good tracks are checked first, as Problems would otherwise pass by
// complaining about everything.
TEST(BattlePassTrack, ATrackThatBreaksItsLayoutIsNamedAsBroken) {
  EXPECT_TRUE(Track(3)->Problems().empty());
  EXPECT_TRUE(Short()->Problems().empty());
  auto noStart = Short();
  noStart->Stage[0].Remove(-1);
  EXPECT_FALSE(noStart->Problems().empty());
  auto gap = Track(1);
  // A missing stage in the middle breaks the unbroken run of numbers from -1 upwards.
  gap->Stage[0].Remove(7);
  EXPECT_FALSE(gap->Problems().empty());
  auto falling = Track(1);
  // Stage 5 is normally reached at 60 points. With 5 it would come before stage 4, which needs 50,
  // so the limits no longer rise.
  falling->Stage[0].At(5).experience = 5;
  EXPECT_FALSE(falling->Problems().empty());
  auto wrongTier = Track(2);
  // Stage 25 lies in the second map and belongs to tier 1, so a tier of 0 contradicts its place.
  wrongTier->Stage[1].At(25).tier = 0;
  EXPECT_FALSE(wrongTier->Problems().empty());
}

}  // namespace
}  // namespace Tillbrook::Game
