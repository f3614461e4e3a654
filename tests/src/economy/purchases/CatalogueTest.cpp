// The catalogue as delivered: price grids, store ids, compact rewards, and the faults of the format
// that it refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "economy/purchases/Products.h"
#include "platform/engine/Log.h"

namespace {
using namespace Corvanta::Core::Payments;
using Tillbrook::Game::RewardTypes;

// Builds a three-product catalogue with two price grids in memory and checks what the products
// container offers for sale under a chosen grid. Each test names a cohort; the grid of that cohort
// gives the products their store ids, and the container then fills the store's builder from them.
// The remaining tests feed the compact reward parser and the price type directly, with no
// catalogue behind them. The Grid helper writes a grid in its delivered form, a JSON text with two
// parallel lists, where the key at one position belongs to the value at the same position.
std::string Grid(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
  for (const auto& [k, v] : pairs) {
    keys.push_back(k);
    values.push_back(v);
  }
  return nlohmann::json{{"m_keys", keys}, {"m_values", values}}.dump();
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Corvanta::Core::Build::BuildConfig config;
    config.target = Corvanta::Core::Build::Target::android;
    Corvanta::Core::Build::GameConfig::Override(config);
    products = std::make_shared<ProductsConfig>();
    ids = std::make_shared<ProductIdsConfig>();
    // "coin_pack_s-sale" has no entry in either grid below, so a store id can reach it only
    // through its base key.
    for (const char* key : {"coin_pack_s", "coin_pack_s-sale", "starter_pack"}) {
      CustomProduct p;
      p.inGameId = key;
      products->Products.Set(key, p);
    }
    ids->Variants.Set("default", Grid({{"coin_pack_s", "tb.coins.s"}, {"starter_pack", "tb.starter"}}));
    ids->Variants.Set("grid_b", Grid({{"coin_pack_s", "tb.coins.s.b"}, {"starter_pack", "tb.starter.b"}}));
  }
  // The build override is static, so without this reset the Android target would carry over into
  // later tests.
  void TearDown() override { Corvanta::Core::Build::GameConfig::Reset(); }
  ProductsContainer Prepared(const std::string& cohort) {
    // The order matters: the cohort picks the grid first, the products then take their store ids
    // from it, and only after that can the container and the builder see them.
    ids->Prepare(cohort);
    products->PrepareStoreProductIds(*ids);
    ProductsContainer container(products, ids, {});
    container.FillBuilderProducts(builder);
    return container;
  }

  std::shared_ptr<ProductsConfig> products;
  std::shared_ptr<ProductIdsConfig> ids;
  Platform::Purchasing::ConfigurationBuilder builder;
};

TEST_F(CatalogueTest, APriceGridChoosesTheStoreIdsAndAnUnknownGridFallsBackToTheFirst) {
  auto container = Prepared("grid_b");
  EXPECT_TRUE(container.HasStoreProduct("tb.starter.b"));
  EXPECT_FALSE(container.HasStoreProduct("tb.starter"));
  // The capture starts after the first preparation, so it holds only what the unknown grid causes.
  Platform::LogCapture log;
  auto fallback = Prepared("grid_zzz");
  EXPECT_TRUE(log.Contains("No such variant: grid_zzz"));
  EXPECT_TRUE(fallback.HasStoreProduct("tb.starter"));
}

TEST_F(CatalogueTest, AProductIsFoundByStoreIdAndByGameIdAndAnUnknownIdGivesAnEmptyProduct) {
  auto container = Prepared("default");
  EXPECT_EQ(container.GetProduct("tb.starter")->inGameId, "starter_pack");
  EXPECT_EQ(container.GetProduct("starter_pack")->store_id(), "tb.starter");
  auto unknown = container.GetProduct("nothing");
  // An unknown id gives an object with an empty store id and not null, so callers test the id.
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->store_id().empty());
}

TEST_F(CatalogueTest, ASecondProductBehindTheSameStoreIdIsNotSold) {
  Platform::LogCapture log;
  auto container = Prepared("default");
  // "coin_pack_s-sale" has the base key of "coin_pack_s": the store could not tell them apart.
  EXPECT_EQ(container.GetProduct("tb.coins.s")->inGameId, "coin_pack_s");
  EXPECT_TRUE(container.GetProduct("coin_pack_s-sale")->store_id().empty());
  // The whole list is compared, order included, so a second "tb.coins.s" would fail here.
  EXPECT_EQ(builder.Products(), (std::vector<std::string>{"tb.coins.s", "tb.starter"}));
  EXPECT_TRUE(log.Contains("shares the store id"));
}

struct CompactCase {
  const char* name;
  const char* text;
  bool ok;
  std::vector<Tillbrook::Game::RewardData> rewards;
};

class CompactRewardsTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactRewardsTest, ReadsTheJsonKeysWithoutRewritingTheText) {
  std::vector<Tillbrook::Game::RewardData> out;
  EXPECT_EQ(ParseCompactRewards(GetParam().text, out), GetParam().ok);
  // After a refused text the contents of the list are left open; only the result is checked.
  if (GetParam().ok) {
    EXPECT_EQ(out, GetParam().rewards);
  }
}

// The value "cat" holds both short key letters and must come out unchanged, which a plain text
// replacement of t and c would break.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompactRewardsTest,
    ::testing::Values(
        CompactCase{"Coins", R"([{"t":4,"c":1000}])", true, {{RewardTypes::coins, 1000, ""}}},
        CompactCase{"KeyWithTheLettersTAndC", R"([{"t":22,"c":1,"Key":"cat"}])", true, {{RewardTypes::AlbumPack, 1, "cat"}}},
        CompactCase{"LongKeys", R"([{"RewardType":1,"Count":2}])", true, {{RewardTypes::freeUndo, 2, ""}}},
        CompactCase{"NotAList", R"({"t":4})", false, {}}, CompactCase{"TypeAsText", R"([{"t":"4","c":1}])", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PriceTest, ReadsTheInvariantTextAndShortensLargeAmounts) {
  BasePrice price;
  price.value_ = "4.99";
  EXPECT_DOUBLE_EQ(price.value(), 4.99);
  // The whole part is cut, not rounded: 4.99 gives 4.
  EXPECT_EQ(price.intValue(), 4);
  BasePrice big;
  // 1234567 is 1.234567 million, shown with two decimals as 1.23M, while 12345 below is still
  // written out with a thousands separator.
  big.setValue(1234567);
  EXPECT_EQ(big.shortPrice(), "1.23M");
  BasePrice small;
  small.setValue(99.5);
  EXPECT_EQ(small.shortPrice(), "99.5");
  BasePrice grouped;
  grouped.setValue(12345);
  EXPECT_EQ(grouped.shortPrice(), "12,345");
}

}  // namespace
