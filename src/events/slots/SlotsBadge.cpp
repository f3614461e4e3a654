#include "events/slots/SlotsBadge.h"

#include "core/KeepUnit.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsManager.h"
#include "map/MapHUD.h"

namespace Tillbrook::Game {

std::shared_ptr<Platform::SceneObject> SlotsTournamentBadge::Build(Platform::SceneObject* parent) {
  // A plum plate, the machine's own colour, beside the dice board's straw one.
  return BuildAs<SlotsTournamentBadge>(parent, "SlotsBadge", {0.86f, 0.74f, 0.93f, 1});
}

int32_t SlotsTournamentBadge::PlayPrice() const {
  const auto slots = std::dynamic_pointer_cast<SlotsManager>(manager.lock());
  const auto config = slots ? slots->SlotsConfiguration() : nullptr;
  return config ? config->SPIN_PRICE : 0;
}

namespace {
[[maybe_unused]] const bool kSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<SlotsBadgeContainer>(SlotsBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsBadge)
