#pragma once
// The market gift: while a main sale with gifts runs, every purchase of a coin pack or bundle opens
// a gift. The gift is drawn among those not yet received (never coins as the very first gift) before
// the gift dialog opens; which box the player picks does not change it. The drawn gift is kept in
// the sale's record at once, so a restart before it was collected offers it again on the map (the
// same gift once it was picked, a new draw before that). Collecting grants it and appends it to the
// received gifts; the grant and that record are written together by the caller's one save. When no
// gift is left the sale ends.
//
// Gifts are told apart by reward type: two gifts of one type count as received once either was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/SaleRecords.h"

namespace Corvanta::Core::Payments {
class Transaction;
}
namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class BaseSaleManager;
class PaymentHistoryData;

// The derived lists of a sale's gifts.
struct MarketGifts {
  static std::vector<RewardData> NotReceived(const MarketGiftData& data);
  // The not-received gifts whose type is not excluded.
  static std::vector<RewardData> Available(const MarketGiftData& data, const std::vector<RewardTypes>& excluded = {});
};

class MarketGiftManager {
 public:
  // The products whose purchase opens a gift.
  static const std::vector<std::string>& SupportedProducts();

  struct Services {
    std::function<int32_t()> levelPrice;  // the price of the last opened level
    std::function<std::shared_ptr<PaymentHistoryData>()> history;
    Platform::RandomGenerator* random = nullptr;  // the game's global source when none
    // Opens the gift dialog for the sale's gift (pending: the gift was picked, only its collection
    // is left); `closed` runs once it has gone. None: no dialog opens (the gift stays pending).
    std::function<void(const BaseSale& sale, const RewardData& gift, bool pending, std::function<void()> closed)> showDialog;
  };

  MarketGiftManager(BaseSaleManager& mainSale, Services services);

  // The stored sale whose gift waits (the purchase history's), kept when its gift was shown.
  void InjectDependencies(const std::optional<BaseSale>& salePendingRewards);
  // The main sale's refresh: its gifts are bound, the coins gift priced by the last opened level.
  void Refresh();
  // A purchase confirmed by the market: opens a gift when it is one.
  void OnPaymentSuccess(const Corvanta::Core::Payments::Transaction& transaction);
  bool NeedShowRewardDialog() const;
  void ShowPendingReward(std::function<void()> closed);
  // The player picked a box: the shown gift is the one waiting.
  void OnRewardSelected();
  // The shown gift was granted (the caller holds the profile's save around grant and this).
  void OnApplyRewards(const std::vector<RewardData>& rewards);
  void Stop();
  void Destroy();

  const std::optional<RewardData>& GiftBeingShown() const { return shown_; }
  // The sale whose gifts are in play (the main sale's run, or the stored sale of a pending gift).
  BaseSale* GiftSale();

 private:
  bool OpensGift(const BaseSale& sale) const;
  void ShowReward();
  void ShowDialog(bool pending, std::function<void()> closed);
  void Save(BaseSale& sale);
  std::optional<RewardData> Draw(const MarketGiftData& data);

  BaseSaleManager& mainSale_;
  Services services_;
  bool bound_ = false;
  std::optional<BaseSale> pendingSale_;
  std::optional<RewardData> shown_;
};

}  // namespace Tillbrook::Game
