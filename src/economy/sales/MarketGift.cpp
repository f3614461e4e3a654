/*
 * Turns a qualifying purchase during the main sale into one random gift and follows that gift
 * until it is granted. A payment draws it into shown_, the dialog opens on it, the player's pick
 * stores it as pendingReward, and OnApplyRewards adds the granted rewards to the received ones.
 * The progress lives in the sale's marketGiftData, reached through GiftSale(): either the main
 * sale's own run or a stored copy in pendingSale_. Refresh and InjectDependencies set up these two
 * sources, so they have to run before a waiting gift is asked for.
 */
#include "economy/sales/MarketGift.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/SaleManagers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kMarketGiftArea = "MARKET GIFT:";

bool TypeIn(RewardTypes type, const std::vector<RewardData>& list) {
  return std::any_of(list.begin(), list.end(), [&](const RewardData& r) { return r.RewardType == type; });
}
}  // namespace

std::vector<RewardData> MarketGifts::NotReceived(const MarketGiftData& data) {
  std::vector<RewardData> out;
  for (const RewardData& r : data.rewards)
    if (!TypeIn(r.RewardType, data.receivedRewards)) out.push_back(r);
  return out;
}

std::vector<RewardData> MarketGifts::Available(const MarketGiftData& data, const std::vector<RewardTypes>& excluded) {
  std::vector<RewardData> out;
  for (const RewardData& r : NotReceived(data))
    if (std::find(excluded.begin(), excluded.end(), r.RewardType) == excluded.end()) out.push_back(r);
  return out;
}

const std::vector<std::string>& MarketGiftManager::SupportedProducts() {
  static const std::vector<std::string> ids{"coin_pack_xxl", "coin_pack_xl", "coin_pack_l",  "coin_pack_m",
                                            "coin_pack_s",   "coin_pack_xs", "starter_pack", "grand_pack",
                                            "super_pack",    "winner_pack",  "big_pack",     "fun_pack"};
  return ids;
}

MarketGiftManager::MarketGiftManager(BaseSaleManager& mainSale, Services services)
    : mainSale_(mainSale), services_(std::move(services)) {}

void MarketGiftManager::InjectDependencies(const std::optional<BaseSale>& salePendingRewards) {
  // Cleared first, so a call without a sale whose gift was shown also drops the copy of an earlier
  // call.
  pendingSale_.reset();
  if (salePendingRewards && salePendingRewards->marketGiftData && salePendingRewards->marketGiftData->rewardShowed)
    pendingSale_ = salePendingRewards;
}

BaseSale* MarketGiftManager::GiftSale() {
  // The running sale wins over the stored one. The pointer leads into the main sale or into
  // pendingSale_, so it must not be used once that object is replaced or reset.
  if (bound_ && mainSale_.CurrentSale().marketGiftData) return &mainSale_.CurrentSale();
  return pendingSale_ ? &*pendingSale_ : nullptr;
}

void MarketGiftManager::Save(BaseSale& sale) {
  // Compared by address: the main sale's run is saved by its manager, while the stored copy is
  // written to the history here. The pending record is rewritten only if it holds the same
  // EntityID, so another sale's waiting gift is kept.
  if (&sale == &mainSale_.CurrentSale()) {
    mainSale_.SaveCurrentRun();
    return;
  }
  if (const auto history = services_.history ? services_.history() : nullptr) {
    history->UpdateSale(sale, SaleCategories::MainSale);
    if (history->salePendingRewards && history->salePendingRewards->EntityID == sale.EntityID)
      history->SetSalePendingRewards(sale);
  }
}

void MarketGiftManager::Refresh() {
  BaseSale& sale = mainSale_.CurrentSale();
  bound_ = false;
  if (sale.IsDummy() || !sale.marketGiftData || sale.marketGiftData->rewards.empty()) return;
  bound_ = true;
  MarketGiftData& data = *sale.marketGiftData;
  // Only the first coins gift is priced, and only until coins are received: a level price of 200
  // with a multiplier of 3 gives 600. Without a levelPrice service the count becomes 0.
  for (RewardData& r : data.rewards)
    if (r.RewardType == RewardTypes::coins && !TypeIn(RewardTypes::coins, data.receivedRewards)) {
      r.Count = (services_.levelPrice ? services_.levelPrice() : 0) * data.CoinsByLevelPriceMultiplier;
      break;
    }
  Save(sale);
}

bool MarketGiftManager::OpensGift(const BaseSale& sale) const {
  return !sale.IsDummy() && sale.marketGiftData && !sale.marketGiftData->rewards.empty() && mainSale_.IsActiveSale(sale, true);
}

void MarketGiftManager::OnPaymentSuccess(const Corvanta::Core::Payments::Transaction& transaction) {
  const auto& ids = SupportedProducts();
  if (transaction.productGameId.empty() || std::find(ids.begin(), ids.end(), transaction.productGameId) == ids.end()) return;
  if (!OpensGift(mainSale_.CurrentSale())) return;
  // Binds here as well, so GiftSale() finds the main sale even if Refresh has not bound it yet.
  bound_ = true;
  ShowReward();
}

std::optional<RewardData> MarketGiftManager::Draw(const MarketGiftData& data) {
  // The first gift of a sale is never coins.
  const auto available = MarketGifts::Available(
      data, data.receivedRewards.empty() ? std::vector<RewardTypes>{RewardTypes::coins} : std::vector<RewardTypes>{});
  // A sale whose only gift is coins gets here on its first draw, and then no dialog opens.
  if (available.empty()) return std::nullopt;
  Platform::RandomGenerator& random = services_.random ? *services_.random : Platform::Random::Global();
  // The result is used directly as an index, so the draw relies on Range leaving out its upper
  // bound.
  return available[static_cast<size_t>(random.Range(0, static_cast<int32_t>(available.size())))];
}

void MarketGiftManager::ShowReward() {
  // One gift at a time: a purchase made while a gift is shown draws no second one and leaves the
  // first unchanged.
  if (shown_) return;
  BaseSale& sale = mainSale_.CurrentSale();
  shown_ = Draw(*sale.marketGiftData);
  if (!shown_) return;
  ShowDialog(false, nullptr);
}

void MarketGiftManager::ShowDialog(bool pending, std::function<void()> closed) {
  BaseSale* sale = GiftSale();
  if (!sale || !shown_) {
    if (closed) closed();
    return;
  }
  std::string available, received;
  for (const RewardData& r : MarketGifts::NotReceived(*sale->marketGiftData))
    available += std::string(available.empty() ? "" : ",") + "\"" + std::string(RewardTypeName(r.RewardType)) + "\"";
  for (const RewardData& r : sale->marketGiftData->receivedRewards)
    received += std::string(received.empty() ? "" : ",") + "\"" + std::string(RewardTypeName(r.RewardType)) + "\"";
  Platform::Log::Info(kMarketGiftArea, "Current: " + std::string(RewardTypeName(shown_->RewardType)) + " \nAvailable: [" +
                                           available + "] \nReceived: [" + received + "] ");
  // Recorded before the dialog opens, so a gift interrupted by a restart is still known as
  // waiting.
  sale->marketGiftData->rewardShowed = true;
  if (const auto history = services_.history ? services_.history() : nullptr) history->SetSalePendingRewards(*sale);
  Save(*sale);
  if (!services_.showDialog) {
    if (closed) closed();
    return;
  }
  // shown_ is emptied before closed runs, so closed may already ask for the next gift. The
  // callback holds this, so the manager must outlive the dialog.
  services_.showDialog(*sale, *shown_, pending, [this, closed = std::move(closed)] {
    shown_.reset();
    if (closed) closed();
  });
}

bool MarketGiftManager::NeedShowRewardDialog() const {
  // A bound sale answers from its own flag alone; the stored sale is asked only when no gift sale
  // is bound.
  if (bound_ && mainSale_.CurrentSale().marketGiftData) return mainSale_.CurrentSale().marketGiftData->rewardShowed;
  return pendingSale_ && pendingSale_->marketGiftData && pendingSale_->marketGiftData->rewardShowed && !shown_;
}

void MarketGiftManager::ShowPendingReward(std::function<void()> closed) {
  if (shown_) {
    if (closed) closed();
    return;
  }
  BaseSale* sale = GiftSale();
  if (!sale || !sale->marketGiftData) {
    if (closed) closed();
    return;
  }
  const auto& waiting = sale->marketGiftData->pendingReward;
  // A waiting gift with a count of 0 is treated as not picked and drawn anew. If that draw finds
  // nothing, ShowDialog just runs closed.
  const bool picked = waiting && waiting->Count > 0;
  shown_ = picked ? waiting : Draw(*sale->marketGiftData);
  ShowDialog(picked, std::move(closed));
}

void MarketGiftManager::OnRewardSelected() {
  BaseSale* sale = GiftSale();
  if (!sale || !sale->marketGiftData || !shown_) return;
  // This is what makes a later ShowPendingReward repeat the same gift instead of drawing another.
  sale->marketGiftData->pendingReward = shown_;
  sale->marketGiftData->rewardShowed = true;
  Save(*sale);
}

void MarketGiftManager::OnApplyRewards(const std::vector<RewardData>& rewards) {
  BaseSale* sale = GiftSale();
  if (!sale || !sale->marketGiftData) return;
  MarketGiftData& data = *sale->marketGiftData;
  data.receivedRewards.insert(data.receivedRewards.end(), rewards.begin(), rewards.end());
  data.rewardShowed = false;
  data.pendingReward.reset();
  // With two gift types and one already received, granting the other leaves nothing available, so
  // the main sale stops. A stored sale is only saved, as it is not the one running.
  if (MarketGifts::Available(data).empty() && sale == &mainSale_.CurrentSale())
    Stop();
  else
    Save(*sale);
  // Must follow Save, which would write the pending record of a stored sale back.
  if (const auto history = services_.history ? services_.history() : nullptr) history->RemoveSalePendingReward();
  // Comes last because sale and data may point into pendingSale_.
  pendingSale_.reset();
}

void MarketGiftManager::Stop() {
  if (OpensGift(mainSale_.CurrentSale())) mainSale_.StopCurrentSale();
}

void MarketGiftManager::Destroy() {
  bound_ = false;
  shown_.reset();
  pendingSale_.reset();
}

}  // namespace Tillbrook::Game
