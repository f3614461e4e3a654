/*
 * Works out the market's product ids from plain input, with no state beyond constant tables.
 * SupportedTypes comes first, since its ordered result feeds the other rules. BuildShortList then
 * fills a few slots from built-in or configured orders, calling GetLBundle for large bundles,
 * while BuildFullList keeps everything supported unless a configured order narrows it.
 */
#include "economy/market/MarketLists.h"

#include <algorithm>

namespace Tillbrook::Game::MarketLists {
namespace {

const std::vector<std::string> kOrderBundlesNonPayer = {"starter_pack", "big_pack", "fun_pack"};
const std::vector<std::string> kOrderBundlesPayer = {"big_pack", "fun_pack"};

bool Has(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The configured order's ids that are in `supported`, in the configured order.
std::vector<std::string> Configured(const std::vector<std::string>& order, const std::vector<std::string>& supported) {
  std::vector<std::string> out;
  // The order filters as well as sorts: a supported id it leaves out is dropped, and a repeated id
  // counts once.
  for (const auto& id : order)
    if (Has(supported, id) && !Has(out, id)) out.push_back(id);
  return out;
}

std::string ShortListCoinPack(const Input& input, const Supported& supported) {
  if (!input.shortListCoinPack.empty()) {
    for (const auto& id : input.shortListCoinPack)
      if (Has(supported.packs, id)) return id;
    // The configuration has to name a supported pack; without one the built-in choice stands.
  }
  // An empty result means that the built-in pack is not supported either, and the short list then
  // has no coin pack.
  const std::string pick = input.isPayer ? "coin_pack_m" : "coin_pack_s";
  return Has(supported.packs, pick) ? pick : std::string();
}

}  // namespace

const std::vector<std::string>& BundleTypes() {
  static const std::vector<std::string> v = {"starter_pack", "fun_pack", "big_pack", "winner_pack", "super_pack", "grand_pack"};
  return v;
}
const std::vector<std::string>& PackTypes() {
  static const std::vector<std::string> v = {"coin_pack_xs", "coin_pack_s",  "coin_pack_m",
                                             "coin_pack_l",  "coin_pack_xl", "coin_pack_xxl"};
  return v;
}
// BuildShortList also uses this table to tell an offer kind from a bundle id in a configured
// order.
const std::vector<std::string>& OfferPriorityFullMarket() {
  static const std::vector<std::string> v = {
      "FirstTimeOffer2Price", "BasedOnFarmersPack", "BasedOnFirstTimeOffer", "FarmersPack", "PiggyBank",
      "SlotsOffer",           "DiceOffer"};
  return v;
}
const std::vector<std::string>& OfferPriorityShortMarket() {
  static const std::vector<std::string> v = {"PiggyBank", "FirstTimeOffer2Price", "BasedOnFarmersPack", "BasedOnFirstTimeOffer",
                                             "FarmersPack"};
  return v;
}

Supported SupportedTypes(const Input& input) {
  Supported s;
  for (const auto& id : BundleTypes())
    if (Has(input.supportedInApps, id) && (id != "starter_pack" || input.isStarterPackAvailable)) s.bundles.push_back(id);
  for (const auto& id : PackTypes())
    if (Has(input.supportedInApps, id)) s.packs.push_back(id);
  // With starter_pack, fun_pack and big_pack supported, a payer gets big_pack, fun_pack,
  // starter_pack. Both built lists inherit this order where no configured one replaces it.
  if (input.isPayer) {
    std::reverse(s.bundles.begin(), s.bundles.end());
    std::reverse(s.packs.begin(), s.packs.end());
  }
  return s;
}

std::optional<std::string> TryFindSuitableOfferForShortMarket(const Input& input) {
  for (const auto& kind : OfferPriorityShortMarket())
    if (Has(input.shortMarketOffers, kind)) return kind;
  return std::nullopt;
}

bool IsOnlyFullAvailable(const Input& input, const Supported& supported) {
  // An offer takes one of the four places, so three bundles are enough with it; without an offer,
  // three bundles open the full list.
  const size_t needed = TryFindSuitableOfferForShortMarket(input) ? 3 : 4;
  return supported.bundles.size() < needed;
}

// Prefers a supported large bundle the player never bought, then falls back to one not yet chosen
// whatever was bought before. The last fallback is returned without a check against `supported`,
// so callers have to test the result themselves. Without transactionsAmount every bundle counts as
// never bought.
std::string GetLBundle(const Input& input, const Supported& supported, const std::vector<std::string>& chosen) {
  const auto free = [&](const std::string& id) {
    return !Has(chosen, id) && Has(supported.bundles, id) && (!input.transactionsAmount || input.transactionsAmount(id) == 0);
  };
  for (const char* id : {"winner_pack", "super_pack", "grand_pack"})
    if (free(id)) return id;
  if (Has(chosen, "super_pack") && !Has(chosen, "grand_pack") && Has(supported.bundles, "grand_pack")) return "grand_pack";
  if (!Has(chosen, "super_pack") && Has(chosen, "grand_pack") && Has(supported.bundles, "super_pack")) return "super_pack";
  if (!Has(chosen, "starter_pack") && Has(supported.bundles, "starter_pack")) return "starter_pack";
  return "grand_pack";
}

ShortList BuildShortList(const Input& input, const Supported& supported) {
  ShortList out;
  const std::string coinPack = ShortListCoinPack(input, supported);
  if (input.shortListBundlesOrder.empty()) {
    std::vector<std::string> list = input.isPayer ? kOrderBundlesPayer : kOrderBundlesNonPayer;
    // Payers start with two built-in bundles and non-payers with three, so this evens them out at
    // three before the offer is considered.
    if (input.isPayer) list.insert(list.begin(), GetLBundle(input, supported, list));
    size_t aim = 4;
    if (auto offer = TryFindSuitableOfferForShortMarket(input)) {
      out.offer = *offer;
      aim = 3;
    } else {
      // The list already holds any earlier large bundle, so a payer with nothing bought and all
      // bundles supported gets winner_pack first and super_pack here.
      list.insert(list.begin(), GetLBundle(input, supported, list));
    }
    // Walking supported.bundles rather than the list gives the market's order and drops
    // unsupported or repeated picks. The payer's list super, winner, big, fun comes out in just
    // that order, as the supported bundles run largest first.
    std::vector<std::string> kept;
    for (const auto& id : supported.bundles)
      if (Has(list, id) && !Has(kept, id)) kept.push_back(id);
    // Fill up from the front; a large bundle already chosen adds nothing, and then nothing more can
    // be added, so the list stays short rather than looping.
    while (kept.size() < aim) {
      const std::string more = GetLBundle(input, supported, kept);
      // Example: a non-payer has starter, fun, big and super supported, super already bought and
      // no offer. Three bundles are kept, GetLBundle answers grand_pack, which is not supported,
      // and the loop ends with three.
      if (Has(kept, more) || !Has(supported.bundles, more)) break;
      kept.insert(kept.begin(), more);
    }
    out.bundles = std::move(kept);
    out.coinPack = coinPack;
  } else {
    // The configured order: bundles and offer kinds as listed, then the coin pack, four at most.
    std::vector<std::string> candidates;
    // Offer kinds pass here even when not allowed; the loop below drops those without using up a
    // place.
    for (const auto& id : input.shortListBundlesOrder)
      if (Has(supported.bundles, id) || Has(OfferPriorityFullMarket(), id)) candidates.push_back(id);
    if (!coinPack.empty()) candidates.push_back(coinPack);
    int counter = 0;
    for (const auto& id : candidates) {
      // Four distinct supported bundles in the order use up every place, so the coin pack, last
      // among the candidates, is then left out.
      if (counter >= 4) break;
      if (Has(OfferPriorityFullMarket(), id)) {
        if (Has(input.allowedOffers, id)) {
          if (!out.offer) out.offer = id;
          ++counter;
        }
        continue;
      }
      // Repeats are skipped before the counter moves, so they cost no place.
      if (Has(out.bundles, id) || id == out.coinPack) continue;
      ++counter;
      if (id == coinPack)
        out.coinPack = id;
      else
        out.bundles.push_back(id);
    }
  }
  // Stays empty when the list has no bundles.
  if (!out.bundles.empty()) out.replacedByBonus = out.bundles.back();
  return out;
}

FullList BuildFullList(const Input& input, const Supported& supported) {
  FullList out;
  out.bundles =
      input.fullListBundlesOrder.empty() ? supported.bundles : Configured(input.fullListBundlesOrder, supported.bundles);
  out.packs = input.fullListCoinPacksOrder.empty() ? supported.packs : Configured(input.fullListCoinPacksOrder, supported.packs);
  // Walking the priority table makes the order of allowedOffers irrelevant.
  for (const auto& kind : OfferPriorityFullMarket())
    if (Has(input.allowedOffers, kind)) out.offers.push_back(kind);
  return out;
}

}  // namespace Tillbrook::Game::MarketLists
