#pragma once
// The slot tournament on the map: its badge in the HUD's slot-machine slot (the player's place with
// its gift, the points, the run's time left, the sign that his currency pays a spin); a tap on it
// brings the machine's screen through the run's flows (SlotsPresenters.h).
#include <memory>
#include <string>

#include "liveops/kits/tournaments/TournamentBadges.h"

namespace Tillbrook::Game {

class SlotsTournamentBadge : public TournamentBoardBadge {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "SlotsTournamentBadge"; }

 protected:
  // A spin at the lowest bet.
  int32_t PlayPrice() const override;
};

class SlotsBadgeContainer : public TournamentBadgeContainer {
 public:
  static constexpr const char* kSlotName = "slotsBadgeContainer";
  std::string ClassName() const override { return "SlotsBadgeContainer"; }

 protected:
  std::shared_ptr<Platform::SceneObject> BuildBadge(Platform::SceneObject* parent) const override {
    return SlotsTournamentBadge::Build(parent);
  }
};

namespace SlotsTemplates {
// The slot currency's mark on the row of a duel's result: the machine's coin, drawn on its own.
inline constexpr const char* kPvpValueItem = "SlotsPvpValueItem";
// Registers the mark under `name` as a main HUD element (again is harmless).
void RegisterPvpValueItem(const std::string& name);
}  // namespace SlotsTemplates

}  // namespace Tillbrook::Game
