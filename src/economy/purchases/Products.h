#pragma once
// The product catalogue: which in-app products exist, what each grants, which store product stands
// behind it for the player's price grid, and what the store charges for it now.
//
// A product has a game id (`inGameId`, the product key in the configuration) and a store id chosen
// per price grid. The configuration is read as it is delivered, with three exceptions, each a fault
// of the delivered format that would otherwise cost players money:
// - compact rewards are read as JSON with the keys "t" (type), "c" (count) and "Key", never by
//   rewriting the letters of the text (a Key holding a "t" or a "c" stays whole);
// - a store id that a second product would share is refused for the second product (logged), so a
//   purchase can never grant another product's rewards;
// - a product that cannot be resolved is recognised by its empty store id; the purchase module
//   never finishes a purchase of one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "economy/purchases/Transaction.h"
#include "platform/services/Purchasing.h"
#include "resources/BaseConfigAsset.h"

namespace Corvanta::Core::Payments {

using Tillbrook::Game::RewardData;
using StringToStringMap = Tillbrook::Game::SerializableDictionary<std::string, std::string>;
using StringToIntDictionary = Tillbrook::Game::SerializableDictionary<std::string, int32_t>;
using StringToBoolMap = Tillbrook::Game::SerializableDictionary<std::string, bool>;

class BasePrice {
 public:
  std::string value_ = "0";  // invariant decimal text (the configured form)
  double localizedPrice = 0;
  std::string localizedString;
  std::string currencyString = "USD";
  double cachedValue = 0;  // 0: not parsed yet

  double value();
  void setValue(double v);
  int32_t intValue() { return static_cast<int32_t>(value()); }
  void setIntValue(int32_t v) { setValue(v); }
  std::string shortPrice();
  BasePrice Clone() const { return *this; }

  template <class V>
  void Fields(V& v) {
    v("_value", value_);
    TB_F(localizedString);
    TB_F(currencyString);
  }
};

// The invariant-culture text of a decimal amount ("4.99", "1234567").
std::string InvariantDecimal(double value);
// Reads an invariant decimal text; false when the whole text is not one.
bool ParseInvariantDecimal(const std::string& text, double& out);

class BaseProduct {
 public:
  virtual ~BaseProduct() = default;
  std::string inGameId;
  std::string loc;
  std::string googlePlayId;
  std::string appStoreId;

  // googlePlayId on Android builds, appStoreId on the others.
  std::string store_id() const;
  virtual Transaction CreateTransaction() const { return Transaction(inGameId, store_id()); }
};

class CustomProduct : public BaseProduct {
 public:
  int32_t value = 0;
  float discount = 0;
  BasePrice price;
  std::string title;
  std::string description;
  // Shared between clones, as configured products share their list with their clones.
  std::shared_ptr<std::vector<RewardData>> rewards;

  // A filtered copy: album packs left out unless the album event has pack offers on (asked of the
  // album's granter registered with the game's reward services; off while none is).
  std::vector<RewardData> Rewards() const;
  void SetRewards(std::vector<RewardData> list) { rewards = std::make_shared<std::vector<RewardData>>(std::move(list)); }
  void SetReward(const RewardData& reward);
  std::string GetPriceAndCurrency();
  // The name the player reads: the text of the product's own key, else the "<id>_title" text, else
  // its configured title, else its id.
  std::string ShownTitle() const;
  Transaction CreateTransaction() const override;
  std::shared_ptr<CustomProduct> Clone() const;

  template <class V>
  void Fields(V& v) {
    TB_F(inGameId);
    TB_F(loc);
    TB_F(googlePlayId);
    TB_F(appStoreId);
    TB_F(value);
    TB_F(discount);
    TB_F(price);
    TB_F(title);
    TB_F(description);
    TB_F(rewards);
  }
};

using StringToProductMap = Tillbrook::Game::SerializableDictionary<std::string, CustomProduct>;

using Corvanta::Core::ResourceManagement::BaseConfigAsset;

class ProductIdsConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(ProductIdsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  int32_t Version = 0;
  StringToStringMap ProductIds;
  StringToStringMap Variants;  // price grid -> the stored form of a StringToStringMap

  // Takes the store ids of the price grid (the first grid, logged, when it has none).
  void Prepare(const std::string& cohort);

  template <class V>
  void Fields(V& v) {
    TB_F(Version);
    TB_F(ProductIds);
    TB_F(Variants);
  }
};

class ProductRewardsConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(ProductRewardsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  int32_t Version = 0;
  StringToStringMap Rewards;  // position in Products -> compact JSON list of rewards

  template <class V>
  void Fields(V& v) {
    TB_F(Version);
    TB_F(Rewards);
  }
};

// Reads a compact reward list ([{"t":4,"c":100},{"t":22,"c":1,"Key":"3"}]; the long keys
// "RewardType" and "Count" are read too). False, with nothing read, when the text is not one.
bool ParseCompactRewards(const std::string& text, std::vector<RewardData>& out);

class ProductsConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(ProductsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  int32_t Version = 0;
  StringToProductMap Products;

  void PrepareStoreProductIds(const ProductIdsConfig& ids);
  void PrepareRewards(const ProductRewardsConfig& rewards);
  void UpdateByStoreProduct(const Platform::Purchasing::IStoreController& store);

  template <class V>
  void Fields(V& v) {
    TB_F(Version);
    TB_F(Products);
  }
};

class ProductBadgesConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(ProductBadgesConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  StringToIntDictionary Badges;
  int32_t GetBadgeType(const std::string& gameId) const;

  template <class V>
  void Fields(V& v) {
    TB_F(Badges);
  }
};

class ProductOrderConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(ProductOrderConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<std::string> FullListBundlesOrder;
  std::vector<std::string> FullListCoinPacksOrder;
  std::vector<std::string> FullListOffersOrder;
  std::vector<std::string> ShortListBundlesOrder;
  std::vector<std::string> ShortListCoinPack;

  template <class V>
  void Fields(V& v) {
    TB_F(FullListBundlesOrder);
    TB_F(FullListCoinPacksOrder);
    TB_F(FullListOffersOrder);
    TB_F(ShortListBundlesOrder);
    TB_F(ShortListCoinPack);
  }
};

class MarketConfig : public BaseConfigAsset {
  TB_CONFIG_ASSET(MarketConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<std::string> YookassaCampaignKeys;
  StringToIntDictionary ProductLimits;
  StringToBoolMap LimitsVisibilitySettings;
  std::vector<std::string> SupportedProducts;
  int32_t ProductLimitDuration = 0;  // days; 0 or less: limits never refill

  template <class V>
  void Fields(V& v) {
    TB_F(YookassaCampaignKeys);
    TB_F(ProductLimits);
    TB_F(LimitsVisibilitySettings);
    TB_F(SupportedProducts);
    TB_F(ProductLimitDuration);
  }
};

class IProductsContainer {
 public:
  virtual ~IProductsContainer() = default;
  virtual void FillBuilderProducts(Platform::Purchasing::ConfigurationBuilder& builder) = 0;
  virtual void UpdateProducts(const Platform::Purchasing::IStoreController& store) = 0;
  virtual bool HasStoreProduct(const std::string& storeId) const = 0;
  // Never null: an id the catalogue does not hold gives an empty product (empty store id).
  virtual std::shared_ptr<BaseProduct> GetProduct(const std::string& id) const = 0;
};

// A source that rewrites a product in place (the piggy bank's current coins).
class IDynamicProductValues {
 public:
  virtual ~IDynamicProductValues() = default;
  virtual bool TryUpdateProduct(const std::string& gameId, std::shared_ptr<CustomProduct>& product) = 0;
};

class ProductsContainer : public IProductsContainer {
 public:
  ProductsContainer(std::shared_ptr<ProductsConfig> products, std::shared_ptr<ProductIdsConfig> ids,
                    std::vector<std::shared_ptr<IDynamicProductValues>> dynamicProducts);
  void FillBuilderProducts(Platform::Purchasing::ConfigurationBuilder& builder) override;
  void UpdateProducts(const Platform::Purchasing::IStoreController& store) override;
  bool HasStoreProduct(const std::string& storeId) const override;
  std::shared_ptr<BaseProduct> GetProduct(const std::string& id) const override;

 private:
  std::shared_ptr<ProductsConfig> productsConfig_;
  std::shared_ptr<ProductIdsConfig> productIdsConfig_;
  std::vector<std::shared_ptr<IDynamicProductValues>> dynamicProducts_;
  std::map<std::string, CustomProduct*> productsByStoreId_;
  std::map<std::string, CustomProduct*> productsByGameId_;
};

class DummyProductContainer : public IProductsContainer {
 public:
  void FillBuilderProducts(Platform::Purchasing::ConfigurationBuilder&) override {}
  void UpdateProducts(const Platform::Purchasing::IStoreController&) override {}
  bool HasStoreProduct(const std::string&) const override { return false; }
  std::shared_ptr<BaseProduct> GetProduct(const std::string&) const override { return std::make_shared<CustomProduct>(); }
};

}  // namespace Corvanta::Core::Payments
