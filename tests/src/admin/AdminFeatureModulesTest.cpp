// The panel's wheel, store, notification, story, offer, offer-wall and prediction modules, each
// driven through its operations over services that stand in for the features.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/SceneObject.h"
#include "src/admin/AdminWorld.h"

namespace {

using namespace Tillbrook::Game;

using FeatureWorld = ModulesWorld;

// Each row builds one map holding one glade with a target of 20 stars and gives the player 50, so
// starsAdded is exactly what the jump pays out: at 4 with the middle at 10 it adds 6, and at 12 it
// adds 20 - 12 = 8. A refused jump must leave the 50 untouched.
TEST(AdminStoryPoint, TheGladeGoesToItsMiddleThenToItsEndAndNoFurther) {
  const struct {
    int32_t gladeId, progress, storyGlades;
    // Left empty, the jump falls back on half of starsToComplete, 20 / 2 = 10, so that row expects
    // the same 6 stars as a configured middle of 10.
    std::optional<int32_t> middle;
    bool moved;
    int32_t starsAdded;
  } kCases[] = {
      {1, 4, 3, 10, true, 6},            // to the middle point
      {1, 12, 3, 10, true, 8},           // past the middle: to the glade's end
      {1, 4, 3, std::nullopt, true, 6},  // no map screen: half the glade's target
      {1, 20, 3, 10, false, 0},          // at its end already
      {4, 0, 3, 10, false, 0},           // past the glades with a story
      {1, 0, -1, 10, false, 0},          // no story configuration
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.gladeId) + "/" + std::to_string(c.progress));
    // The hooks refer to the row inside kCases, which outlives the world built in this pass, so
    // they stay valid until the world is destroyed at the end of the loop body.
    FeatureWorld w([&](AdminToolsOptions& o) {
      o.modules.features.gladesWithStory = [&c] { return c.storyGlades; };
      o.modules.features.middleStoryPoint = [&c](int32_t) { return c.middle; };
    });
    auto map = std::make_shared<UserLevelMapData>();
    map->Id = 1;
    auto glade = std::make_shared<UserGladeData>();
    glade->Id = c.gladeId;
    glade->starsToComplete = 20;
    glade->starsProgress = c.progress;
    map->Glades = {glade};
    w.maps = {map};
    // The profile names its place by ids, so both must match the map and glade built above;
    // otherwise the row would test a missing glade instead of the jump.
    w.profile->SetCurrentProgressMapId(1);
    w.profile->SetCurrentGladeId(c.gladeId);
    w.profile->SetStars(50);
    EXPECT_EQ(w.tools->story().GoToNextNarrativeDialog(), c.moved) << w.tools->story().message;
    EXPECT_EQ(w.profile->Stars(), 50 + c.starsAdded);
  }
  // Three story glades are configured but no map is supplied, so the refusal comes from the
  // missing glade, and the message tells it apart from the other refusals.
  FeatureWorld none([](AdminToolsOptions& o) { o.modules.features.gladesWithStory = [] { return 3; }; });
  EXPECT_FALSE(none.tools->story().GoToNextNarrativeDialog());
  EXPECT_EQ(none.tools->story().message, "Glade is null");
}

TEST(AdminWheel, EachWheelOffersItsPrizesAndStopEffectsAndOnlyTheFreeWheelKeepsAPendingPrize) {
  std::optional<int32_t> pending;
  // Prize and stop effect are packed into one number as prize * 10 + effect, which stays readable
  // because the effects are single digits: prize 3 with effect 3 is 33.
  std::vector<std::pair<bool, int32_t>> shown;
  FeatureWorld w([&](AdminToolsOptions& o) {
    o.modules.features.wheelRewards = [](bool paid) {
      return paid ? std::vector<int32_t>{1, 12} : std::vector<int32_t>{2, 3, 4};
    };
    o.modules.features.setPendingWheelReward = [&](int32_t r) {
      pending = r;
      return true;
    };
    o.modules.features.showWheel = [&](bool paid, int32_t r, int32_t fx) {
      shown.emplace_back(paid, r * 10 + fx);
      return true;
    };
  });
  WheelOfFortuneTestModule& wheel = w.tools->wheel();
  wheel.Refresh();
  EXPECT_EQ(wheel.StopEffects(), (std::vector<std::string>{"1", "2", "3"}));
  // Both fields are positions in the offered lists, not values: reward 1 picks 3 out of {2, 3, 4},
  // and stopFx 2 picks the effect "3". That is why the pending prize is 3 and the first spin is
  // recorded as 33.
  wheel.reward = 1;
  wheel.stopFx = 2;
  ASSERT_TRUE(wheel.OnApply());
  ASSERT_TRUE(wheel.SetPendingReward());
  EXPECT_EQ(pending, 3);
  wheel.wheelType = 1;
  // Changing the wheel has to put the reward choice back to the first entry. The second spin is
  // recorded as 13, prize 1 with effect 3; a kept position of 1 would have picked prize 12 and
  // given 123.
  wheel.ChangedType();
  EXPECT_EQ(wheel.StopEffects(), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(wheel.Rewards(), (std::vector<int32_t>{1, 12}));
  // The paid wheel lists only "1" and "3", so position 1 now means effect 3, where on the free
  // wheel it would have meant effect 2.
  wheel.stopFx = 1;
  ASSERT_TRUE(wheel.OnApply());
  EXPECT_FALSE(wheel.SetPendingReward()) << "a paid prize is not the free wheel's pending prize";
  EXPECT_EQ(pending, 3);
  EXPECT_EQ(shown, (std::vector<std::pair<bool, int32_t>>{{false, 33}, {true, 13}}));

  FeatureWorld empty;
  empty.tools->wheel().Refresh();
  EXPECT_FALSE(empty.tools->wheel().OnApply()) << "no prizes: nothing to spin to";
}

TEST(AdminStore, PricesConvertAndOnlyACatalogueGridIsStored) {
  // The results fit a factor of 0.322 held to two decimals without a trailing zero: 100 gives 32.2
  // and 1 gives 0.32. Text that is not a number gives an empty string rather than a zero price.
  EXPECT_EQ(ConvertToUsd("100"), "USD 32.2");
  EXPECT_EQ(ConvertToUsd("1"), "USD 0.32");
  EXPECT_EQ(ConvertToUsd("ten"), "");
  std::string stored = "default";
  bool succeeds = false;
  FeatureWorld w([&](AdminToolsOptions& o) {
    o.modules.features.priceGrid = [&] { return stored; };
    o.modules.features.setPriceGrid = [&](const std::string& g) { stored = g; };
    // Only grid_b counts as a catalogue grid here. The check has to come before the setter, which
    // takes any text: after grid_x is refused, the stored grid must still read "default".
    o.modules.features.isPriceGrid = [](const std::string& g) { return g == "grid_b"; };
    o.modules.features.testStoreSucceeds = [&] { return succeeds; };
    o.modules.features.setTestStoreSucceeds = [&](bool on) { succeeds = on; };
  });
  PricesTestModule& prices = w.tools->prices();
  prices.Refresh();
  EXPECT_EQ(prices.gridField, "default");
  prices.gridField = "grid_x";
  EXPECT_FALSE(prices.SetGridId());
  EXPECT_EQ(stored, "default");
  prices.gridField = "grid_b";
  EXPECT_TRUE(prices.SetGridId());
  EXPECT_EQ(stored, "grid_b");
  // The toggle has to reach both places: the service behind the hook, read through the local
  // variable, and the module's own field that the page shows.
  prices.OnChangedSucessToggle(true);
  EXPECT_TRUE(succeeds);
  EXPECT_TRUE(prices.succeeds);
}

TEST(AdminNotifications, TheChosenTextsAreSentAndARefusalIsSaidNotShownAsSent) {
  std::vector<std::string> sent;
  bool accept = true;
  FeatureWorld w([&](AdminToolsOptions& o) {
    o.modules.features.notifications = [] {
      // Each notification is a label for the list, then the title and the text to send. Both
      // titles are alike, so only the text shows which one was sent.
      return std::vector<AdminFeatureServices::Notification>{{"h1\nt1", "Harvest", "Ready"}, {"  h1\n  t2", "Harvest", "Later"}};
    };
    o.modules.features.sendNotification = [&](const std::string& h, const std::string& t) {
      if (accept) sent.push_back(h + "|" + t);
      return accept;
    };
  });
  NotificationTestModule& n = w.tools->notifications();
  n.Refresh();
  ASSERT_EQ(n.Options().size(), 2u);
  // Position 1 is the second entry, so the hook must receive Harvest and Later, and not the
  // indented label from the list.
  n.selected = 1;
  EXPECT_TRUE(n.OnClickSendNotification());
  EXPECT_EQ(sent, std::vector<std::string>{"Harvest|Later"});
  // From here the hook returns false. The module must pass that result on and explain it in its
  // message instead of reporting a sent notification.
  accept = false;
  EXPECT_FALSE(n.OnClickSendNotification());
  EXPECT_NE(n.message.find("took none"), std::string::npos) << n.message;
}

TEST(AdminOffers, EachOptionStartsItsSaleKindAndARefusalSaysWhy) {
  std::vector<AdminFeatureServices::OfferStart> started;
  FeatureWorld w([&](AdminToolsOptions& o) {
    o.modules.features.startOffer = [&](const AdminFeatureServices::OfferStart& s, std::string& why) {
      if (!s.needsEvent.empty()) {
        why = s.needsEvent + " does not run";
        return false;
      }
      started.push_back(s);
      return true;
    };
  });
  OfferStarterTestModule& offers = w.tools->offerStarter();
  const struct {
    const char* option;
    const char* kind;
    int32_t percent;
    bool starts;
  } kCases[] = {{"DynamicBasedOnFTO", "BasedOnFirstTimeOffer", 130, true},
                {"DynamicBasedOnFarmerPack", "BasedOnFarmersPack", 170, true},
                {"FarmerPack", "FarmersPack", 0, true},
                {"SlotsOffer", "SlotsOffer", 0, false},
                {"DiceOffer", "DiceOffer", 0, false},
                {"FTOWith2Prices", "FirstTimeOffer2Price", 0, true}};
  // The loop uses one index for the table and for the module's list, so size and order must agree.
  // This is an assertion because a shorter list would be read past its end below.
  ASSERT_EQ(OfferStarterTestModule::Offers().size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].option);
    EXPECT_EQ(OfferStarterTestModule::Offers()[i].first, kCases[i].option);
    offers.selected = static_cast<int32_t>(i);
    const size_t before = started.size();
    EXPECT_EQ(offers.StartOffer(), kCases[i].starts) << offers.message;
    if (!kCases[i].starts) {
      // A refused start must add nothing to the list, and the reason written by the hook must come
      // through in the module's message.
      EXPECT_EQ(started.size(), before);
      EXPECT_NE(offers.message.find("does not run"), std::string::npos);
      continue;
    }
    EXPECT_EQ(started.back().kind, kCases[i].kind);
    EXPECT_EQ(started.back().dynamicPercent, kCases[i].percent);
  }
}

TEST(AdminOfferWall, TheStatusListsTheConditionsAndAFakeRewardIsPending) {
  AdminFeatureServices::OfferWallState state;
  state.segment = "default";
  state.placement = "Default";
  state.conditions = {{"LevelConditionChecker", true}, {"CoinsConditionChecker", false}};
  int32_t stored = 0;
  FeatureWorld w([&](AdminToolsOptions& o) {
    // The state is built again at every read, with rewardPending worked out from the stored coins,
    // so a status text shows a new reward only if it was made after the reward was set.
    o.modules.features.offerWall = [&]() -> std::optional<AdminFeatureServices::OfferWallState> {
      state.rewardPending = stored > 0;
      return state;
    };
    o.modules.features.setFakeOfferWallReward = [&](int32_t coins) {
      stored = coins;
      return true;
    };
    o.modules.features.randomCoins = [] { return 950; };
  });
  OfferWallTestModule& ow = w.tools->offerWall();
  ow.UpdateView();
  EXPECT_EQ(ow.status,
            "OwAvailable: False\nRewardPending: False\nOW conditions:\nSeg: default, PlId: Default\n"
            "LevelConditionChecker: True\nCoinsConditionChecker: False\n");
  // No UpdateView call follows, so SetFakeReward itself must renew the status text for the check
  // on RewardPending below to find True. The amount comes from the randomCoins hook, fixed at 950.
  ASSERT_TRUE(ow.SetFakeReward());
  EXPECT_EQ(stored, 950);
  EXPECT_NE(ow.status.find("RewardPending: True"), std::string::npos);
  EXPECT_FALSE(ow.RequestOW()) << "no request wired: not reported as done";

  FeatureWorld none;
  none.tools->offerWall().UpdateView();
  EXPECT_EQ(none.tools->offerWall().status, "No offer wall in this game");
}

TEST(AdminPrediction, TheRoundsLinesAndTheBagsCounts) {
  UserProfileData profile;
  // Two of the three entries satisfy the positive callback and one the negative, which gives the
  // counts 3, 2 and 1 expected in the text.
  profile.lastBalanceBag = {GameBalancers::VictoryWith0Cards, GameBalancers::DefeatWith1Card, GameBalancers::VictoryWith10Cards};
  auto name = [](int32_t b) { return "b" + std::to_string(b); };
  auto positive = [](int32_t b) {
    return b == static_cast<int32_t>(GameBalancers::VictoryWith0Cards) ||
           b == static_cast<int32_t>(GameBalancers::VictoryWith10Cards);
  };
  auto negative = [](int32_t b) { return b == static_cast<int32_t>(GameBalancers::DefeatWith1Card); };
  const std::string inRound = PredictionSystemText(AdminFeatureServices::RoundPrediction{"VictoryWith0Cards", "", "LockVictory"},
                                                   &profile, name, positive, negative);
  // Finding the text at position 0 means it opens the output. The empty second field of the round
  // leaves no line between the base prediction and the locker.
  EXPECT_EQ(inRound.find("Base level prediction is VictoryWith0Cards\n\nPredictionLocker is LockVictory\n\n"), 0u) << inRound;
  EXPECT_NE(inRound.find("There are 3 variants. Positive 2. Negative 1\n"), std::string::npos) << inRound;
  // With neither a round nor a profile, the text is that one sentence and nothing about a bag, so
  // the null profile has to be tolerated.
  const std::string outside = PredictionSystemText(std::nullopt, nullptr, name, positive, negative);
  EXPECT_EQ(outside, "No round is played now\n\n");
}

}  // namespace
