/*
 * Settles the currency a player has collected in an event: it announces the pending amount,
 * reports it and then moves it into the record's totals. The pending amount is the shared state,
 * and it is cleared last because the earlier steps read it.
 */
#include "liveops/BaseEventRewardManager.h"

#include <memory>

#include "core/ActionManager.h"
#include "liveops/LiveopsEventManager.h"
#include "resources/ConfigAssetJson.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(BaseEventGameplayTimerConfig)

BaseEventRewardManager::BaseEventRewardManager(LiveopsEventManager& eventManager, RewardServices services)
    : BaseRewardManager(std::move(services)), eventManager_(eventManager) {}

std::string BaseEventRewardManager::AnalyticsRewardFrom() const { return LiveOpsEventTypeName(eventManager_.EventType()); }

void BaseEventRewardManager::ApplyCollectedCurrency() {
  auto* record = eventManager_.EventDataItem<BaseTournamentDataItem>();
  if (!record || record->pendingCollectedCurrency < 1) return;
  // Without an action queue only the announcement is dropped; the analytics and the record are
  // still handled.
  if (ActionManager* queue = actionQueue())
    queue->AddAction(std::make_shared<GameEventAction>(
        CollectCurrencyEventType(), GameEventActionPayload{.filter = {}, .amount = record->pendingCollectedCurrency}));
  eventManager_.SendAnalytics(Corvanta::Analytics::GetCurrencyEvent(
      record->pendingCollectedCurrency, LeaderboardPlace(), LiveOpsEventTypeName(eventManager_.EventType()), false, 0, 0));
  // Kept last, since it sets the pending amount to 0. A second call then returns at the check
  // above, so the same currency is not booked twice.
  ApplyPendingCurrency(*record);
}

void BaseEventRewardManager::ApplyPendingCurrency(BaseTournamentDataItem& record) {
  // With 5 pending, 20 current and 70 total, the record ends at 25, 75 and 0.
  record.currentCollectedCurrency += record.pendingCollectedCurrency;
  record.totalCollectedCurrency += record.pendingCollectedCurrency;
  record.pendingCollectedCurrency = 0;
  eventManager_.SaveRecord();
}

}  // namespace Tillbrook::Game
