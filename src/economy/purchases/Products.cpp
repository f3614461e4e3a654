/*
 * Turns the delivered configuration into sellable products and finds the product behind a game id
 * or store id. ProductIdsConfig::Prepare has to run first, because PrepareStoreProductIds and
 * FillBuilderProducts both read the store ids it selects for the price grid. FillBuilderProducts
 * registers the products with the store and fills the two lookup maps; UpdateByStoreProduct later
 * writes the store's prices and texts into the same products. Those maps point into
 * ProductsConfig::Products, so its entries must stay in place while the container is used.
 * GetProduct hands out clones of them.
 */
#include "economy/purchases/Products.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "core/GameConfig.h"
#include "core/StringUtils.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Corvanta::Core::Payments {

TB_CONFIG_ASSET_JSON(ProductIdsConfig)
TB_CONFIG_ASSET_JSON(ProductRewardsConfig)
TB_CONFIG_ASSET_JSON(ProductsConfig)
TB_CONFIG_ASSET_JSON(ProductBadgesConfig)
TB_CONFIG_ASSET_JSON(ProductOrderConfig)
TB_CONFIG_ASSET_JSON(MarketConfig)

using Tillbrook::Game::Json;

namespace {
constexpr const char* kProductsArea = "Market";

// "offer-2" gives "offer" and "a-b-c" gives "a"; a key without a dash is returned whole.
std::string BaseKey(const std::string& key) {
  const auto dash = key.find('-');
  return dash == std::string::npos ? key : key.substr(0, dash);
}

// The store id of a product: its own entry, else the entry of its key up to the first "-". An
// offer's bonus variants ("id-1" to "id-4") grant different rewards, so each is a store product of
// its own: one store product behind two of them could not tell which to grant.
const std::string* FindStoreId(const StringToStringMap& ids, const std::string& key) {
  // An entry of its own wins even when its text is empty. There is no fallback to the base key
  // then, and FillBuilderProducts leaves the product out.
  if (const std::string* own = ids.Find(key)) return own;
  return ids.Find(BaseKey(key));
}

// "#,##0.##" in the invariant culture.
std::string MoneyFormat(double v) {
  const bool negative = v < 0;
  // The whole amount is rounded before it is split, so the cents cannot reach 100: 4.999 becomes 5
  // with 0 cents and prints "5", not "4" with 100 cents.
  const double rounded = std::round(std::fabs(v) * 100.0) / 100.0;
  auto whole = static_cast<long long>(rounded);
  const int cents = static_cast<int>(std::llround((rounded - static_cast<double>(whole)) * 100.0));
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits left is a multiple of three: in "1234" that is at
    // index 1, giving "1,234". The test for i > 0 keeps "123" from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (cents > 0) {
    // Cents below ten need the leading zero, or 0.05 would read as 0.5. One trailing zero at most
    // can follow, since cents is above 0 here: 50 gives ".5" and 5 gives ".05".
    std::string f = "." + std::string(cents < 10 ? "0" : "") + std::to_string(cents);
    if (f.back() == '0') f.pop_back();
    grouped += f;
  }
  return (negative ? "-" : "") + grouped;
}

std::string TwoDecimals(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The separator goes only after the zeros behind it: "2.00" becomes "2." and then "2". Since it
  // ends the zero stripping, "100.00" keeps its whole part and gives "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

// std::to_chars ignores the locale and writes the shortest text that reads back as the same
// double, so ParseInvariantDecimal recovers the exact value.
std::string InvariantDecimal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool ParseInvariantDecimal(const std::string& text, double& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
  // The number has to use up the whole text: "4,99" stops at the comma and " 4.99" fails at the
  // space. The finite check is needed because from_chars also reads "inf" and "nan". On failure
  // out is left as it was.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

double BasePrice::value() {
  // Zero doubles as "not parsed yet", so a free or unreadable price is parsed again on each call
  // and still gives 0. Once a non-zero value is cached, writing value_ directly has no effect
  // here; setValue keeps the fields in step.
  if (cachedValue == 0) {
    double parsed = 0;
    if (ParseInvariantDecimal(value_, parsed)) cachedValue = parsed;
  }
  return cachedValue;
}

void BasePrice::setValue(double v) {
  localizedPrice = v;
  cachedValue = v;
  value_ = InvariantDecimal(v);
}

std::string BasePrice::shortPrice() {
  using Tillbrook::Utils::StringUtils;
  const double v = value();
  // The length of the plain text decides the form: 129.99 has six characters and is written in
  // full, while 1299.99 has seven and becomes 1.29999 thousand, shown as 1.3k. In the same way
  // 1234567 becomes 1.23M. An amount below 1000 with a longer text, such as 129.999, falls through
  // to the last line unshortened.
  if (InvariantDecimal(v).size() <= 6) return StringUtils::WithLanguageSeparators(MoneyFormat(v));
  if (v >= 1000000) return StringUtils::WithLanguageSeparators(TwoDecimals(v / 1000000)) + "M";
  if (v >= 1000) return StringUtils::WithLanguageSeparators(TwoDecimals(v / 1000)) + "k";
  return StringUtils::WithLanguageSeparators(InvariantDecimal(v));
}

std::string BaseProduct::store_id() const {
  return Corvanta::Core::Build::GameConfig::buildConfig().target == Corvanta::Core::Build::Target::android ? googlePlayId
                                                                                                           : appStoreId;
}

std::vector<RewardData> CustomProduct::Rewards() const {
  std::vector<RewardData> out;
  if (!rewards) return out;
  const auto& albums = Tillbrook::Game::RewardServices::Default().albumPacks;
  const auto album = albums ? albums->Get() : nullptr;
  const bool packs = album && album->IsOffersWithPacksActive();
  for (const auto& r : *rewards)
    if (packs || r.RewardType != Tillbrook::Game::RewardTypes::AlbumPack) out.push_back(r);
  return out;
}

void CustomProduct::SetReward(const RewardData& reward) {
  if (!rewards) rewards = std::make_shared<std::vector<RewardData>>();
  // Edits the list in place, so clones that share it see the change, whereas SetRewards gives this
  // product a list of its own. The new reward goes to the end: [A, B] with C becomes [B, C].
  if (!rewards->empty()) rewards->erase(rewards->begin());
  rewards->push_back(reward);
}

std::string CustomProduct::GetPriceAndCurrency() { return price.shortPrice() + " " + price.currencyString; }

std::string CustomProduct::ShownTitle() const {
  using Corvanta::Core::Utils::CStringUtils;
  if (!loc.empty())
    if (std::string text = CStringUtils::Find(loc); !text.empty()) return text;
  if (std::string text = CStringUtils::Find(inGameId + "_title"); !text.empty()) return text;
  return title.empty() ? inGameId : title;
}

Transaction CustomProduct::CreateTransaction() const {
  Transaction t = BaseProduct::CreateTransaction();
  t.title = title;
  t.description = description;
  t.item = inGameId;
  t.currency = price.currencyString;
  // Works on a copy because value() may fill its cache and so is not const, while this method is.
  BasePrice p = price;
  t.setLocalPrice(p.value());
  t.productStoreId = store_id();
  t.contentType = "inapp";
  return t;
}

std::shared_ptr<CustomProduct> CustomProduct::Clone() const { return std::make_shared<CustomProduct>(*this); }

void ProductIdsConfig::Prepare(const std::string& cohort) {
  std::string grid;
  if (const std::string* found = Variants.Find(cohort)) {
    grid = *found;
  } else {
    // An unknown cohort still gets a price list, that of the first variant. With no variants at
    // all, grid stays empty and the method ends with no store ids.
    if (Variants.Count() > 0) grid = Variants.begin()->second;
    Platform::Log::Error(kProductsArea, "No such variant: " + cohort);
  }
  // Cleared before the grid is checked, so a malformed grid leaves an empty map and not the ids of
  // an earlier one. FillBuilderProducts then registers nothing.
  ProductIds.Clear();
  if (grid.empty()) return;
  const auto json = Json::parse(grid, nullptr, false);
  const Json* keys = json.is_object() && json.contains("m_keys") ? &json["m_keys"] : nullptr;
  const Json* values = json.is_object() && json.contains("m_values") ? &json["m_values"] : nullptr;
  // The stored form is two parallel lists in which key i belongs to value i. Lists of unequal
  // length are refused whole, since the pairing could no longer be relied on and a product might
  // get another's store id.
  if (!keys || !values || !keys->is_array() || !values->is_array() || keys->size() != values->size()) {
    Platform::Log::Error(kProductsArea, "The price grid '" + cohort + "' is not a map of store ids");
    return;
  }
  for (std::size_t i = 0; i < keys->size(); ++i)
    if ((*keys)[i].is_string() && (*values)[i].is_string())
      ProductIds.Set((*keys)[i].get<std::string>(), (*values)[i].get<std::string>());
}

// The entries are collected in a local list and moved to out only at the end, so one bad entry
// rejects the whole text and leaves out untouched. An empty list "[]" is valid and gives no
// rewards.
bool ParseCompactRewards(const std::string& text, std::vector<RewardData>& out) {
  const auto json = Json::parse(text, nullptr, false);
  if (!json.is_array()) return false;
  std::vector<RewardData> list;
  for (const auto& r : json) {
    if (!r.is_object()) return false;
    // The short key wins when an entry has both forms.
    const Json* type = r.contains("t") ? &r["t"] : (r.contains("RewardType") ? &r["RewardType"] : nullptr);
    const Json* count = r.contains("c") ? &r["c"] : (r.contains("Count") ? &r["Count"] : nullptr);
    // The type is required, while a missing count is read as 0. A count that is present but not an
    // integer rejects the list; a Key that is not text is merely ignored below.
    if (!type || !type->is_number_integer() || (count && !count->is_number_integer())) return false;
    RewardData d;
    d.RewardType = static_cast<Tillbrook::Game::RewardTypes>(type->get<int32_t>());
    d.Count = count ? count->get<int32_t>() : 0;
    if (r.contains("Key") && r["Key"].is_string()) d.Key = r["Key"].get<std::string>();
    list.push_back(std::move(d));
  }
  out = std::move(list);
  return true;
}

void ProductsConfig::PrepareStoreProductIds(const ProductIdsConfig& ids) {
  for (auto& [key, product] : Products) {
    if (ids.ProductIds.Count() == 0) {
      Platform::Log::Error(kProductsArea, "ProductIds.Count = 0");
      continue;
    }
    const std::string base = BaseKey(key);
    if (const std::string* storeId = FindStoreId(ids.ProductIds, key)) {
      // Both fields get the same id, so store_id() answers it on either build target. A product
      // without an entry keeps the ids it was configured with.
      product.googlePlayId = *storeId;
      product.appStoreId = *storeId;
    } else {
      Platform::Log::Error(kProductsArea, "No product in productIds with key: " + base);
    }
  }
}

void ProductsConfig::PrepareRewards(const ProductRewardsConfig& config) {
  int position = 0;
  for (auto& [key, product] : Products) {
    // Rewards are matched by place, not by key: the entry "0" belongs to the first product in the
    // map's order, "1" to the second. Adding or reordering products without renumbering the
    // rewards would give them to the wrong products.
    if (const std::string* text = config.Rewards.Find(std::to_string(position))) {
      std::vector<RewardData> list;
      if (ParseCompactRewards(*text, list))
        product.SetRewards(std::move(list));
      else
        Platform::Log::Error(kProductsArea, "The rewards of product '" + key + "' are not a reward list; it keeps its rewards");
    }
    // Counts products without a rewards entry as well; skipping them would shift the rewards of
    // all that follow.
    ++position;
  }
}

void ProductsConfig::UpdateByStoreProduct(const Platform::Purchasing::IStoreController& store) {
  for (auto& [key, product] : Products) {
    const std::string id = product.store_id();
    if (id.empty()) {
      Platform::Log::Error(kProductsArea, "Store_id is empty, product:\n" + key);
      continue;
    }
    const auto* sp = store.FindProduct(id);
    // A product that the store does not know or does not sell now keeps its present price and
    // texts.
    if (!sp || !sp->availableToPurchase) continue;
    // Goes through setValue so that the cached number and the decimal text change together;
    // otherwise value() could go on returning the configured price.
    product.price.setValue(sp->metadata.localizedPrice);
    product.price.currencyString = sp->metadata.isoCurrencyCode;
    product.title = sp->metadata.localizedTitle;
    product.description = sp->metadata.localizedDescription;
  }
}

int32_t ProductBadgesConfig::GetBadgeType(const std::string& gameId) const {
  const int32_t* badge = Badges.Find(gameId);
  return badge ? *badge : 0;
}

ProductsContainer::ProductsContainer(std::shared_ptr<ProductsConfig> products, std::shared_ptr<ProductIdsConfig> ids,
                                     std::vector<std::shared_ptr<IDynamicProductValues>> dynamicProducts)
    : productsConfig_(std::move(products)), productIdsConfig_(std::move(ids)), dynamicProducts_(std::move(dynamicProducts)) {}

void ProductsContainer::FillBuilderProducts(Platform::Purchasing::ConfigurationBuilder& builder) {
  // Both maps are emptied first, so a repeated call neither keeps pointers from the last one nor
  // reports products as sharing a store id with themselves.
  productsByGameId_.clear();
  productsByStoreId_.clear();
  if (!productsConfig_ || !productIdsConfig_) return;
  for (auto& [key, product] : productsConfig_->Products) {
    const std::string* storeId = FindStoreId(productIdsConfig_->ProductIds, key);
    if (!storeId || storeId->empty()) continue;
    // The first product in the map's order keeps the store id. If "offer-1" and "offer-2" have
    // only the entry "offer", both resolve to it; "offer-1" is registered and "offer-2" enters
    // neither map, so GetProduct finds it only if a dynamic source supplies it.
    if (productsByStoreId_.count(*storeId)) {
      // Two game products behind one store product: a purchase could not tell which to grant.
      Platform::Log::Error(kProductsArea, "Product '" + key + "' shares the store id '" + *storeId + "' with '" +
                                              productsByStoreId_[*storeId]->inGameId + "'; it is not sold");
      continue;
    }
    // Consumable lets the player buy the same product again.
    builder.AddProduct(*storeId, Platform::Purchasing::ProductType::Consumable);
    productsByGameId_[key] = &product;
    productsByStoreId_[*storeId] = &product;
  }
}

void ProductsContainer::UpdateProducts(const Platform::Purchasing::IStoreController& store) {
  if (productsConfig_) productsConfig_->UpdateByStoreProduct(store);
}

bool ProductsContainer::HasStoreProduct(const std::string& storeId) const {
  // Knows only what FillBuilderProducts registered, so before that call the answer is false for
  // any id.
  return !storeId.empty() && productsByStoreId_.count(storeId);
}

std::shared_ptr<BaseProduct> ProductsContainer::GetProduct(const std::string& id) const {
  if (id.empty()) return std::make_shared<CustomProduct>();
  std::shared_ptr<CustomProduct> result;
  if (auto it = productsByStoreId_.find(id); it != productsByStoreId_.end()) result = it->second->Clone();
  // The id may be of either kind. Should it match one product's store id and another's game id,
  // the game id wins because it is looked up last.
  if (auto it = productsByGameId_.find(id); it != productsByGameId_.end()) result = it->second->Clone();
  // The first source that answers true ends the search. The result may still be null here, so a
  // source has to cope with that, and it can supply a product the catalogue lacks.
  for (const auto& source : dynamicProducts_)
    if (source && source->TryUpdateProduct(id, result)) break;
  if (!result) return std::make_shared<CustomProduct>();
  return result;
}

}  // namespace Corvanta::Core::Payments
