// The round's HUD and its dialogs in the game as it ships, used through the input: the HUD shows
// the player's coins, the stars and the streak meter; the undo button takes a card back and is paid
// for; the menu's exit asks to leave with the lose dialog, whose stay goes on and whose leave ends
// the round with the consolation prize; a won round is collected from the win dialog. Each story
// is read back from the stored profile after a restart, and the HUD and both dialogs are drawn
// offscreen (saved beside the test binary) and checked at a few pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/GUIStarViews.h"
#include "round/hud/GUIStreakMeterView.h"
#include "round/hud/HudLooks.h"
#include "round/hud/HudTexts.h"
#include "round/hud/LevelEndDialogs.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "round/hud/RoundEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/UiServices.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr uint32_t kHudWinningSeed = 1;

GameHUDManager* HudHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

AccountantManager& Ledger() { return *AppManager::GetInheritorsOf<AccountantManager>().front(); }

// What the offscreen renderer draws now; saved beside the test binary to be looked at.
std::unique_ptr<Platform::OffscreenRenderer> HudDraw(Platform::Engine& engine, const std::string& name) {
  return TillbrookTest::SaveFrame(engine, "hud_" + name + ".png");
}

float HudDistance(Platform::Color a, Platform::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of the pixels of a rectangle (its inner half) drawn close to the colour.
float Share(const Platform::OffscreenRenderer& r, const Platform::RectTransform& rect, Platform::Color colour) {
  Platform::Vector3 c[4];
  rect.GetWorldCorners(c);
  const Platform::Vector2 a = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[0]);
  const Platform::Vector2 b = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[2]);
  const float x0 = a.x + (b.x - a.x) * 0.25f, x1 = a.x + (b.x - a.x) * 0.75f;
  const float y0 = a.y + (b.y - a.y) * 0.25f, y1 = a.y + (b.y - a.y) * 0.75f;
  int near = 0, all = 0;
  for (int x = int(x0); x < int(x1); x += 2)
    for (int y = int(y0); y < int(y1); y += 2) {
      if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) continue;
      ++all;
      if (HudDistance(r.PixelAt(x, r.height() - 1 - y), colour) < 0.12f) ++near;
    }
  return all ? float(near) / float(all) : 0.0f;
}

const Platform::RectTransform& RectOf(const Platform::SceneObject& o) { return *o.GetComponent<Platform::RectTransform>(); }

// The mean brightness of a rectangle's pixels.
float Brightness(const Platform::OffscreenRenderer& r, const Platform::RectTransform& rect) {
  Platform::Vector3 c[4];
  rect.GetWorldCorners(c);
  const Platform::Vector2 a = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[0]);
  const Platform::Vector2 b = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[2]);
  float sum = 0;
  int n = 0;
  for (int x = int(a.x); x < int(b.x); x += 3)
    for (int y = int(a.y); y < int(b.y); y += 3) {
      if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) continue;
      const Platform::Color p = r.PixelAt(x, r.height() - 1 - y);
      sum += p.r + p.g + p.b;
      ++n;
    }
  return n ? sum / float(n) : 0;
}

// The round's first level played by the HUD: the coins and stars shown, a card taken back with the
// undo button, the menu's exit answered first by staying and then by leaving, the consolation prize.
TEST(AssembledHud, UndoStayAndLeaveArePressedOnTheHudAndTheLoseDialogAndTheLossIsStored) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  GameHUDManager* hud = HudHudOf(player);
  ASSERT_NE(hud, nullptr) << "the round has its HUD";
  const auto profile = game.Profile();
  EXPECT_EQ(hud->guiCoinsCounterManager->shownCoins(), profile->Coins());
  EXPECT_EQ(hud->guiStarStorageManager->value_->text(), "0");
  GUIStreakMeterView* meter = hud->guiStreakMeterManager.get();
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->gameObject().activeInHierarchy());
  EXPECT_GT(meter->ActivePoints(), 0);
  GUIUndoButton* undo = hud->guiUndoManager.get();
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->visible()) << "nothing to take back yet";

  // The HUD's own colours are checked over the camera's black: the round's picture behind the
  // table (which shows through the plates) is switched off for this frame.
  Background* picture = player.Round()->backgroundManager() ? player.Round()->backgroundManager()->background() : nullptr;
  if (picture) picture->gameObject().SetActive(false);
  auto shot = HudDraw(game.engine(), "round");
  if (picture) picture->gameObject().SetActive(true);
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(Share(*shot, RectOf(hud->guiStarStorageManager->gameObject()), HudLooks::kPlate), 0.0f);
  EXPECT_GT(Share(*shot, RectOf(*hud->guiCoinsCounterManager->icon_.get()), HudLooks::kGold), 0.4f) << "the coin icon";
  EXPECT_GT(Brightness(*shot, RectOf(meter->gameObject())), 0.1f) << "the streak meter is drawn";

  // One card played, then taken back by the undo button.
  const auto storage = player.Round()->cardStorage();
  const size_t fieldBefore = storage->GetCards(TypesOfCardPlaces::FIELD).size();
  ASSERT_TRUE(player.StepUntil([&] { return player.PlayStep() == GamePlayer::Move::Card; }, 600));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  ASSERT_EQ(storage->GetCards(TypesOfCardPlaces::FIELD).size(), fieldBefore - 1);
  ASSERT_TRUE(undo->visible());
  const Platform::RectTransform& undoRect = RectOf(undo->gameObject());
  {
    auto played = HudDraw(game.engine(), "undo");
    ASSERT_NE(played, nullptr);
    EXPECT_GT(Share(*played, undoRect, HudLooks::kBlue), 0.3f) << "the undo button is drawn";
  }
  const int32_t freeUndos = undo->FreeUses();
  const std::string priceShown = undo->priceLabel_->text();
  const int32_t coinsBeforeUndo = profile->Coins();
  ASSERT_TRUE(player.TapButton(*undo->button.get()));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(storage->GetCards(TypesOfCardPlaces::FIELD).size(), fieldBefore) << "the card is back";
  EXPECT_FALSE(undo->visible());
  if (freeUndos > 0) {
    EXPECT_EQ(priceShown, "free " + std::to_string(freeUndos));
    EXPECT_EQ(undo->FreeUses(), freeUndos - 1);
    EXPECT_EQ(profile->Coins(), coinsBeforeUndo);
  } else {
    EXPECT_EQ(std::to_string(coinsBeforeUndo - profile->Coins()), priceShown) << "the price shown is the price paid";
  }
  EXPECT_EQ(hud->guiCoinsCounterManager->shownCoins(), profile->Coins());

  // Cards are played until the round holds coins; the menu's exit then asks with the lose dialog.
  for (int i = 0; i < 4000 && Ledger().PendingCoins() == 0; ++i) player.PlayStep();
  const int32_t pending = Ledger().PendingCoins();
  ASSERT_GT(pending, 0);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  const int32_t coinsBeforeLeaving = profile->Coins();
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  auto* lose = dynamic_cast<RadevoGameLoseDialog*>(TillbrookTest::WaitForDialog(player, "RadevoGameLoseDialog"));
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(lose->shownCoins(), pending);
  auto loseShot = HudDraw(game.engine(), "lose_dialog");
  ASSERT_NE(loseShot, nullptr);
  EXPECT_GT(Share(*loseShot, RectOf(lose->gameObject()), {1, 0.96f, 0.86f, 1}), 0.3f) << "the dialog's panel";
  EXPECT_FALSE(hud->guiCoinsCounterManager->gameObject().activeInHierarchy()) << "the HUD's counters make way";
  // The dialog and its backdrop draw over what the HUD still shows.
  ASSERT_TRUE(undo->visible());
  EXPECT_LT(Share(*loseShot, undoRect, HudLooks::kBlue), 0.05f) << "the backdrop darkens the undo button";

  // Staying: the round goes on with its coins.
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "NO"));
  ASSERT_TRUE(player.StepUntil([&] { return player.TopDialog() == nullptr && player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(Ledger().PendingCoins(), pending);
  EXPECT_FALSE(player.Round()->gameSessionModel()->WasFinished());
  EXPECT_TRUE(hud->guiCurrencyStorageManager->gameObject().activeSelf()) << "the coin safe is back";

  // Leaving: a defeat, the coins gone, the consolation prize, the map.
  const std::shared_ptr<GameSessionModel> session = player.Round()->gameSessionModel();
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "RadevoGameLoseDialog"), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "OK"));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "CompensationRewardDialog"), nullptr) << "the consolation prize";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_TRUE(session->WasFinished());
  EXPECT_FALSE(session->IsVictory());
  EXPECT_EQ(Ledger().PendingCoins(), 0);
  const int32_t prize = profile->Coins() - coinsBeforeLeaving;
  EXPECT_GT(prize, 0) << "the consolation prize is granted";
  EXPECT_NE(prize, pending);
  const int32_t coinsAfter = profile->Coins();

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 0);
}

// A won round: its dialog shows the coins the round holds and the stars, the main button collects
// them (the player's coins grow by exactly that) and leads to the map; the profile keeps it.
TEST(AssembledHud, AWonRoundIsCollectedFromItsDialogAndTheCoinsAreStored) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kHudWinningSeed));
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  const auto profile = game.Profile();
  const int32_t coinsBefore = profile->Coins();
  const std::shared_ptr<GameSessionModel> session = player.Round()->gameSessionModel();
  auto winShows = [&] {
    BaseDialog* d = player.TopDialog();
    return d && d->ClassName() == RadevoGameWinDialog::kClassName;
  };
  for (int i = 0; i < 20000 && !winShows(); ++i) player.PlayStep();
  auto* win = dynamic_cast<RadevoGameWinDialog*>(TillbrookTest::WaitForDialog(player, RadevoGameWinDialog::kClassName));
  ASSERT_NE(win, nullptr) << "the bot wins the first level under this seed";
  const int32_t pending = Ledger().PendingCoins();
  EXPECT_GT(pending, 0);
  EXPECT_EQ(win->shownCoins(), pending);
  EXPECT_EQ(win->shownStars(), session->Stars());
  EXPECT_EQ(win->acceptRewardButtonLabel_->text(), HudTexts::Localize("standard_text_claim"));
  EXPECT_FALSE(win->returnButton_->activeSelf());
  EXPECT_FALSE(win->adButton_->activeSelf()) << "no ad to watch";

  auto shot = HudDraw(game.engine(), "win_dialog");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(Share(*shot, RectOf(win->gameObject()), {1, 0.96f, 0.86f, 1}), 0.3f) << "the dialog's panel";
  // The HUD's counters make way for the dialog.
  GameHUDManager* hud = HudHudOf(player);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->guiCoinsCounterManager->gameObject().activeInHierarchy());

  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "COLLECT"));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_TRUE(session->IsVictory());
  EXPECT_EQ(profile->Coins(), coinsBefore + pending);
  EXPECT_EQ(Ledger().PendingCoins(), 0);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + pending);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
}

// An ad network that attaches its player to the round's bonus placement: the won round's dialog
// offers the ad, a watched ad books the round's coins and the placement's share more, once, and
// the coins outlast a restart. Every tap on the dialog clicks.
TEST(AssembledHud, AWatchedAdOnTheWinDialogBooksItsBonusOnceAndItIsStored) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kHudWinningSeed));
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  auto hud = std::dynamic_pointer_cast<RoundHud>(player.Round()->hud());
  ASSERT_TRUE(hud && hud->dialogs());
  AdditionalRewardForAdMediator* ad = hud->dialogs()->bonusAd();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->IsAvailable()) << "no ad network ships: no ad is offered";
  int adsPlayed = 0;
  ad->SetAdPlayer([&](std::function<void(bool)> done) {
    ++adsPlayed;
    done(true);
  });
  std::map<std::string, int64_t> booked;
  Ledger().OnCoinsWereChanged.Add([&](int32_t amount, const std::string& from) { booked[from] += amount; });
  const int32_t coinsBefore = game.Profile()->Coins();

  auto winShows = [&] {
    BaseDialog* d = player.TopDialog();
    return d && d->ClassName() == RadevoGameWinDialog::kClassName;
  };
  for (int i = 0; i < 20000 && !winShows(); ++i) player.PlayStep();
  auto* win = dynamic_cast<RadevoGameWinDialog*>(TillbrookTest::WaitForDialog(player, RadevoGameWinDialog::kClassName));
  ASSERT_NE(win, nullptr) << "the bot wins the first level under this seed";
  const int32_t pending = Ledger().PendingCoins();
  ASSERT_GT(pending, 0);
  ASSERT_TRUE(win->adButton_->activeSelf()) << "the ad is offered";

  std::vector<SoundKey> sounds;
  UiServices::dialogSound = [&](SoundKey key) { sounds.push_back(key); };
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "APPLY"));
  player.Step(5);
  EXPECT_EQ(adsPlayed, 1);
  EXPECT_FALSE(win->adButton_->activeSelf());
  const int32_t bonus = static_cast<int32_t>(std::ceil(static_cast<double>(ad->Multiplier()) * pending));
  EXPECT_GT(bonus, 0);
  EXPECT_EQ(booked["LevelBonus"], pending);
  EXPECT_EQ(booked["AdvertisementBonus"], bonus);
  EXPECT_EQ(win->shownCoins(), pending + bonus);
  EXPECT_FALSE(TillbrookTest::TapDialogAction(player, "APPLY")) << "the ad is watched once";

  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "COLLECT"));
  UiServices::dialogSound = nullptr;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundKey::Click), 2) << "both taps click";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(adsPlayed, 1);
  EXPECT_EQ(booked["LevelBonus"], pending) << "the collect after the ad books nothing more";
  EXPECT_EQ(booked["AdvertisementBonus"], bonus);
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + pending + bonus);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + pending + bonus);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), 1);
}

}  // namespace
