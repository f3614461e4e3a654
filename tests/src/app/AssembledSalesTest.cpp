// The sales in the game as it ships: a new player meets no sale on the first day; with the clock
// moved into the farmer's pack's window the map opens its offer by itself, the market tapped from
// the map's coin counter offers the pack first, and buying it through the in-process store grants
// its rewards once, ends the run and keeps the kind from being offered again after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/MarketServices.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/BigSale.h"
#include "economy/sales/SaleManagers.h"
#include "economy/sales/views/BigSaleViews.h"
#include "economy/sales/views/SaleViews.h"
#include "economy/views/CoinCounters.h"
#include "game/table/GameSessionModel.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/GUIHelperButtons.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/MarketScroll.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/StartViewManager.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

constexpr uint32_t kWinningSeed = 1;
constexpr const char* kPackDialog = "FarmersPackDialog";

CommonSaleManager* Sales() {
  const auto modules = AppManager::GetInheritorsOf<CommonSaleManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}
MarketManager* SalesMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

bool StepFramesUntil(AssembledGame& game, const std::function<bool()>& done, int frames = 60 * 20) {
  for (int i = 0; i < frames && !done(); ++i) game.player().Step();
  return done();
}

// With TB_SHOTS_DIR set, the frame is kept as a PNG there (to look at what the test saw).
void Keep(Platform::Engine& engine, const std::string& name) {
  const char* dir = std::getenv("TB_SHOTS_DIR");
  if (!dir || !*dir) return;
  auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
  if (!renderer) return;
  renderer->RenderFrame(engine);
  renderer->SavePng(std::string(dir) + "/" + name + ".png");
}

// The map at rest, its start-of-screen dialogs answered, ready for the player.
RadevoLevelMapScreen* MapAtRest(AssembledGame& game) {
  if (!game.AnswerStartDialogs()) return nullptr;
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->playButton()) return nullptr;
  if (!StepFramesUntil(game, [&] { return game.player().MapWaitsForPlayer(); })) return nullptr;
  game.player().Step(120);
  return map;
}

int32_t BoughtOfKind(AssembledGame& game, const std::string& kind) {
  const auto& bought = game.Profile()->PaymentHistory->boughtSales;
  return static_cast<int32_t>(std::count_if(bought.begin(), bought.end(), [&](const BaseSale& s) { return s.kind == kind; }));
}

// A new player under a clock moved on by the developer's shift starts on the first day of the
// sales as well: the install is stamped on the same clock.
TEST(AssembledSales, ANewPlayerUnderAShiftedClockIsOfferedNoSaleOnTheFirstDay) {
  ClockGuard clock;
  clock.clock->shiftSeconds = 30 * 3600;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_NE(MapAtRest(game), nullptr);
  EXPECT_NEAR(static_cast<double>(game.Profile()->InstallTime()), static_cast<double>(TimeManager::Now()), 600'000.0);
  ASSERT_NE(Sales(), nullptr);
  for (BaseSaleManager* m : Sales()->GetActiveSaleManagers()) EXPECT_FALSE(m->IsAllowed()) << m->KindOfOffer();
}

TEST(AssembledSales, InTheWindowThePacksOfferShowsOnTheMapAndBeforeTheMarketAndIsBoughtOnce) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(Sales(), nullptr);
  // The first day: no sale runs, so the coin counter opens the market itself.
  for (BaseSaleManager* m : Sales()->GetActiveSaleManagers()) EXPECT_FALSE(m->IsAllowed()) << m->KindOfOffer();
  ASSERT_TRUE(map->hud() && map->hud()->coinsCounter.get());
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, MarketDialog::kClassName); })) << "no market on the first day";
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), MarketDialogMediator::kCancel));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return game.player().TopDialog() == nullptr; }));

  // A day and a half and a minute later the farmer's pack's window is open: the map offers it by
  // itself. (The minute, on the game's clock, keeps the timer below 66 hours however fast the
  // machine.)
  clock.clock->shiftSeconds = 30 * 3600 + 60;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(AnswerOthersUntilTop(game, kPackDialog, OthersAre::GoneOn)) << "the map did not offer the pack";
  BaseSaleManager* packs = Sales()->Manager(SaleCategories::PersonalPackOffer);
  ASSERT_NE(packs, nullptr);
  EXPECT_TRUE(packs->IsAllowed());
  // The window ends 96 hours after the install: some 66 hours from now.
  EXPECT_GT(packs->GetCurrentMetaGameEventTimer(), 65 * 3600);
  EXPECT_LE(packs->GetCurrentMetaGameEventTimer(), 66 * 3600);
  game.player().Step(30);
  Keep(game.engine(), "sale_offer_on_the_map");
  auto* dialog = dynamic_cast<OfferDialog*>(game.player().TopDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->timerText.get());
  EXPECT_EQ(dialog->timerText.get()->text().substr(0, 3), "65:") << dialog->timerText.get()->text();
  Platform::Button* close = DialogActionButton(*dialog, "CLOSE");
  ASSERT_NE(close, nullptr);
  game.player().TapButton(*close);
  map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(game.Profile()->PaymentHistory->showedSales.size(), 1u);

  // The running pack has its badge on the map with the time left; a tap on it opens the offer.
  auto* slot = dynamic_cast<SaleBadgeContainer*>(map->hud()->GetBadgeContainer("packOfferBadgeContainer"));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(StepFramesUntil(game, [&] { return slot->Badge() != nullptr; })) << "no badge of the running pack";
  EXPECT_TRUE(slot->gameObject().activeInHierarchy());
  auto* badge = dynamic_cast<SaleBadge*>(slot->Badge());
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->sale().kind, "FarmersPack");
  ASSERT_TRUE(badge->timeLabel.get());
  EXPECT_FALSE(badge->timeLabel.get()->text().empty());
  game.player().Step(30);
  Keep(game.engine(), "sale_badge_on_the_map");
  int taps = 0;
  slot->OnBadgeClick.Add([&](const std::string&) { ++taps; });
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  game.player().Step(2);
  {
    auto* rect = badge->gameObject().GetComponent<Platform::RectTransform>();
    const auto at = GamePlayer::ScreenPointOf(*rect);
    EXPECT_EQ(taps, 1) << "locked " << slot->Locked() << " at " << at.x << "," << at.y << " size " << rect->rect().width
                       << " screen " << game.engine().screenWidth() << "x" << game.engine().screenHeight();
  }
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, kPackDialog); })) << "the badge's tap opened nothing";
  // Only the buy button buys: any other action of the offer starts no purchase.
  for (const char* stray : {"OK", "YES", "farmers_pack", "CONTINUE", "", "buy"}) game.player().TopDialog()->InvokeAction(stray);
  game.player().Step(90);
  EXPECT_TRUE(DialogOnTop(game, kPackDialog)) << "a stray action left the offer";
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty()) << "a stray action bought";
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "CLOSE"));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  game.player().Step(60);
  EXPECT_EQ(game.Profile()->PaymentHistory->showedSales.front().showedSameSaleTimes, 1) << "shown again, the same run";

  // The market tapped from the map offers the pack first; the pack is bought there.
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, kPackDialog); })) << "the market came without the offer";
  Platform::Button* buy = DialogActionButton(*game.player().TopDialog(), OfferDialog::kBuy);
  ASSERT_NE(buy, nullptr);
  game.player().TapButton(*buy);
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top->ClassName() != kPackDialog && !top->IsAppearing();
  })) << "no purchase-successful dialog";
  // The success dialog's collect; then the map, and no market.
  for (int i = 0; i < 60 * 20 && game.player().TopDialog(); ++i) {
    BaseDialog* top = game.player().TopDialog();
    EXPECT_NE(top->ClassName(), MarketDialog::kClassName) << "the market opened after the pack was bought";
    if (!top->IsAppearing())
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
    game.player().Step(5);
  }
  EXPECT_EQ(game.player().TopDialog(), nullptr);
  EXPECT_EQ(game.Profile()->Coins(), coins + 20000) << "the pack's coins, once";
  EXPECT_EQ(BoughtOfKind(game, "FarmersPack"), 1);
  EXPECT_FALSE(packs->IsAllowed()) << "the bought run is over";
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);

  // After a restart the pack is not offered again, and the purchase stays booked once.
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(120);
  EXPECT_FALSE(Sales()->Manager(SaleCategories::PersonalPackOffer)->IsAllowed());
  EXPECT_EQ(game.Profile()->Coins(), coins + 20000);
  EXPECT_EQ(BoughtOfKind(game, "FarmersPack"), 1);
  const auto stored = game.StoredProfile();
  ASSERT_TRUE(stored.contains("PaymentHistory")) << stored.dump().substr(0, 200);
}

// The full market lists the running offers after its packs: a player scrolls the list down to the
// pack's card, which shows the run's time left; a tap closes the market and opens the pack's offer.
// A player's first round played, then a restart a day and a half after the install, when the
// farmer's pack's window is open: the map offers the pack by itself, on top once the map's other
// popups were gone on from.
::testing::AssertionResult ComeBackInThePacksWindow(AssembledGame& game, ClockGuard& clock) {
  if (!game.Start(kWinningSeed)) return ::testing::AssertionFailure() << "no start: " << game.windowProblem();
  if (!game.PlayRoundToItsEnd()) return ::testing::AssertionFailure() << "the first round did not end";
  if (!MapAtRest(game)) return ::testing::AssertionFailure() << "the map did not come to rest";
  clock.clock->shiftSeconds = 30 * 3600;
  if (!game.Restart(kWinningSeed)) return ::testing::AssertionFailure() << "no restart";
  if (!AnswerOthersUntilTop(game, kPackDialog, OthersAre::GoneOn))
    return ::testing::AssertionFailure() << "the map did not offer the pack";
  return ::testing::AssertionSuccess();
}

TEST(AssembledSales, TheFullMarketScrollsToTheRunningOffersCardWhichOpensTheOffer) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(ComeBackInThePacksWindow(game, clock));
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "CLOSE"));
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
  // The pack comes before the market; refused, the market opens.
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, kPackDialog); }));
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "CLOSE"));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, MarketDialog::kClassName); }));
  auto* market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(market->moreOffersButton_.get());
  game.player().TapButton(*market->moreOffersButton_.get()->GetComponent<Platform::Button>());
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return market->currentTab() == "more_offers"; }));
  const auto shown = market->ShownProducts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "farmers_pack") << "the offers come after the packs";
  BaseMarketProductView* card = market->Card("farmers_pack");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(DragIntoTheWindow(game, *market, "farmers_pack")) << "the full list does not scroll to the offer's card";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("market_offer_card.png"));
  // The card's time left stands clear of its title and contents.
  for (const Platform::LayoutFinding& f : Platform::CheckLayout(game.engine()))
    EXPECT_TRUE(f.element.find("Card_farmers_pack") == std::string::npos &&
                f.other.find("Card_farmers_pack") == std::string::npos)
        << f.ToString();
  auto* timer = card->gameObject().GetComponent<SaleCardTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Text().substr(0, 3), "65:") << timer->Text();
  ASSERT_TRUE(game.player().TapButton(*card->buyButton.get()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, kPackDialog); })) << "the card did not open the offer";
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty()) << "a card's tap opens the offer, it buys nothing";
  // The player refuses what comes (taps kept apart on the wall clock) until the map is back.
  for (int i = 0; i < 6 && game.player().TopDialog(); ++i) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    StepInRealTimeUntil(game, [&] { return std::chrono::steady_clock::now() >= until; });
    BaseDialog* top = game.player().TopDialog();
    if (!top) break;
    Platform::Button* close = DialogActionButton(*top, "CLOSE");
    if (!close) close = DialogActionButton(*top, MarketDialogMediator::kCancel);
    if (close) game.player().TapButton(*close);
    game.player().Step(30);
  }
  if (game.player().TopDialog()) game.SaveWindow("market_offer_card_stayed.png");
  EXPECT_EQ(game.player().TopDialog(), nullptr)
      << "the refused offer stayed: " << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string());
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty());
}

// The prices the round's HUD shows on its two bought helpers (the extra cards' button keeps its
// price while the deck still holds cards and the button is hidden).
struct HelperPrices {
  int32_t wildCard = -1, extraCards = -1;
  std::string texts;
};

int32_t Coins(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() || text.rfind("free", 0) == 0 ? -1 : std::stoi(digits);
}

GameHUDManager* HudOf(GamePlayer& player) {
  RadevoGameScreen* round = player.Round();
  auto hud = round ? std::dynamic_pointer_cast<RoundHud>(round->hud()) : nullptr;
  return hud ? hud->manager() : nullptr;
}

HelperPrices PricesOnTheHud(GamePlayer& player) {
  HelperPrices prices;
  GameHUDManager* hud = HudOf(player);
  if (!hud || !hud->guiUseWildCardManager || !hud->guiAddCardsManager) return prices;
  prices.wildCard = Coins(hud->guiUseWildCardManager->priceLabel_->text());
  prices.extraCards = Coins(hud->guiAddCardsManager->priceLabel_->text());
  prices.texts = hud->guiUseWildCardManager->priceLabel_->text() + " / " + hud->guiAddCardsManager->priceLabel_->text();
  return prices;
}

// The discount event's 30 percent, to the hundred below.
int32_t Discounted(int32_t price) { return price * 70 / 100 / 100 * 100; }

// The free wild cards and extra cards a new player holds are used up (as in rounds played), so that
// the helpers have a coin price.
void SpendFreeHelpers(AssembledGame& game) {
  auto* ledger = AppManager::GetInheritorsOf<AccountantManager>().front();
  const auto& free = game.Profile()->FreeHelpers;
  ledger->ChangeFreeHelper(RewardTypes::freeWildCard, -free->freeWildCard.value, "UseInGame");
  ledger->ChangeFreeHelper(RewardTypes::freeExtraCards, -free->freeAdditionalCard.value, "UseInGame");
}

// From the map, the next round waiting for the player, its helpers at a coin price.
bool NextRoundWithPaidHelpers(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  if (!game.AnswerStartDialogs()) return false;
  SpendFreeHelpers(game);
  if (!game.PlayUntilANewRoundWaits(session)) return false;
  session = game.player().Round()->gameSessionModel();
  return true;
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(AssembledSales, DuringTheDiscountEventTheRoundsHelpersCostLessAndArePaidSo) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  // The discount event is for players past their second level.
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));

  // On the first day no sale runs: the helpers cost their full price.
  ASSERT_TRUE(NextRoundWithPaidHelpers(game, session));
  const HelperPrices full = PricesOnTheHud(game.player());
  ASSERT_GE(full.wildCard, 100) << full.texts;
  ASSERT_GE(full.extraCards, 100) << full.texts;
  const int32_t glade = session->gladeId;
  EXPECT_FALSE(game.player().Round()->coinsManager()->counterOfWildCard->IsDiscounted());
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());

  // Three days and eight hours after the install the event's window is open: the map announces it.
  clock.clock->shiftSeconds = 80 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(AnswerOthersUntilTop(game, BoosterDiscountDialog::kClassName, OthersAre::GoneOn))
      << "the map did not announce the discount";
  // It announces the discount and sells nothing: its button only closes it.
  auto* announcement = dynamic_cast<BoosterDiscountDialog*>(game.player().TopDialog());
  ASSERT_NE(announcement, nullptr);
  ASSERT_EQ(announcement->currentContent(), &announcement->wildCardAndExtraCardDiscountContent) << "only the part for both";
  EXPECT_FALSE(announcement->wildCardDiscountContent.root.get()->activeSelf());
  EXPECT_FALSE(announcement->extraCardDiscountContent.root.get()->activeSelf());
  EXPECT_EQ(announcement->currentContent()->text.get()->text(), "-30% on the wild card and extra cards");
  EXPECT_FALSE(announcement->currentContent()->timerText.get()->text().empty());
  game.player().Step(30);
  Keep(game.engine(), "booster_discount_on_the_map");
  const int32_t coinsAtTheAnnouncement = game.Profile()->Coins();
  game.player().TapButton(*DialogActionButton(*announcement, BoosterDiscountDialog::kOk));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return !DialogOnTop(game, BoosterDiscountDialog::kClassName); }))
      << "the button left it open";
  game.player().Step(120);
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty())
      << "the announcement sold something: " << Json(game.Profile()->PaymentHistory->completedTransactions).dump();
  EXPECT_EQ(game.Profile()->Coins(), coinsAtTheAnnouncement);
  ASSERT_TRUE(Sales()->mainSaleManager().IsAllowed()) << "the event runs once it was shown";
  ASSERT_EQ(Sales()->discountsManager().GetDiscountType(), BoosterDiscountType::WildCardAndExtraCard);

  // The map's badge of the main sale names the discounted helpers.
  {
    RadevoLevelMapScreen* map = MapAtRest(game);
    ASSERT_NE(map, nullptr);
    auto* slot = dynamic_cast<SaleBadgeContainer*>(map->hud()->GetBadgeContainer("saleBadgeContainer"));
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(StepFramesUntil(game, [&] { return slot->Badge() != nullptr; })) << "no badge of the running discount";
    auto* badge = dynamic_cast<BoosterDiscountBadge*>(slot->Badge());
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->wildCardAndExtraCardDiscountContent.get()->activeSelf());
    EXPECT_FALSE(badge->wildCardDiscountContent.get()->activeSelf());
    EXPECT_FALSE(badge->extraCardDiscountContent.get()->activeSelf());
    game.player().Step(30);
    Keep(game.engine(), "booster_discount_badge");

    // The market sells no card of the discount, in either list: it is no product for sale.
    ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
    ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
    // An offer that comes before the market is refused.
    ASSERT_TRUE(StepFramesUntil(game, [&] {
      if (auto* offer = dynamic_cast<OfferDialog*>(game.player().TopDialog()); offer && !offer->IsAppearing())
        game.player().TapButton(*DialogActionButton(*offer, "CLOSE"));
      return DialogOnTop(game, MarketDialog::kClassName);
    }));
    auto* market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->Card("discount_event"), nullptr);
    ASSERT_TRUE(market->moreOffersButton_.get());
    game.player().TapButton(*market->moreOffersButton_.get()->GetComponent<Platform::Button>());
    ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return market->currentTab() == "more_offers"; }));
    EXPECT_EQ(market->Card("discount_event"), nullptr);
    game.player().TapButton(*DialogActionButton(*market, MarketDialogMediator::kCancel));
    ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  }

  // The next round: both helpers at the reduced price.
  ASSERT_TRUE(NextRoundWithPaidHelpers(game, session));
  ASSERT_EQ(session->gladeId, glade) << "the prices compared are of one glade";
  ASSERT_EQ(session->bet, 1);
  const HelperPrices reduced = PricesOnTheHud(game.player());
  EXPECT_EQ(reduced.wildCard, Discounted(full.wildCard)) << full.texts << " then " << reduced.texts;
  EXPECT_EQ(reduced.extraCards, Discounted(full.extraCards)) << full.texts << " then " << reduced.texts;
  game.player().Step(30);
  Keep(game.engine(), "discounted_helpers_in_the_round");

  // The wild card bought takes the reduced price from the player's coins, stored so.
  GUIWildCardButton* wild = HudOf(game.player())->guiUseWildCardManager.get();
  ASSERT_TRUE(wild->visible());
  const int32_t before = game.Profile()->Coins();
  ASSERT_GE(before, reduced.wildCard);
  ASSERT_TRUE(game.player().TapButton(*wild->button.get()));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 600));
  EXPECT_EQ(before - game.Profile()->Coins(), reduced.wildCard);
  const int32_t after = game.Profile()->Coins();

  // A day and a half later the window is over: the stored coins kept the reduced charge, and the
  // next round's helpers cost their full price.
  clock.clock->shiftSeconds = 122 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  EXPECT_EQ(game.Profile()->Coins(), after) << "the reduced charge is what was stored";
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() || game.player().Map(); }, 60 * 30));
  if (game.player().Round()) {
    session = game.player().Round()->gameSessionModel();
    ASSERT_TRUE(game.PlayRoundToItsEnd());
  }
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(NextRoundWithPaidHelpers(game, session));
  EXPECT_FALSE(Sales()->mainSaleManager().IsAllowed());
  EXPECT_FALSE(game.player().Round()->coinsManager()->counterOfWildCard->IsDiscounted());
  EXPECT_FALSE(game.player().Round()->coinsManager()->counterOfAddCards->IsDiscounted());
  ASSERT_EQ(session->gladeId, glade);
  EXPECT_EQ(PricesOnTheHud(game.player()).wildCard, full.wildCard);
  EXPECT_EQ(PricesOnTheHud(game.player()).extraCards, full.extraCards);
}
#endif

// A round played with few coins: fewer than the wild card costs, and at most the flash offer's
// threshold of 1000. The wild card the player cannot pay for leads to the market, and the flash
// offer comes first. `few` is the coins left.
void BringTheFlashOfferInARound(AssembledGame& game, int32_t& few) {
  ASSERT_TRUE(game.Start(kWinningSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  // Few coins left, as after rounds paid for.
  SpendFreeHelpers(game);
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 600));
  const int32_t wildCardPrice = PricesOnTheHud(game.player()).wildCard;
  ASSERT_GE(wildCardPrice, 100) << PricesOnTheHud(game.player()).texts;
  few = std::min(600, wildCardPrice - 1);
  auto* ledger = AppManager::GetInheritorsOf<AccountantManager>().front();
  ledger->ChangeAmountCoins(-(game.Profile()->Coins() - few), "UseInGame", true);
  ASSERT_EQ(game.Profile()->Coins(), few);
  game.player().Step(30);

  GUIWildCardButton* wild = HudOf(game.player())->guiUseWildCardManager.get();
  ASSERT_TRUE(wild && wild->visible());
  ASSERT_TRUE(game.player().TapButton(*wild->button.get()));
  BaseSaleManager& flash = Sales()->flashOfferManager();
  ASSERT_TRUE(StepInRealTimeUntil(game,
                                  [&] {
                                    auto* top = dynamic_cast<OfferDialog*>(game.player().TopDialog());
                                    return top && !top->IsAppearing();
                                  }))
      << "no offer before the market; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing")) << ", flash "
      << flash.CurrentSale().kind << " started " << flash.CurrentSale().WasStarted() << " allowed " << flash.IsAllowed();
  ASSERT_TRUE(flash.IsAllowed()) << "the offer shown is not the flash offer";
}

// A round played with few coins: the coin counter of the round opens the market, and the flash
// offer comes first, for an hour. Any action of it but the buy button's buys nothing; the buy
// button buys it through the store, the market does not open, and the coins are the player's,
// once, also after a restart.
TEST(AssembledSales, AFlashOfferComesBeforeTheMarketInARoundIsBoughtOnceAndItsCoinsStay) {
  ClockGuard clock;
  AssembledGame game;
  int32_t few = 0;
  ASSERT_NO_FATAL_FAILURE(BringTheFlashOfferInARound(game, few));
  BaseSaleManager& flash = Sales()->flashOfferManager();
  auto* offer = dynamic_cast<OfferDialog*>(game.player().TopDialog());
  const BaseSale sale = flash.CurrentSale();
  EXPECT_TRUE(sale.flashOffer);
  EXPECT_FALSE(sale.supportLastChance);
  // A non-payer's first flash offer aims at 4.99: the first-time offer of 4.99, at bonus step 0.
  const std::string product = SaleRules::SaleProductId(sale);
  EXPECT_EQ(product, "f4.99-1");
  EXPECT_EQ(offer->ClassName(), sale.kind + "Dialog");
  EXPECT_LE(flash.GetCurrentMetaGameEventTimer(), 3600);
  EXPECT_GT(flash.GetCurrentMetaGameEventTimer(), 3500);
  const std::string timer = offer->timerText.get()->text();
  EXPECT_TRUE(timer == "01:00:00" || timer.rfind("00:59:", 0) == 0) << timer;
  EXPECT_EQ(offer->discountText.get()->text(), "-30%");
  game.player().Step(30);
  Keep(game.engine(), "flash_offer_in_the_round");

  // Only the buy button buys: no other action starts a purchase, and the offer stays.
  for (const char* stray : {"OK", "YES", "CONTINUE", "COLLECT", "", "f4.99-1", "buy", "StartGame"}) {
    game.player().TopDialog()->InvokeAction(stray);
    game.player().Step(40);
    EXPECT_EQ(game.player().TopDialog(), offer) << "'" << stray << "' left the offer";
    EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty()) << "'" << stray << "' bought";
  }
  EXPECT_EQ(game.Profile()->Coins(), few);

  int32_t granted = 0;
  for (const RewardData& r : SalesMarket()->GetProduct(product)->Rewards())
    if (r.RewardType == RewardTypes::coins) granted += r.Count;
  ASSERT_GT(granted, 0);
#ifdef TILLBROOK_DEV_TOOLS
  // The store refuses: the failure dialog shows over the offer, nothing is granted, and the offer
  // is there again to buy or refuse.
  SalesMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Refuse);
  game.player().TapButton(*DialogActionButton(*offer, OfferDialog::kBuy));
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top->ClassName() == "PurchaseFailedDialog" && !top->IsAppearing();
  })) << "no failure dialog";
  EXPECT_EQ(game.Profile()->Coins(), few);
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty());
  game.player().Step(60);
  Keep(game.engine(), "flash_offer_purchase_failed");
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "OK"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().TopDialog() == offer && !offer->IsAppearing(); }))
      << "the offer did not stay";
  EXPECT_EQ(game.Profile()->Coins(), few) << "a refused purchase grants nothing";
  EXPECT_TRUE(flash.IsAllowed());
  SalesMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Confirm);
  game.player().Step(40);
#endif
  game.player().TapButton(*DialogActionButton(*offer, OfferDialog::kBuy));
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top != offer && !top->IsAppearing();
  })) << "no purchase-successful dialog";
  EXPECT_EQ(game.Profile()->Coins(), few + granted) << "granted once the store confirmed";
  // The success dialog's collect; then the round again, and no market.
  for (int i = 0; i < 60 * 20 && game.player().TopDialog(); ++i) {
    BaseDialog* top = game.player().TopDialog();
    EXPECT_NE(top->ClassName(), MarketDialog::kClassName) << "the market opened after the flash offer was bought";
    if (!top->IsAppearing())
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
    game.player().Step(5);
  }
  EXPECT_EQ(game.player().TopDialog(), nullptr);
  ASSERT_NE(game.player().Round(), nullptr) << "back in the round";
  EXPECT_EQ(game.Profile()->Coins(), few + granted) << "the offer's coins, once";
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  EXPECT_EQ(BoughtOfKind(game, sale.kind), 1);
  EXPECT_FALSE(flash.IsAllowed()) << "the bought run is over";
  EXPECT_EQ(game.Profile()->PaymentHistory->lastDynamicOfferBonusCounter, 0) << "the dynamic chain did not move";

  // After a restart the coins are in the stored ledger, and the purchase is booked once.
  ASSERT_TRUE(game.Restart(kWinningSeed));
  EXPECT_EQ(game.StoredProfile().value("coins", -1), few + granted) << game.StoredProfile().dump().substr(0, 300);
  EXPECT_EQ(game.Profile()->Coins(), few + granted);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  EXPECT_EQ(BoughtOfKind(game, sale.kind), 1);
}

// The usersChoice events sent, in order, as "target:choice".
std::vector<std::string> UsersChoices() {
  std::vector<std::string> out;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "usersChoice") {
      const auto* target = e.Find("target");
      const auto* choice = e.Find("choice");
      out.push_back((target ? std::get<std::string>(*target) : "?") + ":" + (choice ? std::get<std::string>(*choice) : "?"));
    }
  return out;
}

QuestionDialog* QuestionOnTop(AssembledGame& game) {
  auto* q = dynamic_cast<QuestionDialog*>(game.player().TopDialog());
  return q && !q->IsAppearing() ? q : nullptr;
}

// The flash offer closed unbought asks whether the player gives it up. Kept, it shows again (and
// the answer is sent as the player's choice); closed again and given up, it is over a moment ago,
// the market opens, and after a restart it is still over.
TEST(AssembledSales, AFlashOfferClosedUnboughtAsksFirstKeptItShowsAgainGivenUpTheMarketOpens) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  int32_t few = 0;
  ASSERT_NO_FATAL_FAILURE(BringTheFlashOfferInARound(game, few));
  BaseSaleManager& flash = Sales()->flashOfferManager();
  const std::string offerName = flash.CurrentSale().kind + "Dialog";
  const int64_t run = flash.CurrentSale().EntityID;
  EXPECT_TRUE(UsersChoices().empty());
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("flash_offer_before_the_question.png"));

  // Closed: the question, over the round.
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "CLOSE"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return QuestionOnTop(game) != nullptr; })) << "no question";
  {
    QuestionDialog* q = QuestionOnTop(game);
    ASSERT_TRUE(q->text.get() && q->buttonYesLabel.get() && q->buttonNoLabel.get());
    EXPECT_EQ(q->text.get()->text(), "Give it up? It will not come back.");
    EXPECT_EQ(q->buttonYesLabel.get()->text(), "Give up");
    EXPECT_EQ(q->buttonNoLabel.get()->text(), "Keep it");
  }
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("flash_offer_give_up_question.png"));
  EXPECT_TRUE(flash.IsAllowed()) << "the question is asked while the offer still runs";

  // Kept: the same run's offer again, and the choice sent.
  game.player().TapButton(*DialogActionButton(*QuestionOnTop(game), "NO"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return DialogOnTop(game, offerName); })) << "the kept offer did not come back";
  EXPECT_EQ(UsersChoices(), (std::vector<std::string>{"FlashOfferConfirmDialog:ShowAgain"}));
  EXPECT_TRUE(flash.IsAllowed());
  EXPECT_EQ(flash.CurrentSale().EntityID, run);
  EXPECT_EQ(game.Profile()->Coins(), few);

  // Closed again: the question again; given up, the market.
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "CLOSE"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return QuestionOnTop(game) != nullptr; })) << "no question the second time";
  game.player().TapButton(*DialogActionButton(*QuestionOnTop(game), "YES"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return DialogOnTop(game, MarketDialog::kClassName); })) << "no market";
  EXPECT_EQ(UsersChoices(), (std::vector<std::string>{"FlashOfferConfirmDialog:ShowAgain", "FlashOfferConfirmDialog:DoClose"}));
  EXPECT_FALSE(flash.IsAllowed()) << "a given-up flash offer is over";
  EXPECT_TRUE(flash.IsExpiredSale(flash.CurrentSale()));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("flash_offer_given_up_market.png"));
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), MarketDialogMediator::kCancel));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return game.player().TopDialog() == nullptr; }));
  ASSERT_NE(game.player().Round(), nullptr) << "back in the round";
  EXPECT_EQ(game.Profile()->Coins(), few);
  EXPECT_TRUE(game.Profile()->PaymentHistory->completedTransactions.empty());

  ASSERT_TRUE(game.Restart(kWinningSeed));
  const auto& stored = game.Profile()->PaymentHistory->lastActiveFlashOffer;
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->EntityID, run);
  EXPECT_LT(stored->expiredTime, TimeManager::NowInTicks()) << "the stored run is over";
  EXPECT_FALSE(Sales()->flashOfferManager().IsAllowed());
}

// The coins a product grants.
int32_t SalesCoinsOf(const std::string& product) {
  int32_t coins = 0;
  for (const RewardData& r : SalesMarket()->GetProduct(product)->Rewards())
    if (r.RewardType == RewardTypes::coins) coins += r.Count;
  return coins;
}

// Refuses every offer on the map but the named one until that one is on top; other start dialogs
// are answered.
bool RefuseOthersUntilTop(AssembledGame& game, const std::string& name, int frames = 60 * 60) {
  for (int i = 0; i < frames; ++i) {
    if (DialogOnTop(game, name)) return true;
    BaseDialog* top = game.player().TopDialog();
    if (top && !top->IsAppearing() && top->ClassName() != name) {
      if (Platform::Button* close = dynamic_cast<OfferDialog*>(top) ? DialogActionButton(*top, "CLOSE") : nullptr)
        game.player().TapButton(*close);
      else if (Platform::Button* b = GamePlayer::GoingOnButton(*top))
        game.player().TapButton(*b);
    }
    game.player().Step(5);
  }
  return DialogOnTop(game, name);
}

// Answers what comes after a purchase (the success dialog's collect) until no dialog is left;
// false when the market opened on the way.
bool CollectUntilNoDialog(AssembledGame& game) {
  bool market = false;
  for (int i = 0; i < 60 * 20 && game.player().TopDialog(); ++i) {
    BaseDialog* top = game.player().TopDialog();
    market = market || top->ClassName() == MarketDialog::kClassName;
    if (!top->IsAppearing())
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
    game.player().Step(5);
  }
  return !market && game.player().TopDialog() == nullptr;
}

// The player looks into the market from the map's coin counter and leaves it without buying (an
// offer that comes before it is refused).
bool LeaveTheMarketUnbought(AssembledGame& game) {
  RadevoLevelMapScreen* map = MapAtRest(game);
  if (!map || !StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); })) return false;
  if (!game.player().TapButton(*map->hud()->coinsCounter->button.get())) return false;
  bool seen = false;
  for (int i = 0; i < 60 * 30; ++i) {
    BaseDialog* top = game.player().TopDialog();
    if (seen && (!top || top->ClassName() != MarketDialog::kClassName)) return true;
    if (top && !top->IsAppearing()) {
      if (dynamic_cast<OfferDialog*>(top)) {
        game.player().TapButton(*DialogActionButton(*top, "CLOSE"));
      } else if (top->ClassName() == MarketDialog::kClassName) {
        seen = true;
        game.player().TapButton(*DialogActionButton(*top, MarketDialogMediator::kCancel));
      }
    }
    game.player().Step(5);
  }
  return false;
}

// One offer of the map, as the player meets it: it shows by itself and is refused (its close
// button, after stray actions that buy nothing); its badge opens it again; the store refuses the
// purchase (the failure dialog, nothing granted, the offer stays); then its buy button buys it,
// granted once, and the run is over.
struct MapOffer {
  const char* kind;
  const char* slot;
  SaleCategories category;
  const char* buyAction;
  const char* product;
};

void SeeRefuseAndBuy(AssembledGame& game, const MapOffer& o, const std::string& shot) {
  SCOPED_TRACE(o.kind);
  const std::string name = std::string(o.kind) + "Dialog";
  ASSERT_TRUE(RefuseOthersUntilTop(game, name)) << "the map did not offer it";
  BaseSaleManager* m = Sales()->Manager(o.category);
  ASSERT_TRUE(m && m->IsAllowed());
  ASSERT_EQ(m->CurrentSale().kind, o.kind);
  auto* offer = dynamic_cast<OfferDialog*>(game.player().TopDialog());
  ASSERT_NE(offer, nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow(shot + ".png"));
  const auto transactions = [&] { return game.Profile()->PaymentHistory->completedTransactions.size(); };
  const size_t before = transactions();
  const int32_t coinsAtTheOffer = game.Profile()->Coins();
  for (const char* stray : {"OK", "YES", "CONTINUE", "", o.product, "BUY_ALL"}) {
    offer->InvokeAction(stray);
    game.player().Step(20);
    EXPECT_EQ(game.player().TopDialog(), offer) << "'" << stray << "' left the offer";
  }
  EXPECT_EQ(transactions(), before) << "a stray action bought";
  EXPECT_EQ(game.Profile()->Coins(), coinsAtTheOffer) << "a stray action granted";
  game.player().TapButton(*DialogActionButton(*offer, "CLOSE"));
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(m->IsAllowed()) << "refused, the run goes on";
  EXPECT_EQ(transactions(), before) << "refused, nothing is bought";
  // The map's later popups may pay their own rewards (a mission's): the purchase is counted from
  // the map at rest.
  const int32_t coins = game.Profile()->Coins();

  auto* slot = dynamic_cast<SaleBadgeContainer*>(map->hud()->GetBadgeContainer(o.slot));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(StepFramesUntil(game, [&] { return slot->Badge() != nullptr; })) << "no badge of the running offer";
  ASSERT_TRUE(game.player().TapButton(*slot->Badge()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, name); })) << "the badge's tap opened nothing";
  offer = dynamic_cast<OfferDialog*>(game.player().TopDialog());
  ASSERT_NE(offer, nullptr);
  Platform::Button* buy = DialogActionButton(*offer, o.buyAction);
  ASSERT_NE(buy, nullptr);
#ifdef TILLBROOK_DEV_TOOLS
  SalesMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Refuse);
  game.player().TapButton(*buy);
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return DialogOnTop(game, "PurchaseFailedDialog"); })) << "no failure dialog";
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), "OK"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return game.player().TopDialog() == offer && !offer->IsAppearing(); }))
      << "the offer did not stay";
  EXPECT_EQ(game.Profile()->Coins(), coins) << "a refused purchase grants nothing";
  EXPECT_EQ(transactions(), before);
  EXPECT_TRUE(m->IsAllowed());
  SalesMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Confirm);
  game.player().Step(40);
#endif
  game.player().TapButton(*buy);
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top != offer && !top->IsAppearing();
  })) << "no purchase-successful dialog";
  EXPECT_TRUE(CollectUntilNoDialog(game)) << "the market opened, or a dialog stayed";
  EXPECT_EQ(game.Profile()->Coins(), coins + SalesCoinsOf(o.product)) << "the offer's coins, once";
  EXPECT_EQ(transactions(), before + 1);
  ASSERT_EQ(BoughtOfKind(game, o.kind), 1);
  EXPECT_EQ(
      Corvanta::Core::Payments::Transaction::FromJson(game.Profile()->PaymentHistory->completedTransactions.back()).productGameId,
      o.product);
  EXPECT_FALSE(m->IsAllowed()) << "the bought run is over";
}

// The personal offers of the sale list as the game ships them, one after the other: the two-price
// welcome offer of a player who never paid (its big pack bought), then the first-time offer of a
// player who paid once, then the farmer's pack of a player who paid twice; each seen, refused,
// refused by the store and bought once, the coins in the stored ledger after a restart.
TEST(AssembledSales, EachPersonalOfferIsSeenRefusedAndBoughtOnceInTheWindow) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWinningSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_NE(MapAtRest(game), nullptr);

  // Two days after the install: the welcome offer, two packs side by side.
  clock.clock->shiftSeconds = 50 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(RefuseOthersUntilTop(game, "FirstTimeOffer2PriceDialog"));
  {
    // The map's queue shows it through the personal offer's own presenter.
    StartViewManager* queue = AppManager::mainStartViewManager.get();
    ASSERT_TRUE(queue && queue->CurrentPresenter());
    EXPECT_EQ(queue->CurrentPresenter()->ClassName(), "Tillbrook.Game.PersonalOfferPresenter");
    auto* two = dynamic_cast<FirstTimeOffer2PriceDialog*>(game.player().TopDialog());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->price1Text.get()->text(), "2.99 USD");
    EXPECT_EQ(two->price2Text.get()->text(), "6.99 USD");
    EXPECT_EQ(two->coinsValue1Text.get()->text(), "12,000 coins");
    EXPECT_EQ(two->coinsValue2Text.get()->text(), "32,000 coins");
    EXPECT_TRUE(two->bigPack.get()->activeSelf());
  }
  SeeRefuseAndBuy(game,
                  {"FirstTimeOffer2Price", "personalOfferBadgeContainer", SaleCategories::PersonalOffer, OfferDialog::kBuySecond,
                   "first_time_offer_big"},
                  "offer_first_time_offer_2price");

  // Five days after: the first-time offer of a player who paid once, once he leaves the market
  // without buying.
  clock.clock->shiftSeconds = 122 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(LeaveTheMarketUnbought(game));
  ASSERT_TRUE(RefuseOthersUntilTop(game, "BasedOnFirstTimeOfferDialog"))
      << "personal: " << Sales()->Manager(SaleCategories::PersonalOffer)->CurrentSale().kind << " allowed "
      << Sales()->Manager(SaleCategories::PersonalOffer)->IsAllowed() << ", segment "
      << static_cast<int>(Sales()->GetPayerSegment()) << " stored "
      << static_cast<int>(game.Profile()->PaymentHistory->LastPayerSegment()) << ", top "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("none"));
  {
    auto* first = dynamic_cast<FirstTimeOfferDialog*>(game.player().TopDialog());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->discountText.get()->text(), "-30%");
    EXPECT_EQ(first->newPriceText.get()->text(), "2.99 USD");
    EXPECT_EQ(first->lastPriceText.get()->text(), "4.27 USD");
    EXPECT_EQ(first->coinsText.get()->text(), "10,000 coins");
  }
  SeeRefuseAndBuy(game,
                  {"BasedOnFirstTimeOffer", "personalOfferBadgeContainer", SaleCategories::PersonalOffer, OfferDialog::kBuy,
                   "first_time_offer_again"},
                  "offer_based_on_first_time_offer");

  // A week after: the farmer's pack again, for a player who paid twice, once he leaves the market
  // without buying.
  clock.clock->shiftSeconds = 170 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(LeaveTheMarketUnbought(game));
  SeeRefuseAndBuy(game,
                  {"BasedOnFarmersPack", "packOfferBadgeContainer", SaleCategories::PersonalPackOffer, OfferDialog::kBuy,
                   "farmers_pack_again"},
                  "offer_based_on_farmers_pack");

  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(game.Restart(kWinningSeed));
  EXPECT_EQ(game.StoredProfile().value("coins", -1), coins);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 3u);
  for (const char* kind : {"FirstTimeOffer2Price", "BasedOnFirstTimeOffer", "BasedOnFarmersPack"})
    EXPECT_EQ(BoughtOfKind(game, kind), 1) << kind;
}

// The welcome offer's time runs out while its dialog is open: the dialog stays, its timer stops at
// zero, and closing it gives the run's last chance, so that no last-chance dialog follows on the
// map, now or after a restart. Its open event told why it opened and what its product holds.
TEST(AssembledSales, AnOfferWhoseTimeRunsOutWhileItsDialogIsOpenGivesItsLastChanceAsItCloses) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWinningSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_NE(MapAtRest(game), nullptr);
  clock.clock->shiftSeconds = 50 * 3600;
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_TRUE(RefuseOthersUntilTop(game, "FirstTimeOffer2PriceDialog"));
  BaseSaleManager* m = Sales()->Manager(SaleCategories::PersonalOffer);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->CurrentSale().supportLastChance);
  ASSERT_FALSE(m->CurrentSale().wasShowedForLastChance);
  auto* offer = dynamic_cast<OfferDialog*>(game.player().TopDialog());
  ASSERT_NE(offer, nullptr);
  {
    const Corvanta::Analytics::HACustomEvent* opened = nullptr;
    for (const auto& e : AppManager::analyticsManager->SentEvents())
      if (e.name() == "openDialog" && e.Find("name") && std::get<std::string>(*e.Find("name")) == "FirstTimeOffer2PriceDialog")
        opened = &e;
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->Find("context"), nullptr);
    const auto context = nlohmann::json::parse(std::get<std::string>(*opened->Find("context")));
    EXPECT_EQ(context.value("coins", ""), "12000") << context.dump() << ": the rewards of the offer's first product";
    ASSERT_TRUE(context.contains("reason")) << context.dump() << ": it opened by itself";
    EXPECT_NE(context["reason"].get<std::string>().find("OpenLevelMap"), std::string::npos) << context.dump();
  }

  // The clock passes the run's end while the dialog is open.
  const int64_t left = m->GetCurrentMetaGameEventTimer();
  ASSERT_GT(left, 0);
  clock.clock->shiftSeconds += left + 5;
  ASSERT_TRUE(StepInRealTimeUntil(
      game, [&] { return offer->timerText.get()->text() == SaleTimerText(0); }, 5000))
      << offer->timerText.get()->text();
  game.player().Step(30);
  EXPECT_EQ(game.player().TopDialog(), offer) << "the time running out does not close it";
  EXPECT_TRUE(game.SaveWindow("offer_timed_out_open.png"));
  EXPECT_FALSE(m->CurrentSale().wasShowedForLastChance) << "not before it closes";
  game.player().TapButton(*DialogActionButton(*offer, "CLOSE"));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return game.player().TopDialog() != offer; }));
  EXPECT_TRUE(m->CurrentSale().wasShowedForLastChance) << "the last chance was this dialog";
  EXPECT_TRUE(game.Profile()->PaymentHistory->lastActivePersonalOffer->wasShowedForLastChance) << "and it is kept";
  EXPECT_FALSE(RefuseOthersUntilTop(game, "FirstTimeOffer2PriceDialog", 60 * 5)) << "no last chance follows";

  ASSERT_TRUE(game.Restart(kWinningSeed));
  EXPECT_FALSE(RefuseOthersUntilTop(game, "FirstTimeOffer2PriceDialog", 60 * 10)) << "nor after a restart";
}

// The big sale as the game ships it: its module, slot, presenter and market source are there, and
// the switch keeps it away: no card in the market, no badge, no popup by itself; a tap on its slot
// opens its dialog, which closes itself at once and keeps when it was seen.
TEST(AssembledSales, TheBigSaleIsWiredAndSwitchedOffItsDialogClosingItselfWhenOpened) {
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  std::vector<std::string> shown;
  const auto sub =
      AppManager::dialogsManager->DialogShownEvent.Subscribe([&](BaseDialog* d) { shown.push_back(d->ClassName()); });
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), BigSaleDialog::kClassName), 0) << "it never shows by itself";

  const auto modules = AppManager::GetInheritorsOf<BigSaleManager>();
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_TRUE(modules[0]->IsInitialized());
  // The market's last offer source, never allowed: it adds no card.
  ASSERT_TRUE(MarketServices::offerSources);
  const auto sources = MarketServices::offerSources();
  ASSERT_FALSE(sources.empty());
  ASSERT_NE(dynamic_cast<BigSaleOfferSource*>(sources.back().get()), nullptr);
  EXPECT_FALSE(sources.back()->IsAllowed());
  EXPECT_FALSE(sources.back()->IsAllowedInShortMarket());
  // Its presenter waits in the map's queue.
  StartViewManager* queue = AppManager::mainStartViewManager.get();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(std::count_if(queue->Presenters().begin(), queue->Presenters().end(),
                          [](const auto& p) { return p && p->ClassName() == "Tillbrook.Game.BigSalePresenter"; }),
            1);
  // Its slot on the HUD, bound and empty.
  auto* slot = GUILevelMapHUD::BadgeSlot<BigSaleBadgeContainer>(map->hud(), BigSaleBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Badge(), nullptr) << "no badge while the sale does not run";

  // A tap on the slot opens the dialog, which goes at once.
  slot->OnClick();
  ASSERT_TRUE(StepFramesUntil(game, [&] { return std::count(shown.begin(), shown.end(), BigSaleDialog::kClassName) == 1; }));
  ASSERT_TRUE(StepFramesUntil(
      game, [&] { return game.player().TopDialog() == nullptr; }, 60 * 5))
      << "it closed itself";
  const auto record = game.StoredProfile()["BigSaleData"];
  EXPECT_TRUE(record.value("IntroducedForNewUser", false)) << record.dump();
  EXPECT_GT(record.value("LastDialogShownDate", int64_t{0}), 0);
  EXPECT_LE(record.value("LastDialogShownDate", int64_t{0}), TimeManager::Now());
}

// The dynamic offer of a player past his tenth level who never paid: on the map, the first-time
// offer of 4.99 at its first bonus step, seen, refused, refused by the store and bought once; the
// purchase restarts the offers' chain on its family and raises the flash offer's coin threshold.
TEST(AssembledSales, ADynamicOfferShowsOnTheMapPastTheTenthLevelAndIsBoughtOnce) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWinningSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_NE(MapAtRest(game), nullptr);
  EXPECT_TRUE(Sales()->Manager(SaleCategories::DynamicOffer)->CurrentSale().IsDummy()) << "not before the eleventh level";
  // Eleven levels completed, as after a few days of play.
  game.Profile()->SetCompleteLevelsAmount(11);
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_EQ(game.Profile()->CompleteLevelsAmount(), 11);
  SeeRefuseAndBuy(
      game, {"BasedOnFirstTimeOffer", "dynamicOfferBadgeContainer", SaleCategories::DynamicOffer, OfferDialog::kBuy, "f4.99-1"},
      "offer_dynamic");
  const auto& history = *game.Profile()->PaymentHistory;
  EXPECT_EQ(history.baseDynamicOfferKind, "BasedOnFirstTimeOffer");
  EXPECT_EQ(history.lastDynamicOfferBonusCounter, 0) << "the chain starts again";
  EXPECT_EQ(history.offerThresholdCoinsTrigger, 1000);

  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(game.Restart(kWinningSeed));
  EXPECT_EQ(game.StoredProfile().value("coins", -1), coins);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  EXPECT_EQ(BoughtOfKind(game, "BasedOnFirstTimeOffer"), 1);
}

}  // namespace
}  // namespace TillbrookTest

namespace TillbrookTest {
namespace {

// The mini offer of a player past his twelfth level who paid nothing: it comes when he leaves the
// market the map's coin counter opened without buying, with its coins, its price against the reference pack's crossed-out
// price and the fixed -70%; its stray actions buy nothing; it is counted as shown once, however many
// screens refresh it, also after a restart.
TEST(AssembledSales, AMiniOfferComesAfterTheMarketIsLeftPastTheTwelfthLevelWithItsFixedDiscountCountedOncePerShow) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kWinningSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_NE(MapAtRest(game), nullptr);
  EXPECT_TRUE(Sales()->Manager(SaleCategories::MiniOffer)->CurrentSale().IsDummy()) << "a new player's first rounds";
  game.Profile()->SetCompleteLevelsAmount(12);
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kWinningSeed));
  RadevoLevelMapScreen* map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  BaseSaleManager* mini = Sales()->Manager(SaleCategories::MiniOffer);
  ASSERT_EQ(mini->CurrentSale().kind, "MiniOffer");
  ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter->button.get()));
  // The market, and any other offer before it, is left without buying.
  std::vector<std::string> seen;
  for (int i = 0; i < 60 * 40 && !DialogOnTop(game, "MiniOfferDialog"); ++i) {
    BaseDialog* top = game.player().TopDialog();
    if (top && !top->IsAppearing()) {
      if (seen.empty() || seen.back() != top->ClassName()) seen.push_back(top->ClassName());
      if (top->ClassName() == MarketDialog::kClassName)
        game.player().TapButton(*DialogActionButton(*top, MarketDialogMediator::kCancel));
      else if (Platform::Button* close = DialogActionButton(*top, "CLOSE"))
        game.player().TapButton(*close);
    }
    game.player().Step(5);
  }
  std::string trail;
  for (const auto& name : seen) trail += name + " ";
  ASSERT_TRUE(DialogOnTop(game, "MiniOfferDialog")) << "no mini offer after the market was left unbought; seen " << trail;
  auto* offer = dynamic_cast<MiniOfferDialog*>(game.player().TopDialog());
  ASSERT_NE(offer, nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("offer_mini_offer.png"));
  EXPECT_EQ(offer->discountText.get()->text(), "-70%");
  EXPECT_EQ(offer->prevPriceText.get()->text(), "3.49 USD");
  EXPECT_EQ(offer->newPriceValueText.get()->text(), "0.99 USD");
  EXPECT_FALSE(offer->coinsValueText.get()->text().empty());
  const size_t before = game.Profile()->PaymentHistory->completedTransactions.size();
  for (const char* stray : {"OK", "YES", "mini_offer"}) {
    offer->InvokeAction(stray);
    game.player().Step(20);
  }
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), before) << "a stray action bought";
  game.player().TapButton(*DialogActionButton(*offer, "CLOSE"));
  const auto shown = [&] {
    for (const BaseSale& s : game.Profile()->PaymentHistory->showedSales)
      if (s.kind == "MiniOffer") return s.showedSameSaleTimes;
    return 0;
  };
  for (int i = 0; i < 60 * 20 && game.player().TopDialog(); ++i) {
    BaseDialog* top = game.player().TopDialog();
    if (!top->IsAppearing())
      if (Platform::Button* b = DialogActionButton(
              *top, top->ClassName() == MarketDialog::kClassName ? MarketDialogMediator::kCancel : std::string("CLOSE")))
        game.player().TapButton(*b);
    game.player().Step(5);
  }
  EXPECT_EQ(shown(), 1);
  for (int i = 0; i < 3; ++i) Sales()->Refresh();
  EXPECT_EQ(shown(), 1) << "refreshes are no shows";
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_NE(MapAtRest(game), nullptr);
  EXPECT_TRUE(Sales()->Manager(SaleCategories::MiniOffer)->IsAllowed()) << "the run goes on";
  EXPECT_EQ(shown(), 1);
}

}  // namespace
}  // namespace TillbrookTest

namespace TillbrookTest {
namespace {

float SalesDistance(Platform::Vector3 a, Platform::Vector3 b) {
  const Platform::Vector3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Where a closing offer dialog went: its last position and scale while it existed, and whether it
// flew.
struct Flight {
  Platform::Vector3 start{}, last{};
  float lastScale = 1;
  bool flew = false;
};

// Steps until the dialog is gone, following it.
Flight FollowUntilGone(AssembledGame& game, BaseDialog& dialog, const std::string& midShot) {
  Flight f;
  const auto handle = Platform::SceneObject::HandleOf(&dialog);
  f.start = f.last = dialog.transform().position();
  bool shot = midShot.empty();
  // The purchase's steps wait on the real clock.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (handle.get() && std::chrono::steady_clock::now() < until) {
    auto* offer = dynamic_cast<OfferDialog*>(handle.get());
    if (offer && offer->IsFlyingToBadge()) {
      f.flew = true;
      if (!shot && offer->transform().localScale().x < 0.6f) {
        EXPECT_TRUE(game.SaveWindow(midShot));
        shot = true;
      }
    }
    f.last = handle.get()->transform().position();
    f.lastScale = handle.get()->transform().localScale().x;
    game.player().Step();
  }
  EXPECT_EQ(handle.get(), nullptr) << "the dialog stayed";
  return f;
}

// The map's order of popups brings the pack's offer: closed unbought, the dialog flies to the
// pack's badge, growing small on the way, and fades there; opened again by the badge and bought,
// it does not fly.
TEST(AssembledSales, InTheWindowTheMapsOrderBringsTheOfferWhichClosedUnboughtFliesToItsBadge) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  // In the pack's window the map's opening offers it, as the order of its popups picked it.
  ASSERT_TRUE(ComeBackInThePacksWindow(game, clock));
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_TRUE(map && map->presentersOrder());
  StartViewManager* queue = AppManager::mainStartViewManager.get();
  ASSERT_TRUE(queue && queue->CurrentPresenter());
  const auto& order = map->presentersOrder()->LastOrder();
  EXPECT_TRUE(std::any_of(order.begin(), order.end(), [&](const auto& p) { return p.get() == queue->CurrentPresenter(); }))
      << queue->CurrentPresenter()->ClassName() << " showed outside the map's order";
  EXPECT_EQ(queue->CurrentPresenter()->ClassName(), "Tillbrook.Game.PersonalPackOfferPresenter");
  const auto& offers = map->presentersOrder()->Offers();
  EXPECT_GE(offers.size(), 9u) << "every category's presenter is among the offers";
  // The offers the order left out wait for their badges: they do not show on their own turn.
  for (const auto& offer : offers) {
    const bool ordered = std::any_of(order.begin(), order.end(), [&](const auto& p) { return p == offer; });
    auto* autoshow = dynamic_cast<IPresenterWithAutoshow*>(offer.get());
    ASSERT_NE(autoshow, nullptr);
    EXPECT_EQ(autoshow->CanAutoshow(), ordered) << offer->ClassName();
  }

  auto* slot = dynamic_cast<SaleBadgeContainer*>(map->hud()->GetBadgeContainer("packOfferBadgeContainer"));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(StepFramesUntil(game, [&] { return slot->Badge() != nullptr; })) << "no badge of the running pack";
  game.player().Step(30);
  const Platform::Vector3 badgeAt = slot->Badge()->transform().position();
  // Distances in screen pixels: the dialog's root spans the screen's width.
  float pixelsPerUnit = 1;
  {
    Platform::Vector3 corners[4];
    auto* rect = game.player().TopDialog()->gameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    rect->GetWorldCorners(corners);
    ASSERT_GT(corners[2].x - corners[0].x, 0.0f);
    pixelsPerUnit = static_cast<float>(game.engine().screenWidth()) / (corners[2].x - corners[0].x);
  }
  const auto pixels = [&](Platform::Vector3 a, Platform::Vector3 b) { return SalesDistance(a, b) * pixelsPerUnit; };
  EXPECT_LT(pixels(slot->Badge()->DialogHidePosition(), badgeAt), 1.0f) << "the badge keeps where it stands";
  EXPECT_TRUE(game.SaveWindow("offer_before_its_flight.png"));

  // Closed unbought: it flies to the badge.
  BaseDialog* dialog = game.player().TopDialog();
  ASSERT_TRUE(dialog && dialog->ClassName() == kPackDialog);
  game.player().TapButton(*DialogActionButton(*dialog, "CLOSE"));
  const Flight closed = FollowUntilGone(game, *dialog, "offer_flying_to_its_badge.png");
  EXPECT_TRUE(closed.flew);
  EXPECT_GT(pixels(closed.start, badgeAt), 100.0f) << "the dialog stood away from the badge";
  EXPECT_LT(pixels(closed.last, badgeAt), 5.0f) << "it ended over the badge";
  EXPECT_LT(closed.lastScale, 0.5f) << "small over the badge";
  map = MapAtRest(game);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(game.SaveWindow("offer_gone_into_its_badge.png"));

  // Opened again by the badge and bought: it does not fly.
  ASSERT_TRUE(StepFramesUntil(game, [] { return SalesMarket() && SalesMarket()->IsAvailable(); }));
  slot = dynamic_cast<SaleBadgeContainer*>(map->hud()->GetBadgeContainer("packOfferBadgeContainer"));
  ASSERT_TRUE(slot && slot->Badge());
  ASSERT_TRUE(game.player().TapButton(*slot->Badge()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(StepFramesUntil(game, [&] { return DialogOnTop(game, kPackDialog); })) << "the badge's tap opened nothing";
  dialog = game.player().TopDialog();
  ASSERT_TRUE(StepFramesUntil(game, [&] { return !dialog->IsAppearing(); }));
  game.player().TapButton(*DialogActionButton(*dialog, OfferDialog::kBuy));
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  const Flight bought = FollowUntilGone(game, *dialog, "");
  EXPECT_FALSE(bought.flew) << "a bought offer flew to its badge";
  EXPECT_LT(pixels(bought.last, bought.start), 1.0f);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    if (top && !top->IsAppearing())
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
    return game.player().TopDialog() == nullptr;
  }));
  EXPECT_EQ(BoughtOfKind(game, "FarmersPack"), 1);
}

}  // namespace
}  // namespace TillbrookTest
