/*
 * Builds one named analytics event per call, fills in its parameters and hands it to
 * SendBalanceEvent; nothing is kept between calls.
 */
#include "round/mechanics/MechanicEvents.h"

#include "game/balance/BalanceAnalytics.h"
#include "game/mechanics/MechanicUtils.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game::MechanicEvents {

void SendActivated(std::string_view name, int32_t index, const std::optional<std::string>& type, bool repeated) {
  Corvanta::Analytics::HACustomEvent e("mechanicActivated");
  e.AddParams("name", std::string(name));
  e.AddParams("index", index);
  if (type) e.AddParams("type", *type);
  e.AddParams("repeated", Corvanta::Analytics::AnalyticsValue(repeated));
  Analytics::SendBalanceEvent(e);
}

// The three counters are shared by the whole round, not kept per mechanic. MechanicsManager resets
// them when it is constructed and counts a drop before it passes the action to the models, so a
// completion sent from a model's ProcessAction already includes the player's drop that caused it.
void SendCompleted(std::string_view name, int32_t index) {
  Corvanta::Analytics::HACustomEvent e("mechanicCompleted");
  e.AddParams("name", std::string(name));
  e.AddParams("index", index);
  e.AddParams("tookCards", MechanicUtils::tookCardsCounter);
  e.AddParams("droppedCards", MechanicUtils::dropCardsCounter);
  e.AddParams("undo", MechanicUtils::undoCounter);
  Analytics::SendBalanceEvent(e);
}

void SendBlocked(std::string_view mechanic, int32_t levelLoopId, int32_t cardsOnHands) {
  Corvanta::Analytics::HACustomEvent e("blockByMechanic");
  e.AddParams("mechanic", std::string(mechanic));
  e.AddParams("levelLoopId", levelLoopId);
  e.AddParams("cardsOnHands", cardsOnHands);
  Analytics::SendBalanceEvent(e);
}

}  // namespace Tillbrook::Game::MechanicEvents
