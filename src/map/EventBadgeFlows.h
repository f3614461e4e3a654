// The flows of an event whose badge stands in one of the map HUD's slots.
#pragma once

#include <memory>
#include <type_traits>

#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"

namespace Tillbrook::Game {

// The slot set up with the event's manager and the HUD's clock, the progress flow its tap opens, the
// starting flow that hands over to it and, unless Ending is void, the ending flow. Without the HUD's
// slot the flows are made all the same: they show their dialogs without a badge.
template <class Slot, class Starting, class Progress, class Ending, class Manager>
EventPresenterSet BadgeFlows(const std::shared_ptr<Manager>& manager, const EventPresentersContext& context) {
  EventPresenterSet set;
  Slot* slot = GUILevelMapHUD::BadgeSlot<Slot>(context.hud, Slot::kSlotName);
  if (slot) slot->Init(manager, context.timeManager);
  auto progress = std::make_shared<Progress>(manager, slot);
  set.starting = std::make_shared<Starting>(manager, slot, progress);
  set.progress = progress;
  if constexpr (!std::is_void_v<Ending>) set.ending = std::make_shared<Ending>(manager, slot);
  return set;
}

}  // namespace Tillbrook::Game
