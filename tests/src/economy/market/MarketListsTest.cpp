// Which products the market shows, and in which order, for a payer and a non-payer.
#include <gtest/gtest.h>

#include <map>

#include "economy/market/MarketLists.h"

namespace {
using namespace Tillbrook::Game::MarketLists;
using Ids = std::vector<std::string>;

// The iterator pair comes from two calls of PackTypes(), so both must return a reference to the
// same container.
Ids Everything() {
  Ids all = BundleTypes();
  all.insert(all.end(), PackTypes().begin(), PackTypes().end());
  return all;
}

// `bought` maps a product id to its number of purchases. An entry for the starter pack, whatever
// its count, also makes that pack unavailable.
Input For(bool payer, std::map<std::string, int> bought = {}) {
  Input in;
  in.supportedInApps = Everything();
  in.isPayer = payer;
  in.isStarterPackAvailable = !bought.count("starter_pack");
  // The map is captured by copy because the Input outlives this call. A product without an entry
  // counts as bought 0 times.
  in.transactionsAmount = [bought](const std::string& id) { return bought.count(id) ? bought.at(id) : 0; };
  return in;
}

TEST(MarketListsTest, ANonPayerWhoBoughtNothingSeesTheStarterPackFirstAndTheSmallCoinPack) {
  const Input in = For(false);
  const Supported s = SupportedTypes(in);
  EXPECT_EQ(s.bundles, (Ids{"starter_pack", "fun_pack", "big_pack", "winner_pack", "super_pack", "grand_pack"}));
  const ShortList list = BuildShortList(in, s);
  EXPECT_FALSE(list.offer);
  // The short list has four places, filled here from the front of the supported order, so the two
  // largest bundles are left out.
  EXPECT_EQ(list.bundles, (Ids{"starter_pack", "fun_pack", "big_pack", "winner_pack"}));
  EXPECT_EQ(list.coinPack, "coin_pack_s");
  EXPECT_EQ(list.replacedByBonus, "winner_pack") << "the advertisement card would take the last bundle's place";
  EXPECT_FALSE(IsOnlyFullAvailable(in, s));
}

TEST(MarketListsTest, APayerSeesEveryListLargestFirstAndTheMiddleCoinPack) {
  const Input in = For(true, {{"starter_pack", 1}, {"coin_pack_s", 2}});
  const Supported s = SupportedTypes(in);
  EXPECT_EQ(s.bundles, (Ids{"grand_pack", "super_pack", "winner_pack", "big_pack", "fun_pack"}));
  EXPECT_EQ(s.packs.front(), "coin_pack_xxl");
  const ShortList list = BuildShortList(in, s);
  // For a payer the four places are not the first four supported bundles: of the five, the largest
  // one, `grand_pack`, is left out and the smallest stays.
  EXPECT_EQ(list.bundles, (Ids{"super_pack", "winner_pack", "big_pack", "fun_pack"}));
  EXPECT_EQ(list.coinPack, "coin_pack_m");
  const FullList full = BuildFullList(in, s);
  EXPECT_EQ(full.bundles, s.bundles);
  EXPECT_EQ(full.packs, (Ids{"coin_pack_xxl", "coin_pack_xl", "coin_pack_l", "coin_pack_m", "coin_pack_s", "coin_pack_xs"}));
}

TEST(MarketListsTest, AShortMarketOfferTakesTheFirstPlaceAndLeavesThreeBundleSlots) {
  Input in = For(false);
  // The offers are listed with `PiggyBank` second, yet it wins, which shows that the order of the
  // input does not decide.
  in.shortMarketOffers = {"FarmersPack", "PiggyBank"};
  const Supported s = SupportedTypes(in);
  const ShortList list = BuildShortList(in, s);
  EXPECT_EQ(list.offer, std::optional<std::string>("PiggyBank")) << "the short market's priority decides";
  // The offer uses one of the four places, so 4 - 1 = 3 bundles remain and `winner_pack`, fourth
  // without an offer, drops out.
  EXPECT_EQ(list.bundles, (Ids{"starter_pack", "fun_pack", "big_pack"}));
}

TEST(MarketListsTest, TooFewBundlesOpenTheFullListAtOnce) {
  struct Case {
    Ids supported;
    Ids offers;
    bool onlyFull;
  };
  // The full list opens at once when bundles and offer together fill fewer than four places: 2 and
  // 3 bundles fall short, while 3 bundles with an offer, or 4 bundles, are enough. Coin packs do
  // not count towards the four.
  const Case cases[] = {
      {{"fun_pack", "big_pack", "coin_pack_s"}, {}, true},
      {{"fun_pack", "big_pack", "winner_pack", "coin_pack_s"}, {}, true},
      {{"fun_pack", "big_pack", "winner_pack", "coin_pack_s"}, {"PiggyBank"}, false},
      {{"fun_pack", "big_pack", "winner_pack", "super_pack"}, {}, false},
  };
  for (const Case& c : cases) {
    Input in = For(false);
    in.supportedInApps = c.supported;
    in.shortMarketOffers = c.offers;
    EXPECT_EQ(IsOnlyFullAvailable(in, SupportedTypes(in)), c.onlyFull) << c.supported.size() << " ids";
  }
}

TEST(MarketListsTest, TheLargeBundleFollowsItsRulesInOrder) {
  struct Case {
    std::map<std::string, int> bought;
    Ids chosen;
    std::string expected;
  };
  // As long as one of winner, super and grand is not yet bought, the first such bundle in that
  // order is the answer. Once all three are bought, the bundles already chosen decide: none gives
  // the starter pack, while a chosen starter or super gives grand, and a chosen grand gives super.
  const Case cases[] = {
      {{}, {}, "winner_pack"},
      {{{"winner_pack", 1}}, {}, "super_pack"},
      {{{"winner_pack", 1}, {"super_pack", 1}}, {}, "grand_pack"},
      {{{"winner_pack", 1}, {"super_pack", 1}, {"grand_pack", 1}}, {"super_pack"}, "grand_pack"},
      {{{"winner_pack", 1}, {"super_pack", 1}, {"grand_pack", 1}}, {"grand_pack"}, "super_pack"},
      {{{"winner_pack", 1}, {"super_pack", 1}, {"grand_pack", 1}}, {}, "starter_pack"},
      {{{"winner_pack", 1}, {"super_pack", 1}, {"grand_pack", 1}}, {"starter_pack"}, "grand_pack"},
  };
  for (const Case& c : cases) {
    const Input in = For(false, c.bought);
    Input keepStarter = in;
    // The sixth case can only answer `starter_pack` while that pack is available, so the condition
    // is spelled out here for the whole table.
    keepStarter.isStarterPackAvailable = true;
    EXPECT_EQ(GetLBundle(keepStarter, SupportedTypes(keepStarter), c.chosen), c.expected)
        << c.bought.size() << " bought, " << c.chosen.size() << " chosen";
  }
}

TEST(MarketListsTest, ABoughtStarterPackLeavesEveryList) {
  const Input in = For(false, {{"starter_pack", 1}});
  const Supported s = SupportedTypes(in);
  const ShortList list = BuildShortList(in, s);
  for (const auto& id : list.bundles) EXPECT_NE(id, "starter_pack");
  // Five supported bundles remain without the starter pack, enough to fill all four places again.
  EXPECT_EQ(list.bundles.size(), 4u) << "the large bundles fill the place";
  for (const auto& id : BuildFullList(in, s).bundles) EXPECT_NE(id, "starter_pack");
}

TEST(MarketListsTest, ConfiguredOrdersReplaceTheBuiltInOnes) {
  Input in = For(false);
  in.shortListCoinPack = {"coin_pack_gone", "coin_pack_l"};
  // The list is walked in order until four places are taken: `big_pack`, `PiggyBank`, `grand_pack`
  // and `fun_pack`. `winner_pack` comes fifth and is not reached.
  in.shortListBundlesOrder = {"big_pack", "PiggyBank", "grand_pack", "fun_pack", "winner_pack"};
  // The offer is allowed here while `shortMarketOffers` stays empty, so its place comes from the
  // configured order alone.
  in.allowedOffers = {"PiggyBank"};
  in.fullListCoinPacksOrder = {"coin_pack_xl", "coin_pack_xs"};
  const Supported s = SupportedTypes(in);
  const ShortList list = BuildShortList(in, s);
  EXPECT_EQ(list.offer, std::optional<std::string>("PiggyBank"));
  EXPECT_EQ(list.bundles, (Ids{"big_pack", "grand_pack", "fun_pack"})) << "four places: three bundles and the offer";
  EXPECT_EQ(list.coinPack, "") << "the coin pack was not reached";
  // A configured order also selects: packs it does not name are missing from the full list,
  // although they are supported.
  EXPECT_EQ(BuildFullList(in, s).packs, (Ids{"coin_pack_xl", "coin_pack_xs"}));
}

TEST(MarketListsTest, AnUnsupportedShortListPackFallsBackToTheBuiltInChoice) {
  Input in = For(false);
  // The only configured pack is not among the supported products, so a non-payer gets the same
  // small pack as with no configuration.
  in.shortListCoinPack = {"coin_pack_gone"};
  EXPECT_EQ(BuildShortList(in, SupportedTypes(in)).coinPack, "coin_pack_s");
}

}  // namespace
