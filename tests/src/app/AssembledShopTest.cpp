// The shop's ways in on the map, in the game as it ships: a tap on the HUD's coin counter opens the
// market (whose own coin counter shows the balance and takes no tap), and the piggy bank's badge
// in the HUD's badge column, into which the coins of a won level fly and are counted in, frame by
// frame, stored, and shown again after a restart; a tap on the badge opens the jar's buy dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "AssembledGame.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "platform/codec/Guid.h"
#include "platform/storage/TempDir.h"
#include "src/app/DialogLayout.h"
#include "src/app/MarketScroll.h"
#include "src/app/OldMapSave.h"
#include "src/app/PackagedDataCopy.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"
#ifdef TB_HAVE_STANDIN
#include "server/standin/ValidatePurchaseStandIn.h"
#endif
#include "ads/RewardedAdPlacement.h"
#include "app/AppManager.h"
#include "app/GamePlayer.h"
#include "core/ActionManager.h"
#include "data/ConvertRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/RouletteRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/PiggyBadge.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/piggybank/PiggyBankManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapActionManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelDialogs.h"
#include "map/WheelLevelEndBadge.h"
#include "map/progress/RouletteManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/hud/GUIHudViews.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/components/AnimatedCounter.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/views/FXAction.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kShopWinningSeed = 1;

PiggyBankManager* Piggy() {
  const auto modules = AppManager::GetInheritorsOf<PiggyBankManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

MarketManager* ShopMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

bool ShopStepFramesUntil(AssembledGame& game, const std::function<bool()>& done, int frames = 60 * 20) {
  for (int i = 0; i < frames && !done(); ++i) game.player().Step();
  return done();
}

// The coins of the missions' rewards waiting in the stored profile for their chest.
int32_t WaitingMissionCoins(const nlohmann::json& profile) {
  int32_t coins = 0;
  const auto missions = profile.value("Missions", nlohmann::json::object());
  for (const auto& waiting : missions.value("availableRewards", nlohmann::json::array()))
    for (const auto& reward : waiting.value("Rewards", nlohmann::json::array()))
      if (reward.value("RewardType", -1) == static_cast<int>(RewardTypes::coins)) coins += reward.value("Count", 0);
  return coins;
}

template <class T>
T* ShopTop(AssembledGame& game) {
  return dynamic_cast<T*>(game.player().TopDialog());
}

Platform::Button* ShopActionButton(BaseDialog& dialog, const std::string& action) {
  for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false))
    if (b->buttonAction() && b->buttonAction()->GetAction() == action) return b->gameObject().GetComponent<Platform::Button>();
  return nullptr;
}

// The map at rest, its start-of-screen dialogs answered, ready for the player.
RadevoLevelMapScreen* MapAtRest(AssembledGame& game) {
  if (!game.AnswerStartDialogs()) return nullptr;
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->playButton()) return nullptr;
  if (!ShopStepFramesUntil(game, [&] { return game.player().MapWaitsForPlayer(); })) return nullptr;
  game.player().Step(120);
  return map;
}

PiggyBadgeContainer* PiggySlot(RadevoLevelMapScreen& map) {
  BaseBadgeContainer* cell = map.hud() ? map.hud()->GetBadgeContainer("piggyBadgeContainer") : nullptr;
  return cell ? cell->gameObject().GetComponentInChildren<PiggyBadgeContainer>(true) : nullptr;
}

std::string CounterText(PiggyBadge& badge) {
  auto* label = badge.counter.get() ? badge.counter->gameObject().GetComponent<Platform::TextLabel>() : nullptr;
  return label ? label->text() : std::string();
}

void ShopKeep(Platform::Engine& engine, const std::string& name) {
  const char* dir = std::getenv("TB_SHOTS_DIR");
  if (!dir || !*dir) return;
  auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
  if (!renderer) return;
  renderer->RenderFrame(engine);
  renderer->SavePng(std::string(dir) + "/" + name + ".png");
}

}  // namespace

TEST(AssembledShop, ATapOnTheMapsCoinCounterOpensTheMarketWhoseOwnCounterShowsTheCoinsAndTakesNoTap) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  GUICoinsCounterManager* counter = map->hud()->coinsCounter.get();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->button.get(), nullptr) << "the map's coin counter takes no tap";
  ASSERT_EQ(ShopTop<MarketDialog>(game), nullptr);

  ASSERT_TRUE(game.player().TapButton(*counter->button.get()));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<MarketDialog>(game) != nullptr; }))
      << "no market after the counter's tap";
  game.player().Step(120);
  MarketDialog* market = ShopTop<MarketDialog>(game);
  ASSERT_NE(market, nullptr);
  DialogCoinsCounterManager* own = market->coinsCounter.get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->shownCoins(), game.Profile()->Coins());

  // The market's own counter: a tap on it queues nothing (else a second market would follow the
  // first one's closing).
  auto* ownRect = own->gameObject().GetComponent<Platform::RectTransform>();
  ASSERT_NE(ownRect, nullptr);
  game.player().TapAt(GamePlayer::ScreenPointOf(*ownRect));
  game.player().Step(120);
  EXPECT_EQ(ShopTop<MarketDialog>(game), market);
  ShopKeep(game.engine(), "market_from_coin_counter");

  // Left, the market is gone for good, and the counter opens it again.
  Platform::Button* cancel = ShopActionButton(*market, MarketDialogMediator::kCancel);
  ASSERT_NE(cancel, nullptr);
  game.player().TapButton(*cancel);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  game.player().Step(180);
  EXPECT_EQ(game.player().TopDialog(), nullptr) << "the tap on the market's own counter queued another market";
  ASSERT_TRUE(game.player().TapButton(*counter->button.get()));
  EXPECT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<MarketDialog>(game) != nullptr; }))
      << "the counter opens the market once only";
}

TEST(AssembledShop, AWonLevelsCoinsFlyIntoThePiggyBadgeAreCountedInAndStayAfterARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  // A player whose jar is open and was introduced (as after reaching the jar's glade): the round's
  // set-up starts the jar, the test opens it.
  PiggyBankManager* piggy = Piggy();
  ASSERT_NE(piggy, nullptr);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return piggy->model() != nullptr; })) << "the round's set-up started no jar";
  piggy->model()->unlocked = true;
  piggy->model()->featureIsIntroduced = true;
  piggy->model()->featureWidgetIsRestarted = false;
  const int32_t before = piggy->model()->currentCoinAmount;
  const int32_t win = piggy->GetCurrentValues().coinsForVictory;
  const int32_t total = piggy->GetCurrentValues().maxCoinAmount;
  ASSERT_GT(win, 0);
  ASSERT_LT(before + win, total);

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_EQ(piggy->model()->currentCoinAmount, before + win) << "the won level deposited nothing";
  ASSERT_TRUE(game.PlayUntilMap());
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return PiggySlot(*map) != nullptr; })) << "no jar slot in the map HUD";
  PiggyBadgeContainer* slot = PiggySlot(*map);

  // The badge shows the balance without the coins on their way; then they land and count in.
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return slot->piggyBadge() != nullptr; })) << "no jar badge on the map";
  PiggyBadge* badge = slot->piggyBadge();
  EXPECT_EQ(CounterText(*badge), "15,000");
  CollectRewardsUntil(
      game.player(), [&] { return badge->PlayingClip() == PiggyBadge::DEPOSIT; }, 60 * 60);
  ASSERT_EQ(badge->PlayingClip(), PiggyBadge::DEPOSIT) << "the coins never reached the badge";
  EXPECT_EQ(piggy->model()->pendingCoinAmount, 0);
  EXPECT_EQ(piggy->model()->pendingDepositAnimation, DepositAnimation::None);
  // Counted over frames: part-way after a third of the count, the new balance at its end.
  game.player().Step(15);
  const std::string midway = CounterText(*badge);
  EXPECT_NE(midway, "15,000");
  EXPECT_NE(midway, "15,500");
  game.player().Step(60);
  EXPECT_EQ(CounterText(*badge), "15,500");
  EXPECT_TRUE(badge->PlayingClip().empty());
  EXPECT_FALSE(badge->IsFull());
  ShopKeep(game.engine(), "piggy_badge_after_deposit");

  // A tap on the badge opens the jar's buy dialog.
  ASSERT_TRUE(MapAtRest(game) != nullptr);
  auto* badgeButton = badge->gameObject().GetComponent<Platform::Button>();
  ASSERT_NE(badgeButton, nullptr);
  ASSERT_TRUE(game.player().TapButton(*badgeButton));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<PiggyBankDialog>(game) != nullptr; }))
      << "the badge's tap opened nothing";
  // Its explanation stands in for the jar's parts and gives them back as they were.
  PiggyBankDialog* jar = ShopTop<PiggyBankDialog>(game);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return !jar->IsAppearing(); }));
  ASSERT_TRUE(jar->buyButton->activeSelf());
  ASSERT_FALSE(jar->continueButton->activeSelf());
  // The jar is drawn, with the clips its purchase plays.
  Platform::ClipPlayer* pig = jar->jarAnimation.get();
  ASSERT_NE(pig, nullptr);
  EXPECT_TRUE(pig->gameObject().activeInHierarchy());
  EXPECT_TRUE(pig->HasClip(PiggyBankDialog::kPrepareToBreakClip) && pig->HasClip(PiggyBankDialog::kBreakClip));
  Platform::Button* info = ShopActionButton(*jar, "OpenInfoDialog");
  ASSERT_NE(info, nullptr);
  game.player().TapButton(*info);
  game.player().Step(5);
  EXPECT_TRUE(jar->InfoLayerShown());
  EXPECT_FALSE(jar->buyButton->activeSelf());
  EXPECT_FALSE(pig->gameObject().activeInHierarchy()) << "the explanation stands in for the jar too";
  Platform::Button* back = ShopActionButton(*jar, "CloseInfoDialog");
  ASSERT_NE(back, nullptr);
  game.player().TapButton(*back);
  game.player().Step(5);
  EXPECT_FALSE(jar->InfoLayerShown());
  EXPECT_TRUE(jar->buyButton->activeSelf());
  EXPECT_TRUE(pig->gameObject().activeInHierarchy());
  EXPECT_FALSE(jar->continueButton->activeSelf());
  EXPECT_EQ(ShopTop<PiggyBankDialog>(game), jar);

  // Stored: the coins are shown, nothing waits; after a restart the badge shows them at once.
  const nlohmann::json stored = game.StoredProfile();
  game.Stop();
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  PiggyBankManager* again = Piggy();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->model(), nullptr);
  EXPECT_EQ(again->model()->currentCoinAmount, before + win);
  EXPECT_EQ(again->model()->pendingCoinAmount, 0);
  EXPECT_EQ(again->GetAcceptedCoins(), before + win);
  ASSERT_TRUE(stored.contains("PiggyBank") && stored["PiggyBank"].contains("model")) << stored.dump().substr(0, 300);
  EXPECT_EQ(stored["PiggyBank"]["model"].value("pendingCoinAmount", -1), 0);
  EXPECT_EQ(stored["PiggyBank"]["model"].value("currentCoinAmount", -1), before + win);
  ASSERT_TRUE(game.PlayUntilMap());
  RadevoLevelMapScreen* mapAgain = game.player().Map();
  ASSERT_NE(mapAgain, nullptr);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return PiggySlot(*mapAgain) != nullptr; }));
  PiggyBadgeContainer* slotAgain = PiggySlot(*mapAgain);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return slotAgain->piggyBadge() != nullptr; }));
  game.player().Step(2);
  EXPECT_EQ(CounterText(*slotAgain->piggyBadge()), "15,500");

  // The jar in the market: not full, so on the full list only; its card opens the jar's buy dialog.
  ASSERT_NE(MapAtRest(game), nullptr);
  ASSERT_TRUE(game.player().TapButton(*mapAgain->hud()->coinsCounter->button.get()));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<MarketDialog>(game) != nullptr; }));
  game.player().Step(120);
  MarketDialog* shop = ShopTop<MarketDialog>(game);
  ASSERT_NE(shop, nullptr);
  const auto shortList = shop->ShownProducts();
  EXPECT_EQ(std::count(shortList.begin(), shortList.end(), std::string("piggy_bank")), 0)
      << "a jar not full stays off the short list";
  Platform::Button* more = ShopActionButton(*shop, MarketDialogMediator::kMoreOffers);
  ASSERT_NE(more, nullptr);
  game.player().TapButton(*more);
  game.player().Step(120);
  const auto full = shop->ShownProducts();
  ASSERT_EQ(std::count(full.begin(), full.end(), std::string("piggy_bank")), 1) << "the jar's card is on the full list";
  auto* tile = dynamic_cast<PiggyBankMarketProductView*>(shop->Card("piggy_bank"));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->balanceText->text(), "15,500");
  EXPECT_FALSE(tile->fullIndicator->activeSelf());
  ShopKeep(game.engine(), "market_piggy_tile");
  ASSERT_TRUE(DragIntoTheWindow(game, *shop, "piggy_bank")) << "the full list scrolls to the jar's card";
  ASSERT_TRUE(game.player().TapButton(*tile->buyButton.get()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<PiggyBankDialog>(game) != nullptr; }))
      << "the jar's card opened nothing";
  game.player().Step(60);
  EXPECT_EQ(ShopTop<MarketDialog>(game), nullptr);
}

// The full jar takes its place in the order of the map's popups: it offers its break by itself
// when the map opens, once, and a restart over the same data does not offer it again.
TEST(AssembledShop, AJarFilledByTheRoundOffersItsBreakByItselfWhenTheMapOpensAndOnlyOnce) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  // Past the first visit of the map, whose play-button lesson holds the popups behind it.
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(MapAtRest(game) != nullptr);
  PiggyBankManager* piggy = Piggy();
  ASSERT_NE(piggy, nullptr);
  ASSERT_NE(piggy->model(), nullptr);
  piggy->model()->unlocked = true;
  piggy->model()->featureIsIntroduced = true;
  piggy->model()->featureWidgetIsRestarted = false;
  const int32_t win = piggy->GetCurrentValues().coinsForVictory;
  piggy->model()->currentCoinAmount = piggy->GetCurrentValues().maxCoinAmount - win;
  ASSERT_FALSE(piggy->NeedToShowDialog());

  ASSERT_TRUE(game.PressPlay());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(piggy->NeedToShowDialog()) << "the won round did not fill the jar";
  // The map's other popups answered as a player going on does, until the jar comes or they end.
  const auto jarOffered = [&game] {
    return game.AnswerStartDialogsUntil([&game] { return ShopTop<PiggyBankDialog>(game) != nullptr; });
  };
  ASSERT_TRUE(jarOffered()) << "the full jar did not offer itself when the map opened";
  PiggyBankDialog* jar = ShopTop<PiggyBankDialog>(game);
  ASSERT_NE(jar, nullptr) << "the full jar did not offer itself when the map opened";
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return !jar->IsAppearing(); }));
  ShopKeep(game.engine(), "piggy_full_by_itself");
  Platform::Button* close = ShopActionButton(*jar, "CloseMainDialog");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(game.player().TapButton(*close));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<PiggyBankDialog>(game) == nullptr; }));
  ASSERT_TRUE(MapAtRest(game) != nullptr);
  EXPECT_EQ(game.StoredProfile()["PiggyBank"]["model"].value("fullPiggyDialogWasShown", false), true);

  game.Stop();
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  ASSERT_TRUE(StepInRealTimeUntil(game, [] {
    return ShopMarket() && ShopMarket()->CanSell(PiggyBankDialogMediator::kProductId);
  })) << "the store sells the jar";
  EXPECT_FALSE(jarOffered()) << "the jar offered its break a second time";
#ifdef TILLBROOK_DEV_TOOLS
  // Nor after the next round of the new session: the jar is still the full one the player has seen.
  ASSERT_TRUE(piggy = Piggy());
  ASSERT_TRUE(piggy->model()->currentCoinAmount >= piggy->GetCurrentValues().maxCoinAmount);
  game.Profile()->SetCoins(100000);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_FALSE(jarOffered()) << "the jar seen full offered its break again in a later session";
#endif
}

TEST(AssembledShop, TheWinDialogsWheelBadgeCountsTheRoundsStarsAndOpensTheWheelsInfoOnATap) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  const auto wheels = AppManager::GetInheritorsOf<RouletteManager>();
  ASSERT_EQ(wheels.size(), 1u);
  RouletteManager* wheel = wheels.front();
  const int32_t starsBefore = game.Profile()->UserRouletteData ? game.Profile()->UserRouletteData->StarsProgress() : 0;

  // The bot plays the round; the player stops at the win dialog.
  RadevoGameWinDialog* win = nullptr;
  for (int i = 0; i < 60 * 600 && !(win = ShopTop<RadevoGameWinDialog>(game)); ++i) game.player().PlayStep();
  ASSERT_NE(win, nullptr) << "the round was not won";
  ASSERT_EQ(win->badges().size(), 1u) << "no wheel badge in the win dialog";
  auto* badge = dynamic_cast<WheelOfFortuneLevelEndBadge*>(win->badges().front().get());
  ASSERT_NE(badge, nullptr);
  const int32_t roundStars = win->shownStars();
  ASSERT_GT(roundStars, 1) << "a won round brings stars";
  const int32_t target = game.Profile()->UserRouletteData->StarsToComplete();
  const int32_t after = std::min(starsBefore + roundStars, target);

  // Frame by frame: the old stars, a count part-way, then the new ones; a tap too early opens nothing.
  ASSERT_TRUE(ShopStepFramesUntil(
      game, [&] { return badge->counting(); }, 120))
      << "the badge never counted";
  EXPECT_TRUE(badge->shining());
  EXPECT_LT(badge->shownValue(), after);
  auto* badgeButton = badge->gameObject().GetComponentInChildren<Platform::Button>();
  ASSERT_NE(badgeButton, nullptr);
  game.player().TapButton(*badgeButton);
  game.player().Step(2);
  EXPECT_EQ(ShopTop<RadevoGameWinDialog>(game), win) << "an info dialog opened before the badges had counted";
  game.player().Step(60);
  EXPECT_FALSE(badge->counting());
  EXPECT_EQ(badge->shownValue(), after);
  game.player().Step(60);
  ShopKeep(game.engine(), "win_dialog_wheel_badge");

  // Counted: the tap opens the wheel's info dialog over the win dialog, with the stars after the round.
  game.player().TapButton(*badgeButton);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<InfoDialog>(game) != nullptr; }))
      << "the badge's tap opened nothing";
  InfoDialog* info = ShopTop<InfoDialog>(game);
  ASSERT_NE(info->text.get(), nullptr);
  const std::string expected = std::to_string(starsBefore + roundStars) + "/" + std::to_string(target);
  EXPECT_NE(info->text->text().find(expected), std::string::npos) << info->text->text();
  EXPECT_EQ(wheel->InfoDialogStarsAmount(), starsBefore + roundStars);

  // Closed, then collected: the stars reach the wheel when the round is left, stored across a restart.
  Platform::Button* ok = info->buttonOk.get() ? info->buttonOk->button() : nullptr;
  ASSERT_NE(ok, nullptr);
  game.player().TapButton(*ok);
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<RadevoGameWinDialog>(game) == win; }));
  game.player().Step(30);
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  const bool onMap = game.PlayUntilMap();
  BaseDialog* top = game.player().TopDialog();
  ASSERT_TRUE(onMap) << "scene " << game.player().ActiveScene() << ", top " << (top ? top->ClassName() : std::string("none"));
  EXPECT_EQ(game.Profile()->UserRouletteData->StarsProgress(), starsBefore + roundStars);
  game.Stop();
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  ASSERT_NE(game.Profile()->UserRouletteData, nullptr);
  EXPECT_EQ(game.Profile()->UserRouletteData->StarsProgress(), starsBefore + roundStars);
}

TEST(AssembledShop, AWatchedAdDoublesTheFreeWheelsCoinPrize) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  const auto wheels = AppManager::GetInheritorsOf<RouletteManager>();
  ASSERT_EQ(wheels.size(), 1u);
  RouletteManager* wheel = wheels.front();
  ASSERT_NE(wheel->AdPlacement(), nullptr);
  EXPECT_FALSE(wheel->AdPlacement()->IsAvailable()) << "no ad network ships: no ad is offered";
  // An ad network attaches its player; every ad is watched to its end.
  int adsPlayed = 0;
  wheel->AdPlacement()->SetAdPlayer([&](std::function<void(bool)> done) {
    ++adsPlayed;
    done(true);
  });
  // A player whose wheel is full, with its coin prize spun at the last visit.
  auto record = game.Profile()->UserRouletteData;
  ASSERT_NE(record, nullptr);
  record->SetStarsProgress(record->StarsToComplete());
  record->SetPendingReward(RouletteRewardType::CoinsMedium);
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());

  WheelOfFortuneDialog* dialog = nullptr;
  auto prizeShown = [&] {
    auto* d = dynamic_cast<WheelOfFortuneDialog*>(game.player().TopDialog());
    return (dialog = d && !d->IsAppearing() && d->IsPrizeShown() ? d : nullptr) != nullptr;
  };
  CollectRewardsUntil(game.player(), prizeShown, 60 * 60);
  ASSERT_TRUE(prizeShown()) << "the map does not open the wheel on its prize";
  ASSERT_EQ(dialog->CurrentRewardType(), RouletteRewardType::CoinsMedium);
  Platform::SceneObject* adButton = dialog->adsButton.get();
  ASSERT_NE(adButton, nullptr);
  ASSERT_TRUE(adButton->activeInHierarchy()) << "the ad is offered for a coin prize";
  EXPECT_TRUE(TillbrookTest::LaidOutWithoutOverlap(game, *dialog, TillbrookTest::SpokeOverSector))
      << "the prize's words clear of the ad's button";
  const std::string single = dialog->prizeLabel->text();

  ASSERT_TRUE(game.player().TapButton(*adButton->GetComponent<Platform::Button>()));
  game.player().Step(5);
  EXPECT_EQ(adsPlayed, 1);
  EXPECT_FALSE(adButton->activeSelf());
  const std::string doubled = dialog->prizeLabel->text();
  EXPECT_NE(doubled, single);
  EXPECT_NE(doubled.find("<color=#FFCF6D>"), std::string::npos) << doubled;
  ShopKeep(game.engine(), "wheel_prize_after_ad");

  const int64_t coins = game.Profile()->Coins();
  const int64_t wheelBefore = Booked("WheelOfFortune"), adBefore = Booked("AdvertisementWheel");
  ASSERT_TRUE(game.player().TapButton(*dialog->collectButton.get()->GetComponent<Platform::Button>()));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return Booked("WheelOfFortune") > wheelBefore; }));
  const int64_t prize = Booked("WheelOfFortune") - wheelBefore;
  EXPECT_GT(prize, 0);
  EXPECT_EQ(Booked("AdvertisementWheel") - adBefore, prize) << "the ad's half is booked on its own";
  game.player().Step(240);
  EXPECT_EQ(game.Profile()->Coins(), coins + 2 * prize);
  // The coins are stored.
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  EXPECT_EQ(game.Profile()->Coins(), coins + 2 * prize);
  EXPECT_EQ(game.Profile()->UserRouletteData->PendingReward(), RouletteRewardType::None);
}

TEST(AssembledShop, AnOldSavesExchangedStarsFlyToTheirGladeWhenTheExchangeLetsThemGo) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  WriteOldMapSave(*game.Profile());
  ASSERT_TRUE(game.Restart());
  auto p = game.Profile();
  ASSERT_TRUE(p->MovedToRadevo());
  const int32_t gladeStars = p->RadevoConvertResultsData->gladeStars;
  ASSERT_GT(gladeStars, 0);

  // Through the chest to the exchange dialog.
  BaseDialog* exchange = GoOnUntilTheDialog(game.player(), "ExchangeProgressDialog", 60 * 30);
  ASSERT_NE(exchange, nullptr);
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  // The glade that got the stars has them to show.
  Glade* glade = nullptr;
  for (const auto& g : map->map()->Glades)
    if (g.get() && g->record() && g->record()->ProgressStarsToShow == gladeStars) glade = g.get();
  ASSERT_NE(glade, nullptr) << "no glade holds the converted stars to show";

  std::vector<LevelMapFlyingpointsAnimation::Data> flights;
  ActionManager* queue = AppManager::mainActionManager.get();
  const auto listener = queue->AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type != MapActionTypes::FLYING_LEVEL_MAP_STARS) return;
    if (const auto* d = a->DataAs<LevelMapFlyingpointsAnimation::Data>()) flights.push_back(*d);
  });
  ASSERT_TRUE(game.player().StepUntil([&] { return GamePlayer::GoingOnButton(*exchange) != nullptr; }, 120));
  ASSERT_TRUE(game.player().TapButton(*GamePlayer::GoingOnButton(*exchange)));
  ASSERT_TRUE(game.player().StepUntil([&] { return !flights.empty(); }, 120)) << "no star flight after the exchange";
  queue->RemoveListenerOfAdding(typeid(FXAction), listener);
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_EQ(flights[0].points, gladeStars);
  EXPECT_EQ(flights[0].worldTargetPositionTransform.get(), glade->GetStarsTarget());
  EXPECT_NE(flights[0].worldDropPositionTransform.get(), nullptr);
  // In flight the stars are still to show; landed, the glade shows them.
  EXPECT_GT(glade->record()->ProgressStarsToShow, 0);
  ASSERT_TRUE(game.player().StepUntil([&] { return glade->record()->ProgressStarsToShow == 0; }, 60 * 10))
      << "the stars never landed";
  EXPECT_FALSE(p->RadevoConvertResultsData->ConvertComplete);
  const int32_t stars = p->Stars();

  // Shown once: after a restart no exchange and no flight again.
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Stars(), stars);
  EXPECT_FALSE(game.Profile()->RadevoConvertResultsData->ConvertComplete);
}

#ifdef TB_HAVE_STANDIN
TEST(AssembledShop, APurchaseConfirmedAfterARestartIsShownOnceOnTheMapWithItsCoins) {
  const std::string signingKey = Platform::NewGuid(), receiptKey = Platform::NewGuid();
  setenv("TILLBROOK_BACKEND_SECRET_KEY", signingKey.c_str(), 1);
  setenv("TILLBROOK_STORE_RECEIPT_KEY", receiptKey.c_str(), 1);
  ValidatePurchaseStandIn server(signingKey, receiptKey);
  const int port = server.Start();
  ASSERT_GT(port, 0);
  // The server cannot be reached while the player pays: the store keeps the purchase open.
  server.SetMode(ValidatePurchaseStandIn::Mode::HttpError, 503);
  Platform::Testing::TempDir dir;
  AssembledGame game;
  CopyPackagedDataWithRecord(game.assetsDir(), dir.path() / "assets",
                             {{"realPayments", true}, {"target", 1}, {"serverUrl", server.BaseUrl()}});
  game.SetAssetsDir(dir.path() / "assets");
  ASSERT_TRUE(game.Start(kShopWinningSeed));
  auto market = [] {
    const auto modules = AppManager::GetInheritorsOf<MarketManager>();
    return modules.size() == 1 ? modules[0] : nullptr;
  };
  ASSERT_TRUE(ShopStepFramesUntil(
      game, [&] { return market() && market()->IsAvailable(); }, 60 * 30));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  int32_t packCoins = 0;
  for (const auto& r : market()->GetProduct("coin_pack_s")->Rewards())
    packCoins += r.RewardType == RewardTypes::coins ? r.Count : 0;
  ASSERT_GT(packCoins, 0);
  const int32_t coinsBefore = game.Profile()->Coins();

  // Through the coin counter into the market, and a coin pack bought.
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
  ASSERT_TRUE(ShopStepFramesUntil(game, [&] { return ShopTop<MarketDialog>(game) != nullptr; }));
  game.player().Step(240);
  MarketDialog* shop = ShopTop<MarketDialog>(game);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(
      game.player().TapButton(*shop->Card("coin_pack_s")->buyButton.get()->gameObject().GetComponent<Platform::Button>()));
  const auto openWithTheStore = [&] {
    std::ifstream in(game.dataDir() / "store-purchases.json");
    const auto journal = nlohmann::json::parse(in, nullptr, false);
    return journal.is_object() ? journal.value("open", nlohmann::json::array()).size() : size_t{0};
  };
  ASSERT_TRUE(ShopStepFramesUntil(
      game, [&] { return openWithTheStore() == 1; }, 60 * 20))
      << "the store charged nothing";
  game.player().Step(120);
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore) << "nothing granted without the server's word";
  game.Stop();

  // Started again with the server back: the store reports the purchase, the server confirms it,
  // and the map shows it once.
  server.SetMode(ValidatePurchaseStandIn::Mode::Confirm);
  // A mission's task finished in the round waits in its chest, collected on the way at the start.
  const int32_t missionCoins = WaitingMissionCoins(game.StoredProfile());
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  // The start's other dialogs (a mission's reward, say) are answered on the way, as a player does.
  auto* success = dynamic_cast<PurchaseSuccessfulAnimatableDialog*>(
      TillbrookTest::GoOnUntilTheDialog(game.player(), PurchaseSuccessfulAnimatableDialog::kClassName, 60 * 60));
  ASSERT_NE(success, nullptr) << "the purchase confirmed at the start was not shown";
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + packCoins + missionCoins) << "granted once, before it shows";
  ASSERT_EQ(success->shownRewards().size(), 1u);
  EXPECT_EQ(success->shownRewards()[0].RewardType, RewardTypes::coins);
  EXPECT_EQ(success->shownRewards()[0].Count, packCoins);
  EXPECT_TRUE(market()->NeedToShow());
  game.player().Step(180);
  ShopKeep(game.engine(), "purchase_shown_after_restart");
  ASSERT_TRUE(ShopStepFramesUntil(
      game,
      [&] {
        BaseDialog* top = game.player().TopDialog();
        if (!top) return true;
        if (!top->IsAppearing())
          if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
        return false;
      },
      60 * 30));
  EXPECT_FALSE(market()->NeedToShow()) << "the purchase is marked shown";
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + packCoins + missionCoins);
  EXPECT_EQ(server.ConfirmedCount(), 1);

  // Once only: a further start shows nothing and grants nothing.
  ASSERT_TRUE(game.Restart(kShopWinningSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  game.player().Step(300);
  EXPECT_EQ(ShopTop<PurchaseSuccessfulAnimatableDialog>(game), nullptr);
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + packCoins + missionCoins);
}
#endif

}  // namespace TillbrookTest
