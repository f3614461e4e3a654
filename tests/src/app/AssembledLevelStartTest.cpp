// From the map into a round and back through the level-start dialog, in the game as it ships: the
// play button opens the dialog, the player sets the bet and selects boosters there, Play starts the
// round at that bet and price, the won round's stars go into the glade and its coins into the
// ledger, and all of it is in the stored profile, also across a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ads/PlayForAdMediator.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/ShowMarket.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/boosters/BetManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/GameSessionModel.h"
#include "map/GUIBetManager.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"
#include "ui/components/Switchers.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::ClockGuard;
using TillbrookTest::TapDialogAction;
using TillbrookTest::WaitForDialog;

#ifdef TILLBROOK_DEV_TOOLS

template <class T>
T* Module() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.empty() ? nullptr : modules.front();
}

// The throttle runs on the engine's frame clock, so that taps a number of frames apart are as far
// apart as a player's.
int32_t StarsInGlades() {
  int32_t stars = 0;
  if (auto* data = Module<DataManager>())
    for (const auto& map : data->GetAllMapData())
      if (map)
        for (const auto& glade : map->Glades)
          if (glade) stars += glade->StarsProgress();
  return stars;
}

int LitDots(LevelStartDialog& dialog) {
  int lit = 0;
  if (auto* bet = dialog.guiBetManager_.get())
    if (auto* progress = bet->betProgress_.get())
      for (const auto& e : progress->switchableUiElements_) lit += e.get() && e->IsActive;
  return lit;
}

// A player going on from the map: other dialogs answered, the play button pressed, until the
// level-start dialog has appeared and the bet lesson, while it is not learned, has come up over it
// and settled (a touch then ends the lesson and reaches the button too).
LevelStartDialog* LevelStartOpenDialog(AssembledGame& game) {
  for (int i = 0; i < 60 * 60; ++i) {
    if (auto* top = dynamic_cast<LevelStartDialog*>(game.player().TopDialog())) {
      if (top->IsStarted() && !top->IsAppearing()) {
        if (game.player().StepUntil([] { return !GamePlayer::MapTips().empty(); }, 30)) game.player().Step(30);
        return top;
      }
      game.player().Step();
      continue;
    }
    game.player().PlayStep();
  }
  return nullptr;
}

// The colour drawn at the centre of a UI rectangle in an offscreen frame.
Platform::Color ColourAtCentre(const Platform::OffscreenRenderer& r, const Platform::SceneObject& o) {
  const auto* rect = o.GetComponent<Platform::RectTransform>();
  Platform::Vector3 c[4];
  rect->GetWorldCorners(c);
  const Platform::Vector2 a = Platform::RectTransformUtility::WorldToScreenPoint(*rect, c[0]);
  const Platform::Vector2 b = Platform::RectTransformUtility::WorldToScreenPoint(*rect, c[2]);
  const int x = int((a.x + b.x) / 2), y = int((a.y + b.y) / 2);
  return r.PixelAt(x, r.height() - 1 - y);
}

// Taps an action of the dialog, then lets time pass beyond the throttle.
bool LevelStartTap(AssembledGame& game, const std::string& action) {
  const bool tapped = TapDialogAction(game.player(), action);
  game.player().Step(20);
  return tapped;
}

// Plays a few cards of the round on screen (their coins wait for the win), wins it through the
// developer panel and waits for the map.
bool WinTheRound(AssembledGame& game, std::shared_ptr<GameSessionModel>& session, int cards = 0) {
  if (!game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60)) return false;
  for (int played = 0, moves = 0; played < cards && moves < 600; ++moves) {
    if (!game.player().RoundWaitsForPlayer()) {
      game.player().Step();
      continue;
    }
    const GamePlayer::Move move = game.player().PlayStep();
    if (move == GamePlayer::Move::Card) ++played;
    if (move == GamePlayer::Move::GiveUp || move == GamePlayer::Move::Dialog) break;
  }
  if (!game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60)) return false;
  RadevoGameScreen* round = game.player().Round();
  session = round->gameSessionModel();
  round->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap() && session->IsVictory();
}

// A new player's game started, its first round (which starts by itself) won, and what the map
// shows after it answered.
bool StartAndWinTheFirstGame(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  return game.Start() && WinTheRound(game, session) && game.AnswerStartDialogs();
}

// Ten levels in a row, each from the map's play button through the dialog into its round and back;
// the bet raised and lowered in the dialog, a booster received as a reward selected and used up, a
// booster unlocked by progress introduced, taken along and used up; the stored profile checked after
// each level and across a restart in the middle.
TEST(AssembledLevelStart, TenLevelsInARowFromThePlayButtonThroughTheDialogAndBack) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinTheRound(game, session)) << "the first game starts by itself";
  game.Profile()->SetCoins(200000);
  int32_t bet = 1;
  for (int32_t level = 2; level <= 11; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level == 7) {
      ASSERT_TRUE(game.Restart());
    }
    GameBoostersManager* boosters = Module<GameBoostersManager>();
    if (level == 3) {
      RewardData pieces{RewardTypes::boosterTornadoAmount, 2, {}};
      boosters->AddBoosterFromReward(pieces, "Test", true);
    }
    const int32_t starsBefore = StarsInGlades();
    LevelStartDialog* dialog = LevelStartOpenDialog(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->headerText_->text(), "Level " + std::to_string(level));
    EXPECT_EQ(LitDots(*dialog), bet) << "the dots show the bet when the dialog opens";
    if (level == 4 || level == 5) {
      ASSERT_TRUE(LevelStartTap(game, "IncreaseBet"));
      ++bet;
    }
    if (level == 9) {
      ASSERT_TRUE(LevelStartTap(game, "DecreaseBet"));
      --bet;
    }
    EXPECT_EQ(LitDots(*dialog), bet);
    EXPECT_EQ(Module<BetManager>()->GetBet(), bet);
    const int32_t price = dialog->data().levelPrice();
    EXPECT_EQ(dialog->guiBetManager_->PriceText(), LevelPriceText(price, bet, dialog->data().freeLevels()));
    LevelStartBoosterView* tornado = dialog->BoosterView(BoosterType::BoosterTornado);
    ASSERT_NE(tornado, nullptr);
    if (level == 3) {
      EXPECT_EQ(tornado->StateText(), "x2");
      ASSERT_TRUE(LevelStartTap(game, "BoosterTornado"));
      EXPECT_EQ(tornado->StateText(), "Selected x2") << "the view follows the selection";
    }
    if (level == 3) {
      // The dialog as drawn: the Play button green, the lit bet dot gold (saved to be looked at).
      game.player().Step(30);
      auto r = TillbrookTest::SaveFrame(game.engine(), "levelstart_dialog.png");
      ASSERT_NE(r, nullptr);
      const Platform::Color play = ColourAtCentre(*r, dialog->guiBetManager_->playButton->gameObject());
      EXPECT_GT(play.g, play.r) << "the Play button is drawn";
      const auto& dot = dialog->guiBetManager_->betProgress_->switchableUiElements_.front()->gameObject();
      const Platform::Color lit = ColourAtCentre(*r, dot);
      EXPECT_GT(lit.r, 0.8f);
      EXPECT_LT(lit.b, 0.4f) << "the first bet dot is lit gold";
    }
    if (level == 4) {
      EXPECT_EQ(tornado->StateText(), "Selected x1") << "kept selected for the next level";
    }
    if (level >= 5) {
      EXPECT_EQ(tornado->StateText(), "Buy");
    }

    // The wild cards unlock at level 9 with a gift of two pieces; the dialog introduces them and
    // Play waits until the player takes them along.
    LevelStartBoosterView* wild = dialog->BoosterView(BoosterType::BoosterWildCards);
    ASSERT_NE(wild, nullptr);
    if (level < 9) {
      EXPECT_NE(wild->StateText().find("Opens at level 9"), std::string::npos) << wild->StateText();
    }
    if (level == 9) {
      EXPECT_EQ(wild->StateText(), "x2") << "the unlock gift";
      ASSERT_NE(wild->hint.get(), nullptr);
      EXPECT_NE(dialog->IntroducedBoosterButton(), nullptr) << "the new booster is introduced";
      EXPECT_FALSE(wild->hint->gameObject().activeSelf()) << "by its tip alone, not twice";
      ASSERT_TRUE(LevelStartTap(game, "StartGame"));
      EXPECT_EQ(game.player().TopDialog(), dialog) << "Play waits for the new booster";
      EXPECT_EQ(Module<GameBoostersManager>()->GetBoosterGameStatus(BoosterType::BoosterWildCards), BoosterGameStatus::NotInUse);
      ASSERT_TRUE(LevelStartTap(game, "BoosterWildCards"));
      EXPECT_EQ(dialog->IntroducedBoosterButton(), nullptr);
    }
    if (level == 10) {
      EXPECT_EQ(wild->StateText(), "Selected x1");
      EXPECT_EQ(dialog->IntroducedBoosterButton(), nullptr) << "learned: no more introduction";
    }
    if (level == 11) {
      EXPECT_EQ(wild->StateText(), "Buy");
    }

    const int32_t coinsBefore = game.Profile()->Coins();
    const int32_t freeBefore = dialog->data().freeLevels();
    ASSERT_TRUE(TapDialogAction(game.player(), "StartGame"));
    ASSERT_TRUE(WinTheRound(game, session, 3));
    EXPECT_EQ(session->globalLevelId, level);
    EXPECT_EQ(session->bet, bet) << "the dialog's bet is the round's";
    if (freeBefore == 0) {
      EXPECT_EQ(-session->paidCoinsForLevel, price * bet) << "price times bet";
    }
    const bool tornadoPlayed = level == 3 || level == 4;
    const bool wildPlayed = level == 9 || level == 10;
    const auto& used = Module<GameBoostersManager>()->CachedBoostersForGameUse();
    EXPECT_EQ(std::find(used.begin(), used.end(), BoosterType::BoosterTornado) != used.end(), tornadoPlayed);
    EXPECT_EQ(std::find(used.begin(), used.end(), BoosterType::BoosterWildCards) != used.end(), wildPlayed);

    // The profile after the level, live and stored.
    const auto profile = game.Profile();
    EXPECT_EQ(profile->CompleteLevelsAmount(), level);
    EXPECT_EQ(profile->PendingStars(), 0);
    EXPECT_EQ(StarsInGlades(), starsBefore + session->PendingStars) << "the stars went into the glades";
    EXPECT_GT(profile->Coins(), coinsBefore + session->paidCoinsForLevel) << "the round's coins are in the ledger";
    const nlohmann::json stored = game.StoredProfile();
    EXPECT_EQ(stored["completeLevelsAmount"].get<int>(), level);
    EXPECT_EQ(stored["coins"].get<int>(), profile->Coins());
    EXPECT_EQ(stored["currentBet"].get<int>(), bet);
    const auto* stock = Module<GameBoostersManager>()->TryGetBoosterProfile(BoosterType::BoosterTornado);
    if (level == 3) {
      ASSERT_NE(stock, nullptr);
      EXPECT_EQ(stock->Amount, 1);
      EXPECT_TRUE(stock->IsSelected);
    }
    if (level >= 4) {
      EXPECT_EQ(stock, nullptr) << "the last piece is used up";
    }
  }
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 11);
  EXPECT_EQ(Module<BetManager>()->GetBet(), bet);
}

// Taps closer than 250 ms to the last accepted one are dropped: on the bet, on Play.
TEST(AssembledLevelStart, TheDialogDropsTapsWithinAQuarterSecondOfTheLastOne) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinTheRound(game, session));
  game.Profile()->SetCoins(200000);
  int64_t now = 1'000'000;
  Module<LevelStartManager>()->SetActionClock([&now] { return now; });
  LevelStartDialog* dialog = LevelStartOpenDialog(game);
  ASSERT_NE(dialog, nullptr);
  LevelStartDialogMediator* mediator = Module<LevelStartManager>()->mediator();
  struct Step {
    const char* action;
    int64_t after;  // ms after the previous tap
    int32_t bet;    // the bet after the tap
  };
  const Step steps[] = {{"IncreaseBet", 0, 2}, {"IncreaseBet", 200, 2}, {"IncreaseBet", 49, 2},
                        {"IncreaseBet", 1, 3}, {"DecreaseBet", 100, 3}, {"DecreaseBet", 249, 2}};
  for (const Step& s : steps) {
    now += s.after;
    mediator->HandleAction(s.action);
    EXPECT_EQ(Module<BetManager>()->GetBet(), s.bet) << s.action << " " << s.after << " ms after the tap before";
  }
  Module<BetManager>()->DropBet();
  // Two taps on Play 200 ms apart start one round; the dialog was closed by neither.
  auto starts = [] { return TillbrookTest::SentCount("levelStart"); };
  const size_t before = starts();
  now += 1000;
  mediator->HandleAction("StartGame");
  EXPECT_EQ(starts(), before + 1) << "the round started";
  now += 200;
  mediator->HandleAction("StartGame");
  EXPECT_EQ(starts(), before + 1);
  ASSERT_TRUE(WinTheRound(game, session));
  EXPECT_EQ(session->globalLevelId, 2);
}

// The guard counts the frames' time, not the wall clock: a clock set back by an hour (a time sync, the
// player) between two taps a third of a second apart lets the second through, and frames stepped far
// faster than real time count as the time the player saw pass.
TEST(AssembledLevelStart, TheTapGuardIsNotShutByAWallClockSetBack) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinTheRound(game, session));
  LevelStartDialog* dialog = LevelStartOpenDialog(game);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(LevelStartTap(game, "IncreaseBet"));
  ASSERT_EQ(Module<BetManager>()->GetBet(), 2);
  clock.clock->shiftSeconds = -3600;
  ASSERT_TRUE(LevelStartTap(game, "DecreaseBet"));
  EXPECT_EQ(Module<BetManager>()->GetBet(), 1) << "the tap 20 frames after the last one was taken";
}

// A booster the player cannot pay for: the market is asked for (over the dialog) and nothing changes.
TEST(AssembledLevelStart, BuyingABoosterWithoutTheCoinsOpensTheMarketAndChangesNothing) {
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(StartAndWinTheFirstGame(game, session));
  // A player who had wild cards once and has used them up.
  game.Profile()->GameBoostersData->SampleBoosters.push_back(BoosterType::BoosterWildCards);
  LevelStartDialog* dialog = LevelStartOpenDialog(game);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->BoosterView(BoosterType::BoosterWildCards)->StateText(), "Buy");
  ASSERT_TRUE(LevelStartTap(game, "BoosterWildCards"));
  EXPECT_TRUE(dialog->PurchasePopupShown()) << "no stock: the purchase popup";
  game.Profile()->SetCoins(0);
  ActionManager* queue = AppManager::mainActionManager.get();
  std::vector<ShowMarket::Data> asked;
  const auto handler = queue->AddListenerOfAdding<FXAction>([&asked](const BaseAction::ActionPtr& a) {
    if (a && a->type == ShowMarket::SHOW_MARKET)
      if (const auto* d = a->DataAs<ShowMarket::Data>()) asked.push_back(*d);
  });
  ASSERT_TRUE(LevelStartTap(game, "BuyBooster"));
  queue->RemoveListenerOfAdding(typeid(FXAction), handler);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].from, "BoosterPurchaseDialog");
  EXPECT_TRUE(asked[0].forced);
  EXPECT_EQ(game.Profile()->Coins(), 0);
  EXPECT_EQ(Module<GameBoostersManager>()->TryGetBoosterProfile(BoosterType::BoosterWildCards), nullptr);

  // With the coins: bought, selected, the popup closed, the booster's button refreshed.
  game.Profile()->SetCoins(100000);
  ASSERT_TRUE(LevelStartTap(game, "BuyBooster"));
  const auto* stock = Module<GameBoostersManager>()->TryGetBoosterProfile(BoosterType::BoosterWildCards);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->Amount, Module<GameBoostersManager>()->GetPurchaseBoosterAmount());
  EXPECT_LT(game.Profile()->Coins(), 100000);
  EXPECT_FALSE(dialog->PurchasePopupShown());
}

// A free round for a watched ad: the dialog steps aside for the reward dialog, the free round is
// granted when the player takes it, the dialog comes back showing it and the round costs no coins.
TEST(AssembledLevelStart, AWatchedAdGivesAFreeRoundThatTheNextStartTakes) {
  AssembledGame game;
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(StartAndWinTheFirstGame(game, session));
  PlayForAdMediator* ad = Module<LevelStartManager>()->GetPlayForAdMediator();
  ASSERT_NE(ad, nullptr);
  ad->SetAdPlayer([](std::function<void(bool)> done) { done(true); });
  LevelStartDialog* dialog = LevelStartOpenDialog(game);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->adFreeRoundContainer_->activeSelf()) << "the offer shows while an ad is available";
  const int32_t freeBefore = dialog->data().freeLevels();
  ASSERT_TRUE(LevelStartTap(game, "WatchAd"));
  ASSERT_NE(WaitForDialog(game.player(), RewardDialog::kClassName), nullptr) << "the reward dialog";
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeLevels), freeBefore) << "granted only when taken";
  ASSERT_TRUE(TapDialogAction(game.player(), "APPLY"));
  auto* again = dynamic_cast<LevelStartDialog*>(WaitForDialog(game.player(), LevelStartDialog::kClassName));
  ASSERT_NE(again, nullptr) << "the level-start dialog comes back";
  EXPECT_EQ(again->data().freeLevels(), freeBefore + 1);
  EXPECT_EQ(again->freeHelpersCounter_->text(), "Free rounds: " + std::to_string(freeBefore + 1));
  EXPECT_EQ(Module<LevelStartManager>()->dialogOpenedFrom(), "MapScreen") << "the origin is kept";
  game.player().Step(20);
  ASSERT_TRUE(TapDialogAction(game.player(), "StartGame"));
  ASSERT_TRUE(WinTheRound(game, session));
  EXPECT_EQ(session->paidCoinsForLevel, 0) << "the free round paid for it";
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeLevels), freeBefore) << "and is spent";
}

#endif

}  // namespace
