// The squirrel market in the game as it ships: with the clock moved into a run of the packaged
// calendar, the map's slot shows the market's badge, which lets the streak game into levels; a round
// played by taps completes streak purposes that fill the bar's phases, and the won round's points
// are pending in the stored profile with the win. On the map the market's dialog opens, introduces
// itself with a tip once, and the level's points fly from the squirrel into the box; a tap on a box
// shows its rewards. Once the box is full it throws its lid, its gift opens in the reward layer at a
// tap and the collect pays its rewards, the box and its payment written together, so that the game
// started again over the same data pays nothing twice; the conveyor then rolls the next box in. The
// run's end shows the final score's tip, and past the last box the endless box's tip shows once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/fireworks/FireworksMechanicModel.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "events/squirrel/SquirrelMarketViews.h"
#include "events/squirrel/SquirrelStreakGame.h"
#include "events/squirrel/SquirrelTurnGame.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/AdminModuleLiveopsEvent.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"
#include "src/app/DeviceLanguage.h"
#include "src/app/DialogLayout.h"
#include "src/app/RoundDialogs.h"
#include "src/app/TournamentRuns.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::TapDialogAction;

#ifdef TILLBROOK_DEV_TOOLS

std::shared_ptr<SquirrelMarketManager> Market() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<SquirrelMarketManager>(modules.front()->ManagerOfType("SquirrelMarket"))
                             : nullptr;
}

bool TipIsShown(GamePlayer& player, const std::string& name) {
  const auto tips = TillbrookTest::RoundTips(player);
  return std::find(tips.begin(), tips.end(), name) != tips.end();
}

// The bar's tip on show lights the whole bar: its hole holds the basket and the plate of the steps,
// to the last phase's reward.
::testing::AssertionResult BarTipLightsTheBar(GamePlayer& player, const SquirrelGameProgressView& bar) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  Platform::SceneObject* overlay = hud && hud->manager() ? hud->manager()->Overlay.get() : nullptr;
  const TipWithHint* tip = nullptr;
  if (overlay)
    for (auto* t : overlay->GetComponentsInChildren<TipWithHint>())
      if (t->gameObject().name() == "SquirrelMarketProgressBarTip") tip = t;
  const LightPointer* pointer = tip ? tip->lightPointer.get() : nullptr;
  const Platform::RectTransform* hole = pointer ? pointer->Target.get() : nullptr;
  if (!hole) return ::testing::AssertionFailure() << "no tip with a hole";
  Platform::Vector3 c[4];
  hole->GetWorldCorners(c);
  const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  float barLeft = 1e9f, barRight = -1e9f, barBottom = 1e9f, barTop = -1e9f;
  for (const char* part : {"BasketBack", "Plate"}) {
    Platform::SceneObject* o = bar.gameObject().Find(part);
    auto* sprite = o ? o->GetComponent<Platform::SpriteRenderer>() : nullptr;
    if (!sprite) return ::testing::AssertionFailure() << "the bar has no " << part;
    const Platform::Vector3 at = o->transform().position(), scale = o->transform().lossyScale();
    const float halfW = sprite->size().x * scale.x * 0.5f, halfH = sprite->size().y * scale.y * 0.5f;
    barLeft = std::min(barLeft, at.x - halfW), barRight = std::max(barRight, at.x + halfW);
    barBottom = std::min(barBottom, at.y - halfH), barTop = std::max(barTop, at.y + halfH);
  }
  // The frame's rim may cut the plate's rounded corners.
  const float slack = 0.1f;
  if (left > barLeft + slack || right < barRight - slack || bottom > barBottom + slack || top < barTop - slack ||
      top - bottom > 3 * (barTop - barBottom))
    return ::testing::AssertionFailure() << "the hole spans x " << left << ".." << right << ", y " << bottom << ".." << top
                                         << "; the bar x " << barLeft << ".." << barRight << ", y " << barBottom << ".."
                                         << barTop;
  return ::testing::AssertionSuccess();
}

// Plays the round as a player does (a free field card when there is one, else a draw) until the
// streak game has completed a phase; false when the round ran out first.
bool PlayUntilAStreakCounts(GamePlayer& player, RadevoGameScreen& round, const SquirrelStreakGameManager& part) {
  const auto storage = round.cardStorage();
  for (int moves = 0; moves < 150 && part.CollectedItems() < 1; ++moves) {
    CardPtr tap;
    for (const auto& c : round.unlockedCardManager()->GetAvailableNeighborCardsForHand())
      if (c && c->IsTouchEnabled() && c->IsActive()) {
        tap = c;
        break;
      }
    if (!tap && !storage->TryGetLastCard(TypesOfCardPlaces::DECK, tap)) return false;
    if (!player.TapCard(tap) || !player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10)) return false;
  }
  return part.CollectedItems() >= 1;
}

// The clock moved a few hours into the first run of the turn skin that starts a week or more after
// the install; false when the packaged calendar has none.
bool ClockIntoATurnRun(TillbrookTest::ClockGuard& clock, const UserProfileData& profile) {
  using Corvanta::Core::Utils::TimeTools;
  const int64_t installDay = TimeTools::UtcDayStart(profile.InstallTime());
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  if (!calendar) return false;
  const EventCalendarEntry* run = nullptr;
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == LiveOpsEventType::SquirrelMarket && entry.Skin == SquirrelMarketManager::TURN_BASED_SKIN &&
        entry.StartTimestamp > installDay + 7 * TimeTools::kMsPerDay && (!run || entry.StartTimestamp < run->StartTimestamp))
      run = &entry;
  if (!run) return false;
  const int64_t shift = TimeTools::NormalizeShift(profile.InstallTimeRounded());
  clock.clock->shiftSeconds += (run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  return true;
}

// A player past the first round with sixty played levels, the clock in a run of the market a week
// or more after the install (of the turn skin where `turnRun`), the run ticked in and on.
testing::AssertionResult IntoAMarketRun(AssembledGame& game, TillbrookTest::ClockGuard& clock, bool turnRun = false) {
  if (auto past = game.StartPastTheFirstRound(5); !past) return past;
  game.Profile()->SetPlayedLevelsAmount(60);
  if (turnRun ? !ClockIntoATurnRun(clock, *game.Profile())
              : !TillbrookTest::ClockIntoALaterRun(clock, *game.Profile(), LiveOpsEventType::SquirrelMarket))
    return testing::AssertionFailure() << "no such run of the market in the calendar";
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  if (!Market() || !Market()->IsCurrentMetaGameEventActive()) return testing::AssertionFailure() << "the market's run is not on";
  return testing::AssertionSuccess();
}

TEST(AssembledSquirrelMarket, AStreakGameRoundFillsTheBoxAndTheMarketPaysTheFullBoxOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAMarketRun(game, clock));
  GamePlayer& player = game.player();
  auto stored = [&] { return game.StoredProfile().at("SquirrelMarketData"); };
  EXPECT_EQ(stored().at("CurrentBox"), 1) << "a run starts at the first box";
  auto marketDialog = [&] { return dynamic_cast<SquirrelMarketDialog*>(game.player().TopDialog()); };
  // The run's introduction: back on the map after a level, the market opens by itself.
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerUntil([&] { return marketDialog() && !marketDialog()->IsAppearing(); },
                               [](const BaseDialog& d) { return d.ClassName() == SquirrelMarketDialog::kClassName; }))
      << "the market never introduced itself";
  // The market introduces itself with a tip over its box; the first box opens, and the level's
  // points, if it brought any, fly into it.
  EXPECT_TRUE(player.StepUntil([&] { return TillbrookTest::MapTips().size() == 1; }, 60 * 5)) << "the market's tip";
  EXPECT_TRUE(game.SaveWindow("squirrel_market_intro_tip.png"));
  ASSERT_TRUE(game.AnswerUntil([&] { return marketDialog() && !marketDialog()->ProgressPlaying(); },
                               [](const BaseDialog& d) { return d.ClassName() == SquirrelMarketDialog::kClassName; }));
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_FEATURE_INTRODUCING)) << "taken away, the tip is learned";
  const int32_t firstPoints = game.Profile()->SquirrelMarketData->CurrentBoxProgress;
  EXPECT_EQ(stored().at("PendingBoxProgress"), 0);
  EXPECT_EQ(marketDialog()->FlightsLanded(), firstPoints > 0 ? 1 : 0);
  EXPECT_EQ(marketDialog()->BoxText(), std::to_string(firstPoints) + "/10");
  ASSERT_FALSE(marketDialog()->Box(0)->Played().empty());
  EXPECT_EQ(marketDialog()->Box(0)->Played().back(), SquirrelBox::OPEN) << "the first box opened on the conveyor";
  EXPECT_FALSE(marketDialog()->CollectShown());
  EXPECT_TRUE(game.SaveWindow("squirrel_market_intro.png"));
  // A tap on a box shows its rewards: the first box's coins, and the next box's.
  ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::OpenCurrentBoxRewardTooltip));
  EXPECT_TRUE(player.StepUntil([&] { return marketDialog()->TooltipText().find("100") != std::string::npos; }, 30))
      << marketDialog()->TooltipText();
  EXPECT_TRUE(game.SaveWindow("squirrel_market_box_rewards.png"));
  player.TapAt({10, 10});
  player.Step(30);
  ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::OpenNextBoxRewardTooltip));
  EXPECT_TRUE(player.StepUntil([&] { return marketDialog()->TooltipText().find("200") != std::string::npos; }, 30))
      << marketDialog()->TooltipText();
  player.TapAt({10, 10});
  player.Step(30);
  // The first close of a player who never read the rules shows them once on the way out.
  ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::Quit));
  ASSERT_TRUE(TillbrookTest::WaitForDialog(player, SquirrelMarketInfoDialog::kClassName, 60 * 3)) << "the rules show once";
  auto* rules = dynamic_cast<SquirrelMarketInfoDialog*>(player.TopDialog());
  ASSERT_NE(rules, nullptr);
  EXPECT_NE(rules->TextShown().find("streak"), std::string::npos) << rules->TextShown();
  EXPECT_TRUE(game.SaveWindow("squirrel_market_rules.png"));
  ASSERT_TRUE(TapDialogAction(player, "YES"));
  player.Step(60);
  EXPECT_EQ(dynamic_cast<SquirrelMarketDialog*>(player.TopDialog()), nullptr) << "the close does not open the market again";
  ASSERT_TRUE(game.AnswerStartDialogs());
  // The map's badge, as the map now shows it (the map is made anew after each level).
  auto marketBadge = [&]() -> SquirrelMarketBadge* {
    RadevoLevelMapScreen* map = game.player().Map();
    auto* slot =
        map ? GUILevelMapHUD::BadgeSlot<SquirrelMarketBadgeContainer>(map->hud(), SquirrelMarketBadgeContainer::kSlotName)
            : nullptr;
    return slot ? slot->MarketBadge() : nullptr;
  };
  // A tap right after a dialog's is dropped by the tap guard: the player taps again.
  auto openByTheBadge = [&]() -> bool {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!game.player().StepUntil([&] { return game.player().MapWaitsForPlayer(); }, 60 * 20)) return false;
      SquirrelMarketBadge* badge = marketBadge();
      auto* button = badge ? badge->gameObject().GetComponent<Platform::Button>() : nullptr;
      if (!button || !game.player().TapButton(*button)) return false;
      if (TillbrookTest::WaitForDialog(game.player(), SquirrelMarketDialog::kClassName, 60 * 2)) return true;
    }
    return false;
  };
  ASSERT_NE(marketBadge(), nullptr) << "the run's badge is on the map";
  EXPECT_TRUE(marketBadge()->ProgressText().find("/10") != std::string::npos) << marketBadge()->ProgressText();
  EXPECT_EQ(stored().at("gameManagerAvailable"), true);

  // A round of the streak game, played by taps until a streak purpose counts.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  auto part = std::dynamic_pointer_cast<SquirrelStreakGameManager>(Market()->GameManager());
  ASSERT_NE(part, nullptr) << "the round made the streak game";
  ASSERT_FALSE(part->Phases().empty());
  ASSERT_NE(round->backgroundManager(), nullptr);
  EXPECT_EQ(round->backgroundManager()->backgroundId(), 2) << "the run's levels show the autumn landscape";
  // The level start introduces the streak meter, then the bar; the level's fireworks wait for both.
  EXPECT_EQ(part->GetActions().size(), 2u);
  EXPECT_TRUE(player.StepUntil([&] { return TipIsShown(player, "SquirrelMarketStreakMeterTip"); }, 60 * 10))
      << "the streak meter's tip shows once the cards are open";
  EXPECT_TRUE(game.SaveWindow("squirrel_streak_meter_tip.png"));
  // Read and touched, the meter's tip gives way to the bar's.
  player.TapAt({270, 480});
  ASSERT_TRUE(player.StepUntil([&] { return TipIsShown(player, "SquirrelMarketProgressBarTip"); }, 60 * 10));
  ASSERT_TRUE(player.StepUntil([&] { return part->ProgressView() && BarTipLightsTheBar(player, *part->ProgressView()); }, 60))
      << BarTipLightsTheBar(player, *part->ProgressView()).message();
  EXPECT_TRUE(game.SaveWindow("squirrel_bar_tip.png"));
  ASSERT_TRUE(PlayUntilAStreakCounts(player, *round, *part)) << "no phase of the bar was completed";
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_STREAK_METER)) << "taken away, the meter's tip is learned";
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR)) << "and the bar's after it";
  EXPECT_TRUE(part->GetActions().empty());
  const int32_t points = part->CollectedItems();
  ASSERT_NE(part->ProgressView(), nullptr) << "the bar is drawn at the table's left";
  EXPECT_EQ(part->ProgressView()->LitSteps(), part->Points());
  EXPECT_EQ(part->ProgressView()->BasketText(), std::to_string(points));
  EXPECT_TRUE(game.SaveWindow("squirrel_streak_round.png"));
  round->endGameManager()->TestEndGame(true, false);
  EXPECT_EQ(stored().at("PendingBoxProgress"), points) << "the won round's points are written with the win";
  EXPECT_EQ(stored().at("LastGamePoints"), points);

  // Back on the map the won points fly into the badge; the badge opens the market, whose opening
  // moves them into the box.
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(player.StepUntil([&] { return marketBadge() && marketBadge()->AddPointsShown() == 1; }, 60 * 5))
      << "the level's points landed in the badge once";
  ASSERT_TRUE(openByTheBadge()) << "the badge's tap opens the market";
  // The level's points fly from the squirrel into the box, whose count goes up as they land.
  EXPECT_TRUE(player.StepUntil([&] { return marketDialog() && marketDialog()->PointsInFlight() > 0; }, 60 * 3))
      << "the points fly";
  player.Step(12);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_points_flight.png"));
  ASSERT_TRUE(player.StepUntil([&] { return !marketDialog()->ProgressPlaying(); }, 60 * 10));
  EXPECT_EQ(marketDialog()->FlightsLanded(), 1);
  EXPECT_TRUE(TillbrookTest::MapTips().empty()) << "the market's tip shows once";
  EXPECT_EQ(stored().at("CurrentBoxProgress"), firstPoints + points);
  EXPECT_EQ(stored().at("PendingBoxProgress"), 0);
  EXPECT_EQ(marketDialog()->BoxText(), std::to_string(firstPoints + points) + "/10");
  // The rules were read: a close is only a close.
  ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::Quit));
  player.Step(60);
  EXPECT_EQ(player.TopDialog(), nullptr) << "no rules the second time";

  // More won levels later the box is full: the market shows its collect button.
  game.Profile()->SquirrelMarketData->PendingBoxProgress = 10;
  game.Profile()->SquirrelMarketData->Notify();
  ASSERT_TRUE(openByTheBadge());
  // The box fills, throws its lid and its gift comes to the middle, to be opened by a tap.
  ASSERT_TRUE(player.StepUntil([&] { return marketDialog()->OpenShown(); }, 60 * 10)) << "the full box's gift waits";
  EXPECT_EQ(marketDialog()->BoxText(), "10/10");
  const auto& boxClips = marketDialog()->Box(0)->Played();
  EXPECT_NE(std::find(boxClips.begin(), boxClips.end(), SquirrelBox::COMPLETE), boxClips.end());
  const auto& cheers = marketDialog()->Figure()->Triggers();
  EXPECT_NE(std::find(cheers.begin(), cheers.end(), Squirrel::JOY_TRIGGER), cheers.end()) << "the squirrel cheers";
  EXPECT_EQ(TapDialogAction(player, SquirrelMarketDialogActions::CollectProgressReward), false) << "nothing to collect yet";
  EXPECT_TRUE(game.SaveWindow("squirrel_market_full_box.png"));
  ASSERT_TRUE(player.TapButton(*marketDialog()->OpenButton()));
  ASSERT_TRUE(player.StepUntil([&] { return marketDialog()->CollectShown(); }, 60 * 5)) << "the rewards come out";
  ASSERT_NE(marketDialog()->RewardLayer(), nullptr);
  EXPECT_EQ(marketDialog()->RewardLayer()->rewards().size(), 1u);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_box_rewards_layer.png"));
  const int64_t coinsBefore = game.StoredProfile().at("coins").get<int64_t>();
  ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::CollectProgressReward));
  player.Step(2);
  const int64_t coinsAfter = game.StoredProfile().at("coins").get<int64_t>();
  EXPECT_EQ(coinsAfter, coinsBefore + 100) << "the first box pays its coins";
  EXPECT_EQ(stored().at("CurrentBox"), 2) << "written with the payment";
  EXPECT_FALSE(marketDialog()->TimerShown()) << "the timer steps aside while the coins fly";
  // The conveyor rolls the next box to the front, which opens; the points beyond the box pour in.
  ASSERT_TRUE(player.StepUntil([&] { return !marketDialog()->ProgressPlaying(); }, 60 * 15));
  const auto& belt = marketDialog()->Conveyor()->Played();
  EXPECT_NE(std::find(belt.begin(), belt.end(), SquirrelConveyor::CHANGE_BOXES), belt.end());
  EXPECT_TRUE(player.StepUntil([&] { return marketDialog()->TimerShown(); }, 60 * 3)) << "and comes back";
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coinsAfter) << "paid once";
  EXPECT_EQ(stored().at("CurrentBoxProgress"), firstPoints + points) << "the points beyond the box went into the next";
  EXPECT_EQ(stored().at("currentCollectedPoints"), 10 + firstPoints + points);
  EXPECT_EQ(marketDialog()->BoxText(), std::to_string(firstPoints + points) + "/20");
  EXPECT_FALSE(marketDialog()->CollectShown());
  EXPECT_TRUE(game.SaveWindow("squirrel_market_next_box.png"));
  // The run's time running out with the market open (the developer panel's short fake time): once
  // its progress has played, the market shows the run's final score.
  EXPECT_FALSE(marketDialog()->EndShown());
  Market()->AdminIsEmulateTimeIsOver = true;
  EXPECT_TRUE(player.StepUntil([&] { return marketDialog() && marketDialog()->EndShown(); }, 60 * 5));
  EXPECT_NE(marketDialog()->BubbleText().find(std::to_string(10 + firstPoints + points)), std::string::npos)
      << marketDialog()->BubbleText();
  // The final score's tip; once it is taken away the market closes by itself.
  EXPECT_TRUE(player.StepUntil([&] { return TillbrookTest::MapTips().size() == 1; }, 60 * 3)) << "the final score's tip";
  player.Step(30);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_final_score.png"));
  EXPECT_TRUE(player.StepUntil(
      [&] {
        game.TouchTheShownTip();
        return TillbrookTest::MapTips().empty();
      },
      60 * 3));
  EXPECT_TRUE(player.StepUntil([&] { return !marketDialog(); }, 60 * 5)) << "the market closes after its final score";
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING));
  Market()->AdminIsEmulateTimeIsOver = false;
  game.Stop();

  // Started again over the same data: the box stays paid, nothing is paid again.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(Market() && Market()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(stored().at("CurrentBox"), 2);
  EXPECT_FALSE(Market()->HasPendingRewards());
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coinsAfter);
  GamePlayer& again = game.player();
  // The market's introduction was learned before the restart: it shows no more.
  ASSERT_TRUE(openByTheBadge());
  ASSERT_TRUE(again.StepUntil([&] { return !marketDialog()->ProgressPlaying(); }, 60 * 10));
  EXPECT_TRUE(TillbrookTest::MapTips().empty()) << "the market's tip shows once";
  ASSERT_TRUE(TapDialogAction(again, SquirrelMarketDialogActions::Quit));
  ASSERT_TRUE(again.StepUntil([&] { return !marketDialog(); }, 60 * 3));

  // Past the configured boxes (the developer page's box number) the endless box gathers the run's
  // points without end: the level's points fly in and its total counts up; its tip shows once.
  const int32_t total = stored().at("currentCollectedPoints").get<int32_t>();
  game.Profile()->SquirrelMarketData->CurrentBox = Market()->Config().BoxesCount() + 1;
  game.Profile()->SquirrelMarketData->PendingBoxProgress = 7;
  game.Profile()->SquirrelMarketData->lastGamePoints = 7;
  game.Profile()->SquirrelMarketData->Notify();
  ASSERT_TRUE(openByTheBadge());
  EXPECT_EQ(marketDialog()->Box(0)->ItemType(), SquirrelBox::MIXED);
  EXPECT_EQ(marketDialog()->Conveyor()->State(), SquirrelConveyor::LAST_BOX_DEFAULT_STATE);
  EXPECT_TRUE(again.StepUntil([&] { return TillbrookTest::MapTips().size() == 1; }, 60 * 5)) << "the endless box's tip";
  again.Step(30);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_endless_box_tip.png"));
  ASSERT_TRUE(game.AnswerUntil([&] { return marketDialog() && !marketDialog()->ProgressPlaying(); },
                               [](const BaseDialog& d) { return d.ClassName() == SquirrelMarketDialog::kClassName; }));
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING));
  EXPECT_EQ(marketDialog()->FlightsLanded(), 1);
  EXPECT_EQ(marketDialog()->BoxText(), std::to_string(total + 7));
  EXPECT_EQ(stored().at("currentCollectedPoints"), total + 7);
  EXPECT_EQ(stored().at("PendingBoxProgress"), 0);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_endless_box.png"));
  ASSERT_TRUE(TapDialogAction(again, SquirrelMarketDialogActions::Quit));
  ASSERT_TRUE(again.StepUntil([&] { return !marketDialog(); }, 60 * 3));
  ASSERT_TRUE(openByTheBadge());
  ASSERT_TRUE(again.StepUntil([&] { return !marketDialog()->ProgressPlaying(); }, 60 * 10));
  EXPECT_TRUE(TillbrookTest::MapTips().empty()) << "the endless box's tip shows once";
}

TEST(AssembledSquirrelMarket, ATurnRunOpensWithItsIntroductionLevelWhereACaterpillarsFruitIsCollectedByATapAndUndone) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAMarketRun(game, clock, true));
  GamePlayer& player = game.player();
  ASSERT_TRUE(Market()->IsTurnBased());
  EXPECT_EQ(Market()->GetBadgeTemplateName(), "SquirrelMarketBadgeTurnBased");
  // On the map the run's badge lets the turn game in; its first level is the introduction.
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(Market()->NeedToReplaceLevel()) << "the caterpillar is still to be introduced";
  const int32_t pendingBefore = game.Profile()->SquirrelMarketData->PendingBoxProgress;

  // The introduction level: a caterpillar on one of its open cards, its card fitting the open card.
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  session = round->gameSessionModel();
  EXPECT_EQ(session->LevelFileName.value_or(""), "squirrel_market_tutorial");
  auto part = std::dynamic_pointer_cast<SquirrelTurnGameManager>(Market()->GameManager());
  ASSERT_NE(part, nullptr) << "the round made the turn game";
  ASSERT_NE(part->Items(), nullptr);
  ASSERT_EQ(part->Items()->CardsPlaced(), 1);
  EXPECT_TRUE(part->LightOn()) << "the light behind the wild card glows while the caterpillar waits";
  ASSERT_NE(part->Light(), nullptr) << "drawn round the HUD's wild-card button";
  EXPECT_TRUE(part->Light()->IsVisible());
  EXPECT_EQ(part->Light()->Appearances(), 1);
  EXPECT_TRUE(Market()->CaterpillarFtueSeen()) << "met once, the caterpillar is introduced";
  CardPtr caterpillar;
  for (const auto& c : round->cardStorage()->GetCards(TypesOfCardPlaces::FIELD))
    if (c && part->IsSameLiveopsCard(*c)) caterpillar = c;
  ASSERT_NE(caterpillar, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return round->cardViewLayer()->IconOf(*caterpillar) != nullptr; }, 60));
  EXPECT_EQ(round->cardViewLayer()->IconOf(*caterpillar)->name(), "CardCaterpillar") << "the card carries the caterpillar";
  EXPECT_EQ(part->Items()->CounterOf(caterpillar->Model().get()), 2);
  ASSERT_FALSE(part->Items()->Deals().empty());
  EXPECT_TRUE(part->Items()->Deals().front().onField && part->Items()->Deals().front().suitable)
      << "the introduction's first caterpillar has the sure chance";
  bool playable = false;
  for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand()) playable = playable || c == caterpillar;
  ASSERT_TRUE(playable) << "its card fits the open card";
  EXPECT_TRUE(game.SaveWindow("squirrel_turn_caterpillar.png"));

  ASSERT_TRUE(player.TapCard(caterpillar));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), 1) << "the fruit is collected";
  EXPECT_EQ(part->GetCollectedItemsList().size(), 1u);
  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(part->CollectedItems(), 0) << "the undo gives the fruit back";
  EXPECT_TRUE(part->Items()->IsFeatureActive()) << "and the caterpillar waits on its card again";
  ASSERT_TRUE(player.TapCard(caterpillar));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  ASSERT_EQ(part->CollectedItems(), 1);
  round->endGameManager()->TestEndGame(true, false);
  const auto stored = game.StoredProfile().at("SquirrelMarketData");
  EXPECT_EQ(stored.at("PendingBoxProgress"), pendingBefore + 1) << "the won fruit is written with the win";
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_FALSE(Market()->NeedToReplaceLevel()) << "the next level is an ordinary one";
}

// With the fireworks running as well, a level of the streak game whose tips are still to be learned
// holds its fireworks until the player has taken the tips away; then they fly.
TEST(AssembledSquirrelMarket, TheStreakGamesTipsHoldTheLevelsFireworksUntilTheyAreTakenAway) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(IntoAMarketRun(game, clock));
  GamePlayer& player = game.player();
  LiveOpsManager* liveOps = AppManager::GetInheritorsOf<LiveOpsManager>().front();
  ASSERT_FALSE(Market()->IsTurnBased());
  auto fireworks = std::dynamic_pointer_cast<FireworksManager>(liveOps->ManagerOfType("Fireworks"));
  ASSERT_NE(fireworks, nullptr);
  AdminModuleLiveopsEvent(*fireworks, {}).AdminStartEvent();
  liveOps->Tick();
  ASSERT_TRUE(fireworks->IsCurrentMetaGameEventActive()) << "both runs at once";
  for (int win = 0; win < 2; ++win) {
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  ASSERT_TRUE(Market()->Record()->gameManagerAvailable) << "the market's badge has announced its game";
  // The tips still to be learned (a level played on the way may have taught them).
  Market()->ForgetKnowledge(Knowledge::SQUIRREL_MARKET_STREAK_METER);
  Market()->ForgetKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR);

  // The next level, frame by frame as a player waits: no firework flies while a tip is up.
  std::shared_ptr<FireworksMechanicModel> model;
  std::shared_ptr<SquirrelStreakGameManager> part;
  int tipFrames = 0, tipsTakenAway = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    RadevoGameScreen* round = player.Round();
    if (round && round->gameSessionModel() != session) {
      session = round->gameSessionModel();
      if (auto fw = std::dynamic_pointer_cast<FireworksGameManager>(fireworks->GameManager())) model = fw->Model();
      part = std::dynamic_pointer_cast<SquirrelStreakGameManager>(Market()->GameManager());
    }
    if (model && part && model->currentFirework > 0 && model->IsFinished()) break;
    const bool tipUp = TipIsShown(player, "SquirrelMarketStreakMeterTip") || TipIsShown(player, "SquirrelMarketProgressBarTip");
    if (model && part && tipUp) {
      ASSERT_EQ(model->currentFirework, 0) << "no firework while the squirrel's tip is up";
      if (++tipFrames % 90 == 0) {
        if (tipsTakenAway == 0) {
          EXPECT_TRUE(game.SaveWindow("squirrel_tip_holds_fireworks.png"));
        }
        // The player reads it and touches the screen.
        player.TapAt({270, 480});
        ++tipsTakenAway;
      }
      player.Step();
      continue;
    }
    if (model && part) {
      player.Step();
      continue;
    }
    if (player.RoundWaitsForPlayer() || player.PlayStep() == GamePlayer::Move::Wait) player.Step();
  }
  ASSERT_NE(model, nullptr) << "the level has the fireworks";
  ASSERT_NE(part, nullptr) << "and the streak game";
  EXPECT_GE(tipsTakenAway, 2) << "both tips were up before the fireworks";
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_STREAK_METER));
  EXPECT_TRUE(Market()->HasKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR));
  ASSERT_TRUE(model->IsFinished());
  EXPECT_EQ(model->currentFirework, 2) << "both fireworks flew once the tips were gone";

  // Played on to its win: the win dialog's badge shows the level's points, and the basket an acorn
  // (the first box's item) for each.
  RadevoGameWinDialog* win = nullptr;
  for (int i = 0; i < 60 * 600 && !win; ++i) {
    win = dynamic_cast<RadevoGameWinDialog*>(player.TopDialog());
    if (!win) player.PlayStep();
  }
  ASSERT_NE(win, nullptr) << "on top: " << (player.TopDialog() ? player.TopDialog()->ClassName() : "nothing");
  player.Step(120);
  SquirrelMarketLevelEndBadge* winBadge = nullptr;
  for (const auto& b : win->badges())
    if (auto* s = dynamic_cast<SquirrelMarketLevelEndBadge*>(b.get())) winBadge = s;
  ASSERT_NE(winBadge, nullptr) << "the win dialog holds the market's badge";
  const int32_t points = part->CollectedItems();
  EXPECT_EQ(winBadge->CounterText(), std::to_string(points));
  EXPECT_EQ(winBadge->Basket(), std::vector<std::string>(static_cast<size_t>(points), "acorn"));
  EXPECT_TRUE(game.SaveWindow("squirrel_win_badge.png"));
}

// In every language the market's dialog, its full box's reward layer and the rewards' tooltip fit:
// no text is cut and nothing covers what the player taps.
// The map's market badge, as the map now shows it.
SquirrelMarketBadge* MapMarketBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = map && map->hud()
                   ? GUILevelMapHUD::BadgeSlot<SquirrelMarketBadgeContainer>(map->hud(), SquirrelMarketBadgeContainer::kSlotName)
                   : nullptr;
  SquirrelMarketBadge* badge = slot ? slot->MarketBadge() : nullptr;
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

// The market's badge on the map: its place plate stays hidden (the market keeps no standing among
// other players) and shows a place given to it in digits. The run's time runs out with a box still
// full: the badge stays on the map with its sign while the market opens once more to collect it;
// the game closed over the market, unpaid, shows the badge again at its next start, the box's gift
// opens by a tap and the collect tap pays it once; the badge then goes, and a start after that shows
// neither the badge nor the market and pays nothing again.
TEST(AssembledSquirrelMarket, ABoxStillFullAtTheRunsEndKeepsTheBadgeUntilItIsPaidOnceAcrossARestart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(IntoAMarketRun(game, clock));
  // A player who has met the market in this run.
  for (Knowledge k : {Knowledge::SQUIRREL_MARKET_BADGE, Knowledge::SQUIRREL_MARKET_FEATURE_INTRODUCING,
                      Knowledge::SQUIRREL_MARKET_INFO_DIALOG_INTRODUCING})
    Market()->LearnKnowledge(k);
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapMarketBadge(game) != nullptr; }, 60 * 3)) << "the run's badge";
  SquirrelMarketBadge* badge = MapMarketBadge(game);
  EXPECT_FALSE(badge->PlaceShown()) << "no place on the map's badge";
  const struct {
    int32_t place;
    bool shown;
    const char* text;
  } places[] = {{3, true, "3"}, {0, false, ""}, {12, true, "12"}, {-2, false, ""}, {1, true, "1"}};
  for (const auto& c : places) {
    badge->SetPlace(c.place);
    EXPECT_EQ(badge->PlaceShown(), c.shown) << "place " << c.place;
    if (c.shown) {
      EXPECT_EQ(badge->PlaceText(), c.text);
    }
  }
  badge->SetPlace(0);

  // The box filled by the run's last levels; the run's time runs out with the player on the map.
  ASSERT_NE(Market()->Config().GetCurrentBox(1), nullptr);
  // A copy: the configuration is read anew at each start.
  const RewardPack firstBox = *Market()->Config().GetCurrentBox(1);
  const RewardPack* box = &firstBox;
  game.Profile()->SquirrelMarketData->PendingBoxProgress = box->Coast;
  game.Profile()->SquirrelMarketData->Notify();
  const int64_t coins = game.StoredProfile().at("coins").get<int64_t>();
  const int64_t end = Market()->Model().Entry->EndTimestamp;
  clock.clock->shiftSeconds += (end - TimeManager::Now()) / 1000 + 60;
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_FALSE(Market()->IsCurrentMetaGameEventActive());
  auto marketDialog = [&] { return dynamic_cast<SquirrelMarketDialog*>(game.player().TopDialog()); };
  ASSERT_TRUE(game.player().StepUntil([&] { return marketDialog() && marketDialog()->OpenShown(); }, 60 * 20))
      << "the market opens once more and its full box waits";
  game.player().Step(90);
  ASSERT_NE(MapMarketBadge(game), nullptr) << "the badge stays while the box is full";
  EXPECT_TRUE(MapMarketBadge(game)->SignShown());
  EXPECT_TRUE(game.SaveWindow("squirrel_market_run_over_full_box.png"));
  // The game is closed over the market, the box unpaid.
  game.Stop();
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coins);
  EXPECT_EQ(game.StoredProfile().at("SquirrelMarketData").at("CurrentBox"), 1);

  // Started again: the badge is back on the map with its sign, and the market to collect the box.
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapMarketBadge(game) != nullptr; }, 60 * 5)) << "the badge after the start";
  EXPECT_TRUE(MapMarketBadge(game)->SignShown());
  EXPECT_FALSE(MapMarketBadge(game)->PlaceShown());
  EXPECT_TRUE(game.SaveWindow("squirrel_market_badge_after_the_run.png"));
  ASSERT_TRUE(game.AnswerUntil([&] { return marketDialog() && marketDialog()->OpenShown(); },
                               [](const BaseDialog& d) { return d.ClassName() == SquirrelMarketDialog::kClassName; }))
      << "the market to collect the full box";
  EXPECT_EQ(marketDialog()->BoxText(), std::to_string(box->Coast) + "/" + std::to_string(box->Coast));
  ASSERT_TRUE(game.player().TapButton(*marketDialog()->OpenButton()));
  ASSERT_TRUE(game.player().StepUntil([&] { return marketDialog()->CollectShown(); }, 60 * 5)) << "the rewards come out";
  int64_t paid = 0;
  for (const RewardData& r : box->Rewards)
    if (r.RewardType == RewardTypes::coins) paid += r.Count;
  ASSERT_GT(paid, 0) << "the first box pays coins";
  ASSERT_TRUE(TapDialogAction(game.player(), SquirrelMarketDialogActions::CollectProgressReward));
  EXPECT_FALSE(TapDialogAction(game.player(), SquirrelMarketDialogActions::CollectProgressReward)) << "one collect";
  game.player().Step(2);
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coins + paid) << "paid once";
  EXPECT_EQ(game.StoredProfile().at("SquirrelMarketData").at("CurrentBox"), 2) << "written with the payment";
  EXPECT_FALSE(Market()->HasPendingRewards());
  // The run is over: the market shows its final score and closes by itself; with nothing left to
  // collect the badge goes.
  EXPECT_TRUE(game.player().StepUntil(
      [&] {
        game.TouchTheShownTip();
        return !marketDialog();
      },
      60 * 30))
      << "the market closes after its final score";
  EXPECT_TRUE(game.player().StepUntil([&] { return MapMarketBadge(game) == nullptr; }, 60 * 3)) << "the badge goes once paid";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("squirrel_market_paid_badge_gone.png"));
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coins + paid);

  // Started again: neither the badge nor the market, nothing paid twice.
  game.Stop();
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.PlayUntilMap());
  bool market = false;
  (void)game.AnswerStartDialogsUntil([&] {
    market = market || marketDialog() != nullptr;
    return market;
  });
  EXPECT_FALSE(market) << "the market does not open again";
  game.player().Step(120);
  EXPECT_EQ(MapMarketBadge(game), nullptr) << "no badge after the restart";
  EXPECT_FALSE(Market()->NeedToShowEndingFlow());
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), coins + paid);
  EXPECT_EQ(game.StoredProfile().at("SquirrelMarketData").at("CurrentBox"), 2);
}

TEST(AssembledSquirrelMarket, TheMarketsBoxesRewardLayerAndTooltipFitInEveryLanguage) {
  for (const std::string& language : TillbrookTest::ShippedLanguages()) {
    SCOPED_TRACE(language);
    TillbrookTest::DeviceLanguage device(language);
    TillbrookTest::ClockGuard clock;
    AssembledGame game;
    game.SetWindowed(true);
    std::shared_ptr<GameSessionModel> session;
    ASSERT_TRUE(IntoAMarketRun(game, clock));
    GamePlayer& player = game.player();
    game.Profile()->SquirrelMarketData->PendingBoxProgress = 10;
    game.Profile()->SquirrelMarketData->Notify();
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
    auto marketDialog = [&] { return dynamic_cast<SquirrelMarketDialog*>(player.TopDialog()); };
    auto isMarket = [](const BaseDialog& d) { return d.ClassName() == SquirrelMarketDialog::kClassName; };
    // The reward layer's shade dims the market under it on purpose; what it covers waits for it.
    auto underTheShade = [](const Platform::LayoutFinding& f) {
      constexpr const char* kLayer = "/ProgressRewardLayer";
      return f.other.find(kLayer) != std::string::npos && f.element.find(kLayer) == std::string::npos;
    };
    ASSERT_TRUE(game.AnswerUntil([&] { return marketDialog() && marketDialog()->OpenShown(); }, isMarket, 60 * 60));
    player.Step(30);
    EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *marketDialog(), underTheShade));
    ASSERT_TRUE(player.TapButton(*marketDialog()->OpenButton()));
    ASSERT_TRUE(player.StepUntil([&] { return marketDialog()->CollectShown(); }, 60 * 5));
    player.Step(30);
    EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *marketDialog(), underTheShade));
    EXPECT_TRUE(game.SaveWindow("squirrel_market_reward_layer_" + language + ".png"));
    ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::CollectProgressReward));
    ASSERT_TRUE(player.StepUntil([&] { return !marketDialog()->ProgressPlaying(); }, 60 * 15));
    ASSERT_TRUE(TapDialogAction(player, SquirrelMarketDialogActions::OpenNextBoxRewardTooltip));
    player.Step(30);
    EXPECT_NE(marketDialog()->TooltipText(), "");
    EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *marketDialog()));
    EXPECT_TRUE(game.SaveWindow("squirrel_market_tooltip_" + language + ".png"));
  }
}

#endif

}  // namespace
