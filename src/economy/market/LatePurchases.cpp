/*
 * Turns granted purchases into a success dialog on the main action queue. Show fetches the market
 * and the queue, has Merge collapse the purchase's rewards to one entry per type, and queues the
 * dialog as a forced one at major priority. Nothing is granted here; without a market or a queue
 * only a warning is logged.
 */
#include "economy/market/LatePurchases.h"

#include <climits>
#include <map>

#include "core/ActionManager.h"
#include "economy/market/MarketServices.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/MarketManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

using Corvanta::Core::Payments::Transaction;

std::vector<RewardData> LatePurchases::Merge(const std::vector<Transaction>& transactions, MarketManager& market) {
  std::map<RewardTypes, int64_t> counts;
  // The map iterates by key, so this list keeps the order in which reward types first appear.
  std::vector<RewardTypes> order;
  for (const auto& t : transactions) {
    auto product = market.GetProduct(t.productGameId);
    if (!product) continue;
    for (const RewardData& r : product->Rewards()) {
      if (!counts.count(r.RewardType)) order.push_back(r.RewardType);
      counts[r.RewardType] += r.Count;
    }
  }
  std::vector<RewardData> out;
  for (RewardTypes type : order) {
    const int64_t n = counts[type];
    if (n < 1) continue;
    RewardData r;
    r.RewardType = type;
    // Summed in 64 bits, then capped: two counts of 2,000,000,000 make 4,000,000,000 and come out
    // as 2,147,483,647.
    r.Count = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    out.push_back(r);
  }
  return out;
}

void LatePurchases::Show(const Transaction& transaction) {
  MarketManager* market = MarketServices::Market();
  ActionManager* queue = MarketServices::MainQueue();
  if (!market || !queue) {
    Platform::Log::Warning("LatePurchases:",
                           "a late purchase of " + transaction.productGameId + " was granted; there is no queue to show it on");
    return;
  }
  ShowDialogAnimation::Data show;
  show.mediator =
      std::make_shared<PurchaseSuccessfulAnimatableDialogMediator>(Merge({transaction}, *market), LiveOpsEventType{}, nullptr);
  show.forced = true;
  show.debugFrom = "LatePurchases";
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

}  // namespace Tillbrook::Game
