// The dice board in the game as `tillbrook` starts it: a player with an older player's progress, the
// clock moved into a dice run of the packaged calendar, wins dice tickets in rounds the bot plays
// (a streak goal pays them, the won round books them); from the map's dice badge the leaderboard
// board's own screen opens, whose first opening shows the introduction's splash, which goes by
// itself; a tap on its throw button pays the throw, moves the pointer, adds the points and saves it
// all at once; the dice tumble and land on the faces the turn chose, the pointer hops to its cell,
// the points fly to the player's plate in the leaderboard strip, which moves to his place; back
// leads to the map; the stored record keeps its keys, the two that begin with the
// Cyrillic "с" included, and a restart over the same data folder reads the throw back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/sales/SaleList.h"
#include "economy/sales/SaleManagers.h"
#include "events/dice/DiceThrow.h"
#include "events/dice/DicesLevelEndCounter.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesRewardDialogs.h"
#include "events/dice/DicesScreen.h"
#include "events/dice/IntroducingDicesDialog.h"
#include "events/dice/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/LeaguesDialogs.h"
#include "liveops/kits/tournaments/TournamentLeaderboardStrip.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/BadgeSpotlight.h"
#include "src/app/DiceStory.h"
#include "src/app/MarketScroll.h"
#include "src/app/OfferWatch.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/ScreenManager.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;
using TillbrookTest::OthersAre;

using TillbrookTest::DiceTournament;
using TillbrookTest::LaterDiceRun;

TournamentBadge* DiceBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName);
  return slot ? dynamic_cast<TournamentBadge*>(slot->Badge()) : nullptr;
}

template <class T>
T* DiceTop(AssembledGame& game) {
  auto* dialog = dynamic_cast<T*>(game.player().TopDialog());
  return dialog && !dialog->IsAppearing() ? dialog : nullptr;
}

DicesScreen* BoardScreen() {
  ScreenManager* screens = AppManager::ScreenManager.get();
  return screens ? dynamic_cast<DicesScreen*>(screens->ActiveScreen()) : nullptr;
}

// The board's screen has set itself up, nothing covers it and its controls take taps.
bool BoardReady(AssembledGame& game) {
  DicesScreen* s = BoardScreen();
  ScreenManager* screens = AppManager::ScreenManager.get();
  const DialogsManager* dialogs = AppManager::dialogsManager.get();
  // The dialogs' veil fades out after the last dialog has gone, taking taps until it has.
  const Platform::SceneObject* veil = dialogs ? dialogs->gameObject().Find("DialogShadow") : nullptr;
  return s && s->field() && s->hud() && screens && !screens->SceneSwitchInProcess() && !game.player().TopDialog() && dialogs &&
         !dialogs->IsAnyActiveDialogAvailable() && !(veil && veil->activeInHierarchy()) && !s->field()->ButtonsLocked() &&
         !s->hud()->Locked() && !s->Busy();
}

Platform::Button* HudButton(DicesScreen& board, const std::string& action) {
  if (!board.hud()) return nullptr;
  for (DialogButton* b : board.hud()->Buttons())
    if (b && b->buttonAction() && b->buttonAction()->GetAction() == action) return b->button();
  return nullptr;
}

// The board's first-time tip of that template on screen, or none.
TipWithHint* ShownBoardTip(const std::string& name) {
  DicesScreen* board = BoardScreen();
  Platform::SceneObject* overlay = board && board->hud() ? board->hud()->Overlay.get() : nullptr;
  if (!overlay) return nullptr;
  for (TipWithHint* tip : overlay->GetComponentsInChildren<TipWithHint>())
    if (tip->gameObject().name() == name && tip->gameObject().activeInHierarchy()) return tip;
  return nullptr;
}

bool Learned(AssembledGame& game, Knowledge k) {
  const auto p = game.Profile();
  return p && p->learningProgressData && p->learningProgressData->Has(k);
}

// From the map's dice badge to the board's screen; `intro` (when given) tells whether the
// introduction's splash came over the board on the way. A jackpot left pending comes over the
// board as it opens: then the board is on, under it.
testing::AssertionResult OpenTheBoard(AssembledGame& game, bool* intro = nullptr, bool windowed = false,
                                      const std::function<void()>& eachStep = nullptr) {
  if (!game.player().StepUntil([&] { return DiceBadge(game) != nullptr; }, 60 * 3))
    return testing::AssertionFailure() << "no badge";
  game.player().Step(30);
  game.player().TapButton(*DiceBadge(game)->gameObject().GetComponent<Platform::Button>());
  if (intro) *intro = false;
  if (!game.player().StepUntil(
          [&] {
            if (auto* splash = dynamic_cast<IntroducingDicesDialog*>(game.player().TopDialog()); splash && intro && !*intro) {
              *intro = true;
              // Most of the way in, for the eyes.
              game.player().Step(70);
              if (windowed) {
                EXPECT_TRUE(game.SaveWindow("dices_intro.png"));
              }
            }
            if (eachStep) eachStep();
            ScreenManager* screens = AppManager::ScreenManager.get();
            return BoardReady(game) || (BoardScreen() && screens && !screens->SceneSwitchInProcess() &&
                                        DiceTop<DicesJackpotRewardDialog>(game) != nullptr);
          },
          60 * 10))
    return testing::AssertionFailure() << "no board; on: " << game.player().ActiveScene();
  return testing::AssertionSuccess();
}

// A number of the last report of that name sent in this launch (-1 when there is none or it lacks
// the key).
int64_t LastSent(const std::string& name, const std::string& key) {
  const auto& sent = AppManager::analyticsManager->SentEvents();
  for (auto e = sent.rbegin(); e != sent.rend(); ++e) {
    if (e->name() != name) continue;
    const auto* value = e->Find(key);
    return value && std::holds_alternative<int64_t>(*value) ? std::get<int64_t>(*value) : -1;
  }
  return -1;
}

const std::string kCellKey = "\xD1\x81urrentCellIndex";
const std::string kRoundKey = "\xD1\x81urrentRound";

// The story, headless or in the game's window (where the pictures are saved beside the tests).
void TicketsThrowAndRestart(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  ASSERT_TRUE(TillbrookTest::IntoALaterDiceRun(game, clock));
  auto tournament = DiceTournament();
  ASSERT_NE(tournament, nullptr);
  auto profile = game.Profile();
  DicesUserData* record = profile->DicesUserData.get();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->gameManagerAvailable) << "the running board plays its part in levels";

  // Rounds played by the bot until a won one brought tickets.
  const auto rules = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<DicesConfig>();
  ASSERT_NE(rules, nullptr) << "the board's tables come with the game";
  int rounds = 0;
  bool sawCounter = false;
  while (record->currentCollectedCurrency < rules->RollDicePrice && rounds < 14) {
    const int32_t before = record->currentCollectedCurrency;
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    const auto session = game.player().Round()->gameSessionModel();
    // The bot plays until the win dialog shows; the player watches its tickets counter count.
    auto winDialog = [&] { return dynamic_cast<RadevoGameWinDialog*>(game.player().TopDialog()); };
    for (int move = 0; move < 60 * 600 && !winDialog() && !game.player().Map(); ++move) game.player().PlayStep();
    if (RadevoGameWinDialog* shown = winDialog(); shown && session->IsVictory()) {
      const auto win = Platform::SceneObject::HandleOf(shown);
      const auto part = tournament->GameManager();
      const int32_t won = part ? part->CollectedItems() : 0;
      auto counter = [&]() -> DicesLevelEndCounter* {
        if (!win.get()) return nullptr;
        for (const auto& h : win.get()->badges())
          if (auto* c = dynamic_cast<DicesLevelEndCounter*>(h.get())) return c;
        return nullptr;
      };
      if (won > 0) {
        ASSERT_TRUE(game.player().StepUntil(
            [&] { return counter() && counter()->gameObject().activeInHierarchy() && counter()->ShownBalance() == before + won; },
            60 * 10))
            << "the win dialog counts the level's " << won << " tickets onto the balance of " << before;
        if (windowed && !sawCounter) {
          game.player().StepUntil([&] { return DiceTop<RadevoGameWinDialog>(game) != nullptr; }, 60 * 3);
          game.player().Step(20);
          EXPECT_TRUE(game.SaveWindow("dices_level_end_counter.png"));
        }
        sawCounter = true;
      } else {
        game.player().Step(60);
        EXPECT_EQ(counter(), nullptr) << "a level without tickets shows no counter";
      }
    }
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(game.AnswerStartDialogs());
    record = game.Profile()->DicesUserData.get();
    if (!session->IsVictory()) {
      EXPECT_EQ(record->currentCollectedCurrency, before) << "a lost round books no tickets";
    }
  }
  ASSERT_GE(record->currentCollectedCurrency, rules->RollDicePrice) << "no tickets in " << rounds << " rounds";
  EXPECT_TRUE(sawCounter) << "the rounds that brought tickets showed them on the win dialog";
  EXPECT_EQ(record->totalCollectedCurrency, record->currentCollectedCurrency);
  // The map offers the board again once the tickets pay the threshold's throws at the board's own
  // price (a few rounds' tickets pay one throw, not nine).
  const auto* browse = dynamic_cast<const BaseEventBrowseConditions*>(tournament->BrowserConditions());
  ASSERT_NE(browse, nullptr);
  ASSERT_GT(record->currentCollectedPoints, 0) << "won rounds moved the points since the last look";
  EXPECT_EQ(browse->NeedToAutoShow(), record->currentCollectedCurrency >= rules->RollDicePrice * browse->Threshold().Threshold)
      << record->currentCollectedCurrency << " tickets";

  EXPECT_EQ(record->tournamentSessionCount, 1) << "the rounds of one application session count one session";
  EXPECT_EQ(record->currentCellIndex, 1) << "the run starts with the pointer on the first cell";
  EXPECT_EQ(record->throwAmount, 0);

  // The player was last shown in a lower place, with none of the points his rounds brought: the
  // strip will show his climb.
  record->lastShownLBPlace = 3;
  record->lastShownLBPoints = 0;
  record->Notify();
  // The badge opens the board's screen; the player's first look at it brings the introduction's
  // splash, which closes itself.
  bool intro = false;
  ASSERT_TRUE(game.player().StepUntil([&] { return DiceBadge(game) != nullptr; }, 60 * 3));
  game.player().Step(10);
  ASSERT_NE(dynamic_cast<DicesTournamentBadge*>(DiceBadge(game)), nullptr);
  EXPECT_TRUE(dynamic_cast<DicesTournamentBadge*>(DiceBadge(game))->SignShown()) << "the tickets pay a throw";
  // The player's plate travels from the place he was last shown in to his place now, past the
  // plates between, while the board waits for it.
  bool sawTheMove = false;
  ASSERT_TRUE(OpenTheBoard(game, &intro, windowed, [&] {
    DicesScreen* s = BoardScreen();
    BaseTournamentLeaderboard* moving = s ? s->leaderboard() : nullptr;
    if (sawTheMove || !moving || !moving->IsMoving() || moving->PlayerSlot() >= moving->move().oldIndex - 0.4f) return;
    sawTheMove = true;
    if (windowed) {
      EXPECT_TRUE(game.SaveWindow("dices_strip_moving.png"));
    }
  }));
  EXPECT_TRUE(intro) << "the board's first opening introduces it";
  EXPECT_TRUE(sawTheMove) << "the plate moved on the way";
  DicesScreen* board = BoardScreen();
  ASSERT_NE(board, nullptr);
  // The first look teaches the throw: its tip is at the throw button, and stays there until the
  // throw is tapped; the rest of the board still takes taps.
  ASSERT_TRUE(game.player().StepUntil([&] { return ShownBoardTip(DicesHUDResourcesLinks::DicesThrowHint) != nullptr; }, 60 * 5))
      << "no throw tip";
  EXPECT_FALSE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON));
  EXPECT_EQ(game.player().ActiveScene(), Constants::Scenes::DicesScene);
  EXPECT_TRUE(board->hud()->ThrowShown()) << "the tickets pay a throw";
  EXPECT_EQ(board->ShownCell(), record->currentCellIndex);
  BaseTournamentLeaderboard* strip = board->leaderboard();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->ShownPoints(), record->currentCollectedPoints) << "the strip shows the player's points";
  EXPECT_GT(strip->move().oldIndex, strip->move().newIndex) << "a climb";
  EXPECT_EQ(record->lastShownLBPlace, record->leaderboardPlace) << "the place shown is remembered";
  ASSERT_TRUE(game.player().StepUntil([&] { return !strip->IsMoving(); }, 60 * 4));
  EXPECT_FLOAT_EQ(strip->PlayerSlot(), static_cast<float>(strip->move().newIndex));
  EXPECT_EQ(strip->ShownPlayerPlace(), tournament->PlayerPlace());
  EXPECT_TRUE(record->introShowed) << "the board seen, the run's introduction is over";
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DICES_INTRODUCING_DIALOG));
  game.player().Step(20);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board.png"));
    for (const auto& f : Platform::CheckLayout(game.engine()))
      if (f.element.find("DicesUiContent") != std::string::npos || f.element.find("TournamentLeaderboard") != std::string::npos)
        ADD_FAILURE() << "the board's HUD: " << f.ToString();
  }

  const int32_t tickets = record->currentCollectedCurrency;
  const int32_t pointsBefore = record->currentCollectedPoints;  // won rounds bring the tournament points too
  const int32_t cell = record->currentCellIndex >= 1 ? record->currentCellIndex : 1;
  // The rules open over the board and go.
  Platform::Button* info = HudButton(*board, DicesScreenHUD::kInfoAction);
  ASSERT_NE(info, nullptr);
  game.player().TapButton(*info);
  ASSERT_TRUE(game.player().StepUntil([&] { return DiceTop<TournamentInfoDialog>(game) != nullptr; }, 60 * 3)) << "no rules";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_rules.png"));
  }
  Platform::Button* goOn = GamePlayer::GoingOnButton(*DiceTop<TournamentInfoDialog>(game));
  ASSERT_NE(goOn, nullptr);
  game.player().TapButton(*goOn);
  ASSERT_TRUE(game.player().StepUntil([&] { return BoardReady(game); }, 60 * 3));
  const int32_t placeBefore = strip->ShownPlayerPlace();
  Platform::Button* throwButton = HudButton(*board, DicesScreenHUD::kThrowAction);
  ASSERT_NE(throwButton, nullptr);
  ASSERT_NE(ShownBoardTip(DicesHUDResourcesLinks::DicesThrowHint), nullptr) << "the rules did not take the throw's tip away";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_tip_throw.png"));
  }
  game.player().TapButton(*throwButton);
  game.player().StepUntil([&] { return record->throwAmount > 0; }, 60);
  EXPECT_TRUE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON)) << "the throw tapped, its tip is learned";
  // The dice tumble, then land on the faces the turn chose; the pointer waits for them.
  EXPECT_TRUE(board->dice().IsPlaying());
  EXPECT_EQ(board->ShownCell(), cell) << "the pointer waits for the dice";
  game.player().Step(20);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_throw.png"));
  }
  ASSERT_TRUE(game.player().StepUntil([&] { return !board->dice().IsPlaying(); }, 60 * 3));
  const auto [first, second] = board->field()->LastDice();
  EXPECT_EQ(GameDice::FaceOnTop(board->dice().shown()[0].turn), first);
  EXPECT_EQ(GameDice::FaceOnTop(board->dice().shown()[1].turn), second);
  EXPECT_EQ(first + second, board->field()->LastTotal());
  // The pointer hops cell by cell to the turn's cell.
  std::vector<int32_t> hops;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (hops.empty() || hops.back() != board->ShownCell()) hops.push_back(board->ShownCell());
        return board->ShownCell() == record->currentCellIndex && !board->pointer()->jumping();
      },
      60 * 10));
  EXPECT_EQ(static_cast<int32_t>(hops.size()), board->field()->LastTotal() + 1) << "one hop a cell, from the start";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_walked.png"));
  }
  ASSERT_EQ(record->throwAmount, 1) << "a tap throws, once";
  EXPECT_EQ(record->currentCollectedCurrency, tickets - rules->RollDicePrice);
  const int32_t moved = DicesConfig::GetValueBetweenCells(cell, record->currentCellIndex);
  EXPECT_GE(moved, 2);
  EXPECT_LE(moved, 12);
  EXPECT_EQ(record->currentCollectedPoints - pointsBefore, moved * rules->PointsPerStep());
  EXPECT_EQ(moved, rules->TutorialRollResult) << "the first throw is the tutorial's";
  // The throw is reported once: its price, its points and the balance it was paid from.
  EXPECT_EQ(TillbrookTest::SentCount("throw"), 1u);
  EXPECT_EQ(LastSent("throw", "price"), rules->RollDicePrice);
  EXPECT_EQ(LastSent("throw", "pointsForThrow"), record->currentCollectedPoints - pointsBefore);
  EXPECT_EQ(LastSent("throw", "availableAmountCurrency"), tickets);
  EXPECT_EQ(LastSent("getTournamentCurrency", "amount"), -rules->RollDicePrice) << "the payment is reported as spent";
  // The walk ends, the cell's reward is granted, the points fly to the player's plate and the strip
  // moves him to his place; the controls come back.
  ASSERT_TRUE(game.player().StepUntil([&] { return BoardReady(game) && !strip->IsMoving(); }, 60 * 15))
      << "on top: " << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  EXPECT_TRUE(record->pendingCellReward.rewards.empty()) << "the cell's reward is granted by the end of the turn";
  EXPECT_EQ(board->ShownCell(), record->currentCellIndex);
  EXPECT_EQ(board->hud()->ShownPoints(), record->currentCollectedPoints) << "the steps' points counted on the HUD";
  EXPECT_EQ(strip->ShownPoints(), record->currentCollectedPoints) << "the flown points counted on the plate";
  EXPECT_EQ(strip->ShownPlayerPlace(), tournament->PlayerPlace());
  // The place is the throw's points' place among the competitors now, not the one of their last
  // tick: nobody with fewer points stands above him.
  for (const LeaderboardItemData& row : strip->rows()) {
    if (!row.IsPlayer && row.Points < record->currentCollectedPoints) {
      EXPECT_GT(row.Place, strip->ShownPlayerPlace()) << row.Name << " with " << row.Points << " points";
    }
  }
  EXPECT_EQ(strip->move().Moves(), placeBefore != strip->ShownPlayerPlace())
      << "the plate moves exactly when the place changed: " << placeBefore << " to " << strip->ShownPlayerPlace();
  EXPECT_EQ(record->lastShownLBPoints, record->currentCollectedPoints) << "what the strip showed is remembered";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_board_thrown.png"));
  }
  // The first turn done, the leaderboard's tip comes at the strip; a touch takes it away, and the
  // bet's tip comes at the bet button and stays until the bet is tapped.
  ASSERT_TRUE(
      game.player().StepUntil([&] { return ShownBoardTip(DicesHUDResourcesLinks::DicesLeaderboardHint) != nullptr; }, 60 * 5))
      << "no leaderboard tip";
  game.player().Step(30);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_tip_leaderboard.png"));
  }
  EXPECT_FALSE(board->Busy()) << "a tip waits for the player; the board is not busy";
  // A touch on the board's middle, where nothing answers it.
  game.player().TapAt(GamePlayer::ScreenPointOf(*board->hud()->Overlay.get()->GetComponent<Platform::RectTransform>()));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return ShownBoardTip(DicesHUDResourcesLinks::DicesBetButtonHint) != nullptr; }, 60 * 5))
      << "no bet tip";
  EXPECT_EQ(ShownBoardTip(DicesHUDResourcesLinks::DicesLeaderboardHint), nullptr);
  EXPECT_TRUE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_LEADERBOARD));
  EXPECT_FALSE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_BET_BUTTON));
  game.player().Step(30);
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_tip_bet.png"));
  }
  Platform::Button* betButton = HudButton(*board, DicesScreenHUD::kBetAction);
  ASSERT_NE(betButton, nullptr);
  game.player().TapButton(*betButton);
  ASSERT_TRUE(
      game.player().StepUntil([&] { return ShownBoardTip(DicesHUDResourcesLinks::DicesBetButtonHint) == nullptr; }, 60 * 3));
  EXPECT_TRUE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_BET_BUTTON));
  // A bet the tickets cannot pay is the sales' moment: an offer may come over the board, which the
  // player closes.
  game.player().Step(60);
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (BaseDialog* top = game.player().TopDialog(); top && !top->IsAppearing() && !top->IsClosed())
          if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
        return BoardReady(game);
      },
      60 * 10));
  // A drag along the strip scrolls its plates; with the player's plate scrolled out, his pinned
  // copy stays at the edge it went out at; a tap on a competitor's plate shows its place's
  // rewards; a tap on the pinned plate brings the strip back to the player.
  {
    auto* stripRect = strip->gameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(stripRect, nullptr);
    const Platform::Vector2 middle = GamePlayer::ScreenPointOf(*stripRect);
    const auto side =
        strip->move().newIndex > 0 ? BaseTournamentLeaderboard::Pinned::Right : BaseTournamentLeaderboard::Pinned::Left;
    // Towards the first rows when there are rows before the player's, else towards the last.
    const float by = middle.x * 0.9f * (side == BaseTournamentLeaderboard::Pinned::Right ? 1.0f : -1.0f);
    for (int i = 0; i < 4 && strip->PinnedPlate() == BaseTournamentLeaderboard::Pinned::None; ++i) {
      TillbrookTest::DragOnTheScreen(game, {middle.x - by * 0.5f, middle.y}, {middle.x + by * 0.5f, middle.y});
      game.player().Step(10);
    }
    ASSERT_EQ(strip->PinnedPlate(), side) << "scrolled " << strip->Scrolled() << " plates";
    Platform::SceneObject* pinned = strip->PinnedObject(side);
    ASSERT_NE(pinned, nullptr);
    EXPECT_TRUE(pinned->activeInHierarchy());
    EXPECT_EQ(board->leaderboard()->ShownPlayerPlace(), tournament->PlayerPlace());
    if (windowed) {
      EXPECT_TRUE(game.SaveWindow("dices_strip_pinned.png"));
    }
    // The competitor's plate in the strip's middle now.
    size_t middleRow = strip->rows().size();
    float nearest = 1e9f;
    for (size_t i = 0; i < strip->rows().size(); ++i) {
      Platform::SceneObject* plate = strip->PlateObject(i);
      if (!plate || !plate->activeInHierarchy() || strip->rows()[i].IsPlayer) continue;
      const float d = std::abs(GamePlayer::ScreenPointOf(*plate->GetComponent<Platform::RectTransform>()).x - middle.x);
      if (d < nearest) nearest = d, middleRow = i;
    }
    ASSERT_LT(middleRow, strip->rows().size());
    game.player().TapButton(*strip->PlateObject(middleRow)->GetComponent<Platform::Button>());
    game.player().Step(5);
    EXPECT_EQ(board->ShownRewardsPlace(), strip->rows()[middleRow].Place) << "the tapped plate's place's rewards";
    EXPECT_EQ(game.player().TopDialog(), nullptr) << "a competitor's plate opens no leaderboard";
    if (windowed) {
      EXPECT_TRUE(game.SaveWindow("dices_strip_place_rewards.png"));
    }
    game.player().TapButton(*pinned->GetComponent<Platform::Button>());
    game.player().Step(5);
    EXPECT_EQ(strip->PinnedPlate(), BaseTournamentLeaderboard::Pinned::None) << "back on the player's plate";
    EXPECT_FLOAT_EQ(strip->Scrolled(), 0);
    game.player().Step(60 * 3);
    EXPECT_EQ(board->ShownRewardsPlace(), 0) << "the rewards went by themselves";
  }
  // The league trophy stands on the board in the player's league; a touch on it opens the leagues.
  {
    TournamentLeagues3DContainer* trophy = board->trophy();
    ASSERT_NE(trophy, nullptr);
    ASSERT_NE(tournament->Leagues(), nullptr);
    EXPECT_EQ(trophy->ShownLeague(), tournament->Leagues()->Data()->currentLeague);
    EXPECT_FALSE(trophy->Locked());
    game.player().TapButton(*trophy->gameObject().GetComponent<Platform::Button>());
    ASSERT_TRUE(game.player().StepUntil([&] { return DiceTop<LeaguesInfoDialog>(game) != nullptr; }, 60 * 3)) << "no leagues";
    EXPECT_NE(BoardScreen(), nullptr) << "over the board";
    if (windowed) {
      EXPECT_TRUE(game.SaveWindow("dices_leagues.png"));
    }
    Platform::Button* close = GamePlayer::GoingOnButton(*DiceTop<LeaguesInfoDialog>(game));
    ASSERT_NE(close, nullptr);
    game.player().TapButton(*close);
    ASSERT_TRUE(game.player().StepUntil([&] { return BoardReady(game); }, 60 * 5));
  }
  // Back leads to the map.
  Platform::Button* back = HudButton(*board, DicesScreenHUD::kBackAction);
  ASSERT_NE(back, nullptr);
  game.player().TapButton(*back);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() != nullptr && DiceBadge(game) != nullptr; }, 60 * 10));
  // The badge's sign promises a throw only when the tickets pay one at the board's price.
  game.player().Step(10);
  auto* dicesBadge = dynamic_cast<DicesTournamentBadge*>(DiceBadge(game));
  ASSERT_NE(dicesBadge, nullptr);
  EXPECT_EQ(dicesBadge->SignShown(), record->currentCollectedCurrency >= rules->RollDicePrice)
      << record->currentCollectedCurrency << " tickets at " << rules->RollDicePrice;
  EXPECT_EQ(dicesBadge->ShownPlace(), tournament->PlayerPlace());
  EXPECT_TRUE(dicesBadge->TimerShown());

  const auto stored = game.StoredProfile()["DicesUserData"];
  ASSERT_TRUE(stored.contains(kCellKey)) << stored.dump();
  ASSERT_TRUE(stored.contains(kRoundKey));
  EXPECT_FALSE(stored.contains("currentCellIndex")) << "the Latin key is not written";
  EXPECT_EQ(stored[kCellKey].get<int32_t>(), record->currentCellIndex);
  EXPECT_EQ(stored["throwAmount"].get<int32_t>(), 1);
  EXPECT_EQ(stored["currentCollectedCurrency"].get<int32_t>(), record->currentCollectedCurrency);
  const int32_t cellAfter = record->currentCellIndex, roundAfter = record->currentRound;
  const int32_t ticketsAfter = record->currentCollectedCurrency, pointsAfter = record->currentCollectedPoints;

  ASSERT_TRUE(game.Restart(5));
  const DicesUserData& again = *game.Profile()->DicesUserData;
  for (Knowledge k : {Knowledge::DICES_SPOTLIGHT_ON_THROW_BUTTON, Knowledge::DICES_SPOTLIGHT_ON_LEADERBOARD,
                      Knowledge::DICES_SPOTLIGHT_ON_BET_BUTTON})
    EXPECT_TRUE(Learned(game, k)) << "read back: " << KnowledgeName(k);
  EXPECT_EQ(again.currentCellIndex, cellAfter);
  EXPECT_EQ(again.currentRound, roundAfter);
  EXPECT_EQ(again.currentCollectedCurrency, ticketsAfter);
  EXPECT_EQ(again.currentCollectedPoints, pointsAfter);
  EXPECT_EQ(again.throwAmount, 1);

  // A game killed over a jackpot leaves it pending in the stored record; the next visit of the
  // board shows it closed, the player opens and collects it, and it is paid once.
  {
    DicesUserData& r = *game.Profile()->DicesUserData;
    r.pendingCellReward =
        DiceCellReward{12,
                       DiceCellRewardType::Jackpot,
                       {RewardData{RewardTypes::coins, 300, ""}, RewardData{RewardTypes::tournamentCurrency, 40, ""}}};
    r.Notify();
  }
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  const int32_t coins = game.Profile()->coins;
  const int32_t jackpotTickets = game.Profile()->DicesUserData->currentCollectedCurrency;
  ASSERT_TRUE(OpenTheBoard(game, &intro));
  EXPECT_FALSE(intro) << "the board was introduced already";
  ASSERT_TRUE(game.player().StepUntil([&] { return DiceTop<DicesJackpotRewardDialog>(game) != nullptr; }, 60 * 3))
      << "the pending jackpot is shown over the board";
  DicesJackpotRewardDialog* jackpot = DiceTop<DicesJackpotRewardDialog>(game);
  EXPECT_FALSE(jackpot->Opened());
  EXPECT_EQ(jackpot->SlotsShown(), 0) << "closed, it shows no reward yet";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_jackpot_closed.png"));
  }
  Platform::Button* openJackpot = TillbrookTest::DialogActionButton(*jackpot, DicesJackpotRewardDialog::kOpenAction);
  ASSERT_NE(openJackpot, nullptr);
  game.player().TapButton(*openJackpot);
  game.player().Step(20);
  ASSERT_TRUE(jackpot->Opened());
  EXPECT_EQ(jackpot->SlotsShown(), 2);
  EXPECT_EQ(game.Profile()->coins, coins) << "opening pays nothing";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_jackpot_open.png"));
  }
  Platform::Button* collect = TillbrookTest::DialogActionButton(*jackpot, DicesJackpotRewardDialog::kCollectAction);
  ASSERT_NE(collect, nullptr);
  game.player().TapButton(*collect);
  ASSERT_TRUE(game.player().StepUntil([&] { return BoardReady(game); }, 60 * 10))
      << "the board comes back once the jackpot has gone; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  EXPECT_EQ(game.Profile()->coins, coins + 300);
  EXPECT_EQ(game.Profile()->DicesUserData->currentCollectedCurrency, jackpotTickets + 40);
  const auto paid = game.StoredProfile();
  EXPECT_EQ(paid["coins"].get<int32_t>(), coins + 300);
  EXPECT_TRUE(paid["DicesUserData"]["pendingCellReward"].is_null() ||
              paid["DicesUserData"]["pendingCellReward"]["rewards"].empty())
      << "the payment and its cleared mark are stored together: " << paid["DicesUserData"]["pendingCellReward"].dump();
  // Taught once: this visit after a restart shows none of the board's tips.
  game.player().Step(60 * 3);
  for (const char* tip : TipTemplates::kDicesBoardTips) EXPECT_EQ(ShownBoardTip(tip), nullptr) << tip << " again";
  EXPECT_EQ(BoardScreen()->TipsWaiting(), 0);
  ASSERT_TRUE(game.Restart(5));
  EXPECT_EQ(game.Profile()->coins, coins + 300) << "paid once";
  EXPECT_TRUE(game.Profile()->DicesUserData->pendingCellReward.rewards.empty());
}

TEST(AssembledDice, TicketsWonInRoundsPayAThrowMadeByATapAndTheRecordReadsBackAfterARestart) { TicketsThrowAndRestart(false); }

// On the board of a later run without a ticket; `firstThrowOwed`: the run's first throw is offered
// all the same (its participation is still to be paid).
// With `offerTaken` the run's tournament offer is over already (bought), so none answers a refusal.
testing::AssertionResult OnTheBoardWithoutTickets(AssembledGame& game, TillbrookTest::ClockGuard& clock, bool firstThrowOwed,
                                                  DicesUserData*& record, bool offerTaken = false) {
  if (auto into = TillbrookTest::IntoALaterDiceRun(game, clock); !into) return into;
  if (!game.AnswerStartDialogs()) return testing::AssertionFailure() << "the map's start dialogs";
  record = game.Profile()->DicesUserData.get();
  if (!record) return testing::AssertionFailure() << "no dice record";
  record->currentCollectedCurrency = 0;
  record->pendingParticipationReward = firstThrowOwed;
  record->Notify();
  if (offerTaken) {
    if (!game.Profile()->Tournament) return testing::AssertionFailure() << "no tournament record";
    game.Profile()->Tournament->isTournamentSaleAlreadyBought = true;
    game.Profile()->Tournament->Notify();
  }
  if (auto open = OpenTheBoard(game); !open) return open;
  return BoardScreen() ? testing::AssertionSuccess() : testing::AssertionFailure() << "no board";
}

// A throw the tickets cannot pay (the run's first throw is offered before any ticket): the first
// refusal of the session is the sales' moment for an offer and the board stays; the next one shows
// the rules, how tickets are won, and once they are read takes the player back to the map to win them.
TEST(AssembledDice, AThrowWithoutTicketsTellsTheSalesThenShowsTheRulesAndGoesBackToTheMap) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  DicesUserData* record = nullptr;
  ASSERT_TRUE(OnTheBoardWithoutTickets(game, clock, true, record));
  DicesScreen* board = BoardScreen();
  Platform::Button* throwButton = HudButton(*board, DicesScreenHUD::kThrowAction);
  ASSERT_NE(throwButton, nullptr);
  ASSERT_TRUE(throwButton->gameObject().activeInHierarchy()) << "the run's first throw is offered";
  const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
  ASSERT_FALSE(sales.empty());
  game.player().TapButton(*throwButton);
  game.player().Step(30);
  const auto& told = sales.front()->saleTriggerManager().lastTriggers().entryPoint;
  EXPECT_NE(std::find(told.begin(), told.end(), EntryPoints::NotEnoughCoinsForTournamentBet), told.end())
      << "the first refusal is the sales' moment";
  EXPECT_EQ(record->currentCollectedCurrency, 0);
  // The board's tournament offer answers it; closed, the board stays.
  TillbrookTest::OfferWatch offer(game.player(), OfferKind::DiceOffer);
  ASSERT_TRUE(offer.UntilShown(1)) << "no dice offer over the board";
  ASSERT_TRUE(offer.Close());
  ASSERT_TRUE(game.player().StepUntil([&] { return BoardReady(game); }, 60 * 5)) << "the board stays, its buttons free";

  game.player().TapButton(*HudButton(*BoardScreen(), DicesScreenHUD::kThrowAction));
  ASSERT_TRUE(game.player().StepUntil([&] { return DiceTop<TournamentInfoDialog>(game) != nullptr; }, 60 * 3))
      << "the rules come over the board first";
  // They wait for the player's tap: the board stays under them until they are closed.
  game.player().Step(60 * 3);
  ASSERT_NE(DiceTop<TournamentInfoDialog>(game), nullptr) << "the rules went before they were read";
  EXPECT_NE(BoardScreen(), nullptr) << "the board left under the rules";
  Platform::Button* goOn = GamePlayer::GoingOnButton(*DiceTop<TournamentInfoDialog>(game));
  ASSERT_NE(goOn, nullptr);
  game.player().TapButton(*goOn);
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return game.player().Map() != nullptr && !AppManager::ScreenManager->SceneSwitchInProcess(); }, 60 * 10))
      << "back on the map; on: " << game.player().ActiveScene();
  EXPECT_EQ(record->currentCollectedCurrency, 0) << "no throw was paid";
}

// The first refusal of a session with no offer to answer it (the run's tournament offer is over) is
// not passed over in silence: the rules say how tickets are won and wait to be read; closed, the
// board stays with its buttons free, and no ticket was taken.
TEST(AssembledDice, AFirstThrowWithoutTicketsThatNoOfferAnswersShowsTheRulesAndTheBoardStays) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  DicesUserData* record = nullptr;
  ASSERT_TRUE(OnTheBoardWithoutTickets(game, clock, true, record, true));
  TillbrookTest::OfferWatch offer(game.player(), OfferKind::DiceOffer);
  Platform::Button* throwButton = HudButton(*BoardScreen(), DicesScreenHUD::kThrowAction);
  ASSERT_NE(throwButton, nullptr);
  ASSERT_TRUE(throwButton->gameObject().activeInHierarchy()) << "the run's first throw is offered";
  game.player().TapButton(*throwButton);
  ASSERT_TRUE(offer.StepUntil([&] { return DiceTop<TournamentInfoDialog>(game) != nullptr; }, 60 * 3))
      << "the first refusal said nothing; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "nothing");
  EXPECT_EQ(offer.shown(), 0) << "no offer was there to answer it";
  offer.Step(60 * 2);
  ASSERT_NE(DiceTop<TournamentInfoDialog>(game), nullptr) << "the rules went before they were read";
  Platform::Button* goOn = GamePlayer::GoingOnButton(*DiceTop<TournamentInfoDialog>(game));
  ASSERT_NE(goOn, nullptr);
  game.player().TapButton(*goOn);
  ASSERT_TRUE(offer.StepUntil([&] { return BoardReady(game); }, 60 * 5)) << "the board stays, its buttons free";
  offer.Step(60);
  EXPECT_NE(BoardScreen(), nullptr) << "the first refusal does not take the player away";
  EXPECT_EQ(game.player().TopDialog(), nullptr) << "the rules show once";
  EXPECT_EQ(record->currentCollectedCurrency, 0) << "no throw was paid";
}

// The dice offer on the board. The first refused throw of a session is the tournament offer's moment:
// the board's own presenter shows it over the board, once (the map's offers left the queue as the
// board opened, so none of theirs shows it beside it). Its run lasts an hour; at its end, the run
// still going, the board's last-chance presenter shows it once more. Back on the map neither shows
// it again, the last chance given.
// Headless, or in the game's window (the pictures saved beside the tests, the offer's dialog checked
// by the layout check).
void TheDiceOfferOnTheBoard(bool windowed) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(windowed);
  DicesUserData* record = nullptr;
  ASSERT_TRUE(OnTheBoardWithoutTickets(game, clock, true, record));
  DicesScreen* board = BoardScreen();
  const auto sales = AppManager::GetInheritorsOf<CommonSaleManager>();
  ASSERT_FALSE(sales.empty());
  BaseSaleManager* offers = sales.front()->Manager(SaleCategories::TournamentOffer);
  ASSERT_NE(offers, nullptr);
  EXPECT_EQ(board->Offers().size(), 2u) << "the board's offer and its last chance";
  // Every appearance of a dice offer's dialog, wherever it is.
  TillbrookTest::OfferWatch watch(game.player(), OfferKind::DiceOffer);
  const auto closeOffer = [&] { return watch.Close() && watch.StepUntil([&] { return BoardReady(game); }, 60 * 5); };
  const auto picture = [&](const std::string& file) {
    if (!windowed) return;
    watch.Step(40);
    EXPECT_TRUE(game.SaveWindow(file));
    for (const auto& f : Platform::CheckLayout(game.engine()))
      if (f.element.find("DiceOffer") != std::string::npos) ADD_FAILURE() << "the offer's dialog: " << f.ToString();
  };
  game.player().TapButton(*HudButton(*board, DicesScreenHUD::kThrowAction));
  ASSERT_TRUE(watch.UntilShown(1)) << "no dice offer at the first refusal; on top: "
                                   << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "nothing");
  EXPECT_EQ(BoardScreen(), board) << "the offer shows over the board";
  EXPECT_EQ(offers->CurrentSale().kind, OfferKind::DiceOffer);
  EXPECT_TRUE(offers->CurrentSale().WasStarted()) << "shown, its run begins";
  EXPECT_EQ(watch.ProductShown(), "dice_offer") << "the offer sells its own pack";
  picture("dices_offer.png");
  ASSERT_TRUE(closeOffer()) << "the board stays, its buttons free";
  EXPECT_EQ(watch.shown(), 1) << "shown once";

  // The run's hour is over while the board is open, the dice run going on.
  clock.clock->shiftSeconds += 61 * 60;
  ASSERT_TRUE(watch.UntilShown(2)) << "no last chance at the offer's end";
  EXPECT_EQ(BoardScreen(), board) << "the last chance shows over the board";
  picture("dices_offer_last_chance.png");
  ASSERT_TRUE(closeOffer());
  EXPECT_EQ(watch.shown(), 2) << "the last chance shows once";
  EXPECT_TRUE(offers->CurrentSale().IsDummy() || offers->CurrentSale().wasShowedForLastChance) << "the last chance is given";
  EXPECT_TRUE(game.Profile()->Tournament->isTournamentSaleAlreadyBought) << "no new tournament offer in this run";

  game.player().TapButton(*HudButton(*BoardScreen(), DicesScreenHUD::kBackAction));
  ASSERT_TRUE(watch.StepUntil(
      [&] { return game.player().Map() != nullptr && !AppManager::ScreenManager->SceneSwitchInProcess(); }, 60 * 10))
      << "back on the map; on: " << game.player().ActiveScene();
  watch.Step(60 * 3);
  EXPECT_EQ(watch.shown(), 2) << "the map shows the dice offer again";
  if (windowed) {
    EXPECT_TRUE(game.SaveWindow("dices_offer_map.png"));
  }
}

TEST(AssembledDice, TheDiceOfferShowsOnceOnTheBoardItsLastChanceAtItsEndAndNotAgainOnTheMap) { TheDiceOfferOnTheBoard(false); }

TEST(AssembledDice, InTheWindowTheDiceOfferAndItsLastChanceShowOverTheBoard) { TheDiceOfferOnTheBoard(true); }

// Without tickets for a throw (and no first throw owed) the board offers more: its "get more" opens
// the level start over the board, once however often it is tapped, and its play starts a level,
// whose won tickets come back to the board.
TEST(AssembledDice, GetMoreTicketsStartsALevelFromTheBoard) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  DicesUserData* record = nullptr;
  ASSERT_TRUE(OnTheBoardWithoutTickets(game, clock, false, record));
  DicesScreen* board = BoardScreen();
  EXPECT_FALSE(board->hud()->ThrowShown()) << "no throw to pay";
  Platform::Button* more = HudButton(*board, DicesScreenHUD::kGetMoreAction);
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(more->gameObject().activeInHierarchy());
  EXPECT_EQ(ShownBoardTip(DicesHUDResourcesLinks::DicesThrowHint), nullptr) << "no throw tip at a hidden throw";
  game.player().TapButton(*more);
  game.player().TapButton(*more);
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), LevelStartDialog::kClassName, 60 * 3), nullptr)
      << "no level start over the board";
  EXPECT_NE(BoardScreen(), nullptr) << "the level start shows over the board";
  EXPECT_TRUE(board->WaitsForALevelStart());
  EXPECT_EQ(AppManager::dialogsManager->GetCurrentDialog()->ClassName(), LevelStartDialog::kClassName);
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (BaseDialog* top = game.player().TopDialog(); top && top->ClassName() == LevelStartDialog::kClassName)
          TillbrookTest::TapDialogAction(game.player(), "StartGame");
        return game.player().Round() != nullptr;
      },
      60 * 10))
      << "no round; on: " << game.player().ActiveScene();
  EXPECT_FALSE(game.Profile()->DicesUserData->currentCollectedCurrency > 0) << "no tickets before the level is played";
  ASSERT_TRUE(game.PlayRoundToItsEnd());
}

// The run's welcome on the map is followed, for a player new to the dice board, by a spotlight at
// the dice badge with its line; its touch keeps the lesson (written at once, reported once). Neither
// a restart nor the next run's welcome shows it again.
TEST(AssembledDice, AfterTheRunsWelcomeTheDiceBadgeIsShownOnceAndItsLessonIsKept) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  game.Profile()->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(game.Profile()->InstallTimeRounded());
  const EventCalendarEntry* later = LaterDiceRun(*game.Profile());
  ASSERT_NE(later, nullptr);
  const EventCalendarEntry run = *later;
  auto moveInto = [&](const EventCalendarEntry& entry) {
    clock.clock->shiftSeconds += (entry.StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  };
  // The welcome, answered as a player going on does.
  auto throughTheWelcome = [&]() -> testing::AssertionResult {
    if (!game.PlayUntilMap()) return testing::AssertionFailure() << "no map";
    if (!TillbrookTest::AnswerOthersUntilTop(game, TournamentWelcomeDialog::kClassName, OthersAre::Closed))
      return testing::AssertionFailure() << "no welcome";
    game.player().TapButton(*GamePlayer::GoingOnButton(*game.player().TopDialog()));
    return testing::AssertionSuccess();
  };
  moveInto(run);
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(DiceTournament() && DiceTournament()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(throughTheWelcome());
  TipWithHint* spotlight = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (spotlight = TillbrookTest::ShownMapTip(TipTemplates::kDicesBadgeHint)); }, 60 * 10))
      << "the badge's spotlight after the welcome";
  ASSERT_NE(DiceBadge(game), nullptr);
  EXPECT_TRUE(TillbrookTest::TipPointsAt(*spotlight, DiceBadge(game)->gameObject()));
  const auto* line = spotlight->hint.get() ? spotlight->hint.get()->GetComponentInChildren<Platform::TextLabel>() : nullptr;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), Corvanta::Core::Utils::CStringUtils::Find("dices_badge_hint"));
  EXPECT_FALSE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_WIDGET));
  EXPECT_EQ(TillbrookTest::LearningSent(Knowledge::DICES_SPOTLIGHT_ON_WIDGET), 0u);
  TillbrookTest::TouchTip(game, *spotlight);
  ASSERT_TRUE(game.player().StepUntil([&] { return Learned(game, Knowledge::DICES_SPOTLIGHT_ON_WIDGET); }, 60 * 5));
  EXPECT_TRUE(TillbrookTest::StoredLearned(game, Knowledge::DICES_SPOTLIGHT_ON_WIDGET)) << "written as it is learned";
  EXPECT_EQ(TillbrookTest::LearningSent(Knowledge::DICES_SPOTLIGHT_ON_WIDGET), 1u);
  ASSERT_TRUE(game.AnswerStartDialogs());

  // A restart over the same data: the lesson is read back and the spotlight does not come again.
  auto spotlightAgain = [&] {
    bool again = false;
    (void)game.AnswerStartDialogsUntil([&] {
      again = again || TillbrookTest::ShownMapTip(TipTemplates::kDicesBadgeHint) != nullptr;
      return again;
    });
    return again;
  };
  ASSERT_TRUE(game.Restart(5));
  EXPECT_TRUE(Learned(game, Knowledge::DICES_SPOTLIGHT_ON_WIDGET));
  EXPECT_FALSE(spotlightAgain()) << "after a restart";

  // The next dice run welcomes the player again; the badge's lesson is his, not the run's.
  const EventCalendarEntry* next = nullptr;
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  ASSERT_NE(calendar, nullptr);
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == LiveOpsEventType::Dices && entry.StartTimestamp >= run.EndTimestamp &&
        (!next || entry.StartTimestamp < next->StartTimestamp))
      next = &entry;
  ASSERT_NE(next, nullptr) << "no later dice run in the calendar";
  const EventCalendarEntry nextRun = *next;
  // The game closed while the run ends and the next one begins, started again then.
  game.Stop();
  moveInto(nextRun);
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(DiceTournament() && DiceTournament()->IsCurrentMetaGameEventActive());
  // A map brings one new run's start before the session's first round and every one's after a
  // played round: the other events that started with it may come first.
  bool welcome = false;
  for (int round = 0; round < 3 && !welcome; ++round) {
    if (round > 0) {
      ASSERT_TRUE(game.PressPlay());
      ASSERT_TRUE(game.PlayRoundToItsEnd());
    }
    (void)game.AnswerStartDialogsUntil([&] {
      welcome = TillbrookTest::DialogOnTop(game, TournamentWelcomeDialog::kClassName);
      return welcome;
    });
  }
  ASSERT_TRUE(welcome) << "the next run's welcome (the run before, skipped for too little play, must not have counted it seen)";
  game.player().TapButton(*GamePlayer::GoingOnButton(*game.player().TopDialog()));
  EXPECT_FALSE(spotlightAgain()) << "in the next run";
}

TEST(AssembledDice, InTheWindowTheBoardIsDrawnAndATapThrows) { TicketsThrowAndRestart(true); }

}  // namespace
