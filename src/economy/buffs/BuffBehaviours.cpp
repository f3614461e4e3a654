/*
 * Derives from the state of a live-ops event whether each kind of buff may be offered and may run.
 * A listening kind turns the event's start or stop into a check request, and the base handler
 * first ends the buff if the event no longer runs.
 */
#include "economy/buffs/BuffBehaviours.h"

namespace Tillbrook::Game {

BaseBuffBehaviour::~BaseBuffBehaviour() { StopListening(); }

void BaseBuffBehaviour::ListenToEvent() {
  // A nonzero listener_ means the handler is already added, so Init followed by Subscribe still
  // leaves a single one.
  if (!event_ || listener_ != 0) return;
  listener_ = event_->StartedOrStopped.Add([this] { OnEventStartedOrStopped(); });
}

void BaseBuffBehaviour::OnEventStartedOrStopped() {
  if (!event_->IsRunning() && context_.deactivate) context_.deactivate();
  RequestCheck();
}

void BaseBuffBehaviour::StopListening() {
  if (!event_ || listener_ == 0) return;
  event_->StartedOrStopped.Remove(listener_);
  listener_ = 0;
}

bool BattlePassHarvestBuffBehaviour::IsAvailable() const { return Event() && Event()->HasPremium(); }
bool BattlePassHarvestBuffBehaviour::IsAllowed() const { return Event() && Event()->IsRunning() && Event()->HasPremium(); }
void BattlePassHarvestBuffBehaviour::Init() {
  if (Event() && Event()->IsRunning()) Subscribe();
}

bool FreeSpinBuffBehaviour::IsAvailable() const { return Event() && Event()->IsRunning(); }
bool FreeSpinBuffBehaviour::IsAllowed() const { return Event() && Event()->IsRunning() && !Event()->HasFreeSpin(); }
void FreeSpinBuffBehaviour::Init() {
  if (Event() && Event()->IsRunning()) Subscribe();
}

bool DoubleGemsBuffBehaviour::IsAllowed() const {
  if (!IsAvailable() || !Event() || !Event()->IsRunning() || !context().config) return false;
  const auto config = context().config();
  if (!config) return false;
  // The windows are offsets from the hunt's start; the buff runs strictly inside one of them.
  const int64_t sinceStart = (context().nowMs ? context().nowMs() : 0) - Event()->StartTimeMs();
  // Both edges are excluded: for a window of 1000 to 5000, 1000 and 5000 ms after the start fail
  // and 1001 passes.
  for (const auto& window : config->calendarConfigs)
    if (sinceStart > window.startTimestamp && sinceStart < window.endTimestamp) return true;
  return false;
}

void DoubleGemsBuffBehaviour::Subscribe() { ListenToEvent(); }

}  // namespace Tillbrook::Game
