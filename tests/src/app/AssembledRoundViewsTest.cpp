// The round's screen in the game as it ships: while a dialog hides the HUD, a tap on a HUD button
// still drawn under it reaches nothing (the HUD takes taps again once the dialog has gone); the
// picture behind the table is the one of the round's glade; and at a win each card left in the
// deck shows its coins in a pop-up over it, doubled for a wild card.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/BonusPopUps.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/UnusedCardsReward.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr uint32_t kRoundViewsWinningSeed = 1;

GameHUDManager* RoundViewsHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

std::shared_ptr<GladesBalanceConfig> Glades() {
  GameResourceManager* game = AppManager::gameResourceManager.get();
  return game && game->gameConfigsFactory ? game->gameConfigsFactory->GetConfig<GladesBalanceConfig>() : nullptr;
}

// Whether a touch at the point would find an object of the subtree, under whatever is above it.
bool TouchFinds(const Platform::SceneObject& subtree, Platform::Vector2 point) {
  for (const auto& hit : Platform::EventSystem::Current().RaycastUi(point))
    for (const Platform::SceneObject* o = hit.object; o; o = o->parent())
      if (o == &subtree) return true;
  return false;
}

TEST(AssembledRoundViews, ATapUnderADialogReachesNoHudButtonAndTheHudTakesTapsAgainOnceTheDialogHasGone) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  RadevoGameScreen* round = player.Round();
  GameHUDManager* hud = RoundViewsHudOf(player);
  ASSERT_NE(hud, nullptr);
  GUIUndoButton* undo = hud->guiUndoManager.get();
  ASSERT_NE(undo, nullptr);
  Platform::Button* counterButton = hud->guiCoinsCounterManager->button.get();
  ASSERT_NE(counterButton, nullptr);
  EXPECT_FALSE(round->IsUILocked());
  EXPECT_TRUE(counterButton->interactable());

  // One card played, so that the undo button is shown and has something to take back.
  const auto storage = round->cardStorage();
  const size_t fieldBefore = storage->GetCards(TypesOfCardPlaces::FIELD).size();
  ASSERT_TRUE(player.StepUntil([&] { return player.PlayStep() == GamePlayer::Move::Card; }, 600));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  ASSERT_EQ(storage->GetCards(TypesOfCardPlaces::FIELD).size(), fieldBefore - 1);
  ASSERT_TRUE(undo->visible());

  // The lose dialog hides the HUD's counters; the undo button is still drawn under it.
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "RadevoGameLoseDialog"), nullptr);
  EXPECT_TRUE(round->IsUILocked());
  EXPECT_FALSE(counterButton->interactable()) << "the coin counter's way into the market is shut";
  ASSERT_TRUE(undo->visible());
  const Platform::Vector2 undoPoint = GamePlayer::ScreenPointOf(*undo->gameObject().GetComponent<Platform::RectTransform>());
  EXPECT_FALSE(TouchFinds(hud->gameObject(), undoPoint)) << "the HUD lets touches through while the dialog is up";
  ASSERT_TRUE(player.TapButton(*undo->button.get()));
  player.Step(30);
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::FIELD).size(), fieldBefore - 1) << "the tap under the dialog took nothing back";
  EXPECT_NE(player.TopDialog(), nullptr) << "the dialog is still there";

  // Staying: the dialog goes, the HUD shows and takes taps again.
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "NO"));
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() == nullptr && player.RoundWaitsForPlayer(); }, 600));
  EXPECT_FALSE(round->IsUILocked());
  EXPECT_TRUE(counterButton->interactable());
  ASSERT_TRUE(undo->visible());
  EXPECT_TRUE(TouchFinds(undo->gameObject(), undoPoint)) << "a touch on the undo button reaches it again";
}

// The texts of the coin pop-ups shown now over the HUD's overlay.
std::vector<std::string> PopUpsShown(GameHUDManager& hud) {
  std::vector<std::string> texts;
  Platform::SceneObject* overlay = hud.Overlay.get();
  if (!overlay) return texts;
  for (auto* popup : overlay->GetComponentsInChildren<BonusPopUpMultiple>(false))
    if (popup->gameObject().activeInHierarchy() && popup->goldAmountText) texts.push_back(popup->goldAmountText->text());
  return texts;
}

TEST(AssembledRoundViews, AtAWinEachCardLeftInTheDeckShowsItsCoinsInAPopUpOverItWhileItShrinksAway) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start(kRoundViewsWinningSeed));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  GameHUDManager* hud = RoundViewsHudOf(player);
  ASSERT_NE(hud, nullptr);
  std::vector<RewardForUnusedCardModel> paid;
  ActionManager* log = round->actionManager();
  const ListenerId queued = log->AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != FXAction::FINAL_WIN_ANIMATION || !paid.empty()) return;
    if (const auto* rewards = a->DataAs<std::vector<RewardForUnusedCardModel>>()) paid = *rewards;
  });
  bool winDone = false;
  auto done = round->fxAnimationManager()->onNotifierOfAnimationComplete.Subscribe([&](const BaseAction::ActionPtr& a) {
    if (a->type == FXAction::FINAL_WIN_ANIMATION) winDone = true;
  });
  // Every pop-up text seen, once per pop-up shown; the most shown at once.
  std::multiset<std::string> seen;
  std::vector<std::string> before;
  size_t atOnce = 0;
  float smallestScale = 1;
  for (int i = 0; i < 60 * 600 && !winDone && player.Round() == round; ++i) {
    player.PlayStep();
    std::vector<std::string> now = PopUpsShown(*hud);
    // The pay-out as it is seen, saved beside the test binary to be looked at.
    if (now.size() > atOnce && now.size() == 2) TillbrookTest::SaveFrame(game.engine(), "round_payout.png");
    atOnce = std::max(atOnce, now.size());
    std::multiset<std::string> was(before.begin(), before.end());
    for (const auto& t : now) {
      auto it = was.find(t);
      if (it != was.end())
        was.erase(it);
      else
        seen.insert(t);
    }
    before = std::move(now);
    for (const auto& m : paid)
      if (BaseCard::IsPresent(m.card) && m.card->IsActive()) smallestScale = std::min(smallestScale, m.card->Scale());
  }
  log->RemoveListenerOfAdding(typeid(FXAction), queued);
  ASSERT_TRUE(winDone) << "the win finale completes";
  ASSERT_FALSE(paid.empty()) << "the bot wins level 1 with cards left in the deck";
  std::multiset<std::string> expected;
  for (const auto& m : paid) {
    EXPECT_EQ(m.payload.goldAmountToAdd, m.payload.isDoubled ? 2 * m.payload.goldAmountToShow : m.payload.goldAmountToShow);
    expected.insert("+" + std::to_string(m.payload.goldAmountToShow) + (m.payload.isDoubled ? " x2" : ""));
  }
  EXPECT_EQ(seen, expected) << "one pop-up per card with the card's base coins";
  EXPECT_GE(atOnce, 1u);
  EXPECT_LT(smallestScale, 0.5f) << "the cards shrink away on their clip";
  EXPECT_TRUE(PopUpsShown(*hud).empty()) << "the pop-ups are back in their pool";
  for (const auto& m : paid) EXPECT_FALSE(BaseCard::IsPresent(m.card) && m.card->IsActive()) << "each paid card is hidden";
  EXPECT_TRUE(game.PlayRoundToItsEnd());
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(AssembledRoundViews, TheRoundsBackgroundIsTheOneOfItsGladeNotTheLevelsOwn) {
  AssembledGame game;
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  const auto glades = Glades();
  ASSERT_NE(glades, nullptr);
  ASSERT_GE(glades->Count(), 3);
  std::map<int32_t, int32_t> shown;  // glade -> background shown
  std::shared_ptr<GameSessionModel> session;
  for (int32_t glade : {1, 3}) {
    game.Profile()->SetCurrentGladeId(glade);
    ASSERT_TRUE(game.PlayUntilANewRoundWaits(session)) << "glade " << glade;
    RadevoGameScreen* round = player.Round();
    ASSERT_NE(round, nullptr);
    session = round->gameSessionModel();
    ASSERT_EQ(session->gladeId, glade);
    ASSERT_NE(round->backgroundManager(), nullptr);
    const int32_t id = round->backgroundManager()->backgroundId();
    EXPECT_EQ(id, glades->GetLevelBackgroundIdByGlade(glade)) << "glade " << glade;
    shown[glade] = id;
    TillbrookTest::SaveFrame(game.engine(), "round_glade_" + std::to_string(glade) + ".png");
    round->endGameManager()->TestEndGame(true, false);
    ASSERT_TRUE(game.PlayUntilMap());
  }
  EXPECT_NE(shown[1], shown[3]) << "two glades, two pictures";
}
#endif

}  // namespace
