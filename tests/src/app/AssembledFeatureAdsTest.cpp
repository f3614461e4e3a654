// The features' rewarded ads in the game as it ships, in its window over the stand-in ad service:
// the round's cards for a video come into the empty deck once a round and keep their count of the
// play session; the market's chest for a video pays the jackpot on the first view ever, its card then
// counts the views left, and the counts are the stored profile's after a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "ads/AdsManager.h"
#include "ads/RewardedAdPlacement.h"
#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketDialog.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/views/CoinCounters.h"
#include "game/table/CardStorage.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/services/AdScreen.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/AddCardsForAdButton.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "ui/framework/DialogButton.h"

namespace {
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

// Must run before Start, so that the steering file is already in the data directory when the game
// comes up. The stream is a temporary and closes at the end of its statement, which leaves the
// whole file on disk. With these values an ad answers after 20 ms and runs for 0.3 s, so a test
// can wait a video out in real time.
void FeatureAdsSteer(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(OutsideServicesSteeringFile(dir)) << R"({"ads": {"latencyMs": 20, "adSeconds": 0.3}})";
}

// Wins the first round through the developer tools' shortcut instead of playing it card by card,
// then waits for the map and answers what it shows. It is false at the first step that does not
// come about, and the tests assert on that.
bool ToTheMap(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60)) return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

// The window's placeholder of the ad, closed once its time has run.
bool WatchTheAdInTheWindow(AssembledGame& game, const std::string& picture) {
  // No ad screen at all fails here at once; one that exists may still be hidden while the ad is
  // loading, so its showing is waited for in real time, as frames alone can run ahead of the
  // service's answer.
  Platform::Ads::WindowAdScreen* screen = CurrentAdScreen();
  if (!screen || !TillbrookTest::StepInRealTimeUntil(game, [&] { return screen->IsShowing(); })) return false;
  // The close button turns active only when the ad has run its time, so its state is the signal
  // that the video counts as watched. Five seconds are ample for the 0.3 s ad the steering file
  // asks for.
  if (!TillbrookTest::StepInRealTimeUntil(
          game, [&] { return screen->closeButton()->activeSelf(); }, 5000))
    return false;
  game.player().Step(2);
  // An empty name means no picture; the tap on the close button is made either way, and its result
  // is the result of the whole helper.
  if (!picture.empty()) game.SaveWindow(picture);
  return game.player().TapButton(*screen->closeButton()->GetComponent<Platform::Button>());
}

// Null when no round is up or its HUD is of another kind, so callers assert on it first. The raw
// pointer stays owned by the round's HUD and must not be used once that round has gone.
GameHUDManager* FeatureAdsHudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

// The order of the checks carries the meaning here: an ad is ready first, then the button is
// hidden over a full deck, shown over an empty one, and hidden again over the deck emptied a
// second time.
TEST(AssembledFeatureAds, TheRoundsCardsForAVideoComeIntoTheEmptyDeckOnceARound) {
  AssembledGame game;
  FeatureAdsSteer(game.dataDir());
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  // The first round's session is kept to tell the next round from it. Holding the shared pointer
  // also keeps the old model alive, so a new model can't turn up at the same address and be taken
  // for the old one.
  std::shared_ptr<GameSessionModel> session = game.player().Round() ? game.player().Round()->gameSessionModel() : nullptr;
  ASSERT_TRUE(ToTheMap(game));
  // Set while the map is up, so the round that starts next already finds ten played levels in the
  // profile.
  game.Profile()->SetTotalPlayedLevelsAmount(10);
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  GamePlayer& player = game.player();
  GameHUDManager* hud = FeatureAdsHudOf(player);
  ASSERT_NE(hud, nullptr);
  GUIAddCardsForAdButton* adButton = hud->guiAddCardsForAdManager.get();
  ASSERT_NE(adButton, nullptr);
  ASSERT_TRUE(adButton->rules() && adButton->rules()->placement());
  ExtraCardsForAdMediator* placement = adButton->rules()->placement().get();
  // With an ad known to be ready, the hidden button below can only be put down to the cards in the
  // deck, not to a video that has not loaded yet.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return placement->IsAvailable(); }));
  EXPECT_FALSE(adButton->visible()) << "the deck still holds cards";
  const auto storage = player.Round()->cardStorage();
  // The cap of 200 taps turns a deck that never empties into a failed assertion after the loop
  // instead of an endless test. Each tap waits until the round takes input again, or the next one
  // could fall into a running animation.
  for (int i = 0; i < 200 && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  }
  ASSERT_FALSE(storage->HasAnyCards(TypesOfCardPlaces::DECK));
  ASSERT_TRUE(adButton->visible()) << "the empty deck offers cards for a video";
  EXPECT_TRUE(hud->guiAddCardsManager.get()->visible()) << "beside the bought cards";
  player.Step(10);
  EXPECT_TRUE(game.SaveWindow("feature_ads_round_cards_for_video.png"));

  // Read just before the tap, so the comparison after the video covers nothing but the video and
  // its cards.
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(player.TapButton(*adButton->button.get()));
  ASSERT_TRUE(WatchTheAdInTheWindow(game, ""));
  // The cards are dealt after the ad has closed, so their count is polled in real time; the deck
  // was empty before, which makes the total exactly the number added.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return storage->CountCards(TypesOfCardPlaces::DECK) == 3; }))
      << "the packaged three cards";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(game.Profile()->Coins(), coins) << "a video costs no coins";
  EXPECT_EQ(game.Profile()->GetRewardedAdData(ExtraCardsForAdMediator::kPlacementId)->showCountInSession, 1);
  // Drawn empty again: once a round, so only the bought cards are offered now.
  for (int i = 0; i < 20 && storage->HasAnyCards(TypesOfCardPlaces::DECK); ++i) {
    ASSERT_TRUE(player.TapCard(storage->GetLastCard(TypesOfCardPlaces::DECK)));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  }
  ASSERT_FALSE(storage->HasAnyCards(TypesOfCardPlaces::DECK));
  // Half a second of frames gives the button the chance to come up if it were going to; checked at
  // once, its absence would prove nothing.
  player.Step(30);
  EXPECT_FALSE(adButton->visible()) << "one video a round";
  EXPECT_TRUE(game.SaveWindow("feature_ads_round_after_video.png"));
  // Searches the record's text for the placement's name, so the check holds whatever shape the ads
  // data is stored in. The game is still running, so this reads its open store.
  EXPECT_EQ(game.StoredProfile()["RewardedAdsData"].dump().find("ExtraCards") != std::string::npos, true);
}

// The market's chest for a video: the first view ever pays the jackpot, booked when the chest is
// collected; the card then says how many views are left today.
TEST(AssembledFeatureAds, TheMarketsChestForAVideoPaysItsJackpotFirst) {
  AssembledGame game;
  FeatureAdsSteer(game.dataDir());
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  ASSERT_TRUE(ToTheMap(game));
  game.Profile()->SetTotalPlayedLevelsAmount(10);
  auto* ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>().front();
  // The video loads in real time, and it has to be there before the market opens for the chest's
  // card to be offered.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return ads->sdk() && ads->sdk()->IsRewardedVideoAvailable(); }));
  game.player().Step(120);
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_TRUE(map && map->hud() && map->hud()->coinsCounter.get());
  Platform::Button* coinsButton = map->hud()->coinsCounter.get()->button.get();
  ASSERT_NE(coinsButton, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return game.player().MapWaitsForPlayer(); }));
  ASSERT_TRUE(game.player().TapButton(*coinsButton));
  // The market must be on top and done appearing before anything in it is looked at or tapped. The
  // pointer inside the condition is local to it, which is why the dialog is fetched again
  // afterwards.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] {
    auto* m = dynamic_cast<MarketDialog*>(game.player().TopDialog());
    return m && !m->IsAppearing();
  }));
  game.player().Step(240);
  auto* market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
  ASSERT_NE(market, nullptr);
  const auto shown = market->ShownProducts();
  ASSERT_NE(std::find(shown.begin(), shown.end(), AdsMarketProductView::kCardId), shown.end()) << "the chest is listed";
  auto* card = dynamic_cast<AdsMarketProductView*>(market->Card(AdsMarketProductView::kCardId));
  ASSERT_NE(card, nullptr);
  // The count before any view; after the one video below the same label has to read "2 left".
  EXPECT_EQ(card->_counter.get()->text(), "3 left");
  EXPECT_TRUE(game.SaveWindow("feature_ads_market_chest_card.png"));

  // Both balances are taken before the video, since the jackpot is checked as a difference: 500
  // coins and one free round more than here.
  const int32_t coins = game.Profile()->Coins();
  const int32_t freeRounds = game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeLevels);
  ASSERT_TRUE(game.player().TapButton(*card->buyButton.get()->button()));
  ASSERT_TRUE(WatchTheAdInTheWindow(game, "feature_ads_market_video.png"));
  auto* chest = dynamic_cast<ChestRewardDialog*>(TillbrookTest::WaitForDialog(game.player(), ChestRewardDialog::kClassName));
  ASSERT_NE(chest, nullptr) << "the chest after the video";
  // A tap counts for opening only once the chest has reached this state, so the test waits for it
  // instead of tapping as soon as the dialog is there.
  ASSERT_TRUE(game.player().StepUntil([&] { return chest->state() == ChestRewardDialog::State::WaitingForTap; }, 60 * 5));
  EXPECT_TRUE(game.SaveWindow("feature_ads_market_chest.png"));
  Platform::Button* tap = chest->TapToOpenButton->GetComponent<Platform::Button>();
  ASSERT_TRUE(tap && game.player().TapButton(*tap));
  // The collecting button comes up some time after the opening tap, so the tap is tried on each
  // frame until it finds the button. The reward is booked by this step, not by the end of the
  // video.
  ASSERT_TRUE(game.player().StepUntil([&] { return TillbrookTest::TapDialogAction(game.player(), "APPLY"); }, 60 * 5));
  // Waits for the same market dialog to be back on top, which is what lets the card fetched before
  // the video be read again below.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().TopDialog() == market; }, 60 * 10));
  game.player().Step(60);
  EXPECT_EQ(game.Profile()->Coins(), coins + 500) << "the jackpot's coins";
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeLevels), freeRounds + 1);
  EXPECT_EQ(card->_counter.get()->text(), "2 left");
  EXPECT_TRUE(game.SaveWindow("feature_ads_market_after_chest.png"));

  // The restart ends the session that owned the map, market and card pointers above, so from here
  // on everything is asked of the game anew, the profile included.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  EXPECT_EQ(game.Profile()->GetRewardedAdData(LootboxForAdMediator::kPlacementId)->showCountTotal, 1);
  EXPECT_EQ(game.Profile()->Coins(), coins + 500);
}

// Opens the market from the map's coin counter and waits for it to rest; none when it did not open.
MarketDialog* OpenTheMarket(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  // Any missing link in the chain from map to button gives null, so the caller gets one plain
  // failure to assert on.
  GUICoinsCounterManager* counter = map && map->hud() ? map->hud()->coinsCounter.get() : nullptr;
  if (!counter || !counter->button.get()) return nullptr;
  if (!TillbrookTest::StepInRealTimeUntil(game, [&] { return game.player().MapWaitsForPlayer(); })) return nullptr;
  if (!game.player().TapButton(*counter->button.get())) return nullptr;
  // Filled in by the condition below on each step. After a timeout it may still hold a market that
  // was appearing, which is why the failing path returns null outright.
  MarketDialog* market = nullptr;
  if (!TillbrookTest::StepInRealTimeUntil(game, [&] {
        market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
        return market && !market->IsAppearing();
      }))
    return nullptr;
  game.player().Step(240);
  return market;
}

// The chest card's video watched and its chest collected, back on the market.
bool WatchTheChestCard(AssembledGame& game, MarketDialog* market) {
  auto* card = dynamic_cast<AdsMarketProductView*>(market->Card(AdsMarketProductView::kCardId));
  // The checks run left to right: the ad is only waited for when the card exists and its button
  // took the tap.
  if (!card || !game.player().TapButton(*card->buyButton.get()->button()) || !WatchTheAdInTheWindow(game, "")) return false;
  auto* chest = dynamic_cast<ChestRewardDialog*>(TillbrookTest::WaitForDialog(game.player(), ChestRewardDialog::kClassName));
  if (!chest || !game.player().StepUntil([&] { return chest->state() == ChestRewardDialog::State::WaitingForTap; }, 60 * 5))
    return false;
  Platform::Button* tap = chest->TapToOpenButton->GetComponent<Platform::Button>();
  if (!tap || !game.player().TapButton(*tap)) return false;
  if (!game.player().StepUntil([&] { return TillbrookTest::TapDialogAction(game.player(), "APPLY"); }, 60 * 5)) return false;
  // Compares with the dialog passed in, so true also means the caller's pointer is still the
  // market on top and may be used for the next view.
  return game.player().StepUntil([&] { return game.player().TopDialog() == market; }, 60 * 10);
}

// The coin counters of the map's and the round's HUDs mark the market's chest for a video while
// one can be watched now; once the period's views are used up the mark goes (the market still
// lists the card, counting down), also after a restart.
TEST(AssembledFeatureAds, TheCoinCountersMarkTheMarketsVideoChestWhileAViewIsLeft) {
  AssembledGame game;
  FeatureAdsSteer(game.dataDir());
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  ASSERT_TRUE(ToTheMap(game));
  game.Profile()->SetTotalPlayedLevelsAmount(10);
  // Looked up at each use, because the map screen is built anew after a round and after a restart
  // and a kept pointer would outlive its counter.
  auto mapCounter = [&]() -> GUICoinsCounterManager* {
    RadevoLevelMapScreen* map = game.player().Map();
    return map && map->hud() ? map->hud()->coinsCounter.get() : nullptr;
  };
  auto* ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>().front();
  // The video has to be ready before play is pressed: the counters are checked for a mark that
  // depends on one being available when their screen comes up.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return ads->sdk() && ads->sdk()->IsRewardedVideoAvailable(); }));
  // The next screens ask the placement as they come up: the round's HUD, then the map's.
  ASSERT_TRUE(game.PressPlay());
  auto* roundHud = dynamic_cast<RadevoGameHUDManager*>(FeatureAdsHudOf(game.player()));
  ASSERT_TRUE(roundHud && roundHud->guiCoinsCounterManager.get());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_TRUE(roundHud->guiCoinsCounterManager.get()->AdMarkShown()) << "the round's counter marks the chest";
  EXPECT_TRUE(game.SaveWindow("feature_ads_round_coin_mark.png"));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap() && game.AnswerStartDialogs());
  ASSERT_NE(mapCounter(), nullptr);
  EXPECT_TRUE(mapCounter()->AdMarkShown()) << "and so does the map's";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("feature_ads_map_coin_mark.png"));

  MarketDialog* market = OpenTheMarket(game);
  ASSERT_NE(market, nullptr);
  // Three views use up the allowance the card starts with, from 3 left to none. Each pass ends
  // back on the same market, so the next can tap the same card.
  for (int view = 0; view < 3; ++view) ASSERT_TRUE(WatchTheChestCard(game, market)) << "view " << view + 1;
  auto* card = dynamic_cast<AdsMarketProductView*>(market->Card(AdsMarketProductView::kCardId));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->IsGreyed()) << "the period's views are used up";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CANCEL"));
  ASSERT_TRUE(game.AnswerDialogs()) << "what the market's close brings (a sale) answered";
  EXPECT_FALSE(mapCounter()->AdMarkShown()) << "no view left: no mark";
  EXPECT_TRUE(game.SaveWindow("feature_ads_map_coin_no_mark.png"));

  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ASSERT_TRUE(game.AnswerDialogs());
  // The manager fetched before the restart went with the old session, so the pointer is replaced
  // before it is used again.
  ads = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>().front();
  // Waiting for a ready video rules out the other reason for a missing mark, so the last check
  // speaks for the stored view count alone.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return ads->sdk() && ads->sdk()->IsRewardedVideoAvailable(); }));
  game.player().Step(60);
  ASSERT_NE(mapCounter(), nullptr);
  EXPECT_FALSE(mapCounter()->AdMarkShown()) << "the used-up period is the stored one";
}

#endif

}  // namespace
