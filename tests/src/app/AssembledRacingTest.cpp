// The racing event in the game as `tillbrook` starts it, in its window: a player past the event's
// requirements, the clock moved into a run of the packaged calendar, meets the race: its badge and
// start hint on the map, its dialog with the first-time tips; won rounds move the player's snail (and
// fill the gift, opened and taken in the dialog), the rivals move by the clock, the win dialog shows
// the place, and the tenth win takes the podium: its chest pays once, the league changes, and a
// restart over the same data folder reads it all back without paying again. Then a gift filled
// just before the player goes away, the run ending meanwhile, is paid when the player comes back,
// and the race closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "admin/AdminTools.h"
#include "app/AppManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/racing/RacingDialog.h"
#include "events/racing/RacingManager.h"
#include "events/racing/RacingMap.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButtonActionTypes.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

LiveOpsManager* RacingModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<RacingManager> Racing() {
  return RacingModule() ? std::dynamic_pointer_cast<RacingManager>(RacingModule()->ManagerOfType("Racing")) : nullptr;
}

RacingBadge* RacingMapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = GUILevelMapHUD::BadgeSlot<RacingBadgeContainer>(map ? map->hud() : nullptr, RacingBadgeContainer::kSlotName);
  return slot ? dynamic_cast<RacingBadge*>(slot->Badge()) : nullptr;
}

bool RacingActive(Platform::Button* b) { return b && b->gameObject().activeInHierarchy() && b->IsInteractable(); }

TipWithHint* RacingTipOnShow() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
  return nullptr;
}

// What one racing dialog showed while it was played as a player does.
struct DialogRun {
  std::vector<std::string> steps;
  std::vector<std::string> tips;
  bool giftOpened = false, giftCollected = false, podiumCollected = false, leagueChanged = false, closed = false;
  // The rewards the gift's and the podium's layers showed before their collect.
  std::vector<std::string> giftShown, podiumShown;
  float playerProgressBefore = -1, playerProgressAfter = -1;
  std::vector<float> rivalsBefore, rivalsAfter;
  std::string stageText;
};

std::vector<float> RivalProgress(RacingMainDialog& d) {
  std::vector<float> out;
  for (const auto& h : d._racingTrackView)
    if (RacingTrackView* t = h.get(); t && t->gameObject().activeInHierarchy()) out.push_back(t->Progress());
  return out;
}

std::vector<std::string> ShownRewards(const std::vector<Platform::Handle<Platform::TextLabel>>& slots) {
  std::vector<std::string> out;
  for (const auto& h : slots)
    if (const Platform::TextLabel* l = h.get(); l && l->gameObject().activeInHierarchy()) out.push_back(l->text());
  return out;
}

// Plays the open dialog to its close: its tips touched away, its chests opened and taken, the
// league change tapped on, then closed once it has nothing more to play.
DialogRun PlayRacingDialog(AssembledGame& game, RacingMainDialog& open, const std::string& picture) {
  DialogRun run;
  GamePlayer& player = game.player();
  auto handle = Platform::SceneObject::HandleOf(&open);
  int shots = 0;
  std::set<std::string> shot;
  auto shoot = [&](const std::string& what) {
    if (!picture.empty() && shot.insert(what).second)
      game.SaveWindow(picture + "_" + std::to_string(shots++) + "_" + what + ".png");
  };
  int closeTaps = 0;
  bool seenOpen = false;
  int settled = 0;
  for (int frames = 0; frames < 60 * 120; frames += 5) {
    RacingMainDialog* d = handle.get();
    if (!d || d->IsClosed()) {
      run.closed = true;
      break;
    }
    if (d->IsAppearing()) {
      player.Step(5);
      continue;
    }
    // Another dialog over it (a feature's own the map had queued): answered, the race's comes back.
    if (BaseDialog* top = player.TopDialog(); top && top != d) {
      if (dynamic_cast<RacingInfoDialog*>(top)) break;
      if (!top->IsAppearing()) game.AnswerMapDialog(*top);
      player.Step(10);
      continue;
    }
    if (!seenOpen) {
      seenOpen = true;
      if (RacingTrackView* t = d->_playersTrack.get()) run.playerProgressBefore = t->Progress();
      run.rivalsBefore = RivalProgress(*d);
      if (RacingStageView* s = d->_racingStageView.get())
        if (Platform::TextLabel* l = s->_rulesText.get()) run.stageText = l->text();
      shoot("opened");
    }
    if (run.steps.empty() || run.steps.back() != d->Step()) {
      run.steps.push_back(d->Step());
      if (d->Step() == "replay") {
        player.Step(90);
        shoot("moving");
        continue;
      }
    }
    if (TipWithHint* tip = RacingTipOnShow()) {
      run.tips.push_back(tip->gameObject().name());
      player.Step(20);
      shoot("tip");
      TillbrookTest::TouchTip(game, *tip);
      settled = 0;
      player.Step(10);
      continue;
    }
    RacingProgressRewardLayer* gift = d->_progressRewardLayer.get();
    if (gift && gift->gameObject().activeInHierarchy()) {
      if (RacingActive(gift->_tapToOpenButton.get())) {
        shoot("gift");
        player.TapButton(*gift->_tapToOpenButton.get());
        run.giftOpened = true;
      } else if (RacingActive(gift->_collectButton.get())) {
        shoot("gift_open");
        run.giftShown = ShownRewards(gift->_rewardItems);
        player.TapButton(*gift->_collectButton.get());
        run.giftCollected = true;
      }
      player.Step(5);
      continue;
    }
    RacingVictoryRewardLayer* podium = d->_victoryRewardLayer.get();
    if (podium && podium->gameObject().activeInHierarchy() && RacingActive(podium->_collectButton.get())) {
      shoot("podium");
      run.podiumShown = ShownRewards(podium->_rewardItems);
      player.TapButton(*podium->_collectButton.get());
      run.podiumCollected = true;
      player.Step(5);
      continue;
    }
    RacingLeaguesLayer* leagues = d->_racingLeaguesLayer.get();
    if (leagues && leagues->IsPlaying() && RacingActive(leagues->_tapButton.get())) {
      player.Step(40);
      shoot("league");
      player.TapButton(*leagues->_tapButton.get());
      run.leagueChanged = true;
      player.Step(5);
      continue;
    }
    // Nothing left to play: the player looks a moment, then closes.
    Platform::Button* close = TillbrookTest::DialogActionButton(*d, DialogButtonActionTypes::CLOSE);
    if (!d->Replaying() && RacingActive(close) && ++settled > 24) {
      if (RacingTrackView* t = d->_playersTrack.get()) run.playerProgressAfter = t->Progress();
      run.rivalsAfter = RivalProgress(*d);
      shoot("shown");
      if (++closeTaps > 3) break;
      player.TapButton(*close);
      player.Step(30);
      settled = 0;
      continue;
    }
    player.Step(5);
  }
  return run;
}

// What the map showed while it was answered as a player going on does.
struct MapSeen {
  bool startHint = false, infoDialog = false;
  bool markUnderTheHint = false;
  std::vector<DialogRun> dialogs;
};

MapSeen AnswerTheMap(AssembledGame& game, bool tapBadge, const std::string& picture) {
  MapSeen seen;
  GamePlayer& player = game.player();
  bool tapped = false;
  int quiet = 0;
  for (int frames = 0; frames < 60 * 90 && quiet < 60 * 3; frames += 10) {
    BaseDialog* top = player.TopDialog();
    if (TipWithHint* tip = RacingTipOnShow()) {
      if (tip->gameObject().name() == TipTemplates::kRacingBadgeHint) {
        seen.startHint = true;
        seen.markUnderTheHint = RacingMapBadge(game) && RacingMapBadge(game)->SignShown();
        player.Step(30);
        if (!picture.empty()) game.SaveWindow(picture + "_start_hint.png");
      }
      TillbrookTest::TouchTip(game, *tip);
      quiet = 0;
    } else if (auto* racing = dynamic_cast<RacingMainDialog*>(top)) {
      seen.dialogs.push_back(PlayRacingDialog(game, *racing, seen.dialogs.empty() ? picture : std::string()));
      quiet = 0;
    } else if (auto* info = dynamic_cast<RacingInfoDialog*>(top); info && !info->IsAppearing()) {
      seen.infoDialog = true;
      if (!picture.empty()) game.SaveWindow(picture + "_info.png");
      if (Platform::Button* b = GamePlayer::GoingOnButton(*info)) player.TapButton(*b);
      quiet = 0;
    } else if (top && !top->IsAppearing()) {
      game.AnswerMapDialog(*top);
      quiet = 0;
    } else if (!top && TillbrookTest::MapTips().empty()) {
      quiet += 10;
      if (tapBadge && !tapped && quiet > 60 && RacingMapBadge(game)) {
        if (auto* button = RacingMapBadge(game)->gameObject().GetComponent<Platform::Button>()) player.TapButton(*button);
        tapped = true;
        quiet = 0;
      }
    }
    player.Step(10);
  }
  return seen;
}

// A round won: through the developer panel straight to the map, or (`throughWinDialog`) as a
// cleared field wins it, its win dialog's racing badge read and collected on.
struct WonRound {
  bool won = false;
  bool badge = false;
  int32_t placeBefore = 0, placeAfter = 0, placeShown = 0;
  std::string counterClip;
};

WonRound WinARound(AssembledGame& game, std::shared_ptr<GameSessionModel>& session, bool throughWinDialog = false,
                   const std::string& picture = {}) {
  WonRound r;
  GamePlayer& player = game.player();
  if (!game.PlayUntilANewRoundWaits(session)) return r;
  RadevoGameScreen* round = player.Round();
  if (!round || !round->endGameManager()) return r;
  session = round->gameSessionModel();
  if (!throughWinDialog) {
    round->endGameManager()->TestEndGame(true, false);
    r.won = game.PlayUntilMap() && session->IsVictory();
    return r;
  }
  round->endGameManager()->FinishGame();
  if (auto* win = dynamic_cast<RadevoGameWinDialog*>(TillbrookTest::WaitForDialog(player, RadevoGameWinDialog::kClassName))) {
    player.Step(150);
    for (const auto& h : win->badges())
      if (auto* badge = dynamic_cast<RacingLevelEndBadge*>(h.get())) {
        r.badge = true;
        r.placeBefore = badge->data().prevMultiplier;
        r.placeAfter = badge->data().newMultiplier;
        if (RacingBadge* inner = badge->_racingBadge.get()) {
          r.placeShown = inner->ShownPlace();
          r.counterClip = inner->LastCounterClip();
        }
      }
    if (!picture.empty()) game.SaveWindow(picture);
    TillbrookTest::TapDialogAction(player, "COLLECT");
  }
  for (int i = 0; i < 20 && !game.PlayUntilMap(60 * 10); ++i)
    TillbrookTest::CollectRewardsUntil(
        player, [] { return true; }, 1);
  r.won = player.Map() && session->IsVictory();
  return r;
}

TEST(AssembledRacing, WonRoundsAndTheClockMoveTheSnailsThePodiumPaysOnceAndTheLeagueChanges) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  ASSERT_NE(Racing(), nullptr) << "racing registers itself with the live-ops module";
  EXPECT_FALSE(Racing()->IsCurrentMetaGameEventActive()) << "not for a new player";

  // The event's requirements: the third glade, levels played, a day since the install; then the
  // clock goes into a run of the packaged calendar.
  TillbrookTest::DeveloperPanel()->controller().SetLevel(30);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (profile->CurrentGladeId() < 3) {
    TillbrookTest::DeveloperPanel()->controller().NextGlade();
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  if (profile->playedLevelsAmount < 12) profile->SetPlayedLevelsAmount(12);
  clock.clock->shiftSeconds += 2 * 24 * 3600;
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::Racing, 72));
  RacingModule()->Tick();
  ASSERT_TRUE(player.StepUntil([] { return Racing()->IsCurrentMetaGameEventActive(); }, 60 * 5));

  // The player comes back later: the run's first map visit brings the badge with its mark and its
  // start hint.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogsUntil([] { return RacingTipOnShow() != nullptr; }));
  profile = game.Profile();
  const RacingUserData& record = *profile->RacingUserData;
  ASSERT_EQ(record.CurrentStage, 0);
  ASSERT_EQ(record.Opponents.size(), 4u);
  const int32_t target = Racing()->GetTargetScoreForCurrentStage();
  ASSERT_EQ(target, 10);
  const MapSeen start = AnswerTheMap(game, false, "racing_start");
  ASSERT_NE(RacingMapBadge(game), nullptr);
  EXPECT_TRUE(start.startHint) << "the start hint at the badge";
  EXPECT_TRUE(start.dialogs.empty()) << "the dialog waits for the badge's tap";
  EXPECT_TRUE(start.markUnderTheHint) << "the badge's mark of a new run";
  EXPECT_FALSE(RacingMapBadge(game)->SignShown()) << "the hint seen, the mark goes";

  // A won round and back: a tap on the badge opens the dialog, whose tips walk the player through
  // it; the info dialog follows.
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinARound(game, session).won);
  EXPECT_EQ(record.UserProfile->PendingScore, 1);
  const MapSeen first = AnswerTheMap(game, true, "racing_first");
  ASSERT_NE(RacingMapBadge(game), nullptr);
  EXPECT_TRUE(first.dialogs.size() == 1 && first.dialogs.front().closed) << "the dialog, closed by the player";
  ASSERT_FALSE(first.dialogs.empty()) << "the badge's tap opened the dialog";
  const DialogRun& intro = first.dialogs.front();
  EXPECT_EQ(intro.tips, (std::vector<std::string>{TipTemplates::kRacingRacerHint, TipTemplates::kRacingRewardsHint,
                                                  TipTemplates::kRacingGuaranteeRewardsHint}));
  EXPECT_NE(intro.stageText.find("10"), std::string::npos) << intro.stageText;
  EXPECT_GT(intro.playerProgressAfter, intro.playerProgressBefore) << "the won round moved the snail";
  EXPECT_TRUE(first.infoDialog) << "the info dialog after the tips";
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::RACING_GUARANTEE_REWARDS));
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::RACING_BADGE));
  EXPECT_FALSE(RacingMapBadge(game)->SignShown());
  EXPECT_EQ(record.UserProfile->CurrentScore, 1);
  EXPECT_EQ(record.UserProfile->PendingScore, 0);
  for (const auto& o : record.Opponents) EXPECT_EQ(o.TotalScore(), 0) << "no rival moved during the tutorial";
  game.SaveWindow("racing_badge.png");

  // Two more wins fill the first gift (3 won levels): the dialog comes by itself, the snail runs,
  // the gift is opened and taken.
  const int32_t placeBefore = Racing()->GetPlayerCurrentPlace();
  WonRound second = WinARound(game, session, true, "racing_win_dialog.png");
  ASSERT_TRUE(second.won);
  EXPECT_TRUE(second.badge) << "the win dialog shows the racing place";
  EXPECT_EQ(second.placeBefore, placeBefore);
  EXPECT_EQ(second.placeAfter, Racing()->GetPlayerCurrentPlace());
  EXPECT_EQ(second.placeShown, second.placeAfter) << "the badge turned to the place after the round";
  ASSERT_TRUE(WinARound(game, session).won);
  const int32_t coinsBeforeGift = profile->Coins();
  const MapSeen gift = AnswerTheMap(game, false, "racing_gift");
  ASSERT_EQ(gift.dialogs.size(), 1u);
  EXPECT_TRUE(gift.dialogs[0].giftOpened);
  EXPECT_TRUE(gift.dialogs[0].giftCollected);
  EXPECT_EQ(gift.dialogs[0].giftShown.size(), Racing()->Config()->ProgressRewards.front().Rewards.size())
      << "the gift's rewards were shown before the collect";
  EXPECT_EQ(record.LastClaimedProgressGiftId, 0);
  EXPECT_EQ(record.CurrentProgressGiftScore, 0);
  EXPECT_GT(profile->Coins(), coinsBeforeGift) << "the gift's coins";
  EXPECT_EQ(record.UserProfile->CurrentScore, 3);

  // Four hours on the clock: the rivals play their games; the next map visit shows them moving.
  clock.clock->shiftSeconds += 4 * 3600;
  ASSERT_TRUE(WinARound(game, session).won);
  int32_t rivalWins = 0;
  for (const auto& o : record.Opponents) rivalWins += o.TotalScore();
  EXPECT_GT(rivalWins, 0) << "the rivals moved by the clock";
  const MapSeen clockMoves = AnswerTheMap(game, true, "racing_rivals");
  ASSERT_FALSE(clockMoves.dialogs.empty());
  const DialogRun& rivals = clockMoves.dialogs.front();
  ASSERT_EQ(rivals.rivalsBefore.size(), rivals.rivalsAfter.size());
  bool moved = false;
  for (size_t i = 0; i < rivals.rivalsBefore.size(); ++i) moved = moved || rivals.rivalsAfter[i] > rivals.rivalsBefore[i];
  EXPECT_TRUE(moved) << "the rivals' snails ran";
  EXPECT_LT(record.Opponents.front().TotalScore(), target) << "still racing";

  // Wins to the target: the dialog opens by itself on the decided race, pays the podium, changes
  // the league and starts its race.
  int32_t coinsBeforePodium = profile->Coins();
  MapSeen podium;
  for (int round = 0; record.CurrentStage == 0 && round < 12; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WinARound(game, session).won);
    coinsBeforePodium = profile->Coins();
    podium = AnswerTheMap(game, false, record.UserProfile->PlaceInRace > 0 ? "racing_podium" : "");
  }
  ASSERT_EQ(record.CurrentStage, 1) << "the league changed";
  ASSERT_FALSE(podium.dialogs.empty());
  const DialogRun& won = podium.dialogs.back();
  EXPECT_TRUE(won.podiumCollected);
  EXPECT_FALSE(won.podiumShown.empty()) << "the podium's rewards were shown before the collect";
  EXPECT_TRUE(won.leagueChanged);
  EXPECT_EQ(record.LastClaimedVictoryRewardId, 0) << "the first league's podium was paid";
  const int32_t paid = profile->Coins() - coinsBeforePodium;
  EXPECT_GT(paid, 0) << "the podium's coins";
  EXPECT_EQ(record.UserProfile->CurrentScore, target) << "the new race starts at the old target";
  EXPECT_EQ(record.UserProfile->PlaceInRace, 0);
  EXPECT_EQ(Racing()->GetTargetScoreForCurrentStage(), 25);
  for (const auto& o : record.Opponents) EXPECT_EQ(o.CurrentScore, target) << "the new race's rivals at its start";
  // Asked again, it pays nothing more.
  const int32_t coins = profile->Coins();
  Racing()->ApplyVictoryReward(nullptr);
  EXPECT_EQ(profile->Coins(), coins);

  // Read back after a restart over the same data folder.
  const nlohmann::json stored = game.StoredProfile()["RacingUserData"];
  EXPECT_EQ(stored["CurrentStage"], 1);
  EXPECT_EQ(stored["LastClaimedVictoryRewardId"], 0);
  EXPECT_EQ(stored["UserProfile"]["CurrentScore"], target);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  const MapSeen again = AnswerTheMap(game, false, "");
  EXPECT_TRUE(again.dialogs.empty()) << "nothing decided: the dialog does not come by itself";
  auto back = game.Profile();
  EXPECT_EQ(back->RacingUserData->CurrentStage, 1);
  EXPECT_EQ(back->RacingUserData->LastClaimedVictoryRewardId, 0);
  EXPECT_EQ(back->Coins(), coins) << "not paid again";
  ASSERT_NE(Racing(), nullptr);
  EXPECT_TRUE(Racing()->IsCurrentMetaGameEventActive());
  Racing()->ApplyVictoryReward(nullptr);
  EXPECT_EQ(back->Coins(), coins);
  game.SaveWindow("racing_after_restart.png");

  // Won levels fill the gift, and the player goes away before the map shows it; the run's time
  // runs out meanwhile. Back in the game the race's dialog pays the gift before the race closes:
  // the badge goes with its hint, and a restart pays nothing again.
  const RacingUserData& last = *back->RacingUserData;
  const RewardPack due = Racing()->ProgressRewards().GetCurrentRewardPack();
  for (int round = 0; last.CurrentProgressGiftScore + last.PendingProgressGiftScore < due.Coast && round < 12; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WinARound(game, session).won);
  }
  const int32_t giftScore = last.CurrentProgressGiftScore + last.PendingProgressGiftScore;
  ASSERT_GE(giftScore, due.Coast) << "the won levels filled the gift";
  const int32_t coinsBeforeTheEnd = back->Coins();
  clock.clock->shiftSeconds += Racing()->GetCurrentMetaGameEventTimer() + 3600;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.PlayUntilMap());
  back = game.Profile();
  const RacingUserData& ended = *back->RacingUserData;
  const MapSeen end = AnswerTheMap(game, false, "racing_end");
  ASSERT_FALSE(end.dialogs.empty()) << "the ending opened the race's dialog";
  EXPECT_TRUE(end.dialogs.front().giftCollected) << "the gift of the last won levels";
  EXPECT_EQ(ended.LastClaimedProgressGiftId, due.Id);
  EXPECT_GT(back->Coins(), coinsBeforeTheEnd) << "the gift's coins";
  EXPECT_FALSE(ended.IsLastRaceUnfinished) << "the race closed";
  EXPECT_FALSE(Racing()->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(!RacingMapBadge(game) || !RacingMapBadge(game)->gameObject().activeInHierarchy()) << "the badge went";
  EXPECT_EQ(game.StoredProfile()["RacingUserData"]["IsLastRaceUnfinished"], false);
  const int32_t coinsAtTheEnd = back->Coins();
  const int32_t claimedAtTheEnd = ended.LastClaimedProgressGiftId;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_TRUE(AnswerTheMap(game, false, "").dialogs.empty()) << "a closed race shows nothing";
  EXPECT_EQ(game.Profile()->Coins(), coinsAtTheEnd) << "nothing paid twice";
  EXPECT_EQ(game.Profile()->RacingUserData->LastClaimedProgressGiftId, claimedAtTheEnd);
}

#endif

}  // namespace
