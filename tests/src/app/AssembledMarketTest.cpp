// The market in the game as it ships: a player short of coins at a level start is led to the
// market, buys coins from the in-process store (real payments on, the purchase confirmed by the
// server's stand-in over HTTP), sees the purchase-successful dialog, collects, and goes on playing;
// the coins are the ledger's and survive a restart. Also the market left without buying, a failed
// purchase with its failure dialog over the open market, and the market drawn offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "app/BattlePassWiring.h"
#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ProgressivePriceCounter.h"
#include "economy/buffs/BuffsManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/market/TestStoreSheet.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/purchases/MarketManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/BaseAnalyticsManager.h"
#include "services/SessionTracker.h"
#include "src/app/MarketScroll.h"
#include "src/app/PackagedDataCopy.h"
#include "src/app/SentReports.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

#ifdef TB_HAVE_STANDIN
#include "server/standin/ValidatePurchaseStandIn.h"
#endif

namespace TillbrookTest {
namespace {
namespace fs = std::filesystem;
using namespace Tillbrook::Game;

// The seed under which the bot clears the first level of a new player.
constexpr uint32_t kMarketWinningSeed = 1;

MarketManager* MarketOfTheGame() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}
std::shared_ptr<AdventureBoxManager> AdventureBox() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<AdventureBoxManager>(modules[0]->ManagerOfType("AdventureBox"))
                             : nullptr;
}
AccountantManager* MarketLedger() {
  const auto modules = AppManager::GetInheritorsOf<AccountantManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

// Frames in real time: the store and the server answer on their own clocks.
// The stand-in servers answer on their own threads: the game steps in real time while they do.
using TillbrookTest::StepInRealTimeUntil;

template <class T>
T* MarketTop(AssembledGame& game) {
  return dynamic_cast<T*>(game.player().TopDialog());
}

Platform::Button* ButtonOf(Platform::SceneObject& object) { return object.GetComponent<Platform::Button>(); }

// The button of a dialog that reports the action.
Platform::Button* ActionButton(BaseDialog& dialog, const std::string& action) {
  for (DialogButton* b : dialog.gameObject().GetComponentsInChildren<DialogButton>(false))
    if (b->buttonAction() && b->buttonAction()->GetAction() == action) return ButtonOf(b->gameObject());
  return nullptr;
}

// Spends every coin the player holds (a booking of the ledger like any other).
void Empty(AssembledGame& game) {
  const int32_t coins = game.Profile()->Coins();
  if (coins > 0) MarketLedger()->ChangeAmountCoins(-coins, "Test", true);
}

// The level-start dialog when it is on top and has appeared, else none.
BaseDialog* LevelStartOnTop(AssembledGame& game) {
  BaseDialog* top = game.player().TopDialog();
  return top && top->ClassName() == LevelStartDialog::kClassName && !top->IsAppearing() ? top : nullptr;
}

// Presses the map's play button while the player has no coin: the market opens.
MarketDialog* OpenMarketByTheLevelStart(AssembledGame& game) {
  // The map's own story and tips come first, as a player answers them before pressing play.
  if (!game.AnswerStartDialogs()) return nullptr;
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->playButton()) return nullptr;
  // The map is ready for the player (as the bot waits for it).
  if (!StepInRealTimeUntil(game, [&] { return game.player().MapWaitsForPlayer(); })) return nullptr;
  game.player().Step(180);  // game time, not wall time: a loaded machine runs fewer frames a second
  Empty(game);
  game.player().TapButton(*map->playButton());
  // Play leads through the level-start dialog; its own Play asks for the round's price.
  if (!StepInRealTimeUntil(game, [&] { return LevelStartOnTop(game) != nullptr; })) {
    ADD_FAILURE() << "no level-start dialog after the play button";
    return nullptr;
  }
  Platform::Button* start = ActionButton(*game.player().TopDialog(), "StartGame");
  if (!start) {
    ADD_FAILURE() << "the level-start dialog has no Play";
    return nullptr;
  }
  game.player().TapButton(*start);
  if (!StepInRealTimeUntil(game, [&] { return MarketTop<MarketDialog>(game) != nullptr; })) {
    BaseDialog* top = game.player().TopDialog();
    ADD_FAILURE() << "after the play button: scene " << game.player().ActiveScene() << ", coins " << game.Profile()->Coins()
                  << ", top dialog " << (top ? top->ClassName() : std::string("none"));
    return nullptr;
  }
  // Let the cards appear.
  game.player().Step(240);
  return MarketTop<MarketDialog>(game);
}

// A frame drawn offscreen; screen points have their origin at the lower left.
struct Frame {
  std::unique_ptr<Platform::OffscreenRenderer> renderer;
  int height = 0;
  explicit Frame(Platform::Engine& engine) {
    renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    height = engine.screenHeight();
    if (renderer) renderer->RenderFrame(engine);
  }
  Platform::Color At(Platform::Vector2 p) const {
    return renderer->PixelAt(static_cast<int>(std::lround(p.x)), height - 1 - static_cast<int>(std::lround(p.y)));
  }
};

// With TB_SHOTS_DIR set, the frame is kept as a PNG there (to look at what the test saw).
void MarketKeep(const Frame& frame, const std::string& name) {
  const char* dir = std::getenv("TB_SHOTS_DIR");
  if (dir && *dir && frame.renderer) frame.renderer->SavePng(std::string(dir) + "/" + name + ".png");
}

bool Near(Platform::Color a, Platform::Color b) {
  return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f && std::fabs(a.b - b.b) < 0.06f;
}

#ifdef TB_HAVE_STANDIN
// The store's confirmation server as a stand-in with fresh keys, and the packaged data with a build
// record of real payments against it.
struct StandInPayments {
  std::string signingKey = Platform::NewGuid(), receiptKey = Platform::NewGuid();
  std::unique_ptr<ValidatePurchaseStandIn> server;
  int port = 0;
  StandInPayments() {
    setenv("TILLBROOK_BACKEND_SECRET_KEY", signingKey.c_str(), 1);
    setenv("TILLBROOK_STORE_RECEIPT_KEY", receiptKey.c_str(), 1);
    server = std::make_unique<ValidatePurchaseStandIn>(signingKey, receiptKey);
    port = server->Start();
  }
  void Use(AssembledGame& game, const fs::path& dir) const {
    CopyPackagedDataWithRecord(
        game.assetsDir(), dir / "assets",
        {{"realPayments", true}, {"target", 1}, {"serverUrl", "http://127.0.0.1:" + std::to_string(port) + "/"}});
    game.SetAssetsDir(dir / "assets");
    game.SetLooksShown(true);
  }
};
#endif

// Leaving the market without a purchase, and a purchase the store refuses.
TEST(AssembledMarket, TheLevelStartLeadsAPlayerWithoutCoinsToTheMarketWhichCanBeLeftAndShowsAFailure) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  // A new player's first round comes first; the map after it.
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  // The level-start dialog's offer check sees a player who can pay for no round.
  std::string offerCheck;
  MarketDialog* market = nullptr;
  {
    Platform::LogCapture log;
    market = OpenMarketByTheLevelStart(game);
    for (const auto& line : log.Lines())
      if (line.area == "BetManager:" && offerCheck.empty()) offerCheck = line.message;
  }
  ASSERT_NE(market, nullptr) << "no market after a level start without coins";
  EXPECT_NE(offerCheck.find("NotEnoughCoinsToPlayNextGame"), std::string::npos) << offerCheck;
  EXPECT_NE(offerCheck.find("NotEnoughCoinsForBet"), std::string::npos) << offerCheck;
  EXPECT_EQ(market->currentTab(), "less_offers");
  // A non-payer's short list.
  EXPECT_EQ(market->ShownProducts(),
            (std::vector<std::string>{"starter_pack", "fun_pack", "big_pack", "winner_pack", "coin_pack_s"}));
  // Every card shows its product's price from the catalogue.
  for (const auto& id : market->ShownProducts()) {
    BaseMarketProductView* card = market->Card(id);
    ASSERT_NE(card, nullptr) << id;
    EXPECT_EQ(card->BuyAction(), id);
    ASSERT_TRUE(card->buttonBuy.get() && card->buttonBuy.get()->BigPrice.get()) << id;
    EXPECT_EQ(card->buttonBuy.get()->BigPrice.get()->text(), MarketOfTheGame()->GetProduct(id)->price.shortPrice()) << id;
    // A bundle's card shows its title in the player's language (English here, as the catalogue has
    // it), never a key.
    if (auto* bundle = dynamic_cast<BundleMarketProductView*>(card)) {
      ASSERT_TRUE(bundle->Title.get()) << id;
      EXPECT_EQ(bundle->Title.get()->text(), MarketOfTheGame()->GetProduct(id)->title) << id;
    }
  }
  // The full list: every supported product.
  ASSERT_TRUE(market->moreOffersButton_.get());
  game.player().TapButton(*ButtonOf(*market->moreOffersButton_.get()));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return market->currentTab() == "more_offers"; }));
  EXPECT_EQ(market->ShownProducts().size(), 12u);

#ifdef TILLBROOK_DEV_TOOLS
  // A developer makes the test handler refuse: the failure dialog shows over the open market, and
  // the coins stay.
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame()->IsAvailable(); }));
  MarketOfTheGame()->SetTestPurchaseOutcome(TestPurchaseOutcome::Refuse);
  game.player().Step(240);
  ASSERT_TRUE(DragIntoTheWindow(game, *market, "coin_pack_s")) << "the full list scrolls to the coin pack";
  Platform::Button* buy = ButtonOf(market->Card("coin_pack_s")->buyButton.get()->gameObject());
  game.player().TapButton(*buy);
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseDialog>(game) != nullptr; }));
  EXPECT_EQ(MarketTop<PurchaseDialog>(game)->ClassName(), "PurchaseFailedDialog");
  EXPECT_EQ(SentCount("buyButton"), 1u);
  EXPECT_EQ(SentCount("transactionFailed"), 1u);
  EXPECT_EQ(game.Profile()->Coins(), 0);
  Platform::Button* ok = ActionButton(*MarketTop<PurchaseDialog>(game), "OK");
  ASSERT_NE(ok, nullptr);
  game.player().TapButton(*ok);
  // The market steps back in with its appear, as a player sees it come back before tapping.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<MarketDialog>(game) == market && !market->IsAppearing(); }))
      << "the market stays open";
#endif

  // Leaving: the market closes, the map is back, its play button too.
  Platform::Button* cancel = ActionButton(*market, MarketDialogMediator::kCancel);
  ASSERT_NE(cancel, nullptr);
  game.player().TapButton(*cancel);
  // The market opened over the level-start dialog: that dialog is back, and closing it leaves the map.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return LevelStartOnTop(game) != nullptr; }));
  Platform::Button* close = ActionButton(*LevelStartOnTop(game), "CLOSE");
  ASSERT_NE(close, nullptr);
  game.player().TapButton(*close);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  EXPECT_NE(game.player().Map(), nullptr);
  bool tabbed = false;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "closeDialog" && e.Find("tabSwitch") && std::get<std::string>(*e.Find("tabSwitch")) == "more_offers")
      tabbed = true;
  EXPECT_TRUE(tabbed) << "the close reports the list it was left on";
  // A second opening works the same way.
  EXPECT_NE(OpenMarketByTheLevelStart(game), nullptr);
}

// The lists scroll in the market's window: the short list fits in it; the full list is longer, its
// last cards lie below the window's foot until a drag (begun on a card's buy button, which buys
// nothing) brings them up, and the window clips the rows that leave it.
TEST(AssembledMarket, TheFullListScrollsByADragAndTheWindowShowsOnlyTheRowsInIt) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  MarketDialog* market = OpenMarketByTheLevelStart(game);
  ASSERT_NE(market, nullptr);
  Platform::ScrollRect* scroll = market->scrollRect_.get();
  ASSERT_NE(scroll, nullptr);
  auto* window = scroll->gameObject().GetComponent<Platform::RectTransform>();
  const auto windowBox = [&] {
    const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*window);
    return std::pair<float, float>{centre.y - window->size().y * 0.5f, centre.y + window->size().y * 0.5f};
  };
  const auto centreOf = [&](const std::string& id) {
    return GamePlayer::ScreenPointOf(*market->Card(id)->gameObject().GetComponent<Platform::RectTransform>());
  };
  EXPECT_LE(scroll->content()->size().y, window->size().y + 1) << "the short list fits in the window";
  game.player().TapButton(*ButtonOf(*market->moreOffersButton_.get()));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return market->currentTab() == "more_offers"; }));
  game.player().Step(60);
  // The first bundle and the last coin pack of the list.
  const std::vector<std::string> shown = market->ShownProducts();
  const std::string first = shown.front();
  std::string last;
  for (const auto& id : shown)
    if (id.rfind("coin_pack", 0) == 0) last = id;
  ASSERT_FALSE(last.empty());
  EXPECT_GT(scroll->content()->size().y, window->size().y * 1.2f) << "the full list is longer than the window";
  const auto [foot, head] = windowBox();
  EXPECT_LT(centreOf(last).y, foot) << "the last card starts below the window";
  EXPECT_GT(centreOf(first).y, foot);
  EXPECT_LT(centreOf(first).y, head);
  {
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "market_full");
  }

  // Up by a drag begun on the first card's buy button: the list follows, nothing is bought.
  const int32_t coins = game.Profile()->Coins();
  const size_t taps = SentCount("buyButton");
  const Platform::Vector2 from =
      GamePlayer::ScreenPointOf(*market->Card(first)->buyButton.get()->gameObject().GetComponent<Platform::RectTransform>());
  const float before = centreOf(last).y;
  DragOnTheScreen(game, from, {from.x, from.y + window->size().y * 0.9f});
  game.player().Step(90);  // the list slows to a stop
  EXPECT_GT(centreOf(last).y, before + window->size().y * 0.5f) << "the rows moved up with the finger";
  EXPECT_GT(centreOf(last).y, foot) << "the last card came into the window";
  EXPECT_LT(centreOf(last).y, head);
  EXPECT_GT(centreOf(first).y, head) << "the first card went out at the top";
  EXPECT_EQ(SentCount("buyButton"), taps) << "a drag is no tap on a buy button";
  EXPECT_EQ(game.Profile()->Coins(), coins);
  EXPECT_EQ(MarketTop<MarketDialog>(game), market);
  {
    // Clipped: where the first card now lies, above the window, the market's panel shows, not the card.
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "market_scrolled");
    const Platform::Vector2 hidden = centreOf(first);
    if (hidden.y < Platform::Engine::Current().screenHeight() - 1) {
      EXPECT_FALSE(Near(frame.At({hidden.x - 300, hidden.y}), {0.988f, 0.859f, 0.6f, 1})) << "the card left the window";
    }
    EXPECT_TRUE(Near(frame.At({centreOf(last).x - 300, centreOf(last).y}), {0.929f, 0.91f, 0.78f, 1}))
        << "the last coin pack card is drawn in the window";
  }
}

// The coins one purchase of the product grants.
int32_t CoinsOf(const std::string& id) {
  int32_t n = 0;
  for (const auto& r : MarketOfTheGame()->GetProduct(id)->Rewards()) n += r.RewardType == RewardTypes::coins ? r.Count : 0;
  return n;
}

// The free helpers of every kind a product grants, as the profile holds them.
std::map<RewardTypes, int32_t> HelpersOf(AssembledGame& game, const std::string& id) {
  std::map<RewardTypes, int32_t> out;
  for (const auto& r : MarketOfTheGame()->GetProduct(id)->Rewards())
    if (r.RewardType != RewardTypes::coins)
      if (FreeHelper* helper = FreeHelperOf(*game.Profile(), r.RewardType)) out[r.RewardType] = helper->value;
  return out;
}

// The game as it ships has no platform store: the market says its prices are test prices, and the
// store's sheet names the product and its price and says that no money is taken before each
// purchase. Cancel there grants nothing; Buy grants the product once.
TEST(AssembledMarket, TheTestStoresSheetNamesTheProductAndItsPriceCancelGrantsNothingAndBuyGrantsItOnce) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kMarketWinningSeed)) << "no window: " << game.windowProblem();
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->CanSell("coin_pack_s"); }));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  MarketDialog* market = OpenMarketByTheLevelStart(game);
  ASSERT_NE(market, nullptr);
  Platform::SceneObject* note = market->testPricesNote.get();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->activeInHierarchy()) << "the market marks its prices as test prices";
  EXPECT_EQ(note->GetComponentInChildren<Platform::TextLabel>()->text(),
            Corvanta::Core::Utils::CStringUtils::Localize("market_test_prices"));
  const std::string id = "coin_pack_s";
  ASSERT_TRUE(DragIntoTheWindow(game, *market, id));
  const auto product = MarketOfTheGame()->GetProduct(id);
  auto buy = [&] { game.player().TapButton(*ButtonOf(market->Card(id)->buyButton.get()->gameObject())); };
  const int32_t coins = game.Profile()->Coins();

  buy();
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return TillbrookTest::TestStoreSheetShown() != nullptr; })) << "no store sheet";
  TestStoreSheet* sheet = TillbrookTest::TestStoreSheetShown();
  const std::string text = sheet->textLabel()->text();
  EXPECT_NE(text.find(product->ShownTitle()), std::string::npos) << text;
  EXPECT_NE(text.find(product->GetPriceAndCurrency()), std::string::npos) << text;
  EXPECT_NE(text.find("no money is taken"), std::string::npos) << text;
  EXPECT_EQ(game.player().TopDialog(), market) << "the market stays under the store's sheet";
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("test_store_sheet.png"));
  // Cancel: nothing is granted, nothing is recorded as bought.
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game, false));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return TillbrookTest::TestStoreSheetShown() == nullptr; }));
  game.player().Step(120);
  EXPECT_EQ(game.Profile()->Coins(), coins);
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty());
  EXPECT_EQ(MarketOfTheGame()->PurchasesInFlight(), 0u) << "the cancelled purchase is settled";
  // The market is on top again at once: the player's own cancel is no failure to be told of.
  EXPECT_EQ(game.player().TopDialog(), market)
      << "on top: " << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "nothing");
  // Back in the market, the player buys it after all.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    if (top && top != market && !top->IsAppearing())
      if (Platform::Button* ok = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*ok);
    return game.player().TopDialog() == market && !market->IsAppearing();
  }));
  game.player().Step(40);
  buy();
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game, true));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseSuccessfulAnimatableDialog>(game) != nullptr; }));
  EXPECT_EQ(game.Profile()->Coins(), coins + CoinsOf(id));
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
}

// The game as it ships has no platform store: its test handler sells, so each kind of market entry
// (the starter pack, another bundle, a coin pack) is bought through its card's buy button, granted
// once with all its contents, and what was granted is the ledger's after a restart. The starter pack
// comes first: only a player who has never paid sees it in the short list; a payer's short list
// shows the larger bundles and the larger coin pack.
TEST(AssembledMarket, AsShippedEachKindOfEntryIsBoughtGrantedOnceAndKeptOverARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->CanSell("coin_pack_s"); }))
      << "the shipped build sells";
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  const std::vector<std::string> bought = {"starter_pack", "fun_pack", "coin_pack_m"};
  std::map<RewardTypes, int32_t> helpers;
  for (const std::string& id : bought) {
    SCOPED_TRACE(id);
    MarketDialog* market = OpenMarketByTheLevelStart(game);  // the coins spent first
    ASSERT_NE(market, nullptr);
    // Only a card the list shows can be tapped: a card of an earlier list stays hidden where it was,
    // under another card of the new list.
    const std::vector<std::string> shown = market->ShownProducts();
    ASSERT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << "the list shows the entry";
    ASSERT_NE(market->Card(id), nullptr);
    EXPECT_EQ(market->Card(id)->BuyAction(), id);
    const int32_t coins = CoinsOf(id);
    ASSERT_GT(coins, 0);
    std::map<RewardTypes, int32_t> expected = HelpersOf(game, id);
    for (const auto& r : MarketOfTheGame()->GetProduct(id)->Rewards())
      if (r.RewardType != RewardTypes::coins) expected[r.RewardType] += r.Count;
    game.player().TapButton(*ButtonOf(market->Card(id)->buyButton.get()->gameObject()));
    ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the test store asks before it sells";
    ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseSuccessfulAnimatableDialog>(game) != nullptr; }));
    EXPECT_EQ(game.Profile()->Coins(), coins);
    EXPECT_EQ(Booked("Market_" + id), coins) << "a booking of the ledger, once";
    EXPECT_EQ(HelpersOf(game, id), expected) << "every helper of the entry, once";
    game.player().TapButton(*ActionButton(*MarketTop<PurchaseSuccessfulAnimatableDialog>(game), "COLLECT"));
    ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return LevelStartOnTop(game) != nullptr; }));
    game.player().Step(120);
    EXPECT_EQ(game.Profile()->Coins(), coins) << "nothing granted twice";
    EXPECT_EQ(HelpersOf(game, id), expected) << "nothing granted twice";
    for (const auto& [type, n] : expected) helpers[type] = n;
    if (id == bought.back()) break;  // the last purchase's coins go over the restart
    game.player().TapButton(*ActionButton(*LevelStartOnTop(game), "CLOSE"));
    ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  }
  const int32_t kept = game.Profile()->Coins();
  game.player().Step(6 * 60);  // past the save interval
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->IsAvailable(); }));
  game.player().Step(120);
  EXPECT_EQ(game.Profile()->Coins(), kept) << "the coins are the ledger's, and no purchase is granted again";
  for (const auto& [type, n] : helpers) {
    FreeHelper* helper = FreeHelperOf(*game.Profile(), type);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->value, n) << "helper " << static_cast<int>(type) << " kept, not granted again";
  }
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), bought.size());
  EXPECT_TRUE(game.Profile()->PaymentHistory->starterPackWasPurchased) << "the starter pack is sold once";
}

#ifdef TB_HAVE_STANDIN
TEST(AssembledMarket, APlayerShortOfCoinsBuysCoinsFromTheStoreAndGoesOnPlaying) {
  StandInPayments payments;
  ASSERT_GT(payments.port, 0);
  Platform::Testing::TempDir dir;
  AssembledGame game;
  payments.Use(game, dir.path());
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->IsAvailable(); }));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());

  MarketDialog* market = OpenMarketByTheLevelStart(game);
  ASSERT_NE(market, nullptr);
  {
    // The market drawn: the card plates of a bundle and a coin pack show their colours.
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "market");
    const auto plate = [&](const std::string& id) {
      auto* rect = market->Card(id)->gameObject().GetComponent<Platform::RectTransform>();
      // Left of the centre, between the title and the contents.
      const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*rect);
      return frame.At({centre.x - rect->size().x * 0.45f, centre.y});
    };
    EXPECT_TRUE(Near(plate("fun_pack"), {0.988f, 0.859f, 0.6f, 1})) << "the bundle card's plate";
    EXPECT_TRUE(Near(plate("coin_pack_s"), {0.929f, 0.91f, 0.78f, 1})) << "the coin pack card's plate";
  }
  const int32_t packCoins = [] {
    int32_t n = 0;
    for (const auto& r : MarketOfTheGame()->GetProduct("coin_pack_s")->Rewards())
      n += r.RewardType == RewardTypes::coins ? r.Count : 0;
    return n;
  }();
  ASSERT_GT(packCoins, 0);
  game.player().TapButton(*ButtonOf(market->Card("coin_pack_s")->buyButton.get()->gameObject()));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseSuccessfulAnimatableDialog>(game) != nullptr; }));
  auto* success = MarketTop<PurchaseSuccessfulAnimatableDialog>(game);
  EXPECT_EQ(game.Profile()->Coins(), packCoins) << "granted before the dialog shows";
  EXPECT_EQ(Booked("Market_coin_pack_s"), packCoins) << "a booking of the ledger";
  ASSERT_EQ(success->shownRewards().size(), 1u);
  EXPECT_EQ(success->shownRewards()[0].RewardType, RewardTypes::coins);
  game.player().Step(180);
  {
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "purchase_success");
    // What was bought is shown as its reward view: the coins' picture, drawn, and their amount.
    ASSERT_EQ(success->Rewards().size(), 1u);
    RewardViewItem* coinsView = success->Rewards()[0].get();
    ASSERT_NE(coinsView, nullptr);
    EXPECT_EQ(coinsView->rewardType, RewardTypes::coins);
    EXPECT_TRUE(success->IsPrimaryView(0));
    EXPECT_EQ(coinsView->text(), Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(packCoins));
    auto* picture = coinsView->image->gameObject().GetComponent<Platform::RectTransform>();
    EXPECT_TRUE(Near(frame.At(GamePlayer::ScreenPointOf(*picture) + Platform::Vector2(picture->size().x * 0.25f, 0)),
                     RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins)->color))
        << "the coin picture of the bought coins";
    Platform::Button* collect = ActionButton(*success, "COLLECT");
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(Near(frame.At(GamePlayer::ScreenPointOf(*collect->gameObject().GetComponent<Platform::RectTransform>()) +
                              Platform::Vector2(-120, 0)),
                     {0.365f, 0.69f, 0.263f, 1}))
        << "the collect button";
  }
  game.player().TapButton(*ActionButton(*success, "COLLECT"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return LevelStartOnTop(game) != nullptr; }))
      << "the success dialog and the market close, the level-start dialog is back";
  EXPECT_EQ(payments.server->ConfirmedCount(), 1);

  // Going on: the level starts now, from the dialog's Play.
  ASSERT_NE(game.player().Map(), nullptr);
  game.player().TapButton(*ActionButton(*LevelStartOnTop(game), "StartGame"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().Round() != nullptr; }))
      << "the level starts after the purchase";
  const int32_t afterStart = game.Profile()->Coins();
  EXPECT_LT(afterStart, packCoins) << "the level was paid from the bought coins";

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  payments.server->Stop();
}

// The purchase's analytics tell the play session it was made in: the rounds started in it and its
// time so far. The session is one launch; the next launch reports it as finished, with its rounds.
TEST(AssembledMarket, APurchaseReportsTheRoundsAndTheTimeOfItsPlaySessionWhichTheNextLaunchReportsFinished) {
  StandInPayments payments;
  ASSERT_GT(payments.port, 0);
  Platform::Testing::TempDir dir;
  AssembledGame game;
  payments.Use(game, dir.path());
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  const auto tracker = [] {
    const auto all = AppManager::GetInheritorsOf<Corvanta::Core::Sessions::SessionTracker>();
    return all.size() == 1 ? all.front() : nullptr;
  };
  ASSERT_NE(tracker(), nullptr);
  ASSERT_NE(tracker()->session(), nullptr);
  const int32_t index = tracker()->Index();
  EXPECT_EQ(SentCount("sessionStart"), 1u);
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->IsAvailable(); }));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(tracker()->session()->GetLevels("Regular"), 1) << "the round played";
  EXPECT_TRUE(tracker()->session()->locations.count("RadevoGameScene")) << "the round's screen had its time";

  MarketDialog* market = OpenMarketByTheLevelStart(game);
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(tracker()->CurrentLocation().name, "RadevoLevelMap") << "the market is a dialog over the map";
  game.player().TapButton(*ButtonOf(market->Card("coin_pack_s")->buyButton.get()->gameObject()));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseSuccessfulAnimatableDialog>(game) != nullptr; }));
  const Corvanta::Analytics::HACustomEvent* complete = nullptr;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "transactionComplete") complete = &e;
  ASSERT_NE(complete, nullptr);
  const auto number = [&](const char* key) {
    const auto* v = complete->Find(key);
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : -1;
  };
  EXPECT_EQ(number("sessionLevelsTry"), tracker()->session()->GetTotalLevels());
  EXPECT_EQ(number("sessionLevelsTry"), 1) << "the market's Play was refused for want of coins: no second round";
  EXPECT_GT(number("sessionTime"), 0);
  EXPECT_LE(number("sessionTime"), tracker()->session()->duration);
  EXPECT_EQ(payments.server->ConfirmedCount(), 1);
  const int64_t playedMs = tracker()->session()->duration;
  game.player().Step(6 * 60);  // more than the 5 s between saves: a save after the purchase

  ASSERT_TRUE(game.Restart());
  ASSERT_NE(tracker(), nullptr);
  EXPECT_EQ(tracker()->Index(), index + 1);
  std::vector<std::string> names;
  const Corvanta::Analytics::HACustomEvent* finish = nullptr;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    if (e.name() == "sessionStart" || e.name() == "sessionFinish" || e.name() == "appInstall") names.push_back(e.name());
    if (e.name() == "sessionFinish") finish = &e;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"sessionFinish", "sessionStart"})) << "no install on the second launch";
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(std::get<int64_t>(*finish->Find("index")), index);
  EXPECT_EQ(std::get<int64_t>(*finish->Find("Regular")), 1);
  EXPECT_EQ(std::get<int64_t>(*finish->Find("levels")), 1);
  // Saved every few seconds of frames: what the quit left unsaved is lost, what was saved is told.
  const int64_t reported = std::get<int64_t>(*finish->Find("duration"));
  EXPECT_GE(reported, playedMs) << "the state saved after the purchase";
  EXPECT_GE(tracker()->Lifespan().duration, reported) << "the lifetime totals carry over";
  EXPECT_EQ(tracker()->session()->GetTotalLevels(), 0);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  payments.server->Stop();
}
#ifdef TILLBROOK_DEV_TOOLS
// A bundle that carries the harvest buff, bought while the battle pass runs with its premium owned
// (the developer's way into the battle pass: its run, its golden ticket): the buff runs, and after a restart
// it runs on with the time it had left, the harvest shows it beside its button and pays 5 % more.
TEST(AssembledMarket, ABundleWithTheHarvestBuffMakesTheHarvestPayMoreAndTheBuffOutlastsARestart) {
  SetDeveloperBattlePass(true);
  struct NoBattlePass {
    ~NoBattlePass() { SetDeveloperBattlePass(false); }
  } noBattlePass;
  StandInPayments payments;
  ASSERT_GT(payments.port, 0);
  Platform::Testing::TempDir dir;
  AssembledGame game;
  payments.Use(game, dir.path());
  ASSERT_TRUE(game.Start(kMarketWinningSeed));
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketOfTheGame() && MarketOfTheGame()->IsAvailable(); }));
  // The developer's way in buys the golden ticket once the store is ready.
  ASSERT_TRUE(StepInRealTimeUntil(game, [] {
    const auto box = AdventureBox();
    return box && box->HasPremium();
  }));
  const auto buffsOf = [] {
    const auto modules = AppManager::GetInheritorsOf<BuffsManager>();
    return modules.size() == 1 ? modules[0] : nullptr;
  };
  ASSERT_NE(buffsOf(), nullptr);
  EXPECT_EQ(buffsOf()->GetViewDataByProductId("fun_pack"),
            (std::vector<BuffViewData>{BuffViewData{}, BuffViewData{BuffType::BattlePassHarvest, 60}}))
      << "the bundle is sold with its buff";
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());

  MarketDialog* market = OpenMarketByTheLevelStart(game);
  ASSERT_NE(market, nullptr);
  ASSERT_NE(market->Card("fun_pack"), nullptr);
  EXPECT_FALSE(buffsOf()->IsBuffActive(BuffType::BattlePassHarvest));
  {
    // The bundle carries the buff's mark with its length; a coin pack none.
    BuffMarkView* mark = market->Card("fun_pack")->buffMark.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->gameObject().activeInHierarchy());
    EXPECT_TRUE(mark->harvestBuffView.get()->activeSelf());
    EXPECT_FALSE(mark->timer.get()->text().empty());
    ASSERT_NE(market->Card("coin_pack_s"), nullptr);
    EXPECT_FALSE(market->Card("coin_pack_s")->buffMark.get()->gameObject().activeInHierarchy());
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "market_buff_mark");
    const auto* rect = mark->gameObject().GetComponent<Platform::RectTransform>();
    const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*rect);
    EXPECT_TRUE(Near(frame.At({centre.x - rect->size().x * 0.45f, centre.y}), {0.25f, 0.55f, 0.3f, 1})) << "the mark is drawn";
  }
  game.player().TapButton(*ButtonOf(market->Card("fun_pack")->buyButton.get()->gameObject()));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return MarketTop<PurchaseSuccessfulAnimatableDialog>(game) != nullptr; }));
  ASSERT_TRUE(buffsOf()->IsBuffActive(BuffType::BattlePassHarvest)) << "the purchase started the buff";
  const int64_t left = buffsOf()->TryGetRemainTime(BuffType::BattlePassHarvest).value_or(0);
  EXPECT_GT(left, 59 * 60'000);
  EXPECT_LE(left, 60 * 60'000);
  EXPECT_EQ(SentCount("buffActivated"), 1u);
  game.player().TapButton(*ActionButton(*MarketTop<PurchaseSuccessfulAnimatableDialog>(game), "COLLECT"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return LevelStartOnTop(game) != nullptr; }));
  const auto stored = game.StoredProfile()["Buffs"]["_model"]["buffModels"];
  ASSERT_EQ(stored.size(), 1u) << game.StoredProfile()["Buffs"].dump();
  EXPECT_EQ(stored[0]["buffType"], 2);
  EXPECT_EQ(stored[0]["isActive"], true);

  // Back over the same data: the buff runs on, the harvest shows it and pays for it.
  ASSERT_TRUE(game.Restart(kMarketWinningSeed));
  ASSERT_TRUE(game.AnswerStartDialogs());
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return map->Initialized() && map->hud() && !map->hud()->ButtonsLocked(); }));
  ASSERT_TRUE(buffsOf()->IsBuffActive(BuffType::BattlePassHarvest));
  EXPECT_LE(buffsOf()->TryGetRemainTime(BuffType::BattlePassHarvest).value_or(0), left);
  auto* harvest = dynamic_cast<HarvestMapFeature*>(map->harvest());
  ASSERT_NE(harvest, nullptr);
  GUIRadevoHarvestButton* button = harvest->button();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->buffBadge.get());
  game.player().Step(90);
  EXPECT_TRUE(button->buffBadge.get()->activeInHierarchy()) << "the running buff beside the button";
  const std::string timer = button->buffTimer.get()->text();
  // What is left of the hour; the whole hour while the restarted clock still reads before the
  // purchase's second (a timer never shows more than the buff's span).
  EXPECT_TRUE(timer.substr(0, 2) == "59" || timer == "01:00") << timer;
  {
    Frame frame(Platform::Engine::Current());
    ASSERT_TRUE(frame.renderer);
    MarketKeep(frame, "harvest_buff");
    const auto* rect = button->buffBadge.get()->GetComponent<Platform::RectTransform>();
    const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*rect);
    EXPECT_TRUE(Near(frame.At({centre.x - rect->size().x * 0.4f, centre.y}), {0.25f, 0.55f, 0.3f, 1}))
        << "the buff's badge is drawn";
  }
  const auto prices = AppManager::GetInheritorsOf<CoinPricesRewardsManager>();
  ASSERT_EQ(prices.size(), 1u);
  const int32_t base = prices[0]->GetHarvestCoinsAmount();
  ASSERT_GT(base, 0);
  const int32_t pays = harvest->manager()->GetHarvestCoinsAmount();
  EXPECT_EQ(pays, static_cast<int32_t>(std::ceil(static_cast<float>(base) * 1.05f)));
  EXPECT_GT(pays, base);
  ASSERT_EQ(button->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::UNLOCKED);
  const int32_t before = game.Profile()->Coins();
  game.player().TapAt(GamePlayer::ScreenPointOf(*button->gameObject().GetComponent<Platform::RectTransform>()));
  game.player().Step(2);
  EXPECT_EQ(game.Profile()->Coins(), before + pays) << "the harvest paid with its buff";
  EXPECT_EQ(game.StoredProfile()["coins"], before + pays);
  payments.server->Stop();
}
#endif
#endif

}  // namespace
}  // namespace TillbrookTest
