// The offers built for the player, over one history on a hand-moved clock: the target price from
// the purchases, the candidate nearest to it, the bonus chain through runs that end unbought, the
// purchase that restarts the chain and aims the next offer at the bought variant's price, and the
// flash offer: once a run of the game, only in a round, for a player with few coins, its non-payer
// target stepping down from 4.99 to 1.99.
#include <gtest/gtest.h>

#include <cmath>

#include "SalesTestSupport.h"
#include "economy/sales/DynamicOffers.h"

namespace {

using namespace SalesTest;

constexpr const char* kRound = "RadevoGameScene";
constexpr const char* kFamilies[][2] = {{"BasedOnFarmersPack", "c"}, {"BasedOnFirstTimeOffer", "f"}};
constexpr const char* kPrices[] = {"1.99", "3.49", "4.99", "9.99"};

class DynamicOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlashOfferManager::ForgetSession();
    w.levels = 11;
    w.coins = 500;
    w.list->activeSaleKinds = {"BasedOnFarmersPack", "BasedOnFirstTimeOffer"};
    w.list->offerThresholdCoinsStep = 1000;
    w.list->IsFlashOffersSupported = true;
    int32_t id = 1;
    for (const auto& family : kFamilies)
      for (const char* price : kPrices) {
        const std::string product = std::string(family[1]) + price;
        BaseSale s = Sale(family[0], {product});
        s.saleType = SaleRecordType::Dynamic;
        s.Id = id++;
        s.totalTimeInMinutes = 60;
        s.timeOutInMinutes = 60;
        s.maxRepeatTimes = -1;
        w.list->dynamicOffers.push_back(s);
        for (int n = 1; n <= 4; ++n)
          w.products[product + "-" + std::to_string(n)] = {"com.tillbrook." + product + "-" + std::to_string(n), std::stof(price),
                                                           std::stof(price)};
      }
    module = w.Module();
  }
  void TearDown() override { FlashOfferManager::ForgetSession(); }
  BaseSaleManager& Dynamic() { return *module->Manager(SaleCategories::DynamicOffer); }
  BaseSaleManager& Flash() { return module->flashOfferManager(); }
  std::string Offered(BaseSaleManager& m) { return SaleRules::SaleProductId(m.CurrentSale()); }
  // The run shown, then left to its end unbought.
  void LetRunEnd(BaseSaleManager& m) {
    m.StartCurrentSale();
    w.now += 61 * kMinuteMs;
    module->OnSecond();
  }
  Corvanta::Core::Payments::Transaction Buy(const std::string& product, float usd) {
    Corvanta::Core::Payments::Transaction t(product, "com.tillbrook." + product);
    t.setUsdPrice(usd);
    t.timestamp = static_cast<double>(w.now);
    w.history->completedTransactions.push_back(t.ToJson());
    module->OnPaymentSuccess(t);
    return t;
  }
  SaleWorld w;
  std::unique_ptr<CommonSaleManager> module;
};

TEST_F(DynamicOfferTest, TheTargetPriceFollowsTheRecentPurchases) {
  struct Row {
    std::vector<float> usd;  // oldest first
    float median;
  };
  const Row rows[] = {
      {{}, 0},
      {{2.99f}, 2.99f},
      {{1.99f, 2.99f}, 2.99f},
      // The oldest is never taken: 9.99 and 4.99, the upper of the two.
      {{1.99f, 4.99f, 9.99f}, 9.99f},
      {{1.99f, 4.99f, 9.99f, 19.99f}, 9.99f},
      // The newest eleven, 2 to 12: the oldest (100) and the twelfth newest (1) are left out.
      {{100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 7},
  };
  for (const Row& row : rows) {
    w.history = std::make_shared<PaymentHistoryData>();
    for (float usd : row.usd) w.Purchase("coin_pack_s", usd, w.now);
    const SaleFacts facts = w.Facts();
    DynamicSaleModel model(facts);
    EXPECT_FLOAT_EQ(model.CalculateOfferPrice(), row.median) << row.usd.size() << " purchases";
    EXPECT_FLOAT_EQ(model.GetOfferPrice(), row.median * 1.3f) << row.usd.size() << " purchases";
  }
}

TEST_F(DynamicOfferTest, TheNearestDefaultPriceIsChosenTheEarlierOnATieAndNoneWithoutADefaultPrice) {
  const SaleFacts facts = w.Facts();
  DynamicSaleModel model(facts);
  BaseSale low = Sale("BasedOnFarmersPack", {"low"}), high = Sale("BasedOnFarmersPack", {"high"}),
           unpriced = Sale("BasedOnFarmersPack", {"unpriced"}), unknown = Sale("BasedOnFarmersPack", {"unknown"});
  w.products["low-1"] = {"com.low-1", 2, 2.0f};
  w.products["high-1"] = {"com.high-1", 4, 4.0f};
  w.products["unpriced-1"] = {"com.unpriced-1", 3, std::nullopt};
  EXPECT_EQ(model.ChooseSaleByPrice({low, high}, 3.0f)->ProductIds.front(), "low");
  EXPECT_EQ(model.ChooseSaleByPrice({high, low}, 3.0f)->ProductIds.front(), "high");
  EXPECT_EQ(model.ChooseSaleByPrice({unpriced, low}, 3.0f)->ProductIds.front(), "low");
  EXPECT_FALSE(model.ChooseSaleByPrice({unpriced}, 3.0f)) << "no default price: never chosen";
  EXPECT_FALSE(model.ChooseSaleByPrice({unknown}, 3.0f)) << "not in the catalogue";
}

TEST_F(DynamicOfferTest, EachOfferOfAChainCarriesTheNextBonusThenTheOtherFamilyFollows) {
  struct Step {
    const char* product;
    uint32_t percent;
  };
  // A non-payer aims at 4.99; an empty base family reads as the first-time offer's.
  const Step chain[] = {{"f4.99-1", 100}, {"f4.99-2", 130}, {"f4.99-3", 150}, {"f4.99-4", 170}, {"c4.99-1", 100},
                        {"c4.99-2", 130}, {"c4.99-3", 150}, {"c4.99-4", 170}, {"f4.99-1", 100}};
  for (const Step& step : chain) {
    module->Refresh();
    ASSERT_FALSE(Dynamic().CurrentSale().IsDummy()) << step.product;
    EXPECT_EQ(Offered(Dynamic()), step.product);
    EXPECT_EQ(Dynamic().CurrentSale().discountData.discountType, DiscountType::DynamicBonus);
    EXPECT_EQ(Dynamic().CurrentSale().discountData.discountPercent, step.percent) << step.product;
    LetRunEnd(Dynamic());
    EXPECT_FALSE(Dynamic().IsAllowed()) << "the run ended";
  }
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 0) << "never below 0";
}

TEST_F(DynamicOfferTest, APurchaseRestartsTheChainAndAimsTheNextOfferAtTheBoughtVariantsPrice) {
  // The store charges 6.99 for this variant (its default price is 4.99).
  w.products["f4.99-2"].price = 6.99f;
  module->Refresh();
  LetRunEnd(Dynamic());
  module->Refresh();
  ASSERT_EQ(Offered(Dynamic()), "f4.99-2");
  Dynamic().StartCurrentSale();
  w.now += 10 * kMinuteMs;
  Buy("f4.99-2", 4.99f);
  EXPECT_FALSE(Dynamic().IsAllowed()) << "the bought run is over";
  ASSERT_TRUE(w.history->currentDynamicOffer);
  EXPECT_TRUE(w.history->currentDynamicOffer->wasBought);
  EXPECT_EQ(w.history->lastDynamicOfferBonusCounter, 0);
  EXPECT_EQ(w.history->baseDynamicOfferKind, "BasedOnFirstTimeOffer");
  EXPECT_TRUE(w.history->changeNextDynamicOfferKindWhenOfferDined);
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 1000) << "one step up";
  // Within the bought offer's cool-down nothing is offered.
  module->Refresh();
  EXPECT_TRUE(Dynamic().CurrentSale().IsDummy());
  // Then: 6.99 x 1.3 is nearest 9.99, from bonus step 0 again. From the purchases alone it would
  // have been 4.99 x 1.3, nearest 4.99.
  w.now += 60 * kMinuteMs;
  module->Refresh();
  EXPECT_EQ(Offered(Dynamic()), "f9.99-1");
  // The first offer after the purchase that ends unbought switches the family.
  LetRunEnd(Dynamic());
  EXPECT_EQ(w.history->baseDynamicOfferKind, "BasedOnFarmersPack");
  EXPECT_FALSE(w.history->changeNextDynamicOfferKindWhenOfferDined);
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 0);
}

TEST_F(DynamicOfferTest, APlayerWithTenLevelsGetsNoDynamicOfferWithElevenHeCan) {
  w.levels = 10;
  module->Refresh();
  EXPECT_TRUE(Dynamic().CurrentSale().IsDummy());
  w.levels = 11;
  module->Refresh();
  EXPECT_FALSE(Dynamic().CurrentSale().IsDummy());
}

TEST_F(DynamicOfferTest, AVariantMissingFromTheCatalogueMakesNoOffer) {
  for (const char* price : kPrices) w.products.erase(std::string("f") + price + "-1");
  w.products["f4.99-1"] = {"", 4.99f, 4.99f};  // known, but no store product behind it
  module->Refresh();
  EXPECT_TRUE(Dynamic().CurrentSale().IsDummy());
}

TEST_F(DynamicOfferTest, AFlashOfferIsBuiltOnlyInARoundOnlyOnceARunAndOnlyForFewCoins) {
  module->Refresh();
  EXPECT_TRUE(Flash().CurrentSale().IsDummy()) << "not on the map";
  w.scene = kRound;
  w.coins = 1001;
  module->Refresh();
  EXPECT_TRUE(Flash().CurrentSale().IsDummy()) << "above the threshold of 1000 coins";
  w.coins = 1000;
  module->Refresh();
  ASSERT_FALSE(Flash().CurrentSale().IsDummy());
  // A non-payer's first flash offer aims at 4.99; the opposite of an unknown base family (read as
  // the farmer's) is the first-time offer's.
  EXPECT_EQ(Offered(Flash()), "f4.99-1");
  Flash().StartCurrentSale();
  EXPECT_EQ(w.history->lastDynamicOfferBonusCounter, 0) << "the dynamic chain does not move";
  module->Refresh();
  EXPECT_TRUE(Flash().CurrentSale().IsDummy()) << "no second flash offer in this run of the game";
  ASSERT_TRUE(w.history->lastActiveFlashOffer);
  EXPECT_FALSE(w.history->lastActiveFlashOffer->stopped) << "the started one still runs in the round";
  // Back on the map the run is stopped.
  w.scene = "RadevoLevelMap";
  module->Refresh();
  EXPECT_TRUE(Flash().CurrentSale().IsDummy());
  ASSERT_TRUE(w.history->lastActiveFlashOffer);
  EXPECT_TRUE(w.history->lastActiveFlashOffer->stopped);
  // The next round of the same run of the game: no new flash offer.
  w.scene = kRound;
  w.now += 2 * 60 * kMinuteMs;
  module->Refresh();
  EXPECT_TRUE(Flash().CurrentSale().IsDummy());
}

TEST_F(DynamicOfferTest, ANonPayersFlashOffersAimLowerEachTimeDownToOneNinetyNine) {
  const char* expected[] = {"f4.99-1", "f4.99-1", "f3.49-1", "f3.49-1", "f3.49-1", "f1.99-1", "f1.99-1", "f1.99-1"};
  const float stored[] = {4.49f, 3.99f, 3.49f, 2.99f, 2.49f, 1.99f, 1.99f, 1.99f};
  for (size_t run = 0; run < std::size(expected); ++run) {
    // A new run of the game, in a round.
    FlashOfferManager::ForgetSession();
    w.Restart();
    w.scene = kRound;
    module->Refresh();
    ASSERT_FALSE(Flash().CurrentSale().IsDummy()) << "run " << run;
    EXPECT_EQ(Offered(Flash()), expected[run]) << "run " << run;
    LetRunEnd(Flash());
    EXPECT_NEAR(w.history->lastNonPayerFlashOfferPrice, stored[run], 1e-4) << "run " << run;
    w.scene = "RadevoLevelMap";
    module->Refresh();
  }
}

TEST_F(DynamicOfferTest, AFlashOfferBuiltAndNeverShownTakesNoPartInTheDynamicOffersPurchase) {
  // A round with few coins builds a flash offer of the first-time offer of 4.99; it is never shown.
  w.scene = kRound;
  w.coins = 600;
  module->Refresh();
  ASSERT_EQ(Offered(Flash()), "f4.99-1");
  ASSERT_FALSE(Flash().CurrentSale().WasStarted());
  // On the map the dynamic offer of the same product is shown and bought.
  w.scene = "RadevoLevelMap";
  module->Refresh();
  ASSERT_EQ(Offered(Dynamic()), "f4.99-1");
  Dynamic().StartCurrentSale();
  Buy("f4.99-1", 4.99f);
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 1000) << "one step up for one purchase";
  int32_t bought = 0;
  for (const BaseSale& s : w.history->boughtSales) bought += s.kind == "BasedOnFirstTimeOffer";
  EXPECT_EQ(bought, 1);
}

}  // namespace
