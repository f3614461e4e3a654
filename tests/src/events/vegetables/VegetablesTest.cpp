// The vegetables: drops on the draw deck's cards (DropsPerCard x the reward multiplier, halves to
// even) paid with a won level only; pours that take their drops, grow the main vegetable through its
// tier's stages and one bed a step, and count contest points; the golden carrot's forced pours; a
// ripe carrot's harvest; a stage's reward collected once; the next tier, whose stages may outnumber
// the first tier's; the configuration's checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "VegetablesTestSupport.h"
#include "data/GameBalancers.h"
#include "events/vegetables/VegetablesGame.h"
#include "events/vegetables/VegetablesGameplay.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
namespace {

using namespace VegetablesTesting;

// The run started, its badge seen (the round may take part).
std::shared_ptr<VegetablesManager> Running(World& w) {
  // A run that did not start comes back as null, so callers check the pointer before they use the
  // event.
  auto event = w.Start();
  if (!event) return nullptr;
  // The flag is set straight in the record, in place of the player's look at the badge. It comes
  // after Start(), because the run's start is what fills the record.
  w.Record().gameManagerAvailable = true;
  return event;
}

// Works on the game part alone, with no live-ops module or profile: the part gets its rules from
// Rules() and its cards from the deck's context. The float multipliers are all exact in binary, so
// the halves below are true halves.
TEST(VegetablesDrops, EveryDeckCardCarriesTheDropsTimesTheMultiplierUnlessOneMayNot) {
  struct Case {
    int cards, unsuitable;
    float multiplier;
    int withDrops, each;
  };
  // Rules() gives 20 drops a card. Halves go to the even neighbour: 20 x 1.125 = 22.5 gives 22,
  // while 20 x 1.375 = 27.5 gives 28. One card with coins among six does not leave five carriers:
  // the deck then has a single one, the same as with five such cards. An empty deck carries
  // nothing.
  for (const Case& c : std::vector<Case>{{5, 0, 1.0f, 5, 20},
                                         {5, 0, 2.0f, 5, 40},
                                         {5, 0, 1.25f, 5, 25},
                                         {4, 0, 1.125f, 4, 22},
                                         {3, 0, 1.375f, 3, 28},
                                         {6, 1, 1.0f, 1, 20},
                                         {6, 5, 1.0f, 1, 20},
                                         {1, 0, 1.0f, 1, 20},
                                         {0, 0, 1.0f, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.cards) + " cards, " + std::to_string(c.unsuitable) + " with coins, x" +
                 std::to_string(c.multiplier));
    Deck deck(c.cards, c.unsuitable, c.multiplier);
    VegetablesGameManager part(Rules());
    part.Init(deck.Context());
    // Init must come first, since it hands over the storage whose deck cards are marked here.
    part.Items()->PrepareCards(0, 0);
    ASSERT_EQ(static_cast<int>(part.Items()->ItemsMap().size()), c.withDrops);
    // The map is keyed by card model, so the loop can check the mark on the card itself beside the
    // amount booked for it.
    for (const auto& [model, drops] : part.Items()->ItemsMap()) {
      EXPECT_EQ(drops, c.each);
      EXPECT_EQ(model->features.tournamentType, static_cast<int32_t>(LiveOpsEventType::Vegetables));
      EXPECT_LT(model->coins, 1) << "a card with coins carries no drops";
    }
    // The sum runs over the cards still in the deck, here all of them: five cards at x1.25 give 5
    // x 25 = 125.
    EXPECT_EQ(part.CollectedItems(), c.withDrops * c.each) << "a win now would pay the deck's drops";
  }
}

// Drops are laid on all five cards before any is drawn, and the haul is counted at the round's end
// from what the deck still holds. Payment goes through the live-ops module and the event, so the
// balance, the total and the pending amount in the record are all checked.
TEST(VegetablesDrops, AWonLevelPaysTheDropsOfTheDeckCardsLeftUnusedOnceALostOneNone) {
  struct Case {
    bool won;
    int drawn;
    int paid;
  };
  // Five cards of 20 drops make 100. With two drawn, three stay and pay 60; with all five drawn, a
  // won level pays 0. A lost level pays 0 whatever is left.
  for (const Case& c : std::vector<Case>{{true, 0, 100}, {true, 2, 60}, {true, 5, 0}, {false, 0, 0}, {false, 2, 0}}) {
    SCOPED_TRACE(std::string(c.won ? "won" : "lost") + ", " + std::to_string(c.drawn) + " drawn");
    World w;
    const auto event = Running(w);
    ASSERT_NE(event, nullptr);
    Deck deck(5);
    // The part has to come from the event, not from a constructor: the round's end below is told
    // to the live-ops module alone, and the event can find the deck only through a part it made
    // itself.
    auto part = std::dynamic_pointer_cast<VegetablesGameManager>(event->CreateGameManager());
    ASSERT_NE(part, nullptr);
    part->Init(deck.Context());
    part->Items()->PrepareCards(0, 0);
    // The player turns some of the deck: those cards are used.
    for (int i = 0; i < c.drawn; ++i) {
      // The deck's last card is its top. Moving it to the open deck is what makes it used; its
      // model and the drops marked on it are not touched.
      CardPtr top;
      ASSERT_TRUE(deck.storage->TryGetLastCard(TypesOfCardPlaces::DECK, top));
      deck.storage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
    }
    // The only call that may pay. It runs while the unused cards are still in the deck, as the
    // haul is counted from them.
    w.liveOps->OnRoundEnded(c.won);
    EXPECT_EQ(w.Record().currentCollectedCurrency, c.paid);
    EXPECT_EQ(w.Record().totalCollectedCurrency, c.paid);
    // Pending drops are back at zero whether the level was won or lost, so a later start of the
    // event finds nothing left to book.
    EXPECT_EQ(w.Record().pendingCollectedCurrency, 0);
    // The finale moves the unused cards off the deck: the haul reads the same, and is not paid again.
    CardPtr top;
    while (deck.storage->TryGetLastCard(TypesOfCardPlaces::DECK, top)) deck.storage->PopCard(top, TypesOfCardPlaces::CLOUD);
    EXPECT_EQ(w.Record().currentCollectedCurrency, c.paid);
    // A haul of zero is not announced: the row won with all five cards drawn expects no event,
    // just like the lost ones.
    EXPECT_EQ(w.Sent("getTournamentCurrency"), c.paid > 0 ? 1 : 0) << "one announcement of one haul";
  }
}

// Follows one balance through a number of pours and compares every counter a pour moves: the
// balance, the poured drops, the stage, the points, the beds and the events sent.
TEST(VegetablesPours, APourTakesItsDropsGrowsTheVegetableAndABedAndCountsPoints) {
  struct Case {
    int held, pours;
    int done, poured, left, stage, points;
    // The vegetable counts as fully grown once its last stage, at 50 drops, is reached.
    bool fullyGrown;
  };
  // Stages at 0, 20 and 50 drops; a pour is 10 drops.
  for (const Case& c : std::vector<Case>{{0, 1, 0, 0, 0, 0, 0, false},
                                         {9, 1, 0, 0, 9, 0, 0, false},
                                         {10, 1, 1, 10, 0, 0, 10, false},
                                         {35, 3, 3, 30, 5, 1, 30, false},
                                         {35, 4, 3, 30, 5, 1, 30, false},
                                         {60, 5, 5, 50, 10, 2, 50, true},
                                         {100, 8, 8, 80, 20, 2, 80, true}}) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.pours) + " pours");
    World w;
    const auto event = Running(w);
    ASSERT_NE(event, nullptr);
    // The balance is written directly, without a round, so a row may hold amounts that no deck of
    // 20-drop cards would pay, such as 9 or 35.
    w.Record().currentCollectedCurrency = c.held;
    int done = 0;
    // A pour is refused when fewer than 10 drops are held, and a refusal changes no balance. With
    // 35 held and four pours: 35, 25, 15, 5, then a refusal. The 30 poured drops are past 20 but
    // short of 50, hence stage 1.
    for (int i = 0; i < c.pours; ++i) done += event->GameplayController().TryPour(false) ? 1 : 0;
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(w.Record().pouredDrops, c.poured);
    EXPECT_EQ(w.Record().currentCollectedCurrency, c.left);
    EXPECT_EQ(event->GameplayController().CurrentStage(), c.stage);
    // The saved grow state has to follow the stage worked out from the poured drops; the two are
    // compared with the same expected value.
    EXPECT_EQ(w.Record().mainVegetableState.growState, c.stage);
    EXPECT_EQ(w.Record().currentCollectedPoints, c.points) << "a pour's drops are its contest points";
    // Full growth does not stop the pours: the last row goes on to 80 drops, 30 past the last
    // stage, and still takes drops and counts points.
    EXPECT_EQ(event->GameplayController().IsMainVegetableFullGrown(), c.fullyGrown);
    // Each refusal sends one event of its own, so the two event counts together add up to the
    // number of tries.
    EXPECT_EQ(w.Sent("noCurrencyToPour"), c.pours - c.done);
    EXPECT_EQ(w.Sent("pour"), c.done);
    // Stage 0 is where the vegetable begins, so the check of the marks starts at stage 1.
    for (int s = 1; s <= c.stage; ++s) EXPECT_TRUE(w.Record().stagesCompleted.at(static_cast<size_t>(s)));
    int steps = 0;
    for (const auto& bed : w.Record().secondaryVegetablesState) steps += bed.growState;
    // A bed is ripe after two steps, so four beds take 8. Nothing is harvested here, which is why
    // the sum stops at 8.
    EXPECT_EQ(steps, std::min(c.done, 8)) << "each pour grows a bed a step until all four are ripe";
  }
}

// Checks which bed the tutorial's pour picks, then pours and harvests in turn to see at which
// sowing the golden carrot comes.
TEST(VegetablesPours, TheTutorialPourGrowsTheSecondBedAndTheGoldenCarrotComesAtItsPours) {
  World w;
  // The points are counted in pours, while the record holds drops: 3 pours at 10 drops each are
  // the 30 drops compared in the loop.
  w.rules->goldenCarrotsSpawnPoints = {3, 7};
  // With no random golden carrots left, a Rare bed can come from a spawn point alone and the count
  // at the end is exact.
  w.rules->hardcodedChanceOfGoldenSpawn = 0;
  const auto event = Running(w);
  ASSERT_NE(event, nullptr);
  // Enough for the 13 pours of this test, which take 130 drops.
  w.Record().currentCollectedCurrency = 1000;
  ASSERT_TRUE(event->GameplayController().TryPour(true));
  EXPECT_EQ(w.Record().secondaryVegetablesState.at(1).growState, 1) << "the tutorial's bed";
  EXPECT_NE(w.Record().secondaryVegetablesState.at(1).growType, GrowType::Rare) << "no golden carrot before 3 pours";
  // The beds sown after three pours' drops: the first is golden, once; the spawn point 7 is never used.
  std::vector<GrowType> sown;
  for (int i = 0; i < 12; ++i) {
    // The states before the pour are kept, because a sowing shows only as a bed's change from 0 to
    // 1.
    std::vector<int32_t> before;
    for (const auto& bed : w.Record().secondaryVegetablesState) before.push_back(bed.growState);
    // The threshold is judged by the drops poured before this pour: the third pour, which starts
    // at 20 and ends at 30, is not yet due for the golden carrot.
    const int32_t pouredBefore = w.Record().pouredDrops;
    ASSERT_TRUE(event->GameplayController().TryPour(false));
    for (size_t b = 0; b < before.size(); ++b)
      if (before[b] == 0 && w.Record().secondaryVegetablesState[b].growState == 1) {
        // Looks at the list before the bed is added to it, so only the first sowing past the
        // threshold has to be golden.
        if (pouredBefore >= 30 && sown.empty()) {
          EXPECT_EQ(w.Record().secondaryVegetablesState[b].growType, GrowType::Rare);
        }
        if (pouredBefore >= 30) sown.push_back(w.Record().secondaryVegetablesState[b].growType);
      }
    // Harvest what is ripe so that beds are sown again.
    for (int32_t b = 0; b < VegetablesManager::kBeds; ++b) {
      // The result is ignored on purpose: a bed that is not ripe refuses and stays as it was.
      // Without the harvest the four beds would be full after 8 steps, and no more sowings would
      // follow.
      VegetableState state;
      std::vector<RewardData> rewards;
      event->GameplayController().TryCollectVegetable(b, state, rewards);
    }
  }
  // The check of the first golden bed sits inside the loop and would be skipped unnoticed if no
  // bed had been sown after 30 drops.
  ASSERT_FALSE(sown.empty());
  EXPECT_EQ(std::count(sown.begin(), sown.end(), GrowType::Rare), 1) << "the last spawn point is never a threshold";
  // The 13 pours go well past the second point, at 7, yet the counter stays at 1.
  EXPECT_EQ(w.Record().lastGolderCarrotSpawned, 1);
}

TEST(VegetablesHarvest, ARipeCarrotPaysItsKindsRewardOnceAndEmptiesItsBed) {
  struct Case {
    int growState;
    GrowType kind;
    bool harvested;
    int coins;
  };
  // A bed is ripe at grow state 2. The coins are those of Rules(): 100 for a Rare carrot and 5 for
  // a Common one, so the sum paid tells which kind's reward was used.
  for (const Case& c : std::vector<Case>{{2, GrowType::Common, true, 5},
                                         {2, GrowType::Rare, true, 100},
                                         {1, GrowType::Common, false, 0},
                                         {0, GrowType::Common, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.growState) + " / " + std::to_string(static_cast<int>(c.kind)));
    World w;
    const auto event = Running(w);
    ASSERT_NE(event, nullptr);
    auto& bed = w.Record().secondaryVegetablesState.at(2);
    bed.growState = c.growState;
    bed.growType = c.kind;
    // Payment is measured as a difference, so the test does not depend on the coins a new profile
    // starts with.
    const int32_t coins = w.profile->coins;
    VegetableState state;
    std::vector<RewardData> rewards;
    EXPECT_EQ(event->GameplayController().TryCollectVegetable(2, state, rewards), c.harvested);
    EXPECT_EQ(w.profile->coins - coins, c.coins);
    EXPECT_EQ(w.Record().secondaryVegetablesState.at(2).growState, c.harvested ? 0 : c.growState);
    // Holds for the unripe rows as well: their first call was refused, and so is the second.
    EXPECT_FALSE(event->GameplayController().TryCollectVegetable(2, state, rewards)) << "an emptied bed pays no more";
    EXPECT_EQ(w.profile->coins - coins, c.coins);
  }
}

// One run in order, with each step resting on the one before: stage 1 reached and collected, the
// vegetable fully grown, its last stage collected, then the move to the next tier.
TEST(VegetablesStages, AReachedStagePaysItsRewardOnceAndAFullyGrownVegetableMovesToTheNextTier) {
  World w;
  const auto event = Running(w);
  ASSERT_NE(event, nullptr);
  EXPECT_FALSE(event->HasPendingRewards()) << "stage 0 is never rewarded";
  w.Record().currentCollectedCurrency = 200;
  // Two pours make 20 drops, exactly the mark of stage 1, so a stage is reached at its mark and
  // not just past it.
  ASSERT_TRUE(event->GameplayController().TryPour(false));
  ASSERT_TRUE(event->GameplayController().TryPour(false));
  ASSERT_TRUE(event->HasPendingRewards()) << "stage 1 reached";
  const int32_t coins = w.profile->coins;
  // Tier() gives stage 1 a reward of 10 coins. The list returned and the coins in the profile are
  // checked apart, since the call both pays and reports.
  EXPECT_EQ(event->CollectPendingRewards(nullptr).size(), 1u);
  EXPECT_EQ(w.profile->coins - coins, 10);
  EXPECT_FALSE(event->HasPendingRewards());
  EXPECT_TRUE(event->CollectPendingRewards(nullptr).empty()) << "collected once";
  EXPECT_EQ(w.profile->coins - coins, 10);
  // Three more pours bring the total to 50, the mark of the last stage.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(event->GameplayController().TryPour(false));
  ASSERT_TRUE(event->GameplayController().IsMainVegetableFullGrown());
  EXPECT_TRUE(event->NeedToShowDialog()) << "a fully grown vegetable calls for the dialog";
  // Takes the reward of stage 2, so what is still pending afterwards can only be the move itself.
  event->CollectPendingRewards(nullptr);
  EXPECT_TRUE(event->HasPendingRewards()) << "a fully grown vegetable waits for its tier's move";
  event->GoToNextTier();
  EXPECT_EQ(w.Record().tryIndex, 1);
  // The new tier starts at its own first stage's mark, which is 0 here; drops poured into the tier
  // before are not carried over.
  EXPECT_EQ(w.Record().pouredDrops, 0);
  EXPECT_EQ(w.Record().mainVegetableState.growState, 0);
  // Stage 0 is entered as claimed from the start, which keeps it from being offered as a reward.
  EXPECT_EQ(w.Record().rewardClaimedStages, std::vector<int32_t>{0});
  for (const auto& bed : w.Record().secondaryVegetablesState) EXPECT_EQ(bed.growState, 0);
  EXPECT_FALSE(event->HasPendingRewards());
}

TEST(VegetablesTiers, EveryTierUsesItsTableTheLastForEveryLaterOneAndItsMarksFitTheLargest) {
  struct Case {
    std::vector<VegetablesStageConfigs> tiers;
    int moves;
    int startPoured, stages;
    size_t marks;
  };
  // A tier index past the end stays on the last table: with two tables, one move and four moves
  // both give the six-stage tier starting at 5 drops. The marks are sized by the largest table,
  // not the current one: with tables of 4 and 2 stages there are 4 marks, though the second tier
  // uses 2 of them.
  const std::vector<Case> cases{{{Tier({0, 20, 50})}, 1, 0, 3, 3},
                                {{Tier({0, 20, 50})}, 3, 0, 3, 3},
                                {{Tier({0, 20}), Tier({5, 20, 40, 60, 80, 100})}, 1, 5, 6, 6},
                                {{Tier({0, 20}), Tier({5, 20, 40, 60, 80, 100})}, 4, 5, 6, 6},
                                {{Tier({0, 10, 20, 30}), Tier({10, 40})}, 2, 10, 2, 4}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    World w;
    // The tiers must be in place before the run starts, since the marks are sized then.
    w.rules->stageConfigs = c.tiers;
    const auto event = Running(w);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(w.Record().stagesCompleted.size(), c.marks) << "one mark per stage of the largest tier";
    // Moves are made without growing the vegetable first; the try index counts them even after the
    // tables have run out.
    for (int m = 0; m < c.moves; ++m) event->GoToNextTier();
    EXPECT_EQ(w.Record().tryIndex, c.moves);
    EXPECT_EQ(w.Record().pouredDrops, c.startPoured);
    // The call gives the index of the last stage, hence the one added to compare it with a count.
    EXPECT_EQ(event->GameplayController().GetMaxStageMainVegetable() + 1, c.stages);
    // Pouring the whole tier marks each of its stages, the last one too.
    w.Record().currentCollectedCurrency = 10'000;
    while (!event->GameplayController().IsMainVegetableFullGrown()) ASSERT_TRUE(event->GameplayController().TryPour(false));
    // Pours need not land on the last mark: the six-stage tier goes from 5 in tens to 95, then
    // 105, passing its mark of 100. The last stage has to be marked all the same.
    EXPECT_TRUE(w.Record().stagesCompleted.at(static_cast<size_t>(c.stages - 1)));
    EXPECT_EQ(w.Record().eventProgressData.PassedStages, c.stages - 1);
  }
}

TEST(VegetablesRun, ANewRunResetsTheGardenGivesTheFreeDropsOnceAndForcesTheFirstRunsDeal) {
  World w;
  // Cleared first, so the balancer found below must have been set by the run's start.
  w.profile->SetForcedBalancerForNextGame(GameBalancers::None);
  const auto event = Running(w);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(w.Record().wasStarted);
  EXPECT_FALSE(w.Record().isCompleted);
  EXPECT_EQ(w.Record().lastEventId, "vegetables_1");
  EXPECT_EQ(w.Record().secondaryVegetablesState.size(), 4u);
  // The highest stage index of the three-stage tier, not its number of stages.
  EXPECT_EQ(w.Record().mainVegetableState.maxGrowStage, 2);
  EXPECT_EQ(w.profile->ForcedBalancerForNextGame(), GameBalancers::VictoryWith4OrMoreCards) << "the first run's deal";
  // The amount on offer comes from the configuration, and falls to 0 once claimed; the second
  // claim below then adds nothing.
  EXPECT_EQ(event->GetFreeDrops(), 30);
  event->ClaimFreeDrops();
  event->ClaimFreeDrops();
  EXPECT_EQ(w.Record().currentCollectedCurrency, 30) << "given once";
  EXPECT_EQ(event->GetFreeDrops(), 0);
  const auto pushes = event->GetPushesForTimeInterval(100, 100 + 3 * kDay);
  // Asserted, because the lines below index both entries. The second push falls two days after the
  // interval's beginning, inside its three days.
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].key, "VegetablesStart");
  EXPECT_EQ(pushes[1].startTimestamp, 100 + 2 * kDay);
}

TEST(VegetablesConfigCheck, ABadTierIsReplacedAndBadValuesAreReported) {
  struct Case {
    std::string json;
    int tiers;
    int firstTierStages;
    int reports;
  };
  // An empty list gets one tier of five stages. In the row with two tiers the first has the mark 0
  // twice, which does not rise; it is replaced by one of three stages, as many as its valid
  // neighbour has, and the count of tiers stays two. A pour of 0 drops and a chance of 2 count as
  // one report each.
  const std::vector<Case> cases{
      {R"({"dropsPerPour":10,"stageConfigs":[{"_stageConfigs":[{"dropsRequired":0},{"dropsRequired":10}]}]})", 1, 2, 0},
      {R"({"dropsPerPour":10,"stageConfigs":[]})", 1, 5, 1},
      {R"({"dropsPerPour":0,"stageConfigs":[{"_stageConfigs":[{"dropsRequired":0},{"dropsRequired":10}]}]})", 1, 2, 1},
      {R"({"dropsPerPour":10,"stageConfigs":[{"_stageConfigs":[{"dropsRequired":0},{"dropsRequired":0}]},
          {"_stageConfigs":[{"dropsRequired":0},{"dropsRequired":10},{"dropsRequired":30}]}]})",
       2, 3, 1},
      {R"({"dropsPerPour":10,"hardcodedChanceOfGoldenSpawn":2,"stageConfigs":[{"_stageConfigs":[{"dropsRequired":0},{"dropsRequired":10}]}]})",
       1, 2, 1}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    VegetablesConfig c;
    JsonReadReport report;
    // Reading keeps the bad values; the problems counted here are those Validate() finds
    // afterwards.
    c.ReadJson(Corvanta::Core::ResourceManagement::Json::parse(cases[i].json), report);
    EXPECT_EQ(c.Validate(), cases[i].reports);
    // Validate() mends the configuration in place as it counts, so a second call has nothing to
    // report.
    EXPECT_EQ(c.Validate(), 0) << "what was reported is mended";
    EXPECT_EQ(static_cast<int>(c.stageConfigs.size()), cases[i].tiers);
    EXPECT_EQ(c.stageConfigs.front().Count(), cases[i].firstTierStages);
    EXPECT_GE(c.dropsPerPour, 1);
    EXPECT_LE(c.hardcodedChanceOfGoldenSpawn, 1.0f);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
