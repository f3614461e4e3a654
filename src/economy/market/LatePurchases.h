#pragma once
// Purchases that complete while no buy dialog waits for them (the dialog was closed, or the store
// reported the purchase after a restart): the purchase module has granted them; this shows them,
// with the purchase-successful dialog queued on the main action queue.
#include <memory>
#include <vector>

#include "data/EventRecords.h"
#include "economy/purchases/Transaction.h"

namespace Tillbrook::Game {

class MarketManager;

struct LatePurchases {
  // Queues the success dialog of one purchase whose buyer is gone.
  static void Show(const Corvanta::Core::Payments::Transaction& transaction);
  // The rewards of several purchases, one entry per reward type, counts summed, counts below 1 left out.
  static std::vector<RewardData> Merge(const std::vector<Corvanta::Core::Payments::Transaction>& transactions,
                                       MarketManager& market);
};

}  // namespace Tillbrook::Game
