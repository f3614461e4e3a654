// The slot tournament's machine in the game as `tillbrook` starts it: a player with an older
// player's progress, the clock moved into a slot run of the packaged calendar, holding slot coins;
// the machine's own screen opens behind the loading cover (as its badge opens it); its first
// opening teaches the spin with a tip at the spin button, whose press spins; the spin pays and
// books at once, the three reels roll and stop on the symbols the spin drew, the points count
// under the reels and fly to the player's plate on the leaderboard strip, and the first spin's end
// teaches the points, the leaderboard and the bet; back leads to the map, and a restart over the
// same data folder reads the spin back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"
#include "economy/sales/SaleList.h"
#include "economy/sales/SaleManagers.h"
#include "events/slots/IntroducingSlotsDialog.h"
#include "events/slots/SlotMachine.h"
#include "events/slots/SlotsBadge.h"
#include "events/slots/SlotsManager.h"
#include "events/slots/SlotsScreen.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "liveops/kits/tournaments/TournamentViewModels.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/BadgeSpotlight.h"
#include "src/app/OfferWatch.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

std::shared_ptr<SlotsManager> Tournament() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<SlotsManager>(modules.front()->ManagerOfType("Slots")) : nullptr;
}

SlotsScreen* MachineScreen() {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens && !screens->SceneSwitchInProcess() ? dynamic_cast<SlotsScreen*>(screens->ActiveScreen()) : nullptr;
}

// The tip on show over the machine's screen, appeared; none otherwise.
TipWithHint* ShownTip(SlotsScreen& screen) {
  Platform::SceneObject* overlay = screen.hud() ? screen.hud()->Overlay.get() : nullptr;
  if (!overlay) return nullptr;
  for (TipWithHint* tip : overlay->GetComponentsInChildren<TipWithHint>())
    if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
  return nullptr;
}

// Touches the tip away: on its shade, or in the screen's corner.
void SlotsScreenTouchTheTip(AssembledGame& game, TipWithHint& tip) {
  LightPointer* pointer = tip.lightPointer.get();
  Platform::RectTransform* shade = pointer ? pointer->LeftTop.get() : nullptr;
  if (Platform::Button* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr)
    game.player().TapButton(*button);
  else
    game.player().TapAt({10, 10});
}

// A new player past the first round with forty played levels, restarted a few hours into a slot
// run, back on the map with its start dialogs answered.
testing::AssertionResult IntoASlotsRun(AssembledGame& game, TillbrookTest::ClockGuard& clock) {
  if (auto past = game.StartPastTheFirstRound(5); !past) return past;
  game.Profile()->SetPlayedLevelsAmount(40);
  if (!TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::Slots, 24)) return testing::AssertionFailure() << "no slot run";
  if (!game.Restart(5)) return testing::AssertionFailure() << "no restart";
  if (!Tournament() || !Tournament()->IsCurrentMetaGameEventActive())
    return testing::AssertionFailure() << "the slot run is not on";
  if (!game.PlayUntilMap() || !game.AnswerStartDialogs()) return testing::AssertionFailure() << "not back on the map";
  return testing::AssertionSuccess();
}

// The machine's screen opened and set up, no dialog over it.
testing::AssertionResult OpenTheMachine(AssembledGame& game, SlotsManager& tournament) {
  if (!tournament.OpenBoard()) return testing::AssertionFailure() << "the machine does not open";
  if (!game.player().StepUntil(
          [&] {
            SlotsScreen* s = MachineScreen();
            return s && s->Initialized() && s->machine() && !game.player().TopDialog();
          },
          60 * 10))
    return testing::AssertionFailure() << "on: " << game.player().ActiveScene();
  return testing::AssertionSuccess();
}

// The slot badge in the map's HUD, when the map shows it.
SlotsTournamentBadge* MapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<SlotsBadgeContainer>(map->hud(), SlotsBadgeContainer::kSlotName);
  auto* badge = slot ? dynamic_cast<SlotsTournamentBadge*>(slot->Badge()) : nullptr;
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

std::string SlotsScreenText(const Platform::Handle<Platform::TextLabel>& label) {
  const Platform::TextLabel* l = label.get();
  return l ? l->text() : std::string();
}

void SpinAndRestart(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  ASSERT_TRUE(IntoASlotsRun(game, clock));
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  SlotsUserData* record = tournament->Record();
  ASSERT_NE(record, nullptr);
  // The machine's screen opens behind the loading cover, as the run's flows on the map open it.
  ASSERT_TRUE(OpenTheMachine(game, *tournament));
  SlotsScreen* screen = MachineScreen();
  EXPECT_EQ(game.player().ActiveScene(), Constants::Scenes::SlotsScene);
  SlotMachineView* machine = screen->machine();
  ASSERT_NE(machine, nullptr);
  // Without slot coins the machine offers the way to more; coins bought while it shows (as a
  // purchase brings them; the rounds' own are the event's story) bring the spin.
  if (record->currentCollectedCurrency < SlotMachine::kBetCurrencyValue) {
    EXPECT_FALSE(machine->SpinShown());
    EXPECT_TRUE(machine->getMore.get()->activeSelf());
  }
  tournament->ChangeCurrency(60);
  const int32_t coins = record->currentCollectedCurrency;
  ASSERT_GE(coins, SlotMachine::kBetCurrencyValue);
  const int32_t pointsBefore = record->currentCollectedPoints;
  game.player().Step(2);
  EXPECT_TRUE(machine->SpinShown()) << "the coins pay a spin";
  ASSERT_TRUE(game.player().StepUntil([&] { return screen->hud()->ShownCurrency() == coins; }, 10));
  BaseTournamentLeaderboard* strip = screen->leaderboard();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->ShownPoints(), record->currentCollectedPoints) << "the strip shows the player's points";

  // The first opening teaches the spin: a tip at the spin button, which its press ends.
  ASSERT_TRUE(game.player().StepUntil([&] { return ShownTip(*screen) != nullptr; }, 60 * 5)) << "no spin tip";
  EXPECT_FALSE(tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_SPIN_BUTTON));
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slots_spin_tip.png"));
  }
  Platform::Button* spin = machine->spin.get() ? machine->spin.get()->button() : nullptr;
  ASSERT_NE(spin, nullptr);
  game.player().TapButton(*spin);
  ASSERT_TRUE(game.player().StepUntil([&] { return record->spinAmount > 0; }, 60)) << "a press spins";
  EXPECT_TRUE(tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_SPIN_BUTTON));
  // The spin is paid and booked as it starts.
  EXPECT_EQ(record->spinAmount, 1);
  EXPECT_EQ(record->currentCollectedCurrency, coins - SlotMachine::kBetCurrencyValue);
  ASSERT_TRUE(screen->LastSpin().has_value());
  const SlotSpinOutcome spun = *screen->LastSpin();
  EXPECT_EQ(record->currentCollectedPoints, pointsBefore + spun.points);
  // The reels roll, the first ones stop before the last, each on the symbol the spin drew.
  EXPECT_TRUE(machine->Rolling());
  game.player().Step(40);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slots_spinning.png"));
  }
  ASSERT_TRUE(game.player().StepUntil([&] { return !machine->Rolling(); }, 60 * 6));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(machine->_slotLines[i].get()->ShownKey(), spun.stops[i]) << "reel " << i + 1;
  if (spun.points > 0) {
    ASSERT_TRUE(game.player().StepUntil([&] { return machine->ShownPoints() == spun.points; }, 60 * 2))
        << "the points count under the reels";
    if (windowed) {
      EXPECT_TRUE(game.SaveWindow("slots_stopped.png"));
    }
  }
  // A won reward lights its symbols and flies to the HUD, paid as it lands; the points fly to the
  // player's plate; then the first spin's end teaches the points, the leaderboard and the bet.
  int taught = 0;
  TipWithHint* touched = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (TipWithHint* tip = ShownTip(*screen)) {
          // A tip a touch does not end (the bet's) waits for a press of its button.
          if (tip == touched) {
            if (Platform::Button* bet = machine->bet.get() ? machine->bet.get()->button() : nullptr)
              game.player().TapButton(*bet);
          } else {
            ++taught;
            if (windowed && taught == 1) {
              EXPECT_TRUE(game.SaveWindow("slots_points_tip.png"));
            }
            SlotsScreenTouchTheTip(game, *tip);
          }
          touched = tip;
          game.player().Step(40);
        }
        return !screen->Busy() && tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_BET_BUTTON);
      },
      60 * 30))
      << "the spin's end and its lessons; tips seen " << taught;
  EXPECT_GE(taught, 3) << "the points, the leaderboard and the bet";
  EXPECT_TRUE(tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER));
  EXPECT_TRUE(tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_LEADERBOARD));
  EXPECT_EQ(record->pendingRewardItem.Count, 0) << "the spin's reward is paid by the end of its display";
  EXPECT_EQ(strip->ShownPoints(), record->currentCollectedPoints) << "the flown points counted on the plate";
  EXPECT_EQ(strip->ShownPlayerPlace(), tournament->PlayerPlace());
  EXPECT_EQ(record->lastShownLBPoints, record->currentCollectedPoints) << "what the strip showed is remembered";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("slots_after_spin.png"));
    for (const auto& f : Platform::CheckLayout(game.engine()))
      if (f.element.find("SlotsUI") != std::string::npos || f.element.find("SlotMachine") != std::string::npos)
        ADD_FAILURE() << "the machine's screen: " << f.ToString();
  }

  // Back leads to the map.
  Platform::Button* back = screen->hud()->backButton.get() ? screen->hud()->backButton.get()->button() : nullptr;
  ASSERT_NE(back, nullptr);
  game.player().TapButton(*back);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() != nullptr; }, 60 * 10)) << "back to the map";

  // A restart over the same data reads the spin back.
  const int32_t points = record->currentCollectedPoints, left = record->currentCollectedCurrency;
  ASSERT_TRUE(game.Restart(5));
  ASSERT_NE(Tournament(), nullptr);
  const SlotsUserData* stored = Tournament()->Record();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->spinAmount, 1);
  EXPECT_EQ(stored->currentCollectedPoints, points);
  EXPECT_EQ(stored->currentCollectedCurrency, left);
  EXPECT_TRUE(Tournament()->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_BET_BUTTON));
}

// The run introduces itself with its splash over the map once (the restart does not bring it back),
// its start brings the machine; the map's HUD holds the run's badge with the player's place, his
// points and the run's time left, and a tap on it opens the machine, whose back leads to the map.
TEST(AssembledSlotsScreen, TheRunIntroducesItselfOnceAndItsBadgeOnTheMapOpensTheMachine) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  // In the window: the spotlight is saved as a picture to be looked at.
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::Slots, 24));
  ASSERT_TRUE(game.Restart(5));
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  ASSERT_TRUE(tournament->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(tournament->NeedToShowDialog()) << "a new run is still to be introduced";

  // The splash shows over the map by itself, with no button to close it. A map brings the start of
  // one new run before the session's first round and every one's after a played round: the other
  // events that started with it may come first.
  bool splash = false;
  for (int round = 0; round < 3 && !splash; ++round) {
    if (round > 0) {
      ASSERT_TRUE(game.PressPlay());
      ASSERT_TRUE(game.PlayRoundToItsEnd());
    }
    (void)game.AnswerStartDialogsUntil([&] {
      splash = dynamic_cast<IntroducingSlotsDialog*>(game.player().TopDialog()) != nullptr;
      return splash;
    });
  }
  ASSERT_TRUE(splash) << "no introduction";
  tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  EXPECT_FALSE(game.player().TopDialog()->canBeClosedByShadowTap());
  // It closes itself. A player new to the machine is then shown its badge: a spotlight over the
  // map at the slot badge, with its line, whose touch keeps the lesson (saved at once, reported
  // once); the run's start then brings the machine, which the player leaves for the map.
  ASSERT_TRUE(game.player().StepUntil([&] { return !dynamic_cast<IntroducingSlotsDialog*>(game.player().TopDialog()); }, 60 * 5))
      << "the splash closes itself";
  ASSERT_TRUE(game.player().StepUntil([&] { return tournament->Record() && tournament->Record()->introShowed; }, 60 * 2));
  EXPECT_TRUE(tournament->IsLearned(Knowledge::SLOTS_INTRODUCING_DIALOG));
  TipWithHint* spotlight = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (spotlight = TillbrookTest::ShownMapTip(TipTemplates::kSlotsBadgeHint)); }, 60 * 10))
      << "the badge's spotlight after the splash";
  EXPECT_EQ(dynamic_cast<SlotsScreen*>(AppManager::ScreenManager->ActiveScreen()), nullptr) << "the machine waits for it";
  ASSERT_NE(MapBadge(game), nullptr);
  EXPECT_TRUE(TillbrookTest::TipPointsAt(*spotlight, MapBadge(game)->gameObject()));
  const auto* line = spotlight->hint.get() ? spotlight->hint.get()->GetComponentInChildren<Platform::TextLabel>() : nullptr;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), Corvanta::Core::Utils::CStringUtils::Find("slots_badge_hint"));
  EXPECT_FALSE(tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET));
  EXPECT_EQ(TillbrookTest::LearningSent(Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET), 0u);
  EXPECT_TRUE(game.SaveWindow("slots_badge_spotlight.png"));
  TillbrookTest::TouchTip(game, *spotlight);
  ASSERT_TRUE(game.player().StepUntil([&] { return tournament->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET); }, 60 * 5));
  EXPECT_TRUE(TillbrookTest::StoredLearned(game, Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET)) << "written as it is learned";
  EXPECT_EQ(TillbrookTest::LearningSent(Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET), 1u);
  EXPECT_TRUE(game.player().StepUntil(
      [&] {
        SlotsScreen* s = MachineScreen();
        return s && s->Initialized();
      },
      60 * 10))
      << "the machine opens after the spotlight; on: " << game.player().ActiveScene();
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        game.player().LeaveTheSlotMachine();
        return game.player().Map() != nullptr;
      },
      60 * 10))
      << "back to the map";
  ASSERT_TRUE(game.AnswerStartDialogs());

  // The badge: the player's place and points, the run's time left.
  ASSERT_TRUE(game.player().StepUntil([&] { return MapBadge(game) != nullptr; }, 60 * 3)) << "no slot badge on the map";
  SlotsTournamentBadge* badge = MapBadge(game);
  SlotsUserData* record = tournament->Record();
  ASSERT_NE(record, nullptr);
  const int32_t place = record->leaderboardPlace > 0 ? record->leaderboardPlace : tournament->PlayerPlace();
  EXPECT_EQ(badge->ShownPlace(), place);
  EXPECT_EQ(SlotsScreenText(badge->_placeText), place > 0 ? "#" + std::to_string(place) : std::string("-"));
  EXPECT_EQ(SlotsScreenText(badge->_pointsText), FormatTournamentPoints(record->currentCollectedPoints));
  EXPECT_TRUE(badge->TimerShown());
  EXPECT_EQ(SlotsScreenText(badge->timeLabel),
            Tillbrook::Utils::StringUtils::TitleTimeFormat(
                Tillbrook::Utils::TimeSpan::FromSeconds(tournament->GetCurrentMetaGameEventTimer())));
  // The sign: lit exactly when the slot coins pay a spin (the run has been introduced).
  tournament->ChangeCurrency(SlotMachine::kBetCurrencyValue - 1 - record->currentCollectedCurrency);
  game.player().Step(2);
  ASSERT_NE(MapBadge(game), nullptr);
  EXPECT_FALSE(MapBadge(game)->SignShown()) << "one coin short of a spin";
  tournament->ChangeCurrency(1);
  game.player().Step(2);
  ASSERT_NE(MapBadge(game), nullptr);
  EXPECT_TRUE(MapBadge(game)->SignShown()) << "the coins pay a spin";

  // A tap on it opens the machine; its back leads to the map.
  ASSERT_TRUE(game.player().StepUntil([&] { return !game.player().Map()->hud()->ButtonsLocked(); }, 60 * 5));
  game.player().Step(30);
  ASSERT_NE(MapBadge(game), nullptr);
  game.player().TapButton(*MapBadge(game)->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        SlotsScreen* s = MachineScreen();
        return s && s->Initialized() && s->machine();
      },
      60 * 10))
      << "on: " << game.player().ActiveScene();
  EXPECT_EQ(game.player().ActiveScene(), Constants::Scenes::SlotsScene);
  game.player().LeaveTheSlotMachine();
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() != nullptr; }, 60 * 10)) << "back to the map";

  // A restart over the same data: the run was introduced, the splash does not come again.
  ASSERT_TRUE(game.Restart(5));
  ASSERT_NE(Tournament(), nullptr);
  EXPECT_FALSE(Tournament()->NeedToShowDialog());
  bool again = false, spotAgain = false;
  (void)game.AnswerStartDialogsUntil([&] {
    again = again || dynamic_cast<IntroducingSlotsDialog*>(game.player().TopDialog()) != nullptr;
    spotAgain = spotAgain || TillbrookTest::ShownMapTip(TipTemplates::kSlotsBadgeHint) != nullptr;
    return again || spotAgain;
  });
  EXPECT_FALSE(again) << "the run introduces itself once";
  EXPECT_FALSE(spotAgain) << "the badge's spotlight shows once";
  EXPECT_TRUE(Tournament()->IsLearned(Knowledge::SLOTS_SPOTLIGHT_ON_WIDGET)) << "read back after the restart";
  EXPECT_TRUE(game.player().StepUntil([&] { return MapBadge(game) != nullptr; }, 60 * 3)) << "the badge after the restart";
}

TEST(AssembledSlotsScreen, ASpinByTapRollsTheReelsToItsSymbolsFliesItsPointsToTheStripAndReadsBackAfterARestart) {
  SpinAndRestart(false);
}

TEST(AssembledSlotsScreen, InTheWindowTheMachineIsDrawnAndASpinRolls) { SpinAndRestart(true); }

// The market's slot coins pack, bought during the run: its slot coins go to the run (its coins to
// the balance) in the purchase's one write, and a restart neither loses nor pays them again.
TEST(AssembledSlotsScreen, ASlotCoinsPackBoughtDuringTheRunPaysItsSlotCoinsToTheRunOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(IntoASlotsRun(game, clock));
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  const int32_t slotCoins = tournament->Record()->currentCollectedCurrency;
  MarketManager* market = AppManager::GetInheritorsOf<MarketManager>().front();
  ASSERT_NE(market->GetProduct("slots_offer"), nullptr) << "the packaged catalogue sells slot coins";
  int32_t packSlotCoins = 0;
  for (const RewardData& r : market->GetProduct("slots_offer")->Rewards())
    if (r.RewardType == RewardTypes::SlotsBucks) packSlotCoins += r.Count;
  ASSERT_GT(packSlotCoins, 0);
  bool granted = false;
  ASSERT_TRUE(market->BuyProduct("slots_offer", [&](const MarketManager::Transaction&) { granted = true; }));
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (Platform::Button* buy = game.player().ShownTestStoreBuyButton()) game.player().TapButton(*buy);
        return granted;
      },
      60 * 20))
      << "the test store's purchase";
  EXPECT_EQ(tournament->Record()->currentCollectedCurrency, slotCoins + packSlotCoins);
  EXPECT_EQ(game.StoredProfile()["SlotsUserData"]["currentCollectedCurrency"], slotCoins + packSlotCoins) << "written at once";

  ASSERT_TRUE(game.Restart(5));
  tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  game.player().Step(60);
  EXPECT_EQ(tournament->Record()->currentCollectedCurrency, slotCoins + packSlotCoins) << "paid once, kept after a restart";
}

// The slot offer on the machine: a spin the slot coins cannot pay is reported to the sales (as the
// machine's rules report the first of a session); the machine's own presenter shows the slot
// tournament's pack over the machine, once, and back on the map it is not shown again.
TEST(AssembledSlotsScreen, TheSlotOfferShowsOnceOverTheMachineAndNotAgainOnTheMap) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(IntoASlotsRun(game, clock));
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  ASSERT_TRUE(OpenTheMachine(game, *tournament));
  SlotsScreen* screen = MachineScreen();
  EXPECT_EQ(screen->Offers().size(), 2u) << "the machine's offer and its last chance";
  TillbrookTest::OfferWatch watch(game.player(), OfferKind::SlotsOffer);
  const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
  ASSERT_FALSE(sales.empty());
  sales.front()->Trigger({EntryPoints::NotEnoughCoinsForTournamentBet});
  ASSERT_TRUE(watch.UntilShown(1)) << "no slot offer over the machine";
  EXPECT_EQ(MachineScreen(), screen);
  EXPECT_EQ(watch.ProductShown(), "slots_offer") << "the offer sells its own pack";
  ASSERT_TRUE(watch.Close());
  watch.Step(60 * 2);
  EXPECT_EQ(watch.shown(), 1) << "shown once over the machine";
  ASSERT_TRUE(watch.StepUntil(
      [&] {
        SlotsScreen* s = MachineScreen();
        if (s && !s->Busy() && !game.player().TopDialog() && s->hud() && s->hud()->backButton.get())
          if (Platform::Button* back = s->hud()->backButton.get()->button(); back && back->IsInteractable())
            game.player().TapButton(*back);
        return game.player().Map() != nullptr && !AppManager::ScreenManager->SceneSwitchInProcess();
      },
      60 * 10))
      << "back on the map; on: " << game.player().ActiveScene();
  watch.Step(60 * 3);
  EXPECT_EQ(watch.shown(), 1) << "the map shows the slot offer again";
}

}  // namespace
