// The duel dialogs in the game's window as `tillbrook` starts it, for a player inside a run of the
// packaged calendar with a win streak one short of its chest. The duel badge on the map opens the
// duel dialog; its play button searches for an opponent on the dialog's start cover, finds one and
// starts the duel through the duel event's round starter (this build's duel round is driven through
// the model, as the duel screen will drive it: a starter that books the price and marks the duel,
// then the ending won). The result dialog counts both scores up, lights the stars and moves the
// chest to the player, and its collect flies the rewards and goes back to the map, where the result
// is taken over. The dialog then fills the streak bar, opens the streak chest (its cards picked and
// collected, paid once) and moves the player's row up the board. Then a lost duel breaks a streak:
// the badge brings the streak saver first, the streak is kept for the level price, and the duel
// dialog shows the cool-down, which its reset pop-up ends. Everything is in the stored profile after
// a restart. Screenshots of each step are checked by the layout check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpCompetitionDialogMediator.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpCompetitionPresenters.h"
#include "events/pvp/PvpCompetitionResultDialog.h"
#include "events/pvp/PvpDialogViews.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/PvpStreakDialogs.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/start/GameStarter.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "ui/framework/DialogButton.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

LiveOpsManager* PvpDialogsModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<PvpCompetitionManager> PvpDialogsDuels() {
  return PvpDialogsModule()
             ? std::dynamic_pointer_cast<PvpCompetitionManager>(PvpDialogsModule()->ManagerOfType("PvpCompetition"))
             : nullptr;
}

// The duel round's start as the duel screen's starter makes it: the level price booked, the duel
// marked pending in the same write.
class ModelStarter : public IPvpGameStarter {
 public:
  explicit ModelStarter(int* started) : started_(started) {}
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override {
    auto session = std::make_shared<GameSessionModel>(GameType::PvP, nullptr, nullptr);
    session->localLevelId = 3;
    return session;
  }
  bool IsCoinsEnough(const GameSessionModel&) const override {
    const auto duels = PvpDialogsDuels();
    const auto profile = duels ? duels->PlayerProfile() : nullptr;
    return profile && profile->Coins() >= Price();
  }
  bool StartGame(const std::string& from, std::shared_ptr<GameSessionModel> session) override {
    const auto duels = PvpDialogsDuels();
    const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
    if (!duels || ledgers.empty() || !session) return false;
    DataItem::NotifyHold hold(*duels->PlayerProfile());
    ledgers.front()->ChangeAmountCoins(-Price(), from, true);
    duels->OnDuelStarted(*session);
    if (duels->LastActiveOpponentData()) duels->SetLastOpponentDifficulty(duels->LastActiveOpponentData()->Difficulty);
    GameStarter::Sessions().SetGame(session);
    ++*started_;
    return true;
  }
  static int32_t Price() {
    const auto duels = PvpDialogsDuels();
    return duels && duels->services().levelPrice ? duels->services().levelPrice() : 0;
  }

 private:
  int* started_;
};

// The duel's tables as the duel screen will report them: the player's field cleared, the
// opponent's not (or the other way round for a lost duel).
class Tables : public IPvpDuelScreen {
 public:
  int32_t player = 0, opponent = 6;
  int32_t PlayerFieldCards() const override { return player; }
  int32_t OpponentFieldCards() const override { return opponent; }
  int32_t LevelCards() const override { return 28; }
  void StopDuel() override {}
  void StartEndTimer(float, PvpFinishGameType, bool, std::function<void()>) override {}
  std::function<void()> CallLater(float, std::function<void()>) override {
    return [] {};
  }
  void StopRoundAnimations() override {}
  GameResultTypes ResultTypeFor(bool victory) const override {
    return victory ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT;
  }
  void HandOverToEvents(const LevelRewards&, bool) override {}
  void PlayVictory() override {}
  void PlayDefeat() override {}
  void LeaveAfterDisconnection() override {}
};

PvpCompetitionBadge* PvpDialogsBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot = GUILevelMapHUD::BadgeSlot<PvpCompetitionBadgeContainer>(map ? map->hud() : nullptr,
                                                                       PvpCompetitionBadgeContainer::kSlotName);
  return slot ? slot->Badge() : nullptr;
}

template <class T>
T* PvpDialogsOnTop(AssembledGame& game) {
  auto* d = dynamic_cast<T*>(game.player().TopDialog());
  return d && d->IsStarted() && !d->IsAppearing() ? d : nullptr;
}

bool PvpDialogsTap(AssembledGame& game, const std::string& action) {
  BaseDialog* top = game.player().TopDialog();
  Platform::Button* b = top ? TillbrookTest::DialogActionButton(*top, action) : nullptr;
  return b && b->gameObject().activeInHierarchy() && game.player().TapButton(*b);
}

// The layout check finds nothing in the dialog on top (its texts fit, its buttons are not covered).
::testing::AssertionResult LaidOutClean(AssembledGame& game, const std::string& what) {
  std::string found;
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.find("Pvp") != std::string::npos || f.element.find("PointsStreak") != std::string::npos)
      found += f.ToString() + "\n";
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ":\n" << found;
}

void Shoot(AssembledGame& game, const std::string& name) {
  game.player().Step(2);
  game.SaveWindow("pvp_" + name + ".png");
  EXPECT_TRUE(LaidOutClean(game, name));
}

// Opens the duel dialog from the badge (answering what comes first); the dialog once it has appeared.
PvpCompetitionDialog* OpenFromTheBadge(AssembledGame& game) {
  GamePlayer& player = game.player();
  player.StepUntil(
      [&] { return !player.TopDialog() && PvpDialogsBadge(game) && PvpDialogsBadge(game)->gameObject().activeInHierarchy(); },
      60 * 10);
  // The backdrop of the last dialog fades out before the map takes taps again.
  player.Step(60);
  PvpCompetitionBadge* badge = PvpDialogsBadge(game);
  if (!badge) return nullptr;
  auto* button = badge->gameObject().GetComponent<Platform::Button>();
  if (!button || !player.TapButton(*button)) return nullptr;
  PvpCompetitionDialog* dialog = nullptr;
  player.StepUntil([&] { return (dialog = PvpDialogsOnTop<PvpCompetitionDialog>(game)) != nullptr; }, 60 * 10);
  return dialog;
}

TEST(AssembledPvpDialogs, FromTheBadgeADuelIsSearchedStartedWonCollectedAndItsStreakChestAndKeptStreakArePaidOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::PvpCompetition, 48));
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  GamePlayer& player = game.player();
  profile = game.Profile();
  auto duels = PvpDialogsDuels();
  ASSERT_NE(duels, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return duels->IsCurrentMetaGameEventActive(); }, 60 * 5));
  PvpCompetitionData& record = *profile->PvpCompetition;
  // The practice duel is behind the player (it comes with the duel screen); a win streak one short
  // of the chest.
  profile->learningProgressData->KnowledgeWasGot(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL);
  PvpDialogsModule()->OnMapOpened();
  ASSERT_FALSE(duels->IsFTUERunning());
  record.PointsStreak = duels->Config()->PointsStreakTarget - 1;
  record.Notify();
  int started = 0;
  duels->SetGameStarterMaker([&started] { return std::make_unique<ModelStarter>(&started); });
  profile->coins = 5000;
  profile->NotifyAboutUpdating();

  // The badge opens the duel dialog: the board, the streak bar, the play button with its price.
  ASSERT_TRUE(player.StepUntil([&] { return PvpDialogsBadge(game) != nullptr; }, 60 * 3))
      << "the duels have their badge on the map";
  PvpCompetitionDialog* dialog = OpenFromTheBadge(game);
  ASSERT_NE(dialog, nullptr) << "the badge opened the duel dialog";
  ASSERT_TRUE(player.StepUntil([&] { return !dialog->IsAnimationRunning(); }, 60 * 10));
  EXPECT_TRUE(dialog->IsPlayBlockShown());
  EXPECT_EQ(dialog->StreakText(),
            std::to_string(record.PointsStreak) + "/" + std::to_string(duels->Config()->PointsStreakTarget));
  EXPECT_EQ(dialog->PriceText(), std::to_string(ModelStarter::Price()));
  EXPECT_FALSE(dialog->TimerText().empty());
  const int32_t rowBefore = dialog->ShownPlayerRow();
  ASSERT_GE(rowBefore, 0) << "the player's row is on the board";
  Shoot(game, "dialog");

  // The search: the cover with the two players, then the opponent found and the duel started.
  const int32_t coins = profile->Coins();
  ASSERT_TRUE(PvpDialogsTap(game, "LookForOpponent"));
  player.Step(20);
  EXPECT_TRUE(dialog->IsSearching());
  Shoot(game, "searching");
  ASSERT_TRUE(player.StepUntil([&] { return started == 1; }, 60 * 8)) << "the duel started after the search";
  EXPECT_EQ(profile->Coins(), coins - ModelStarter::Price()) << "the duel's price";
  EXPECT_TRUE(record.PendingGameResult);
  ASSERT_TRUE(duels->LastActiveOpponentData());
  const std::string opponent = duels->LastActiveOpponentData()->BotData.name;
  EXPECT_FALSE(opponent.empty());
  Shoot(game, "found");
  // The duel's screen takes over: the map's dialogs go.
  dialog->InvokeAction("Quit");
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));

  // The duel ends won; its result dialog counts the scores up, lights the stars and moves the chest.
  auto session = GameStarter::Sessions().GetLastGame();
  ASSERT_NE(session, nullptr);
  Tables tables;
  PvpDuelEnding ending(*duels, session, tables);
  ending.TryFinishGame(PvpFinishGameType::PlayerCollectedAllCards);
  ASSERT_TRUE(ending.IsCompleted());
  const int32_t won = ending.Rewards().coins;
  PvpCompetitionResultDialogMediator::Services services;
  services.playerCard = [] {
    PlayerAvatarData me;
    me.UserName = "Me";
    return me;
  };
  auto result = std::make_shared<PvpCompetitionResultDialogMediator>(
      duels, services, PvpCompetitionResultDialogMediator::FromEnding(ending, session, 28, 28, 20));
  result->ShowDialog();
  PvpCompetitionResultDialog* shown = nullptr;
  ASSERT_TRUE(player.StepUntil([&] { return (shown = PvpDialogsOnTop<PvpCompetitionResultDialog>(game)) != nullptr; }, 60 * 5));
  EXPECT_EQ(shown->HeaderText(), Tillbrook::Utils::StringUtils::Localize("pvp_victory_header"));
  ASSERT_TRUE(player.StepUntil([&] { return shown->ShownPlayerScore() > 0; }, 60 * 4));
  EXPECT_LT(shown->ShownPlayerScore(), 28) << "the score counts up";
  Shoot(game, "result_counting");
  ASSERT_TRUE(player.StepUntil([&] { return shown->step() == PvpCompetitionResultDialog::Step::Shown; }, 60 * 8));
  EXPECT_EQ(shown->ShownPlayerScore(), 28);
  EXPECT_EQ(shown->ShownOpponentScore(), 20);
  EXPECT_EQ(shown->LitStars(), ending.Rewards().stars);
  EXPECT_TRUE(shown->ChestAtPlayer());
  EXPECT_EQ(shown->TapText(), Tillbrook::Utils::StringUtils::Localize("pvp_tap_to_collect"));
  Shoot(game, "result");
  ASSERT_TRUE(PvpDialogsTap(game, "Collect"));
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 8)) << "the result dialog went back to the map";
  EXPECT_EQ(profile->Coins(), coins - ModelStarter::Price() + won) << "the won coins, booked by the ending";

  // Back on the map the result is taken over: the point, the streak at its target, the chest.
  PvpDialogsModule()->OnMapOpened();
  EXPECT_FALSE(record.PendingGameResult);
  EXPECT_EQ(record.Points, 1);
  ASSERT_EQ(record.PointsStreak, duels->Config()->PointsStreakTarget);
  ASSERT_FALSE(record.PendingPointsStreakRewards.empty()) << "the streak's chest";

  // The dialog fills the bar, opens the chest (tapped open, its cards picked, collected), empties
  // the bar and moves the player's row to its new place with the new points.
  dialog = OpenFromTheBadge(game);
  ASSERT_NE(dialog, nullptr);
  PointsStreakRewardLayer* layer = dialog->StreakRewardLayer.get();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(player.StepUntil([&] { return layer->step() == PointsStreakRewardLayer::Step::WaitingForTap; }, 60 * 10))
      << "the chest's layer opened";
  Shoot(game, "chest");
  ASSERT_NE(layer->_tapToOpenButton.get(), nullptr);
  ASSERT_TRUE(player.TapButton(*layer->_tapToOpenButton.get()));
  ASSERT_TRUE(player.StepUntil([&] { return layer->step() == PointsStreakRewardLayer::Step::Choosing; }, 60 * 10));
  const int32_t picks = MaxPickableCards(record);
  int32_t chestCoins = 0;
  for (int32_t i = 0; i < record.RewardedCardsCount; ++i)
    if (record.PendingPointsStreakRewards[static_cast<size_t>(i)].RewardType == RewardTypes::coins)
      chestCoins += record.PendingPointsStreakRewards[static_cast<size_t>(i)].Count;
  for (int32_t card = layer->CardCount() - 1; card >= layer->CardCount() - picks; --card) {
    ASSERT_TRUE(PvpDialogsTap(game, SelectCardAction(card))) << "card " << card;
    player.Step(30);
  }
  EXPECT_EQ(record.PickedPointsStreakRewardCounter, picks) << "the picks are saved as they are made";
  EXPECT_EQ(game.StoredProfile()["PvpCompetition"]["PickedPointsStreakRewardCounter"].get<int>(), picks);
  ASSERT_TRUE(player.StepUntil(
      [&] { return layer->_buttonCollect.get() && layer->_buttonCollect->gameObject().activeInHierarchy(); }, 60 * 5));
  player.Step(90);
  Shoot(game, "chest_picked");
  const int32_t beforeChest = profile->Coins();
  ASSERT_TRUE(PvpDialogsTap(game, "CollectStreakReward"));
  EXPECT_EQ(profile->Coins(), beforeChest + chestCoins) << "the opened cards paid";
  EXPECT_TRUE(record.PendingPointsStreakRewards.empty());
  EXPECT_EQ(record.PointsStreak, 0);
  EXPECT_EQ(game.StoredProfile()["PvpCompetition"]["PointsStreak"].get<int>(), 0) << "paid and cleared in one write";
  ASSERT_TRUE(player.StepUntil([&] { return !dialog->IsAnimationRunning(); }, 60 * 15));
  EXPECT_EQ(dialog->StreakText(), "0/" + std::to_string(duels->Config()->PointsStreakTarget));
  EXPECT_EQ(dialog->ShownPlayerPoints(), 1) << "the row took its new points";
  EXPECT_LE(dialog->ShownPlayerRow(), rowBefore) << "the row moved up (or stayed)";
  ASSERT_TRUE(record.tournamentPlayerData);
  EXPECT_EQ(dialog->ShownPlayerRow() + 1, record.tournamentPlayerData->place) << "the row stands at the board's place";
  EXPECT_TRUE(dialog->IsPlayBlockShown());
  Shoot(game, "board_moved");
  ASSERT_TRUE(PvpDialogsTap(game, "Quit"));
  ASSERT_TRUE(player.StepUntil([&] { return !player.TopDialog(); }, 60 * 5));
  EXPECT_EQ(TillbrookTest::Booked("PvpChest"), chestCoins);

  // A lost duel breaks a new streak: the badge brings the streak saver first; the streak is kept
  // for the level price. The duel dialog then shows the cool-down, which the reset pop-up ends.
  record.PointsStreak = 3;
  record.Notify();
  auto lost = std::make_shared<GameSessionModel>(GameType::PvP, nullptr, nullptr);
  duels->OnDuelStarted(*lost);
  lost->ResultType = GameResultTypes::DEFEAT;
  GameStarter::Sessions().SetGame(lost);
  PvpDialogsModule()->OnMapOpened();
  ASSERT_TRUE(record.PendingSaveStreakDecision);
  ASSERT_TRUE(duels->IsPvpOnTimer());
  const int32_t beforeSave = profile->Coins();
  PvpCompetitionBadge* badge = nullptr;
  ASSERT_TRUE(
      player.StepUntil([&] { return (badge = PvpDialogsBadge(game)) && badge->gameObject().activeInHierarchy(); }, 60 * 3));
  player.Step(60);
  ASSERT_TRUE(player.TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  PointsStreakPvpCompetitionSaverDialog* saver = nullptr;
  ASSERT_TRUE(
      player.StepUntil([&] { return (saver = PvpDialogsOnTop<PointsStreakPvpCompetitionSaverDialog>(game)) != nullptr; }, 60 * 5))
      << "the streak saver comes first";
  EXPECT_EQ(saver->PriceText(), std::to_string(ModelStarter::Price()));
  Shoot(game, "saver");
  ASSERT_TRUE(PvpDialogsTap(game, "SavePointsStreak"));
  EXPECT_EQ(profile->Coins(), beforeSave - ModelStarter::Price());
  EXPECT_EQ(record.PointsStreak, 3) << "the streak kept";
  EXPECT_FALSE(record.PendingSaveStreakDecision);
  EXPECT_EQ(TillbrookTest::Booked("pvpChestSave"), -ModelStarter::Price());
  ASSERT_TRUE(player.StepUntil([&] { return (dialog = PvpDialogsOnTop<PvpCompetitionDialog>(game)) != nullptr; }, 60 * 5))
      << "the duel dialog after the saver";
  ASSERT_TRUE(player.StepUntil([&] { return !dialog->IsAnimationRunning(); }, 60 * 10));
  PvpButtonTimerState* timer = dialog->_timerState.get();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->IsRunning()) << "the play button counts the cool-down";
  Shoot(game, "cooldown");
  ASSERT_TRUE(PvpDialogsTap(game, "LookForOpponent"));
  ASSERT_TRUE(player.StepUntil(
      [&] { return dialog->ResetTimerPopup.get() && dialog->ResetTimerPopup->gameObject().activeInHierarchy(); }, 60 * 3));
  player.Step(30);
  Shoot(game, "reset");
  // Reported open once, as it came up.
  size_t popups = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    const auto* name = e.name() == "openDialog" ? e.Find("name") : nullptr;
    popups += name && std::holds_alternative<std::string>(*name) &&
              std::get<std::string>(*name).find("ResetTimerPopup") != std::string::npos;
  }
  EXPECT_EQ(popups, 1u);
  const int32_t beforeReset = profile->Coins();
  const int32_t resetPrice = duels->ResetTimerPriceNow();
  ASSERT_TRUE(PvpDialogsTap(game, "ResetTimer"));
  EXPECT_FALSE(duels->IsPvpOnTimer());
  EXPECT_EQ(profile->Coins(), beforeReset - resetPrice);
  ASSERT_TRUE(
      player.StepUntil([&] { return !timer->IsRunning() && !dialog->ResetTimerPopup->gameObject().activeSelf(); }, 60 * 3));
  EXPECT_EQ(started, 1);

  // Read back after a restart: the chest collected once, the streak kept, no cool-down.
  const int32_t finalCoins = profile->Coins();
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  const auto back = game.Profile();
  // A missions' task the rounds finished may pay on the way; nothing of the duel's pays again.
  EXPECT_EQ(back->Coins(), finalCoins + TillbrookTest::Booked("Missions"));
  for (const auto& [amount, from] : TillbrookTest::CoinBookingsSent()) EXPECT_EQ(from, "Missions") << amount;
  EXPECT_EQ(back->PvpCompetition->Points, 1);
  EXPECT_EQ(back->PvpCompetition->PointsStreak, 3);
  EXPECT_FALSE(back->PvpCompetition->PendingSaveStreakDecision);
  EXPECT_TRUE(back->PvpCompetition->PendingPointsStreakRewards.empty());
  EXPECT_EQ(back->PvpCompetition->DefeatTime, 0);
  EXPECT_EQ(back->PvpCompetition->ClaimedPointsStreakRewardCounter, 1);
}

#endif

}  // namespace
