// The round's HUD over headless rounds played by script: the undo button's state and price through
// a round (coins, then free undos), the streak meter's points, badge and pop-ups over a scripted
// streak with an undo, the star counter, and the streak star's callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/AccountantManager.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/HudTexts.h"
#include "round/hud/LevelEndDialogs.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/hud/RadevoStreakAnimationFactory.h"
#include "round/hud/RoundEndDialogs.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "src/round/hud/HudTestSupport.h"

namespace Tillbrook::Game {
namespace {

using EndRoundTesting::Round;
using EndRoundTesting::RoundOptions;
using EndRoundTesting::RowLevel;
using EndRoundTesting::SoundLog;
using EndRoundTesting::World;

constexpr int H = 2, S = 1, D = 3;

using HudTesting::HudOf;
using HudTesting::Text;
using HudTesting::WithHud;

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
                                           round.screen()->streakManager(), world.profile, round.screen()->gameSessionModel(),
                                           [&now] { return now; });
  auto press = [&] {
    now += 1;
    ASSERT_TRUE(undo->button.get());
    undo->button->onClick.Invoke();
    round.driver->Settle();
  };

  EXPECT_FALSE(undo->visible());
  round.Tap(1);
  EXPECT_TRUE(undo->visible());
  EXPECT_EQ(Text(undo->priceLabel_), "10");
  SoundLog sounds;
  press();
  EXPECT_EQ(sounds.Count(SoundKey::CardUndo), 1);
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_FALSE(undo->visible());  // back at the first card of the deck
  EXPECT_EQ(Text(undo->priceLabel_), "20");
  round.Tap(1);
  round.Tap(2);
  EXPECT_TRUE(undo->visible());
  EXPECT_EQ(Text(undo->priceLabel_), "20");

  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 2, "test");
  EXPECT_EQ(Text(undo->priceLabel_), "free 2");
  press();
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_EQ(Text(undo->priceLabel_), "free 1");
  press();
  EXPECT_EQ(Text(undo->priceLabel_), "20");
  EXPECT_FALSE(undo->visible());
  EXPECT_EQ(world.profile->coins, 990);
  EXPECT_EQ(sounds.Count(SoundKey::CardUndo), 3) << "each undo taken sounds once";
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
  EXPECT_EQ(Text(gold->badgeText_), "x3");
  EXPECT_FALSE(meter->LastActiveStreakPopUp.get());  // no congratulation before the third card

  SoundLog sounds;
  round.Tap(3);
  EXPECT_EQ(sounds.Count(SoundKey::Streak_3), 1) << "the third card's cheer";
  const Platform::Handle<StreakPopUp> congratsHandle = meter->LastActiveStreakPopUp;
  StreakPopUp* congrats = congratsHandle.get();
  ASSERT_NE(congrats, nullptr);
  EXPECT_EQ(congrats->gameObject().name().rfind("StreakCongrats_", 0), 0u) << congrats->gameObject().name();
  const std::string level = congrats->gameObject().name().substr(std::string("StreakCongrats_").size());
  EXPECT_EQ(congrats->text(), HudTexts::Localize("streak_congrats_" + level));
  EXPECT_FALSE(congrats->text().empty());

  round.Undo();
  EXPECT_EQ(states(), (std::vector<std::string>{"Got:2\u2665", "Got:3\u2665", empty, empty}));
  EXPECT_EQ(Text(hud.guiStarStorageManager->value_), "0");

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
  EXPECT_EQ(sounds.Count(SoundKey::StreakComplete), 1);
  EXPECT_EQ(sounds.Count(SoundKey::Streak_4), 0) << "the last card of a purpose is completed, not cheered";
  EXPECT_EQ(sounds.Count(SoundKey::Streak_3), 2) << "the third card played again after its undo";
  EXPECT_FALSE(before && before->gameObject().activeSelf());  // force-hidden by the newer one
  ASSERT_TRUE(round.driver->Settle());

  round.driver->StepFrames(120);
  EXPECT_EQ(states(), (std::vector<std::string>(5, empty)));
  EXPECT_TRUE(meter->GetStreakReward(GameRewardTypes::AdditionalCard)->gameObject().activeSelf());
  EXPECT_FALSE(gold->gameObject().activeSelf());
  EXPECT_EQ(hud.guiStarStorageManager->targetValue(), round.streak().Stars());
  EXPECT_EQ(round.streak().Stars(), 1);
  EXPECT_EQ(Text(hud.guiStarStorageManager->value_), "1");
}

// A run of five cards shows its pop-up over the fifth card, larger, with the run's own words; the
// effects queue waits for it to play and then lets it go.
TEST_F(HudTest, ARunOfFiveShowsTheRunLengthPopUpOverTheCard) {
  nlohmann::json purposes = nlohmann::json::array({{{"steps", 7}, {"rewardType", 2}}});
  Round round(world, RowLevel({{2, H}, {3, H}, {4, H}, {5, H}, {6, H}, {9, S}}, {{12, D}, {1, H}}, purposes), WithHud());
  ASSERT_TRUE(round.started);
  GUIStreakMeterView* meter = HudOf(round).guiStreakMeterManager.get();
  ASSERT_NE(meter, nullptr);
  Platform::SceneObject* overlay = meter->Overlay.get() ? meter->Overlay.get() : &meter->gameObject();
  auto popUp = [&]() -> StreakPopUp* {
    for (const auto& child : overlay->children())
      if (child && child->name() == ShowStreakLengthPopUp::kTemplate && child->activeSelf())
        return child->GetComponent<StreakPopUp>();
    return nullptr;
  };
  SoundLog sounds;
  for (int id = 1; id <= 4; ++id) round.Tap(id);
  EXPECT_EQ(popUp(), nullptr) << "four in a row is no run yet";
  EXPECT_EQ(sounds.Count(SoundKey::StreakWowLength), 0);
  round.screen()->TouchCard(round.storage().GetCardByCardID(5));
  StreakPopUp* shown = nullptr;
  for (int frame = 0; frame < 120 && !shown; ++frame) {
    shown = popUp();
    if (!shown) round.driver->StepFrames(1);
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), HudTexts::Localize("streak_length_wow_1"));
  EXPECT_FLOAT_EQ(shown->gameObject().transform().localScale().x, ShowStreakLengthPopUp::POPUP_SCALE);
  EXPECT_EQ(sounds.Count(SoundKey::StreakWowLength), 1);
  ASSERT_TRUE(round.driver->Settle());
  round.driver->StepFrames(120);
  EXPECT_EQ(popUp(), nullptr) << "the pop-up leaves once it has played";
}

TEST(StreakLengthPopUpText, CountsTheRunOrUsesTheWordsOfEveryFifth) {
  EXPECT_EQ(ShowStreakLengthPopUp::Text(6), "6 in a row");
  EXPECT_EQ(ShowStreakLengthPopUp::Text(10), HudTexts::Localize("streak_length_wow_2"));
  EXPECT_EQ(ShowStreakLengthPopUp::Text(25), "25 in a row") << "past the words there are";
}

// The streak star never loses a callback: a progress during a hide calls the hide's callback, a new
// progress completes the earlier fill's first, and destroying the star mid-fill calls it once.
TEST(StreakStarTest, EveryCallbackIsCalledExactlyOnce) {
  Platform::Engine engine;
  auto object = Platform::SceneObject::Create("Star");
  auto fillObject = Platform::SceneObject::Create("Fill", object.get());
  auto* image = fillObject->AddComponent<Platform::Image>();
  auto* star = object->AddComponent<GUIStreakStarMeterManager>();
  star->star_ = Platform::SceneObject::HandleOf(image);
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

// A hide that comes while a fill still runs (a card drawn, or the purpose changed, right after a
// counted card) empties the star for good: the fill ends there and never climbs back.
TEST(StreakStarTest, AHideDuringAFillLeavesTheStarEmpty) {
  Platform::Engine engine;
  auto object = Platform::SceneObject::Create("Star");
  auto fillObject = Platform::SceneObject::Create("Fill", object.get());
  auto* image = fillObject->AddComponent<Platform::Image>();
  auto* star = object->AddComponent<GUIStreakStarMeterManager>();
  star->star_ = Platform::SceneObject::HandleOf(image);
  star->Init();
  auto step = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) engine.Step(1.0f / 60);
  };
  int filled = 0, hidden = 0;
  star->ShowProgress(1.0f, [&] { ++filled; });
  step(0.1f);
  ASSERT_GT(star->fill(), 0.0f);
  star->Hide([&] { ++hidden; });
  EXPECT_EQ(filled, 1) << "the fill's callback is not lost";
  for (int i = 0; i < 6; ++i) {
    step(0.2f);
    if (hidden) {
      EXPECT_FLOAT_EQ(star->fill(), 0.0f) << "after " << (i + 1) * 0.2f << " s";
    }
  }
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(filled, 1);
  EXPECT_FLOAT_EQ(star->fill(), 0.0f);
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

INSTANTIATE_TEST_SUITE_P(Cases, NextLevelOfferTest,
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
  std::vector<std::string> froms;
  CompensationRewardDialogMediator mediator(
      {{RewardTypes::coins, 120, ""}}, CompensationRewardDialog::kClassName, "ConsolationPrize",
      [&froms](CompensationRewardDialog*, const std::optional<std::string>& from) { froms.push_back(from.value_or("")); }, {});
  mediator.ActionHandler("APPLY");
  mediator.ActionHandler("APPLY");
  EXPECT_EQ(froms, std::vector<std::string>{"ConsolationPrize"});
}

// The win dialog's mediator with the record its view would be shown with in reach.
struct WinMediator : RadevoGameWinDialogMediator<RadevoGameWinDialog> {
  using RadevoGameWinDialogMediator::GetData;
  using RadevoGameWinDialogMediator::RadevoGameWinDialogMediator;
};

// Each answer of the win and the lose dialog, without their views: where it leads, whether the
// round's coins are booked and whether the bet falls to 1 (only when the next level is taken at a
// bet the player could not pay).
struct DecisionCase {
  const char* name;
  bool lose;
  int32_t cohort, bet;
  int64_t coins;
  const char* action;
  Decision decision;
  bool booked;
  int betDrops;
  const char* callback;  // the lose dialog's answer that ran
};

class LevelEndDecisionTest : public ::testing::TestWithParam<DecisionCase> {
 protected:
  Platform::Engine engine;
  World world;
};

TEST_P(LevelEndDecisionTest, LeadsWhereTheButtonSays) {
  const DecisionCase c = GetParam();
  constexpr int32_t kPending = 40;
  world.accountant->KeepCoins(kPending, "test");
  auto session = std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
  session->bet = c.bet;
  std::vector<std::string> scenes;
  LeaveGameServices leave;
  leave.switchScene = [&](const std::string& scene) { scenes.push_back(scene); };
  auto handler =
      std::make_shared<LeaveGameScreenHandler>(session, nullptr, world.profile, nullptr, nullptr,
                                               std::vector<std::shared_ptr<ISkippableLevelMechanics>>{}, nullptr, leave);
  LevelEndServices s;
  s.session = session;
  s.leaveHandler = handler;
  s.totalCoins = kPending;
  s.ledger = world.accountant;
  s.collectCoins = [&] { world.accountant->ApplyPendingCoins("LevelBonus"); };
  s.cohort = [&](std::string_view test) { return test == "free_pause_games" ? c.cohort : 0; };
  s.completedLevels = [] { return 5; };
  s.playerCoins = [&] { return c.coins; };
  s.nextLevelPrice = [](int32_t) { return 100; };
  s.bet = [&] { return c.bet; };
  int drops = 0;
  s.dropBet = [&] { ++drops; };
  std::string answered;
  std::unique_ptr<IBaseDialogMediator> mediator;
  if (c.lose) {
    auto m = std::make_unique<RadevoGameLoseDialogMediator>(
        s, [&] { answered = "leave"; }, [&] { answered = "stay"; });
    m->ActionHandler(c.action);
    mediator = std::move(m);
  } else {
    auto m = std::make_unique<WinMediator>(s);
    m->ActionHandler(c.action);
    mediator = std::move(m);
  }
  EXPECT_EQ(session->Decision, c.decision);
  EXPECT_EQ(world.profile->coins, 1000 + (c.booked ? kPending : 0));
  EXPECT_EQ(world.accountant->PendingCoins(), c.booked ? 0 : kPending);
  EXPECT_EQ(drops, c.betDrops);
  EXPECT_EQ(answered, c.callback);
  if (c.decision == Decision::GO_TO_MAP) {
    EXPECT_EQ(scenes, std::vector<std::string>{"RadevoLevelMap"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEndDecisionTest,
    ::testing::Values(DecisionCase{"ClaimGoesToTheMap", false, 1, 1, 1000, "COLLECT", Decision::GO_TO_MAP, true, 0, ""},
                      DecisionCase{"NextTakesTheNextLevel", false, 2, 1, 1000, "COLLECT", Decision::PLAY_NEXT, true, 0, ""},
                      DecisionCase{"NextAtBetOneDropsTheBet", false, 2, 3, 150, "COLLECT", Decision::PLAY_NEXT, true, 1, ""},
                      DecisionCase{"ReturnToFarmKeepsTheBet", false, 2, 3, 150, "CANCEL", Decision::GO_TO_MAP, true, 0, ""},
                      DecisionCase{"LeaveEndsTheRoundElsewhere", true, 2, 3, 150, "OK", Decision::NONE, false, 0, "leave"},
                      DecisionCase{"StayGoesOn", true, 2, 3, 150, "NO", Decision::NONE, false, 0, "stay"},
                      DecisionCase{"TheWinsButtonsDoNothingOnTheLoseDialog", true, 2, 1, 1000, "COLLECT", Decision::NONE, false,
                                   0, ""}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// Once the win dialog has booked the round and left it, a second tap on Next, Replay or Map decides
// nothing more: the round keeps its decision, its stars reach the wheel once and the scene changes once.
struct SecondTapCase {
  const char* name;
  void (LeaveGameScreenHandler::*tap)();
};

class SecondTapTest : public ::testing::TestWithParam<SecondTapCase> {
 protected:
  Platform::Engine engine;
  World world;
};

TEST_P(SecondTapTest, AfterTheRoundWasBookedDecidesNothingMore) {
  world.accountant->KeepCoins(40, "test");
  auto session = std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
  session->bet = 1;
  session->SetStars(3);
  std::vector<std::string> scenes;
  std::vector<int32_t> wheelStars;
  LeaveGameServices leave;
  leave.switchScene = [&](const std::string& scene) { scenes.push_back(scene); };
  leave.addStarsToRoulette = [&](int32_t stars) { wheelStars.push_back(stars); };
  auto handler =
      std::make_shared<LeaveGameScreenHandler>(session, nullptr, world.profile, nullptr, nullptr,
                                               std::vector<std::shared_ptr<ISkippableLevelMechanics>>{}, nullptr, leave);
  LevelEndServices s;
  s.session = session;
  s.leaveHandler = handler;
  s.totalCoins = 40;
  s.ledger = world.accountant;
  s.collectCoins = [&] { world.accountant->ApplyPendingCoins("LevelBonus"); };
  s.completedLevels = [] { return 5; };
  s.playerCoins = [] { return 1000; };
  s.nextLevelPrice = [](int32_t) { return 100; };
  s.bet = [] { return 1; };
  WinMediator mediator(s);
  mediator.ActionHandler("CANCEL");
  ASSERT_EQ(session->Decision, Decision::GO_TO_MAP);
  ASSERT_EQ(scenes.size(), 1u);
  ASSERT_EQ(wheelStars, std::vector<int32_t>{3});

  ((*handler).*GetParam().tap)();
  mediator.ActionHandler("OK");  // the dialog's own button tapped again
  EXPECT_EQ(session->Decision, Decision::GO_TO_MAP);
  EXPECT_EQ(wheelStars, std::vector<int32_t>{3}) << "the round's stars reach the wheel once";
  EXPECT_EQ(scenes.size(), 1u);
  EXPECT_EQ(world.profile->coins, 1040) << "the round's coins are booked once";
}

INSTANTIATE_TEST_SUITE_P(Taps, SecondTapTest,
                         ::testing::Values(SecondTapCase{"Next", &LeaveGameScreenHandler::PlayNext},
                                           SecondTapCase{"Replay", &LeaveGameScreenHandler::PlayAgain},
                                           SecondTapCase{"Map", &LeaveGameScreenHandler::GoToMap}),
                         [](const ::testing::TestParamInfo<SecondTapCase>& info) { return info.param.name; });

// The round's menu opens and closes with a dialog's sounds, once for each change; being bound shuts
// it without a sound.
TEST(MenuPanelTest, OpensAndClosesWithTheSoundsOfADialog) {
  Platform::Engine engine;
  auto object = Platform::SceneObject::Create("Menu");
  auto panelObject = Platform::SceneObject::Create("Panel", object.get());
  auto* menu = object->AddComponent<MenuPanel>();
  menu->panelObject_ = panelObject->handle();
  SoundLog sounds;
  menu->InjectInto(nullptr);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(sounds.keys.empty());
  menu->Toggle();
  menu->Open();
  EXPECT_TRUE(menu->isOpen());
  menu->Toggle();
  menu->Close();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(sounds.keys, (std::vector<SoundKey>{SoundKey::DialogOpen, SoundKey::DialogClose}));
  Platform::SceneObject::Destroy(object.get());
}

// The win dialog's ad, answered without a view: what each way of watching it books, pressed twice
// and then collected. A watched ad books the round's coins and the multiplier's share of them once,
// also when its reward comes after the prize was collected and the dialog is gone; an ad broken off
// or none offered books no bonus.
struct AdCase {
  const char* name;
  bool adNetwork;        // a player is attached to the placement
  bool watched;          // the ad is watched to its end
  bool dialogGoneFirst;  // the prize is collected and the dialog's mediator gone before the ad ends
  float multiplier;
  int32_t adBonus;  // booked as the ad's bonus
};

class WinDialogAdTest : public ::testing::TestWithParam<AdCase> {
 protected:
  Platform::Engine engine;
  World world;
};

TEST_P(WinDialogAdTest, BooksTheBonusOnceAndOnlyForAWatchedAd) {
  const AdCase c = GetParam();
  constexpr int32_t kPending = 37;
  world.accountant->KeepCoins(kPending, "test");
  auto ad = std::make_shared<AdditionalRewardForAdMediator>();
  ad->SetMultiplier(c.multiplier);
  std::vector<std::function<void(bool)>> waiting;
  if (c.adNetwork) ad->SetAdPlayer([&](std::function<void(bool)> done) { waiting.push_back(std::move(done)); });
  std::map<std::string, int64_t> booked;
  world.accountant->OnCoinsWereChanged.Add([&](int32_t amount, const std::string& source) { booked[source] += amount; });
  LevelEndServices s;
  s.totalCoins = kPending;
  s.ledger = world.accountant;
  s.ad = ad;
  s.collectCoins = [&] { world.accountant->ApplyPendingCoins("LevelBonus"); };
  auto mediator = std::make_unique<WinMediator>(s);
  EXPECT_EQ(mediator->GetData().isAdAvailable, c.adNetwork) << "the ad button shows only with an ad to watch";

  mediator->ActionHandler("APPLY");
  mediator->ActionHandler("APPLY");
  ASSERT_EQ(waiting.size(), c.adNetwork ? 1u : 0u) << "one ad at a time";
  if (c.dialogGoneFirst) {
    mediator->ActionHandler("COLLECT");
    mediator.reset();
  }
  for (auto& done : waiting) done(c.watched);
  for (auto& done : waiting) done(c.watched);  // a second report of the same ad
  if (mediator) {
    mediator->ActionHandler("APPLY");
    EXPECT_EQ(mediator->AdWatched(), c.watched && c.adNetwork);
    mediator->ActionHandler("COLLECT");
  }
  EXPECT_EQ(booked["AdvertisementBonus"], c.adBonus);
  EXPECT_EQ(booked["LevelBonus"], kPending) << "the round's own coins, once";
  EXPECT_EQ(world.profile->coins, 1000 + booked["LevelBonus"] + c.adBonus);
  EXPECT_EQ(world.accountant->PendingCoins(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinDialogAdTest,
    ::testing::Values(AdCase{"NoAdNetwork", false, false, false, 1.0f, 0}, AdCase{"WatchedAtOne", true, true, false, 1.0f, 37},
                      AdCase{"WatchedAtTheDefaultShare", true, true, false, AdditionalRewardForAdMediator::kDefaultMultiplier, 8},
                      AdCase{"BrokenOff", true, false, false, 1.0f, 0},
                      AdCase{"EndsAfterThePrizeWasCollectedAndTheDialogIsGone", true, true, true, 1.0f, 37}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Tillbrook::Game
