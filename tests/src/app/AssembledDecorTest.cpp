// The garden decor in the game as `tillbrook` starts it: with the clock in a decor run of the
// packaged calendar the run starts with its starting currency, three rounds won in a row pay the
// award once (counted as the map comes back after each), an upgrade on offer is bought while one
// above the balance is refused, and a restart over the same data folder keeps the garden, the
// balance and the count of wins where they were.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/decor/DecorLevelEndBadge.h"
#include "events/decor/DecorManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "platform/render/TextLabel.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "ui/framework/DialogsManager.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

constexpr uint32_t kSeed = 3;

std::shared_ptr<DecorManager> DecorManagerOfTheGame() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<DecorManager>(modules.front()->ManagerOfType("Decor"));
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(AssembledDecor, WinsInARowPayTheGardensCurrencyAnUpgradeIsBoughtAndARestartKeepsThem) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(DecorManagerOfTheGame(), nullptr) << "the garden decor is a registered event of the game";
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::Decor, 48)) << "the packaged calendar has no decor run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kSeed));
  auto decor = DecorManagerOfTheGame();
  ASSERT_NE(decor, nullptr);
  ASSERT_TRUE(decor->IsCurrentMetaGameEventActive())
      << "requirements " << decor->IsRequirementsPassed() << ", bundles " << decor->AreResourcesAvailable();
  ASSERT_TRUE(game.PlayUntilMap());
  const auto config = decor->Config();
  ASSERT_NE(config, nullptr);
  const DecorUserData& record = *game.Profile()->DecorUserData;
  EXPECT_EQ(record.currentCollectedCurrency, config->startingEventCurrency);
  ASSERT_TRUE(record.model.Entry);
  if (record.model.Entry->Skin.empty())
    EXPECT_EQ(record.model.skinId, "garden") << "a run without a skin in the calendar is the garden's";
  else
    EXPECT_EQ(record.model.skinId, record.model.Entry->Skin) << "the run's skin is the one its calendar names";

  std::shared_ptr<GameSessionModel> session;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
    game.player().Step(5);
    EXPECT_EQ(game.Profile()->DecorUserData->completeLevelInARow, round % 3)
        << "wins in a row " << game.Profile()->WinInRowAmount() << ", seen " << game.Profile()->DecorUserData->lastSavedWinsInARow
        << ", last round " << (session ? static_cast<int>(session->ResultType) : -1);
  }
  EXPECT_EQ(game.Profile()->DecorUserData->currentCollectedCurrency,
            config->startingEventCurrency + config->currencyForThreeLevels)
      << "three wins in a row pay the award once";
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::None) << "the map's garden badge played the award once";

  // Upgrade 0 is on offer and covered; the last upgrade is neither.
  const int32_t balance = game.Profile()->DecorUserData->currentCollectedCurrency;
  const int32_t last = static_cast<int32_t>(config->UpgradeDatasList.size()) - 1;
  EXPECT_FALSE(decor->Buy(last).bought);
  const auto bought = decor->Buy(0);
  ASSERT_TRUE(bought.bought);
  EXPECT_EQ(game.Profile()->DecorUserData->currentCollectedCurrency, balance - config->UpgradeDatasList[0].price);

  ASSERT_TRUE(game.Restart(kSeed));
  decor = DecorManagerOfTheGame();
  ASSERT_NE(decor, nullptr);
  ASSERT_TRUE(decor->IsCurrentMetaGameEventActive());
  const DecorUserData& again = *game.Profile()->DecorUserData;
  EXPECT_EQ(again.stagesBought, (std::vector<int32_t>{0}));
  EXPECT_EQ(again.currentCollectedCurrency, balance - config->UpgradeDatasList[0].price);
  EXPECT_FALSE(decor->Buy(0).bought) << "bought before the restart, not again";
  EXPECT_EQ(decor->GetBadgeState(), BadgeStates::None) << "the badge is rebuilt from the stored count";

  // The rest of the first phase completes the first stage: its chest's coins reach the ledger with
  // the purchase, and are there after another restart.
  game.Profile()->DecorUserData->currentCollectedCurrency = 1000;
  game.Profile()->DecorUserData->Notify();
  const int32_t coins = game.Profile()->Coins();
  DecorManager::Purchase closing;
  for (int32_t i : decor->Upgrades()->GetCurrentPhazeNotBoughtUpgrades()) closing = decor->Buy(i);
  ASSERT_TRUE(closing.bought);
  EXPECT_TRUE(closing.stageCompleted);
  EXPECT_GT(game.Profile()->Coins(), coins) << "the stage's chest is paid";
  const int32_t paid = game.Profile()->Coins();
  ASSERT_TRUE(game.Restart(kSeed));
  EXPECT_EQ(game.Profile()->Coins(), paid);
  EXPECT_EQ(DecorManagerOfTheGame()->Upgrades()->GetCurrentStage(), 1);
}

// In the window: two rounds won in a decor run, the second's win dialog shows the garden's badge
// with two pips lit and the run's time left.
TEST(AssembledDecor, InTheWindowTheWinDialogShowsTheGardensPips) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::Decor, 48));
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kSeed));
  ASSERT_TRUE(DecorManagerOfTheGame() && DecorManagerOfTheGame()->IsCurrentMetaGameEventActive());
  // The run's welcome counts as seen: its way into the garden is AssembledDecorScreens' story.
  DecorManagerOfTheGame()->LearnKnowledge(Knowledge::DECOR_OPEN);
  ASSERT_TRUE(game.PlayUntilMap());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  session = game.player().Round()->gameSessionModel();
  EXPECT_EQ(game.Profile()->DecorUserData->completeLevelInARow, 1) << "the first win counted";
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  RadevoGameWinDialog* win = nullptr;
  for (int i = 0; i < 60 * 600 && !win; ++i) {
    win = dynamic_cast<RadevoGameWinDialog*>(game.player().TopDialog());
    if (!win) game.player().PlayStep();
  }
  ASSERT_NE(win, nullptr) << "on top: " << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "nothing");
  game.player().Step(240);
  DecorLevelEndBadge* badge = nullptr;
  for (const auto& b : win->badges())
    if (auto* d = dynamic_cast<DecorLevelEndBadge*>(b.get())) badge = d;
  ASSERT_NE(badge, nullptr) << "the win dialog holds the garden's badge";
  EXPECT_EQ(badge->look().state, BadgeStates::Two);
  EXPECT_EQ(badge->pipsLit(), 2);
  EXPECT_EQ(badge->played(), (std::vector<std::string>{"BadgeAppear", "BadgeTwo"}));
  ASSERT_NE(badge->timerText.get(), nullptr);
  EXPECT_FALSE(badge->timerText->text().empty()) << "the run's time left";
  EXPECT_TRUE(game.SaveWindow("decor_win_badge.png"));
  EXPECT_EQ(game.Profile()->DecorUserData->completeLevelInARow, 2);
}
#endif

}  // namespace
}  // namespace TillbrookTest
