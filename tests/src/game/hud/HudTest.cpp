// The round's HUD over headless rounds played by script: the undo button's state and price through
// a round (coins, then free undos), the streak meter's points, badge and pop-ups over a scripted
// streak with an undo, the star counter, and the streak star's callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AccountantManager.h"
#include "game/table/endround/GUIUndoManager.h"
#include "game/table/hud/GUIHudViews.h"
#include "game/table/hud/GUIStarViews.h"
#include "game/table/hud/GUIStreakMeterView.h"
#include "game/table/hud/GameHudFactory.h"
#include "game/table/hud/HudTexts.h"
#include "game/table/hud/LevelEndDialogs.h"
#include "game/table/hud/RadevoGameHUDManager.h"
#include "game/table/hud/RoundEndDialogs.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "src/game/endround/EndRoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::World;

constexpr int H = 2, S = 1, D = 3;

RoundOptions WithHud() {
  static const bool registered = [] {
    GameHudFactory::RegisterTemplates();
    return true;
  }();
  (void)registered;
  RoundOptions o;
  o.makeHud = [](RadevoGameScreen& s) -> std::shared_ptr<IRoundHudView> { return RoundHud::Create(s, GameHudFactory::Shared()); };
  return o;
}

GameHUDManager& HudOf(Round& round) {
  auto hud = std::dynamic_pointer_cast<RoundHud>(round.screen()->hud());
  EXPECT_TRUE(hud && hud->manager());
  return *hud->manager();
}

std::string Text(const Platform::Handle<Platform::TextLabel>& label) { return label ? label->text() : "<no label>"; }

class HudTest : public ::testing::Test {
 protected:
  Platform::Engine engine;
  World world;
};

// The undo button as the player sees it: hidden until there is something to take back, the price
// of the next undo on it, rising after each paid undo, and the free undos in its place while the
// player holds some, each change shown without a tap on the button.
TEST_F(HudTest, UndoButtonShowsItsPriceOrFreeUndosThroughARound) {
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {9, S}}, {{12, D}, {1, H}}), WithHud());
  ASSERT_TRUE(round.started);
  GUIUndoButton* undo = HudOf(round).guiUndoManager.get();
  ASSERT_NE(undo, nullptr);
  double now = 100;
  round.screen()->undoButton()->InjectInto(round.screen()->radevoUndoManager(), round.screen()->coinsManager(),
                                           &round.driver->actionManager(), round.screen()->cardStorage(),
                                           round.screen()->streakManager(), world.profile, [&now] { return now; });
  auto press = [&] {
    now += 1;
    ASSERT_TRUE(undo->button.get());
    undo->button->onClick.Invoke();
    round.driver->Settle();
  };

  EXPECT_FALSE(undo->visible());
  round.Tap(1);
  EXPECT_TRUE(undo->visible());
  EXPECT_EQ(Text(undo->_priceLabel), "10");
  press();
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_FALSE(undo->visible());  // back at the first card of the deck
  EXPECT_EQ(Text(undo->_priceLabel), "20");
  round.Tap(1);
  round.Tap(2);
  EXPECT_TRUE(undo->visible());
  EXPECT_EQ(Text(undo->_priceLabel), "20");

  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 2, "test");
  EXPECT_EQ(Text(undo->_priceLabel), "free 2");
  press();
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_EQ(Text(undo->_priceLabel), "free 1");
  press();
  EXPECT_EQ(Text(undo->_priceLabel), "20");
  EXPECT_FALSE(undo->visible());
  EXPECT_EQ(world.profile->coins, 990);
}

// A purpose of four hearts played with a mistake taken back: one point per card of the purpose,
// each counted card shown on its point, the triple badge while every card is a heart, a
// congratulation from the third card on and, at the last one, the completion pop-up of a triple
// red streak; then the next purpose's five empty points and the won star in the counter.
TEST_F(HudTest, StreakMeterFollowsAScriptedStreakWithAnUndo) {
  nlohmann::json purposes = nlohmann::json::array({{{"steps", 4}, {"rewardType", 2}}, {{"steps", 5}, {"rewardType", 1}}});
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {5, H}}, {{9, S}, {1, H}}, purposes), WithHud());
  ASSERT_TRUE(round.started);
  GameHUDManager& hud = HudOf(round);
  GUIStreakMeterView* meter = hud.guiStreakMeterManager.get();
  ASSERT_NE(meter, nullptr);
  auto states = [&] {
    std::vector<std::string> out;
    for (const auto& p : meter->points)
      if (p && p->gameObject().activeSelf()) out.push_back(p->state() + ":" + p->valueText());
    return out;
  };
  const std::string empty = std::string(PointOfStreak::EMPTY) + ":";
  EXPECT_EQ(states(), (std::vector<std::string>{empty, empty, empty, empty}));

  round.Tap(1);
  round.Tap(2);
  EXPECT_EQ(states(), (std::vector<std::string>{"Got:2\u2665", "Got:3\u2665", empty, empty}));
  StreakReward* gold = meter->GetStreakReward(GameRewardTypes::Gold);
  ASSERT_NE(gold, nullptr);
  EXPECT_TRUE(gold->gameObject().activeSelf());
  EXPECT_TRUE(gold->badgeShown());
  EXPECT_EQ(Text(gold->_badgeText), "x3");
  EXPECT_FALSE(meter->LastActiveStreakPopUp.get());  // no congratulation before the third card

  round.Tap(3);
  const Platform::Handle<StreakPopUp> congratsHandle = meter->LastActiveStreakPopUp;
  StreakPopUp* congrats = congratsHandle.get();
  ASSERT_NE(congrats, nullptr);
  EXPECT_EQ(congrats->gameObject().name().rfind("StreakCongrats_", 0), 0u) << congrats->gameObject().name();
  const std::string level = congrats->gameObject().name().substr(std::string("StreakCongrats_").size());
  EXPECT_EQ(congrats->text(), HudTexts::Localize("streak_congrats_" + level));
  EXPECT_FALSE(congrats->text().empty());

  round.Undo();
  EXPECT_EQ(states(), (std::vector<std::string>{"Got:2\u2665", "Got:3\u2665", empty, empty}));
  EXPECT_EQ(Text(hud.guiStarStorageManager->_value), "0");

  round.Tap(3);
  // The completion shows while the streak's coins fly and is gone when they land: it is watched
  // frame by frame from the last card's tap on.
  const Platform::Handle<StreakPopUp> before = meter->LastActiveStreakPopUp;
  round.screen()->TouchCard(round.storage().GetCardByCardID(4));
  Platform::Handle<StreakPopUp> completeHandle;
  for (int frame = 0; frame < 240 && !completeHandle.get(); ++frame) {
    if (meter->LastActiveStreakPopUp.get() && meter->LastActiveStreakPopUp.get() != before.get())
      completeHandle = meter->LastActiveStreakPopUp;
    else
      round.driver->StepFrames(1);
  }
  StreakPopUp* complete = completeHandle.get();
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->gameObject().name(), "StreakCompleteRed");
  EXPECT_EQ(complete->text(), HudTexts::Localize("streak_complete_triple"));
  EXPECT_FALSE(before && before->gameObject().activeSelf());  // force-hidden by the newer one
  ASSERT_TRUE(round.driver->Settle());

  round.driver->StepFrames(120);
  EXPECT_EQ(states(), (std::vector<std::string>(5, empty)));
  EXPECT_TRUE(meter->GetStreakReward(GameRewardTypes::AdditionalCard)->gameObject().activeSelf());
  EXPECT_FALSE(gold->gameObject().activeSelf());
  EXPECT_EQ(hud.guiStarStorageManager->targetValue(), round.streak().Stars());
  EXPECT_EQ(round.streak().Stars(), 1);
  EXPECT_EQ(Text(hud.guiStarStorageManager->_value), "1");
}

// The streak star never loses a callback: a progress during a hide calls the hide's callback, a new
// progress completes the earlier fill's first, and destroying the star mid-fill calls it once.
TEST(StreakStarTest, EveryCallbackIsCalledExactlyOnce) {
  Platform::Engine engine;
  auto object = Platform::SceneObject::Create("Star");
  auto fillObject = Platform::SceneObject::Create("Fill", object.get());
  auto* image = fillObject->AddComponent<Platform::Image>();
  auto* star = object->AddComponent<GUIStreakStarMeterManager>();
  star->_star = Platform::SceneObject::HandleOf(image);
  star->Init();
  std::vector<std::string> calls;
  auto step = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) engine.Step(1.0f / 60);
  };

  star->Hide([&] { calls.push_back("hide"); });
  EXPECT_TRUE(star->hidden());
  star->ShowProgress(0.5f, [&] { calls.push_back("fill1"); });
  EXPECT_FALSE(star->hidden());
  EXPECT_EQ(calls, std::vector<std::string>{"hide"});
  star->ShowProgress(0.75f, [&] { calls.push_back("fill2"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "fill1"}));
  step(1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "fill1", "fill2"}));
  EXPECT_FLOAT_EQ(star->fill(), 0.75f);

  star->Hide([&] { calls.push_back("hide2"); });
  step(1.0f);
  star->Hide([&] { calls.push_back("hide3"); });  // hidden already: at once
  EXPECT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[3], "hide2");
  EXPECT_EQ(calls[4], "hide3");

  star->ShowProgress(1.0f, [&] { calls.push_back("fill3"); });
  star->Destroy();
  step(1.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "fill3"), 1);
  Platform::SceneObject::Destroy(object.get());
}

// The offer of the next level on the win dialog, case by case. Checking it never drops the bet: it
// only says that taking the offer plays at a bet of 1.
struct OfferCase {
  const char* name;
  int32_t cohort, completed, bet;
  int64_t coins;
  bool full;
  bool available, needsBetDrop;
};

class NextLevelOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(NextLevelOfferTest, IsMadeOnlyWhenEveryConditionHolds) {
  const OfferCase c = GetParam();
  LevelEndServices s;
  s.totalStars = 2;
  s.cohort = [&](std::string_view test) { return test == "free_pause_games" ? c.cohort : 0; };
  s.completedLevels = [&] { return c.completed; };
  s.playerCoins = [&] { return c.coins; };
  int32_t askedStars = -1;
  s.nextLevelPrice = [&](int32_t stars) {
    askedStars = stars;
    return 100;
  };
  s.bet = [&] { return c.bet; };
  int drops = 0;
  s.dropBet = [&] { ++drops; };
  s.somethingFullAfter = [&](int32_t) { return c.full; };
  const NextLevelOffer offer = NextLevelOffer::Check(s);
  EXPECT_EQ(offer.available, c.available);
  EXPECT_EQ(offer.needsBetDrop, c.needsBetDrop);
  EXPECT_EQ(drops, 0);
  if (c.available) {
    EXPECT_EQ(askedStars, 2) << "the price of the glade the round's stars lead to";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevelOfferTest,
    ::testing::Values(OfferCase{"ControlGroup", 1, 5, 1, 1000, false, false, false},
                      OfferCase{"TooFewLevels", 2, 1, 1, 1000, false, false, false},
                      OfferCase{"SomethingToFill", 2, 5, 1, 1000, true, false, false},
                      OfferCase{"AffordableAtTheBet", 2, 5, 3, 300, false, true, false},
                      OfferCase{"AffordableAtBetOne", 2, 5, 3, 299, false, true, true},
                      OfferCase{"NotAffordable", 2, 5, 3, 99, false, false, false},
                      OfferCase{"BetOneNotAffordable", 2, 5, 1, 99, false, false, false}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

// The consolation prize is granted once: a collect pressed after it was granted only closes.
TEST(ConsolationDialogTest, ACollectAfterTheGrantGrantsNothingMore) {
  struct Source : IRewardSource {
    std::vector<RewardData> GetRewards() override { return {}; }
    bool ApplyRewards(const std::string& from) override {
      froms.push_back(from);
      return true;
    }
    std::vector<std::string> froms;
  };
  auto source = std::make_shared<Source>();
  CompensationRewardDialogMediator mediator(source, CompensationRewardDialog::kClassName, "ConsolationPrize", {});
  mediator.ActionHandler("APPLY");
  mediator.ActionHandler("APPLY");
  EXPECT_EQ(source->froms, std::vector<std::string>{"ConsolationPrize"});
}

}  // namespace
}  // namespace Tillbrook::Game
