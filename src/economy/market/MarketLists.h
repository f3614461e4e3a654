#pragma once
// Which products the market shows and in which order: the short list ("less_offers": up to four
// bundle slots, one coin pack, at most one offer, the more-offers card) and the full list
// ("more_offers": every supported bundle and coin pack). The rules are kept apart from the view so
// that the order for a payer and a non-payer can be asked without building a screen.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook::Game::MarketLists {

inline constexpr const char* kLessOffers = "less_offers";
inline constexpr const char* kMoreOffers = "more_offers";

// The product ids of the market, smallest first.
const std::vector<std::string>& BundleTypes();
const std::vector<std::string>& PackTypes();
// The offer kinds: in the full list's order, and the short list's priority.
const std::vector<std::string>& OfferPriorityFullMarket();
const std::vector<std::string>& OfferPriorityShortMarket();

struct Input {
  std::vector<std::string> supportedInApps;  // the configuration's products minus those used up
  bool isStarterPackAvailable = true;
  bool isPayer = false;
  // How many times the player bought a product (0 when never).
  std::function<int(const std::string&)> transactionsAmount;
  // The offer kinds whose source is allowed in the short market (in any order; the priority decides).
  std::vector<std::string> shortMarketOffers;
  // The offer kinds whose source is allowed at all.
  std::vector<std::string> allowedOffers;
  std::vector<std::string> shortListBundlesOrder, shortListCoinPack, fullListBundlesOrder, fullListCoinPacksOrder;
};

struct Supported {
  std::vector<std::string> bundles;
  std::vector<std::string> packs;
};

// The supported bundles and packs in the market's order: only ids the configuration supports,
// without the starter pack once bought, largest first for a payer.
Supported SupportedTypes(const Input& input);

// The first short-market offer by priority, if any.
std::optional<std::string> TryFindSuitableOfferForShortMarket(const Input& input);

// Too few bundles for the short list: the market opens on the full list.
bool IsOnlyFullAvailable(const Input& input, const Supported& supported);

// The large bundle to put in front of `chosen`; it may be one already chosen (then it adds nothing).
std::string GetLBundle(const Input& input, const Supported& supported, const std::vector<std::string>& chosen);

struct ShortList {
  std::optional<std::string> offer;  // an offer kind placed first, when one qualifies
  std::vector<std::string> bundles;  // the bundle slots, in their child order (1, 2, ...)
  std::string coinPack;              // the coin pack after them (empty when none is supported)
  // The card the advertisement or offer-wall card would take the place of (the last bundle).
  std::string replacedByBonus;
};
ShortList BuildShortList(const Input& input, const Supported& supported);

struct FullList {
  std::vector<std::string> bundles;
  std::vector<std::string> packs;
  std::vector<std::string> offers;  // allowed offer kinds in the full list's order
};
FullList BuildFullList(const Input& input, const Supported& supported);

}  // namespace Tillbrook::Game::MarketLists
