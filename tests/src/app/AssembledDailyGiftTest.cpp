// The progressive daily gift in the game as it ships: not in a new player's first run; in a later
// run, back on the map after a round, the gift's dialog opens, its piece is dragged into the
// puzzle by the pointer (a drop away from the puzzle flies it back), the day's reward dialog pays
// the day once, and a restart keeps it; the next gift day brings the next gift.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "map/dailygift/ProgressiveDailyMapFeature.h"
#include "platform/engine/LogListeners.h"
#include "platform/storage/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DailyGiftPlay.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/settings/AskNotification.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AnswerUntil;
using TillbrookTest::AssembledGame;
using TillbrookTest::WinARound;

#ifdef TILLBROOK_DEV_TOOLS

ProgressiveDailyManager* Gift() {
  const auto modules = AppManager::GetInheritorsOf<ProgressiveDailyManager>();
  return modules.empty() ? nullptr : modules.front();
}

ProgressiveDailyDialog* GiftDialog(AssembledGame& game) {
  return dynamic_cast<ProgressiveDailyDialog*>(game.player().TopDialog());
}

nlohmann::json StoredGift(AssembledGame& game) { return game.StoredProfile().at("ProgressiveDaily"); }

Platform::Vector2 ScreenOf(const Platform::Component& c) {
  return GamePlayer::ScreenPointOf(*c.gameObject().GetComponent<Platform::RectTransform>());
}

// The pointer pressed at `from`, moved to `to` over a few frames, and lifted there.
void Drag(AssembledGame& game, Platform::Vector2 from, Platform::Vector2 to) {
  auto& input = Platform::Input::Current();
  input.PointerDown(Platform::Input::kMousePointer, from);
  game.player().Step();
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    input.PointerMove(Platform::Input::kMousePointer, from + (to - from) * (static_cast<float>(i) / kSteps));
    game.player().Step();
  }
  input.PointerUp(Platform::Input::kMousePointer, to);
  game.player().Step();
}

constexpr const char* kPresenter = "Tillbrook.Game.ProgressiveDailyPresenter";

// The gift's badge on the map's HUD, or none off the map.
ProgressiveDailyBadgeContainer* GiftBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return hud ? hud->gameObject().GetComponentInChildren<ProgressiveDailyBadgeContainer>(true) : nullptr;
}

// The steps the main queue takes while it lives, and where the badge's piece stood before its
// flight and last during it.
struct QueueSteps {
  std::vector<std::string> types, from;
  Platform::Vector2 pieceAtStart{}, pieceLastFlying{}, screenMiddle{};
  ActionManager* queue = AppManager::mainActionManager.get();
  ListenerId id = 0;

  explicit QueueSteps(AssembledGame& game) : game_(game) {
    if (!queue) return;
    id = queue->AddListenerOfAdding(typeid(FXAction), [this](const BaseAction::ActionPtr& a) {
      const auto* show = a->DataAs<ShowDialogAnimation::Data>();
      types.push_back(a->Type());
      from.push_back(show ? show->debugFrom : std::string());
      ProgressiveDailyBadgeContainer* badge = Badge();
      if (badge && badge->IsShown() && !badge->IsFlying()) pieceAtStart = ScreenOf(*badge->front.get());
    });
  }
  ~QueueSteps() {
    if (queue && id) queue->RemoveListenerOfAdding(typeid(FXAction), id);
  }
  size_t IndexOf(const std::string& type, const std::string& by = {}) const {
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] == type && (by.empty() || from[i] == by)) return i;
    return types.size();
  }
  // True while the badge's piece flies (its place is kept).
  bool SampleFlight() {
    ProgressiveDailyBadgeContainer* b = Badge();
    if (!b || !b->IsFlying() || !b->IsShown()) return false;
    pieceLastFlying = ScreenOf(*b->front.get());
    screenMiddle = GamePlayer::ScreenPointOf(*b->gameObject().GetComponent<Platform::RectTransform>()->parentRect());
    return true;
  }
  ProgressiveDailyBadgeContainer* Badge() const { return GiftBadge(game_); }

 private:
  AssembledGame& game_;
};

TEST(AssembledDailyGift, ANewDayOpensThePuzzleItsPieceIsDraggedInAndTheDayIsPaidOnceAndKept) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinARound(game, session));
    ASSERT_TRUE(AnswerUntil(game, [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
    game.player().Step(60);
    EXPECT_EQ(GiftDialog(game), nullptr) << "no gift in a new player's first run";
  }
  EXPECT_EQ(StoredGift(game).at("daysInARow"), 0);

  // The next run: after a round the map opens the gift.
  ASSERT_TRUE(game.Restart());
  ASSERT_NE(Gift(), nullptr);
  EXPECT_FALSE(Gift()->NeedToShow()) << "no level played in this run yet";
  ASSERT_TRUE(WinARound(game, session));
  auto steps = std::make_unique<QueueSteps>(game);  // the map's queue: the round's was dropped with its screen
  ASSERT_TRUE(AnswerUntil(game, [&] { return steps->SampleFlight(); })) << "the badge's piece takes off";
  game.player().Step(12);
  TillbrookTest::SaveFrame(game.engine(), "daily_gift_piece_flying.png");
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        steps->SampleFlight();
        ProgressiveDailyDialog* d = GiftDialog(game);
        return d && !d->IsAppearing() && d->newPiece.get() && d->newPiece.get()->gameObject().activeInHierarchy();
      },
      60 * 10))
      << "the gift's dialog opens on the map";
  // Its steps in the main queue: the HUD back, the badge's flight, then both dialogs at once.
  const size_t puzzleStep = steps->IndexOf("SHOW_DIALOG", kPresenter);
  ASSERT_LT(puzzleStep, steps->types.size());
  ASSERT_GE(puzzleStep, 2u);
  EXPECT_EQ(steps->types[puzzleStep - 2], FXAction::WAIT_FOR_UI);
  EXPECT_EQ(steps->types[puzzleStep - 1], FXAction::TIME_INTERVAL_CALLBACK);
  ASSERT_LT(puzzleStep + 1, steps->types.size());
  EXPECT_EQ(steps->types[puzzleStep + 1], FXAction::SHOW_DIALOG) << "the reward dialog queued with it";
  EXPECT_EQ(steps->from[puzzleStep + 1], kPresenter);
  const float way = (steps->pieceAtStart - steps->screenMiddle).Length();
  EXPECT_GT(way, 300) << "the badge stands at the screen's edge";
  EXPECT_LT((steps->pieceLastFlying - steps->screenMiddle).Length(), way * 0.15f) << "its piece flew to the middle";
  EXPECT_EQ(steps->IndexOf(ProgressiveDailyPresenter::DAILY_GIFT_PRESENTER_COMPLETED), steps->types.size());
  ProgressiveDailyDialog* dialog = GiftDialog(game);
  const auto& data = dialog->data();
  EXPECT_EQ(data.CurrentDay, 0);
  EXPECT_FALSE(data.MissedDay);
  MovingPuzzlePiece* piece = dialog->newPiece.get();
  Puzzle* puzzle = dialog->puzzle.get();
  ASSERT_TRUE(piece && puzzle);
  for (int32_t set : data.SetPieces)
    EXPECT_TRUE(puzzle->puzzlePieces[static_cast<size_t>(set)].get()->gameObject().activeSelf()) << "piece " << set;
  Platform::Image* target = puzzle->puzzlePieces[static_cast<size_t>(data.NextPiece)].get();
  EXPECT_FALSE(target->gameObject().activeSelf());
  const int32_t coinsBefore = game.Profile()->coins;

  // Dropped away from the puzzle, the piece flies back and nothing is paid.
  const Platform::Vector2 start = ScreenOf(*piece);
  const Platform::Vector2 away = start + Platform::Vector2{-200, -60};
  Drag(game, start, away);
  game.player().Step(30);
  EXPECT_NEAR((ScreenOf(*piece) - start).Length(), 0, 2) << "back where it started";
  EXPECT_EQ(GiftDialog(game), dialog);
  EXPECT_FALSE(dialog->IsPlacing());

  // Dragged onto its place, it goes in, the dialog closes and the day's reward dialog comes.
  Drag(game, start, ScreenOf(*target));
  EXPECT_TRUE(dialog->IsPlacing());
  ASSERT_TRUE(game.player().StepUntil([&] { return dynamic_cast<RewardDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 10))
      << "the reward dialog follows the puzzle";
  EXPECT_EQ(game.Profile()->coins, coinsBefore) << "paid only when collected";
  EXPECT_EQ(steps->IndexOf(ProgressiveDailyPresenter::DAILY_GIFT_PRESENTER_COMPLETED), steps->types.size())
      << "not before the reward dialog has gone";
  // Only the gift's own reward dialog is answered here: the map's later dialogs (a mission's chest)
  // pay coins of their own.
  const auto reward = Platform::SceneObject::HandleOf(game.player().TopDialog());
  ASSERT_TRUE(AnswerUntil(game, [&] { return !reward.get() || reward.get()->IsClosed(); }));
  game.player().Step(30);
  EXPECT_LT(steps->IndexOf(ProgressiveDailyPresenter::DAILY_GIFT_PRESENTER_COMPLETED), steps->types.size());
  const int32_t expected = AppManager::GetInheritorsOf<CoinPricesRewardsManager>().front()->GetCoinReward(100);
  EXPECT_EQ(game.Profile()->coins - coinsBefore, expected) << "the first day's coins, at the player's price level, once";
  const auto stored = StoredGift(game);
  EXPECT_EQ(stored.at("daysInARow"), 1);
  EXPECT_EQ(stored.at("lastRewardCollectedDay"), stored.at("lastCompletedDay")) << "the prepared gift is the paid one";
  EXPECT_EQ(game.StoredProfile().at("coins").get<int64_t>(), game.Profile()->coins);

  // A restart keeps the paid day: no second gift on the same gift day.
  steps.reset();
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(StoredGift(game).at("daysInARow"), 1);
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(AnswerUntil(game, [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  game.player().Step(60);
  EXPECT_EQ(GiftDialog(game), nullptr) << "one gift a gift day";
  EXPECT_FALSE(Gift()->NeedToShowPuzzle());

  // The clock a day on: the next gift day's gift, day 2 of the week.
  clock.clock->shiftSeconds += 24 * 3600;
  ASSERT_TRUE(game.Restart());
  EXPECT_TRUE(Gift()->NeedToShowPuzzle());
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(AnswerUntil(game, [&] { return GiftDialog(game) != nullptr; }));
  EXPECT_EQ(GiftDialog(game)->data().CurrentDay, 1);
  EXPECT_FALSE(GiftDialog(game)->data().MissedDay);
}

TEST(AssembledDailyGift, TheWeeksBigDayCompletesThePictureAndPaysItsWholeListInAChest) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinARound(game, session));
    ASSERT_TRUE(AnswerUntil(game, [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  }
  // Six gifts in a row, the last one yesterday.
  const auto record = game.Profile()->ProgressiveDaily;
  record->daysInARow = 6;
  record->lastRewardCollectedDay = record->lastCompletedDay = TimeManager::Now() - 24 * 3600 * 1000LL;
  game.Profile()->NotifyAboutUpdating();
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(AnswerUntil(game, [&] {
    ProgressiveDailyDialog* d = GiftDialog(game);
    return d && !d->IsAppearing();
  }));
  EXPECT_EQ(GiftDialog(game)->data().DayOfWeek, 6);
  EXPECT_EQ(GiftDialog(game)->data().SetPieces.size(), 8u) << "all but today's piece";
  const int32_t extraBefore = game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeExtraCards);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "COLLECT"));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return dynamic_cast<ChestRewardDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 10))
      << "the big day's chest";
  ASSERT_TRUE(AnswerUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeExtraCards) - extraBefore, 2) << "the whole list";
  EXPECT_EQ(StoredGift(game).at("daysInARow"), 7);
}

// The developer panel's switch: a suppressed gift is neither badged nor shown for the rest of the
// run, whatever the player plays; the next run has it again.
TEST(AssembledDailyGift, ASuppressedGiftIsNeitherBadgedNorShownInThatRun) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  auto atRest = [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); };
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinARound(game, session));
    ASSERT_TRUE(AnswerUntil(game, atRest));
  }
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() != nullptr; }, 60 * 30));
  ASSERT_NE(GiftBadge(game), nullptr);
  EXPECT_TRUE(GiftBadge(game)->IsShown()) << "today's piece waits on the badge";
  EXPECT_TRUE(GiftBadge(game)->IsIdling());
  {
    // It breathes now and then and rests still between breaths, so a map at rest is not kept drawing.
    Platform::SceneObject* badge = GiftBadge(game)->content.get();
    ASSERT_NE(badge, nullptr);
    float widest = 1;
    double rest = 0, longestRest = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      game.player().Step();
      const float scale = badge->transform().localScale().x;
      widest = std::max(widest, scale);
      rest = scale == 1.0f ? rest + GamePlayer::kFrameSeconds : 0;
      longestRest = std::max(longestRest, rest);
    }
    EXPECT_GT(widest, 1.03f) << "it breathes";
    EXPECT_GT(longestRest, 2.0) << "and rests between breaths";
  }
  AdminTools* panel = FindDeveloperPanel(AppManager::Instance()->gameObject());
  ASSERT_NE(panel, nullptr);
  panel->controller().SetDailyGiftSuppressed(true);
  EXPECT_TRUE(panel->controller().DailyGiftSuppressed());
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(AnswerUntil(game, atRest));
  game.player().Step(60);
  EXPECT_EQ(GiftDialog(game), nullptr) << "not shown";
  ASSERT_NE(GiftBadge(game), nullptr);
  EXPECT_FALSE(GiftBadge(game)->IsShown()) << "not badged";
  EXPECT_FALSE(GiftBadge(game)->IsIdling());
  EXPECT_EQ(StoredGift(game).at("daysInARow"), 0);
  EXPECT_EQ(StoredGift(game).at("lastCompletedDay"), 0) << "not prepared";

  ASSERT_TRUE(game.Restart());
  EXPECT_FALSE(Gift()->AdminIgnore) << "for one run only";
  EXPECT_TRUE(Gift()->NeedToShowPuzzle());
}

// A device that blocks the game's notifications: once the day's gift is paid the player is asked to
// allow them; "OK" asks the device and the ask is stored; the gift of the next run that day is not
// followed by a second ask.
TEST(AssembledDailyGift, ADeviceThatBlocksNotificationsIsAskedOnceTheGiftIsPaid) {
  std::vector<std::string> lines;
  const uint64_t tap = Platform::AddLogListener(
      [&](Platform::LogLevel, std::string_view, std::string_view message) { lines.push_back(std::string(message)); });
  AssembledGame game;
  const nlohmann::json steering{{"platform", {{"notificationsEnabled", false}}}};
  ASSERT_TRUE(Platform::WriteFileAtomic(OutsideServicesSteeringFile(game.dataDir()), steering.dump()));
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  auto atRest = [&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); };
  bool asked = false;
  auto askOnTop = [&] {
    BaseDialog* top = game.player().TopDialog();
    asked = asked || (top && top->ClassName() == AskNotificationDialog::kClassName);
    return asked && !top->IsAppearing();
  };
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(WinARound(game, session));
    ASSERT_TRUE(AnswerUntil(game, [&] { return askOnTop() || atRest(); }));
    EXPECT_FALSE(asked) << "no gift, no ask in a new player's first run";
  }
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(WinARound(game, session));
  ProgressiveDailyDialog* dialog = nullptr;
  ASSERT_TRUE(AnswerUntil(game, [&] {
    dialog = GiftDialog(game);
    return dialog && !dialog->IsAppearing() && dialog->newPiece.get() && dialog->newPiece.get()->gameObject().activeInHierarchy();
  }));
  EXPECT_FALSE(asked) << "not before the gift";
  Platform::Image* target = dialog->puzzle.get()->puzzlePieces[static_cast<size_t>(dialog->data().NextPiece)].get();
  Drag(game, ScreenOf(*dialog->newPiece.get()), ScreenOf(*target));
  ASSERT_TRUE(AnswerUntil(game, askOnTop)) << "the ask follows the paid gift";
  EXPECT_EQ(StoredGift(game).at("daysInARow"), 1);
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  auto permissionAsked = [&] {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.find("Push notification permission: Allowed") != std::string::npos; });
  };
  EXPECT_TRUE(TillbrookTest::StepInRealTimeUntil(game, permissionAsked)) << "the device was asked";
  game.player().Step(30);
  EXPECT_EQ(game.StoredProfile().at("NotificationData").at("AskCounter").get<int32_t>(), 1);

  ASSERT_TRUE(game.Restart());
  asked = false;
  ASSERT_TRUE(WinARound(game, session));
  ASSERT_TRUE(AnswerUntil(game, [&] { return askOnTop() || atRest(); }));
  EXPECT_FALSE(asked) << "no second ask the same day";
  Platform::RemoveLogListener(tap);
}

#endif

}  // namespace
