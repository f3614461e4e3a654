/*
 * Works out what a duel pays in an event's currency and turns it into a result row. The event
 * itself comes from PvpEvent(), while the amounts come from the table of the PvpCompetition
 * manager; if either is not ready, the amount is 0 and no row is added.
 */
#include "liveops/EventPvpSupport.h"

#include "data/EventRecords.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/LiveopsEventManager.h"

namespace Tillbrook::Game {

IPvpRewardTable* EventPvpSupport::RewardTable(const LiveOpsManager* liveOps) {
  // Null without a manager or when it does not implement the table. The raw pointer does not keep
  // the manager alive.
  return liveOps ? dynamic_cast<IPvpRewardTable*>(liveOps->GetManagerByType(LiveOpsEventType::PvpCompetition).get()) : nullptr;
}

LiveOpsEventType EventPvpSupport::PvpEventType() const { return PvpEvent().EventType(); }

bool EventPvpSupport::PaysInDuels() const {
  const auto* record = PvpEvent().EventDataItem<BaseEventWithGameManagerDataItem>();
  return PvpEvent().IsCurrentMetaGameEventActive() && record && record->gameManagerAvailable;
}

int32_t EventPvpSupport::PvpBalance() const {
  const BaseEventDataItem* record = PvpEvent().EventRecord();
  return record ? record->currentCollectedCurrency : 0;
}

int32_t EventPvpSupport::GetRewardAmount(int32_t stars) {
  IPvpRewardTable* table = RewardTable(PvpEvent().liveOps());
  if (!table || !PaysInDuels()) return 0;
  const std::optional<int32_t> capacity = PvpRewardCapacity();
  return capacity ? table->GetRewardAmount(PvpCurrency(), stars, *capacity) : table->GetRewardAmount(PvpCurrency(), stars);
}

void EventPvpSupport::AddPvpMatchResult(std::vector<PvpResultRow>& rows, int32_t stars) {
  const int32_t amount = GetRewardAmount(stars);
  if (amount < 1) return;
  PvpResultRow row;
  row.eventType = PvpEventType();
  row.amount = amount;
  // This is the balance at the time of the call, so a reward credited earlier would already be in
  // it.
  row.startValue = PvpBalance();
  row.flyToHud = true;
  row.currency = PvpCurrency();
  rows.push_back(row);
}

}  // namespace Tillbrook::Game
