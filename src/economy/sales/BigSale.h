#pragma once
// The big sale: a market-wide offer the game does not run. Every question features ask of it
// answers that it is not running and not allowed; it offers no product, its badge and icon stay
// hidden, and its dialog, when opened anyway, closes at once, keeping when it was last seen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tillbrook::Game {

class BigSaleData;

class BigSaleManager {
 public:
  // The record and the clock (Unix ms); either may be none.
  BigSaleManager(std::function<std::shared_ptr<BigSaleData>()> record, std::function<int64_t()> nowMs)
      : record_(std::move(record)), nowMs_(std::move(nowMs)) {}

  bool IsCurrentMetaGameEventActive() const { return false; }
  bool IsAllowed() const { return false; }
  bool IsAllowedInShortMarket() const { return false; }
  bool NeedsToShowDialog() const { return false; }
  int64_t GetCurrentMetaGameEventTimer() const { return 0; }
  std::string GetBadgeTemplateName() const { return {}; }
  std::string GetOfferBundleName() const { return {}; }
  std::string KindOfOffer() const { return {}; }
  // The dialog went away: introduced, and the time it was last seen.
  void OnDialogDisappeared();

 private:
  std::function<std::shared_ptr<BigSaleData>()> record_;
  std::function<int64_t()> nowMs_;
};

}  // namespace Tillbrook::Game
