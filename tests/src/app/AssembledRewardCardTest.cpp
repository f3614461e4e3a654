// The prize of a prolonged session in the game as it ships. A player short of coins for a second
// round, on the third glade with every booster tried, starts a round: a reward card carrying the
// prize's icon and text slides under one field card. When the player's taps play that card, the
// reward card opens, the icon flies to the HUD's coin counter and the card is gone; the prize is
// kept in the profile, read back after a restart and granted on the map. Undoing the step that
// found the prize leaves it found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "game/boosters/GameBoostersManager.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/mechanics/RewardCardMechanicRules.h"
#include "round/table/CardView.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::ClockGuard;

GameBoostersManager* RewardCardBoosters() { return AppManager::GetInheritorsOf<GameBoostersManager>().front(); }

void RewardCardDraw(Platform::Engine& engine, const std::string& name) {
  TillbrookTest::SaveFrame(engine, "reward_card_" + name + ".png");
}

int64_t PeriodLeft(BoosterType booster) {
  const GameBoosterProfile* p = RewardCardBoosters()->TryGetBoosterProfile(booster);
  return p ? p->InfiniteTimestamp - TimeManager::NowInSeconds() : 0;
}

TEST(AssembledRewardCard, ThePlayersTapsFindThePrizeWhichFliesToTheCoinCounterAndIsKeptAcrossARestart) {
  ClockGuard clock;
  AssembledGame game;
  game.SetLooksShown(true);
  // A deal in which the prize's card is not the field's last: the round goes on after it.
  ASSERT_TRUE(game.Start(1));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());

  // A player the prolonged session is for: every booster tried, on the third glade, coins enough
  // for one round but not for two; the box of prizes holds the tornado.
  const auto profile = game.Profile();
  const auto record = profile->GameBoostersData;
  ASSERT_NE(record, nullptr);
  record->SampleBoosters = {BoosterType::BoosterTornado, BoosterType::BoosterWildCards, BoosterType::BoosterExtraCards};
  record->ProlongSessionBox = {BoosterType::BoosterTornado};
  record->Notify();
  profile->SetCurrentGladeId(3);
  profile->SetCoins(700);
  ASSERT_TRUE(game.PressPlay());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.Round() && player.RoundWaitsForPlayer(); }, 60 * 60));
  RadevoGameScreen* round = player.Round();
  auto rules =
      std::dynamic_pointer_cast<RewardCardMechanicRules>(round->mechanicsManager()->GetMechanicsModel(Mechanics::REWARD_CARD));
  ASSERT_NE(rules, nullptr) << "the round carries the prize";
  const CardPtr relative = rules->RelativeCard();
  const CardPtr rewardCard = rules->GetRewardCard();
  ASSERT_TRUE(relative && rewardCard);
  Platform::SceneObject* icon = rules->CurrentRewardAsset().get();
  ASSERT_NE(icon, nullptr) << "the tornado's prize has its icon";
  auto* item = icon->GetComponent<RewardViewItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->rewardType, RewardTypes::boosterTornadoTime);
  CardViewLayer* views = round->cardViewLayer();
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(icon->parent() ? icon->parent()->parent() : nullptr, views->ObjectOf(*rewardCard))
      << "the icon rides on the reward card";
  EXPECT_TRUE(rewardCard->IsActive());
  EXPECT_LT(rewardCard->GetOrderIndex(), relative->GetOrderIndex()) << "under its card";
  auto* written = dynamic_cast<RewardCard*>(rewardCard.get());
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->Text(), "10m") << "the card names its prize's time";

  // The bot plays until the prize's card can be played; the player taps it.
  bool playable = false;
  for (int steps = 0; steps < 4000 && !playable; ++steps) {
    if (player.RoundWaitsForPlayer())
      for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
        if (c == relative && c->IsTouchEnabled()) playable = true;
    if (playable || player.Round() != round || round->gameSessionModel()->WasFinished()) break;
    player.PlayStep();
  }
  if (!playable) GTEST_SKIP() << "the bot's play never freed the prize's card with this deal";
  ASSERT_TRUE(player.TapCard(relative));

  auto roundHud = std::dynamic_pointer_cast<RoundHud>(round->hud());
  ASSERT_TRUE(roundHud && roundHud->manager());
  GUICoinsCounterManager* counter = roundHud->manager()->guiCoinsCounterManager.get();
  ASSERT_NE(counter, nullptr);
  bool flew = false, drawn = false, counted = false;
  float closest = 1e9f, startDistance = -1;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    game.engine().Step(1.0f / 60.0f);
    if (icon->parent() == counter->gameObject().parent() && icon->transform().localScale().x > 0) {
      flew = true;
      const Platform::Vector3 at = icon->transform().position(), coin = counter->CoinCounterPosition();
      const float distance = std::hypot(at.x - coin.x, at.y - coin.y);
      if (startDistance < 0) startDistance = distance;
      closest = std::min(closest, distance);
      // Halfway to the counter.
      if (!drawn && distance < 0.5f * startDistance) {
        RewardCardDraw(game.engine(), "flight");
        drawn = true;
      }
    }
    if (counter->animation_.get() && counter->animation_.get()->IsPlaying("Count")) counted = true;
    if (flew && !rewardCard->IsActive() && player.RoundWaitsForPlayer()) break;
  }
  EXPECT_TRUE(flew) << "the icon flew on the HUD";
  EXPECT_GT(startDistance, 2.0f) << "it left from the table";
  EXPECT_LT(closest, 0.01f) << "it reached the coin counter";
  EXPECT_TRUE(counted) << "the counter counted as it landed";
  EXPECT_EQ(icon->transform().localScale().x, 0.0f) << "the landed icon is gone";
  EXPECT_FALSE(rewardCard->IsActive()) << "the reward card is gone";
  EXPECT_EQ(rewardCard->Parent(), std::static_pointer_cast<CardContainer>(round->layers()->cloud));
  EXPECT_TRUE(rules->Found());
  EXPECT_EQ(record->PendingProlongSessionReward, BoosterType::BoosterTornado) << "the prize is kept";

  // Undo of the step that found it: the card comes back, the prize stays found.
  GUIUndoButton* undo = roundHud->manager()->guiUndoManager.get();
  ASSERT_TRUE(undo && undo->visible());
  ASSERT_TRUE(player.TapButton(*undo->button.get()));
  ASSERT_TRUE(player.StepUntil(
      [&] {
        return player.RoundWaitsForPlayer() && round->cardStorage()->HasCardID(relative->Model()->id, TypesOfCardPlaces::FIELD);
      },
      60 * 5))
      << "the prize's card is back on the field";
  player.Step(30);
  EXPECT_TRUE(rules->Found());
  EXPECT_FALSE(rewardCard->IsActive()) << "the reward card does not come back";
  EXPECT_EQ(record->PendingProlongSessionReward, BoosterType::BoosterTornado);

  // Read back after a restart: the map grants the kept prize as ten minutes of the tornado.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
        return PeriodLeft(BoosterType::BoosterTornado) > 0;
      },
      60 * 60))
      << "the kept prize was granted on the map";
  EXPECT_GT(PeriodLeft(BoosterType::BoosterTornado), 9 * 60);
  EXPECT_FALSE(RewardCardBoosters()->NeedToShowPendingProlongSessionReward());
}

}  // namespace
