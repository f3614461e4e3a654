// A plain level of the assembled game from its first deal to its finale: the start plays its fixed
// series on the card queue, the bot plays, the coins the cards earn fly to the counter, and the
// round ends with the win finale (the cards left in the deck are paid out one after another) or
// with the lose finale (the cards left are thrown off the screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/CoinAnimationFactory.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/UnusedCardsReward.h"
#include "round/mechanics/MechanicsManager.h"
#include "src/app/AssembledGame.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kRoundFinalesWinningSeed = 1;

// The flights alive under the round's effects object now, by template name.
size_t FlightsNamed(RadevoGameScreen& round, const std::string& name) {
  Platform::SceneObject* effects = round.gameObject().Find("Effects");
  if (!effects) return 0;
  return size_t(std::count_if(effects->children().begin(), effects->children().end(),
                              [&](const auto& c) { return c && c->name() == name && c->activeSelf(); }));
}

TEST(AssembledRound, APlainLevelPlaysItsStartSeriesAndEndsWithTheWinFinalesPayOutWhileCoinsFlyToTheCounter) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kRoundFinalesWinningSeed));
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(round->mechanicsManager()->AllViews().empty()) << "level 1 has no special cards";

  // The start's card steps, in their order, each animated, the marker last.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  std::vector<std::string> start;
  for (const auto& a : round->actionManager()->GetAllActions<CardAction>()) {
    const std::string& t = a->type;
    if (t == CardActionTypes::PREPARE_LOCATION_CARDS || t == CardActionTypes::PREPARE_OPENED_CARDS ||
        t == CardActionTypes::FIRST_TAKE_CARD_FROM_DECK || t == CardActionTypes::PREPARING_IS_COMPLETED) {
      start.push_back(t);
      EXPECT_TRUE(a->IsAnimationShown) << t;
    }
  }
  EXPECT_EQ(start,
            (std::vector<std::string>{CardActionTypes::PREPARE_LOCATION_CARDS, CardActionTypes::PREPARE_OPENED_CARDS,
                                      CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, CardActionTypes::PREPARING_IS_COMPLETED}));

  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  std::vector<std::string> coinSteps;
  auto coinsDone = round->coinAnimationManager()->onNotifierOfAnimationComplete.Subscribe(
      [&](const BaseAction::ActionPtr& a) { coinSteps.push_back(a->type); });
  uint64_t winQueuedAt = 0, winDoneAt = 0;
  size_t deckAtWin = 0;
  auto& frames = Platform::Engine::Current().time();
  auto winDone = round->fxAnimationManager()->onNotifierOfAnimationComplete.Subscribe([&](const BaseAction::ActionPtr& a) {
    if (a->type == FXAction::FINAL_WIN_ANIMATION && !winDoneAt) winDoneAt = frames.frameCount;
  });
  ActionManager* log = round->actionManager();
  const ListenerId queued = log->AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != FXAction::FINAL_WIN_ANIMATION || winQueuedAt) return;
    winQueuedAt = frames.frameCount;
    if (const auto* rewards = a->DataAs<std::vector<RewardForUnusedCardModel>>()) deckAtWin = rewards->size();
  });
  size_t cardFlights = 0, rewardFlights = 0;
  for (int i = 0; i < 60 * 600 && !winDoneAt && game.player().Round() == round; ++i) {
    cardFlights = std::max(cardFlights, FlightsNamed(*round, "CardFlyingCoins"));
    rewardFlights = std::max(rewardFlights, FlightsNamed(*round, "RadevoStreakFlyingCoins"));
    game.player().PlayStep();
  }
  log->RemoveListenerOfAdding(typeid(FXAction), queued);
  ASSERT_TRUE(session->IsVictory());
  ASSERT_NE(winQueuedAt, 0u) << "the win is played as its finale";
  ASSERT_NE(winDoneAt, 0u) << "the win finale completes";
  ASSERT_GT(deckAtWin, 0u) << "the bot wins level 1 with cards left in the deck, each paid out";
  // The pay-out waits its phase delay and lets every coin flight arrive before the HUD clears.
  EXPECT_GE(winDoneAt - winQueuedAt, 30u);
  EXPECT_GE(cardFlights, 1u) << "the pay-out's coins fly from the cards left as views of their own";
  // Level 1 has no coin cards: the round's coins are the streak's rewards, flown into the coin safe.
  EXPECT_NE(std::find(coinSteps.begin(), coinSteps.end(), std::string(CurrencyAction::ADD_FROM_STREAK_REWARD)), coinSteps.end())
      << ::testing::PrintToString(coinSteps);
  EXPECT_GE(rewardFlights, 1u) << "the streak's coins fly as views of their own";
  EXPECT_TRUE(game.PlayRoundToItsEnd());
}

TEST(AssembledRound, LeavingARoundPlaysTheLoseFinaleThatThrowsTheCardsLeftOffTheScreen) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
  ASSERT_FALSE(ledgers.empty());
  // Cards are played until some coins are pending: leaving then goes through the lose dialog.
  for (int i = 0; i < 4000 && ledgers.front()->PendingCoins() == 0; ++i) game.player().PlayStep();
  ASSERT_GT(ledgers.front()->PendingCoins(), 0);
  RadevoGameScreen* round = game.player().Round();
  ASSERT_NE(round, nullptr);
  const std::shared_ptr<GameSessionModel> session = round->gameSessionModel();
  CardList thrown;
  ActionManager* log = round->actionManager();
  const ListenerId queued = log->AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != FXAction::FINAL_LOSE_ANIMATION) return;
    if (const auto* data = a->DataAs<FinalLoseAnimationData>()) thrown = data->cards;
  });
  bool loseDone = false;
  auto done = round->fxAnimationManager()->onNotifierOfAnimationComplete.Subscribe([&](const BaseAction::ActionPtr& a) {
    if (a->type == FXAction::FINAL_LOSE_ANIMATION) loseDone = true;
  });
  round->menu()->Exit();
  float farthest = 0;
  for (int i = 0; i < 60 * 20 && !loseDone && game.player().Round() == round; ++i) {
    for (const auto& card : thrown)
      if (BaseCard::IsPresent(card)) {
        const Platform::Vector3 w = card->WorldPosition();
        farthest = std::max(farthest, std::sqrt(w.x * w.x + w.y * w.y));
      }
    game.player().PlayStep();
  }
  log->RemoveListenerOfAdding(typeid(FXAction), queued);
  ASSERT_FALSE(thrown.empty()) << "leaving with cards on the table plays the lose finale";
  EXPECT_TRUE(loseDone) << "the lose finale completes";
  EXPECT_GT(farthest, 10.0f) << "the cards left fly off towards the screen's edges";
  EXPECT_TRUE(std::none_of(thrown.begin(), thrown.end(), [](const CardPtr& c) { return c->IsAlive(); }))
      << "the thrown cards are gone when the finale ends";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_FALSE(session->IsVictory());
}

}  // namespace
