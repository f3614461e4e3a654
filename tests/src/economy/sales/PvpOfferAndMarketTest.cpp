// The market's step from the duel screen: like the round's, it offers a sale before the market, but
// it starts no flash offer; the round's step starts one (an hour long, without a last chance) for a
// player with few coins. Both are the effect creators' steps of "SHOW_MARKET".
#include <gtest/gtest.h>

#include "SalesTestSupport.h"
#include "economy/ShowMarket.h"
#include "economy/sales/DynamicOffers.h"
#include "economy/sales/views/SaleViews.h"

namespace {

using namespace SalesTest;

// Opens the steps' flash preparation to the test.
template <class Step>
struct Opened : Step {
  Opened() : Step(ShowMarket::Data{}, {}) {}
  void Prepare(CommonSaleManager& module) { this->PrepareFlashOffers(module); }
};

TEST(PvpOfferAndMarket, TheDuelsMarketStepStartsNoFlashOfferWhereTheRoundsStartsOne) {
  FlashOfferManager::ForgetSession();
  SaleWorld w;
  w.levels = 11;
  w.coins = 500;
  w.scene = "RadevoGameScene";
  w.list->activeSaleKinds = {"BasedOnFirstTimeOffer"};
  w.list->offerThresholdCoinsStep = 1000;
  w.list->IsFlashOffersSupported = true;
  BaseSale s = Sale("BasedOnFirstTimeOffer", {"f4.99"});
  s.saleType = SaleRecordType::Dynamic;
  s.Id = 1;
  s.timeOutInMinutes = 60;
  s.maxRepeatTimes = -1;
  w.list->dynamicOffers.push_back(s);
  w.products["f4.99-1"] = {"com.tillbrook.f4.99-1", 4.99f, 4.99f};
  auto module = w.Module();

  Opened<ShowPvpOfferAndMarket> duel;
  duel.Prepare(*module);
  BaseSaleManager& flash = module->flashOfferManager();
  EXPECT_FALSE(flash.CurrentSale().WasStarted()) << "the duel's step starts no flash offer";
  EXPECT_FALSE(flash.CurrentSale().flashOffer);

  Opened<ShowOfferAndMarket> round;
  round.Prepare(*module);
  ASSERT_FALSE(flash.CurrentSale().IsDummy()) << "the situation makes a flash offer";
  EXPECT_TRUE(flash.CurrentSale().WasStarted()) << "the round's step starts it";
  EXPECT_TRUE(flash.CurrentSale().flashOffer);
  EXPECT_FALSE(flash.CurrentSale().supportLastChance);
  FlashOfferManager::ForgetSession();
}

}  // namespace
