// What a player meets on the round's screen in the game as it ships, used through the input: the
// HUD names the level and counts the cards left in the deck (under the deck, following draws and
// undos); a deck tapped while a drawn wild card lies open says why it keeps its cards; the leave
// question and the lose dialog both make staying the green choice and leaving the red one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/AppManager.h"
#include "economy/AccountantManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/HudTexts.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogButton.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

GameHUDManager* RoundScreenHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

// The colour of the top dialog's button of that action; none when it has no such button.
std::optional<Platform::Color> ButtonColour(GamePlayer& player, const std::string& action) {
  BaseDialog* dialog = player.TopDialog();
  if (!dialog) return std::nullopt;
  for (auto* b : dialog->gameObject().GetComponentsInChildren<DialogButton>(false)) {
    Platform::Button* button = b->button();
    if (!button || !b->buttonAction() || b->buttonAction()->GetAction() != action) continue;
    if (const Platform::Image* image = button->targetGraphic()) return image->color();
  }
  return std::nullopt;
}

bool Green(Platform::Color c) { return c.g > c.r + 0.2f && c.g > c.b; }
bool Red(Platform::Color c) { return c.r > c.g + 0.2f && c.r > c.b; }

TEST(AssembledRoundScreen, TheHudNamesTheLevelAndCountsTheDeckUnderTheDeck) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  GameHUDManager* hud = RoundScreenHudOf(player);
  ASSERT_NE(hud, nullptr);
  GUIRoundInfoView* info = hud->roundInfo.get();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->gameObject().activeInHierarchy());
  const auto session = player.Round()->gameSessionModel();
  ASSERT_GT(session->globalLevelId, 0);
  EXPECT_EQ(info->levelLabel_->text(), "Level " + std::to_string(session->globalLevelId));

  const auto storage = player.Round()->cardStorage();
  const int32_t deck = storage->CountCards(TypesOfCardPlaces::DECK);
  ASSERT_GT(deck, 1);
  EXPECT_EQ(info->deckLabel_->text(), std::to_string(deck));
  // The count sits under the deck, wherever the table puts the deck.
  const Platform::Camera* camera = Platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  const Platform::Vector3 deckOnScreen = camera->WorldToScreenPoint(player.Round()->layers()->deck->origin);
  Platform::SceneObject* badgeObject = info->deckBadge_.get();
  ASSERT_NE(badgeObject, nullptr);
  const Platform::Vector2 badge = Platform::RectTransformUtility::WorldToScreenPoint(
      *badgeObject->GetComponent<Platform::RectTransform>(), badgeObject->transform().position());
  EXPECT_NEAR(badge.x, deckOnScreen.x, 2.0f);
  EXPECT_LT(badge.y, deckOnScreen.y) << "below the deck";

  // A draw takes one off the count; its undo gives it back.
  ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(info->deckLabel_->text(), std::to_string(deck - 1));
  GUIUndoButton* undo = hud->guiUndoManager.get();
  ASSERT_TRUE(undo && undo->visible());
  ASSERT_TRUE(player.TapButton(*undo->button.get()));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(storage->CountCards(TypesOfCardPlaces::DECK), deck);
  EXPECT_EQ(info->deckLabel_->text(), std::to_string(deck));
}

TEST(AssembledRoundScreen, ADeckTappedWhileAWildCardLiesOpenSaysToPlayTheWildCard) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  GameHUDManager* hud = RoundScreenHudOf(player);
  ASSERT_NE(hud, nullptr);
  GUIHudNotice* notice = hud->notice.get();
  GUIWildCardButton* wild = hud->guiUseWildCardManager.get();
  ASSERT_TRUE(notice && wild && wild->visible());
  EXPECT_FALSE(notice->shown());
  const auto storage = player.Round()->cardStorage();

  ASSERT_TRUE(player.TapButton(*wild->button.get()));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  const CardPtr top = storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  ASSERT_TRUE(top && top->Model() && top->Model()->cardType == CARD_TYPE::WILD_CARD);

  const int32_t deck = storage->CountCards(TypesOfCardPlaces::DECK);
  ASSERT_GT(deck, 0);
  ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
  player.Step(5);
  EXPECT_EQ(storage->CountCards(TypesOfCardPlaces::DECK), deck) << "the deck keeps its cards";
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::OPEN_DECK), top);
  ASSERT_TRUE(notice->shown()) << "the refusal is explained";
  EXPECT_EQ(notice->text_->text(), HudTexts::Localize("hud_wild_card_first"));
  EXPECT_TRUE(notice->gameObject().activeInHierarchy());
  // It goes by itself.
  EXPECT_TRUE(player.StepUntil([&] { return !notice->shown(); }, 60 * 4));
}

TEST(AssembledRoundScreen, LeavingIsTheRedChoiceAndStayingTheGreenOneInBothLeaveDialogs) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  auto& ledger = *AppManager::GetInheritorsOf<AccountantManager>().front();
  ASSERT_EQ(ledger.PendingCoins(), 0);

  // No coins held yet: the plain leave question.
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "QuestionDialog"), nullptr);
  const auto leave = ButtonColour(player, "YES"), stay = ButtonColour(player, "NO");
  ASSERT_TRUE(leave && stay);
  EXPECT_TRUE(Red(*leave)) << "leave";
  EXPECT_TRUE(Green(*stay)) << "keep playing";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "NO"));
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() == nullptr && player.RoundWaitsForPlayer(); }, 600));
  EXPECT_FALSE(player.Round()->gameSessionModel()->WasFinished());

  // Coins held: the lose dialog, the same way round.
  for (int i = 0; i < 4000 && ledger.PendingCoins() == 0; ++i) player.PlayStep();
  ASSERT_GT(ledger.PendingCoins(), 0);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "RadevoGameLoseDialog"), nullptr);
  const auto loseLeave = ButtonColour(player, "OK"), loseStay = ButtonColour(player, "NO");
  ASSERT_TRUE(loseLeave && loseStay);
  EXPECT_TRUE(Red(*loseLeave)) << "leave";
  EXPECT_TRUE(Green(*loseStay)) << "keep playing";
}

}  // namespace
