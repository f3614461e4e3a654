// The first duel of a player in the game as `tillbrook` starts it, in its window. A player inside a
// run of the packaged calendar who has never duelled is shown the duel badge by its tip, taps the
// badge and, in the duel
// dialog, the practice duel's button; the loading cover's duel start shows the two players and flies
// them onto the duel HUD's plates as the duel screen opens with a picture in place of the
// opponent's table. The player learns the score alone; at the free-play score the opponent's table
// slides in under a tip that holds the screen, the opponent plays fast until it has caught up, the
// countdown plays and the duel goes on as any other, both scores on the HUD and the leader's glow
// moving. The duel's end shows its pop-up, the result dialog follows over the duel's result cover in
// the winner's colour, which holds the map back until the player leaves the dialog; the map takes
// the result over with the badge showing the player's place. Every lesson is in the stored profile,
// and after a restart the next duel is no lesson. Screenshots of the round are checked by the layout
// check: nothing covers the scores or the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/AppManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/sales/views/SaleViews.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpCompetitionPresenters.h"
#include "events/pvp/PvpCompetitionResultDialog.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/PvpCoreFtueManager.h"
#include "events/pvp/round/PvpFinalAnimations.h"
#include "events/pvp/round/PvpGameScreen.h"
#include "events/pvp/round/PvpModeManager.h"
#include "events/pvp/round/PvpRoundStart.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "round/endround/RoundHudView.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/LoadingScreenCover.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using Stage = PvpCoreFtueManager::Stage;

LiveOpsManager* DuelScreensModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<PvpCompetitionManager> Duels() {
  return DuelScreensModule()
             ? std::dynamic_pointer_cast<PvpCompetitionManager>(DuelScreensModule()->ManagerOfType("PvpCompetition"))
             : nullptr;
}

PvpCompetitionBadge* DuelScreensBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = GUILevelMapHUD::BadgeSlot<PvpCompetitionBadgeContainer>(map ? map->hud() : nullptr,
                                                                       PvpCompetitionBadgeContainer::kSlotName);
  auto* badge = slot ? slot->Badge() : nullptr;
  return badge && badge->gameObject().activeInHierarchy() ? badge : nullptr;
}

template <class D>
D* DuelScreensOnTop(AssembledGame& game) {
  auto* d = dynamic_cast<D*>(game.player().TopDialog());
  return d && d->IsStarted() && !d->IsAppearing() ? d : nullptr;
}

PvpGameScreen* DuelScreensDuel(AssembledGame& game) { return dynamic_cast<PvpGameScreen*>(game.player().Round()); }

Stage StageOf(PvpGameScreen* duel) {
  const auto& mode = duel ? duel->pvpManager() : nullptr;
  return mode && mode->FtueManager() ? mode->FtueManager()->stage() : Stage::Off;
}

// The duel's own parts: its HUD, its lessons' tips, its stand-in picture and its finale.
bool DuelPart(const std::string& path) {
  for (const char* part : {"/PvPUI/", "PvpCompetitionFtue", "FtueOpponentAvatar", "PvPFinishGamePopup"})
    if (path.find(part) != std::string::npos) return true;
  return false;
}

// The layout check finds nothing wrong with the duel's parts: their texts fit, nothing covers their
// scores or buttons, and none of them covers a text of the tables (a card's rank among them).
::testing::AssertionResult DuelScreensLaidOutClean(AssembledGame& game, const std::string& what) {
  std::string found;
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (DuelPart(f.element) || DuelPart(f.other)) found += f.ToString() + "\n";
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ":\n" << found;
}

void DuelScreensShoot(AssembledGame& game, const std::string& name) {
  game.player().Step(2);
  EXPECT_TRUE(game.SaveWindow("duel_screens_" + name + ".png"));
  EXPECT_TRUE(DuelScreensLaidOutClean(game, name));
}

// The player going on: a move when the round waits for one, else a touch on the grass between the
// field and the deck (a tip that waits for a touch takes it); every 20 frames.
void PlayOn(AssembledGame& game, int frame) {
  if (frame % 20 != 0) return;
  if (game.player().RoundWaitsForPlayer())
    game.player().PlayStep();
  else
    game.player().TapAt({270, 400});
}

// Frames of a player going on until the condition holds.
template <class F>
bool PlayOnUntil(AssembledGame& game, F&& condition, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (condition()) return true;
    PlayOn(game, frame);
    game.player().Step();
  }
  return condition();
}

bool DuelScreensLearned(const UserProfileData& profile, Knowledge k) {
  return profile.learningProgressData && profile.learningProgressData->Has(k);
}

// The screen-locking tip is on the HUD's overlay.
bool LockTipShown(PvpGameScreen& duel, const PvpCompetitionConfig& config) {
  Platform::SceneObject* overlay = duel.hud() ? duel.hud()->Overlay() : nullptr;
  return FindScreenLockingTip(overlay, config.FtueOpponentScreenIntroducingHintTemplateName) != nullptr;
}

// The tip at the duel badge, once it is on show.
TipWithHint* BadgeTip() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == TipTemplates::kPvpBadgeHint && !tip->IsPlaying())
      return tip;
  return nullptr;
}

// A new player inside a duel run, his first round behind him, on the map under the tip at the duel
// badge.
bool NewDuellistOnTheMap(AssembledGame& game, TillbrookTest::ClockGuard& clock) {
  game.SetWindowed(true);
  if (auto past = game.StartPastTheFirstRound(5); !past) return ADD_FAILURE() << past.message(), false;
  game.Profile()->SetPlayedLevelsAmount(40);
  if (!TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::PvpCompetition, 48)) return ADD_FAILURE() << "a duel run", false;
  // The run's first map visit ends its start-of-screen steps with the tip at the duel badge.
  if (!game.Restart(5) || !game.AnswerStartDialogsUntil([] { return BadgeTip() != nullptr; }))
    return ADD_FAILURE() << "no window: " << game.windowProblem(), false;
  auto duels = Duels();
  if (!duels || !game.player().StepUntil([&] { return duels->IsCurrentMetaGameEventActive(); }, 60 * 5))
    return ADD_FAILURE() << "the duel run is active", false;
  return game.player().StepUntil([&] { return DuelScreensBadge(game) != nullptr && BadgeTip() != nullptr; }, 60 * 10) ||
         (ADD_FAILURE() << "the duel badge on the map, its tip on show", false);
}

// The duel badge's tip is on show, also while it appears.
bool BadgeTipDrawn() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == TipTemplates::kPvpBadgeHint) return true;
  return false;
}

// The run's first visit of the map shows the farmer's pack offer among its start-of-screen dialogs,
// just before the run's start; the player closes the offer and it flies to its badge. The start,
// due while the offer leaves, points at the duel badge only once the offer has gone: the tip's
// spotlight is never laid over a dialog. It still shows, and its touch learns it.
TEST(AssembledDuelScreens, TheRunsTipAtTheDuelBadgeWaitsUntilNoDialogIsOnScreenOrLeavingThenShows) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::PvpCompetition, 48));
  ASSERT_TRUE(game.Restart(5)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(game.PlayUntilMap());

  DialogsManager* dialogs = AppManager::dialogsManager.get();
  StartViewManager* start = UiServices::mainStartViewManager.get();
  ASSERT_TRUE(dialogs && start);
  GamePlayer& player = game.player();
  std::string leaving;  // the dialog on screen or leaving when the duel's start came
  bool offerClosed = false, dueSeen = false, drawnOverDialog = false;
  int framesLeaving = 0;  // frames the dialog stayed after the start came
  const auto profile = game.Profile();
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (dynamic_cast<PvpCompetitionStartingPresenter*>(start->CurrentPresenter()) && !dueSeen) {
          dueSeen = true;
          if (BaseDialog* d = dialogs->GetCurrentDialog()) leaving = d->ClassName() + (d->IsClosed() ? " (leaving)" : "");
        }
        if (BadgeTipDrawn()) {
          if (dialogs->IsAnyDialogUpOrWaiting()) drawnOverDialog = true;
          return !dialogs->IsAnyDialogUpOrWaiting() && BadgeTip() != nullptr;
        }
        if (dueSeen && dialogs->GetCurrentDialog()) ++framesLeaving;
        BaseDialog* top = player.TopDialog();
        if (top && !top->IsAppearing() && !top->IsClosed()) {
          // The offer is refused by its close button; any other dialog is gone on.
          Platform::Button* close = TillbrookTest::DialogActionButton(*top, "CLOSE");
          if (close && dynamic_cast<OfferDialog*>(top)) offerClosed = true;
          if (!close) close = GamePlayer::GoingOnButton(*top);
          if (close) player.TapButton(*close);
        } else if (!top) {
          if (Platform::Button* harvest = player.HarvestLessonButton())
            player.TapButton(*harvest);
          else
            game.TouchTheShownTip();  // another feature's tip on the way (none of the duel's)
        }
        return false;
      },
      60 * 60))
      << "the duel badge's tip on show, no dialog up";
  EXPECT_TRUE(offerClosed) << "an offer was closed on the way; leaving as the start came: " << leaving;
  EXPECT_TRUE(dueSeen) << "the run's start came on this visit";
  EXPECT_FALSE(leaving.empty()) << "a dialog was on screen or leaving as the duel's start came";
  EXPECT_GT(framesLeaving, 0) << "it left after the start came";
  EXPECT_FALSE(drawnOverDialog) << "the badge's tip was drawn over " << leaving;
  EXPECT_TRUE(game.SaveWindow("duel_screens_badge_tip_after_offer.png"));
  EXPECT_FALSE(DuelScreensLearned(*profile, Knowledge::PVP_1_COMPETITION_BADGE));
  ASSERT_TRUE(game.TouchTheShownTip());
  EXPECT_TRUE(player.StepUntil([&] { return DuelScreensLearned(*profile, Knowledge::PVP_1_COMPETITION_BADGE); }, 60 * 5))
      << "the tip is learned by its touch";
}

TEST(AssembledDuelScreens, TheFirstDuelTeachesTheScoreThenBringsAFastOpponentThenPlaysOnToTheResultOnTheMap) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(NewDuellistOnTheMap(game, clock));
  auto profile = game.Profile();
  const PvpCompetitionData& record = *profile->PvpCompetition;
  ASSERT_TRUE(Duels()->IsFTUERunning()) << "a player who has never duelled";
  const auto config = Duels()->Config();
  ASSERT_NE(config, nullptr);

  // The run's start points at the duel badge once; a touch on the tip learns it.
  ASSERT_NE(BadgeTip(), nullptr) << "the run's start points at the badge";
  EXPECT_EQ(config->FtueBadgeTipTemplateName, TipTemplates::kPvpBadgeHint);
  EXPECT_FALSE(DuelScreensLearned(*profile, Knowledge::PVP_1_COMPETITION_BADGE));
  EXPECT_TRUE(game.SaveWindow("duel_screens_badge_tip.png"));
  ASSERT_TRUE(game.TouchTheShownTip());
  ASSERT_TRUE(game.player().StepUntil([&] { return DuelScreensLearned(*profile, Knowledge::PVP_1_COMPETITION_BADGE); }, 60 * 5))
      << "the badge's tip is learned by its touch";

  // The badge opens the duel dialog, whose practice button finds the practice opponent.
  game.player().Step(60);
  auto* badgeButton = DuelScreensBadge(game)->gameObject().GetComponent<Platform::Button>();
  ASSERT_TRUE(badgeButton && game.player().TapButton(*badgeButton));
  PvpCompetitionDialog* dialog = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (dialog = DuelScreensOnTop<PvpCompetitionDialog>(game)) != nullptr; }, 60 * 10));
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->IsAnimationRunning(); }, 60 * 10));
  Platform::Button* practice = TillbrookTest::DialogActionButton(*dialog, "StartTutorialLevel");
  ASSERT_NE(practice, nullptr) << "a new player's dialog offers the practice duel";
  ASSERT_TRUE(game.player().TapButton(*practice));
  game.player().Step(20);
  EXPECT_TRUE(dialog->IsSearching()) << "the start cover searches";
  // The loading cover's duel start takes the dialog's two players; once the duel's screen is there
  // they fly onto its HUD's plates while the cover goes.
  LoadingScreenPvpStartCoverComponent* start = CurrentDuelStartCover();
  ASSERT_NE(start, nullptr) << "the loading cover has the duel's start cover";
  Platform::SceneObject* portraits = start->_playerBlockContainer.get();
  ASSERT_NE(portraits, nullptr);
  auto holds = [&] { return portraits->Find("Player") != nullptr && portraits->Find("Opponent") != nullptr; };
  ASSERT_TRUE(game.player().StepUntil([&] { return holds() && start->gameObject().activeInHierarchy(); }, 60 * 20))
      << "the cover shows the two players";
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow("duel_screens_start_cover.png"));
  bool flew = false;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        PvpGameScreen* d = DuelScreensDuel(game);
        const auto plates = d ? d->HudPlates() : std::pair<Platform::SceneObject*, Platform::SceneObject*>{};
        // While they fly the plates wait for them.
        if (holds() && plates.first && !plates.first->activeSelf() && !flew) {
          flew = true;
          EXPECT_TRUE(game.SaveWindow("duel_screens_start_flight.png"));
        }
        return d && d->Initialized() && !holds() && plates.first && plates.first->activeSelf() && plates.second->activeSelf();
      },
      60 * 20))
      << "the practice duel's screen opens and the players have landed";
  EXPECT_TRUE(flew) << "the players flew onto the HUD";
  EXPECT_TRUE(portraits->children().empty()) << "the landed portraits are gone";
  PvpGameScreen* duel = DuelScreensDuel(game);
  ASSERT_TRUE(duel->pvpManager() && duel->pvpManager()->IsTutorial());

  // The opening: the opponent's table is away, a picture stands in for it; no countdown yet.
  ASSERT_TRUE(game.player().StepUntil([&] { return StageOf(duel) == Stage::WaitingForPlayerScore; }, 60 * 20))
      << "the opening's end starts the lesson";
  ASSERT_NE(duel->ftueOpponentAvatar(), nullptr);
  EXPECT_TRUE(duel->ftueOpponentAvatar()->activeInHierarchy());
  ASSERT_NE(duel->opponentViewLayer(), nullptr);
  EXPECT_FALSE(duel->opponentViewLayer()->gameObject().activeInHierarchy());
  EXPECT_FALSE(duel->pvpManager()->BotActivated());
  game.player().Step(40);
  DuelScreensShoot(game, "lesson_score");
  for (const auto& a : duel->actionManager()->GetAllActions<CardAction>())
    EXPECT_NE(a->type, PvpCardActionTypes::SHOW_PVP_PREPARE) << "no countdown while the opponent is away";

  // The player plays alone up to the free-play score; then the opponent's table slides in.
  bool lockSeen = false;
  PlayOnUntil(
      game, [&] { return StageOf(duel) != Stage::WaitingForPlayerScore; }, 60 * 120);
  ASSERT_EQ(StageOf(duel), Stage::OpponentRacing) << "the free-play score brings the opponent";
  std::set<bool> leaders;
  EXPECT_TRUE(duel->ShownPlayerLeads()) << "the player's plate glows while he leads alone";
  leaders.insert(duel->ShownPlayerLeads());
  EXPECT_GE(duel->scoreManager()->PlayerCurrentScore(), config->FreePlayScore);
  EXPECT_EQ(duel->scoreManager()->OpponentCurrentScore(), 0);
  ASSERT_TRUE(PlayOnUntil(
      game, [&] { return (lockSeen = LockTipShown(*duel, *config)); }, 60 * 10))
      << "the tip on the opponent's table holds the screen";
  EXPECT_TRUE(duel->opponentViewLayer()->gameObject().activeInHierarchy()) << "the opponent's table is in view";
  EXPECT_FALSE(duel->ftueOpponentAvatar()->activeInHierarchy());
  game.player().Step(30);
  DuelScreensShoot(game, "lesson_opponent");

  // The fast opponent catches up; the lock goes, the countdown plays, the regular opponent plays on.
  ASSERT_TRUE(PlayOnUntil(
      game, [&] { return StageOf(duel) != Stage::OpponentRacing; }, 60 * 60))
      << "the opponent catches up";
  EXPECT_GE(duel->scoreManager()->OpponentCurrentScore(), duel->scoreManager()->PlayerCurrentScore());
  ASSERT_TRUE(PlayOnUntil(
      game, [&] { return !LockTipShown(*duel, *config); }, 60 * 10))
      << "the lock is released";
  ASSERT_TRUE(PlayOnUntil(
      game, [&] { return StageOf(duel) == Stage::NormalPlay; }, 60 * 20));
  EXPECT_EQ(duel->pvpManager()->Opponent()->OpponentData().DropCardDelay.x, Duels()->LastActiveOpponentData()->DropCardDelay.x)
      << "the regular practice opponent";
  EXPECT_FALSE(duel->pvpManager()->Opponent()->IsPaused());
  int countdowns = 0;
  for (const auto& a : duel->actionManager()->GetAllActions<CardAction>())
    if (a->type == PvpCardActionTypes::SHOW_PVP_PREPARE) ++countdowns;
  EXPECT_EQ(countdowns, 1) << "the countdown plays once, after the catch-up";
  EXPECT_FALSE(duel->connectionChecker() && duel->connectionChecker()->IsActivated())
      << "no connection guard in the practice duel";

  // The player waits: the opponent goes ahead and the glow goes to its plate.
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        return duel->scoreManager()->OpponentCurrentScore() > duel->scoreManager()->PlayerCurrentScore() ||
               duel->pvpManager()->Stopped();
      },
      60 * 60));
  ASSERT_FALSE(duel->pvpManager()->Stopped());
  game.player().Step(2);
  EXPECT_FALSE(duel->ShownPlayerLeads()) << "the opponent's plate glows";
  leaders.insert(duel->ShownPlayerLeads());
  DuelScreensShoot(game, "opponent_leads");

  // On to the end as any duel: both scores on the HUD, the glow going to whoever leads.
  bool shotBoth = false;
  for (int frame = 0; frame < 60 * 60 * 4 && DuelScreensDuel(game) == duel && !duel->pvpManager()->Stopped(); ++frame) {
    PlayOn(game, frame);
    game.player().Step();
    const int32_t player = duel->scoreManager()->PlayerCurrentScore(), opponent = duel->scoreManager()->OpponentCurrentScore();
    if (player != opponent) {
      EXPECT_EQ(duel->ShownPlayerLeads(), player > opponent) << player << ":" << opponent;
      leaders.insert(duel->ShownPlayerLeads());
    }
    if (!shotBoth && frame > 120) {
      shotBoth = true;
      const std::string max = std::to_string(duel->pvpManager()->GetMaxScore());
      EXPECT_EQ(duel->ShownScore(true), std::to_string(player) + " / " + max);
      EXPECT_EQ(duel->ShownScore(false), std::to_string(opponent) + " / " + max);
      DuelScreensShoot(game, "both_scores");
    }
  }
  ASSERT_EQ(DuelScreensDuel(game), duel);
  ASSERT_TRUE(duel->pvpManager()->Stopped()) << "the practice duel ends";
  EXPECT_EQ(leaders.size(), 2u) << "the leader's glow moved between the two";
  const std::shared_ptr<GameSessionModel> session = duel->gameSessionModel();
  // The duel's own finale: its pop-up over the table, the winner's.
  Platform::SceneObject* popUp = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        Platform::SceneObject* layer = DuelScreensDuel(game) ? DuelScreensDuel(game)->topOverlay() : nullptr;
        if (!layer) return false;
        popUp = layer->Find(PvpFinishGamePopup::kWin);
        if (!popUp) popUp = layer->Find(PvpFinishGamePopup::kLose);
        return popUp != nullptr;
      },
      60 * 10))
      << "the duel's end shows its pop-up";
  const bool won = popUp->name() == PvpFinishGamePopup::kWin;
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("duel_screens_finale.png"));

  // The result dialog over the map; its button goes back to the map, which takes the result over.
  PvpCompetitionResultDialog* result = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (result = DuelScreensOnTop<PvpCompetitionResultDialog>(game)) != nullptr; }, 60 * 30))
      << "the duel's end shows its result dialog";
  ASSERT_TRUE(game.player().StepUntil([&] { return result->step() == PvpCompetitionResultDialog::Step::Shown; }, 60 * 10));
  EXPECT_EQ(session->IsVictory(), won) << "the pop-up was the result's";
  // The dialog shows over the duel's result cover, in the winner's colour, which holds the map back
  // until the player leaves the dialog.
  LoadingScreenPvpResultCoverComponent* cover = CurrentDuelResultCover();
  ASSERT_NE(cover, nullptr) << "the loading cover has the duel's result cover";
  ASSERT_TRUE(game.player().StepUntil([&] { return cover->IsWaiting(); }, 60 * 10)) << "the result cover comes up and waits";
  EXPECT_EQ(UiServices::screenManager->CurrentLoadingCover()->currentBackstage(), cover);
  const Platform::Color colour = cover->ShownColor();
  const Platform::Color winner =
      won ? LoadingScreenPvpResultCoverComponent::kVictoryColor : LoadingScreenPvpResultCoverComponent::kDefeatColor;
  EXPECT_TRUE(colour.r == winner.r && colour.g == winner.g && colour.b == winner.b) << "the winner's colour";
  game.player().Step(60);
  EXPECT_TRUE(cover->IsWaiting()) << "the cover waits for the player";
  EXPECT_EQ(DuelScreensDuel(game), duel) << "the map waits behind the cover";
  EXPECT_EQ(game.player().TopDialog(), result) << "the dialog stays over the cover";
  EXPECT_TRUE(game.SaveWindow("duel_screens_result.png"));
  Platform::Button* go = TillbrookTest::DialogActionButton(*result, won ? "Collect" : "Continue");
  ASSERT_NE(go, nullptr);
  ASSERT_TRUE(game.player().TapButton(*go));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return !dynamic_cast<PvpCompetitionResultDialog*>(game.player().TopDialog()); }, 60 * 10));
  ASSERT_TRUE(game.player().StepUntil([&] { return !cover->IsWaiting(); }, 60 * 5)) << "the dialog's end lets the cover go";
  ASSERT_TRUE(game.PlayUntilMap()) << "the duel's end leads to the map";
  ASSERT_TRUE(game.player().StepUntil([&] { return !record.PendingGameResult; }, 60 * 10));
  EXPECT_EQ(record.PlayedLevelsCount, 1);
  ASSERT_TRUE(game.player().StepUntil([&] { return !game.player().TopDialog() && DuelScreensBadge(game) != nullptr; }, 60 * 20));
  EXPECT_EQ(DuelScreensBadge(game)->PlaceText(), "#" + std::to_string(record.leaderboardPlace)) << "the badge shows the place";
  game.player().Step(10);
  EXPECT_TRUE(game.SaveWindow("duel_screens_map.png"));

  // Every lesson is taught and stored; after a restart the next duel is no lesson.
  for (Knowledge k :
       {Knowledge::PVP_1_COMPETITION_BADGE, Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL,
        Knowledge::PVP_3_COMPETITION_PLAYER_SCORE, Knowledge::PVP_4_COMPETITION_OPPONENT_START_PLAYING,
        Knowledge::PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING, Knowledge::PVP_6_COMPETITION_OPPONENT_REACH_PLAYER})
    EXPECT_TRUE(DuelScreensLearned(*profile, k)) << KnowledgeName(k);
  ASSERT_TRUE(game.Restart(5)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(game.AnswerStartDialogs());
  DuelScreensModule()->OnMapOpened();
  for (Knowledge k : {Knowledge::PVP_1_COMPETITION_BADGE, Knowledge::PVP_3_COMPETITION_PLAYER_SCORE,
                      Knowledge::PVP_6_COMPETITION_OPPONENT_REACH_PLAYER})
    EXPECT_TRUE(DuelScreensLearned(*game.Profile(), k)) << "stored: " << KnowledgeName(k);
  EXPECT_FALSE(Duels()->IsFTUERunning()) << "the next duel is a regular one";
}

#endif

}  // namespace
