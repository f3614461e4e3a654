/*
 * Builds the tournament's map badge, tells the badge what a spin costs, and registers the coin
 * mark as a template drawn in code. The badge's slot is declared while this unit's statics
 * initialise, whereas the coin exists only once RegisterPvpValueItem has been called.
 */
#include "events/slots/SlotsBadge.h"

#include "core/KeepUnit.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsManager.h"
#include "map/MapHUD.h"
#include "platform/ui/Image.h"
#include "resources/GameResourceManager.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

std::shared_ptr<Platform::SceneObject> SlotsTournamentBadge::Build(Platform::SceneObject* parent) {
  // A plum plate, the machine's own colour, beside the dice board's straw one.
  return BuildAs<SlotsTournamentBadge>(parent, "SlotsBadge", {0.86f, 0.74f, 0.93f, 1});
}

// The price is 0 when the manager is gone, is of another type or has no configuration, so callers
// must not read 0 as a real price.
int32_t SlotsTournamentBadge::PlayPrice() const {
  const auto slots = std::dynamic_pointer_cast<SlotsManager>(manager.lock());
  const auto config = slots ? slots->SlotsConfiguration() : nullptr;
  return config ? config->SPIN_PRICE : 0;
}

namespace SlotsTemplates {
void RegisterPvpValueItem(const std::string& name) {
  namespace RM = Corvanta::Core::ResourceManagement;
  namespace FT = FrameworkTemplates;
  // The builder captures nothing: it names the root after the template it is given, or
  // kPvpValueItem when that name is empty.
  RM::ObjectTemplates::Register(Bundles::AssetType::MainHUD, name,
                                [](const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
                                  // The machine's coin: plum inside a gold rim, a lighter face struck in its middle.
                                  auto root = FT::Ui(parent, t.name.empty() ? std::string(kPvpValueItem) : t.name);
                                  FT::Place(*root, 0, 0, 56, 56);
                                  // The radius is half the side set by Place (28 of 56, then 20 of
                                  // 40 and 8 of 16), which makes each shape a circle; resize both
                                  // together.
                                  FT::Shape(*root, {0.98f, 0.78f, 0.26f, 1}, 28, false)->SetOutline(3, {0.45f, 0.25f, 0.05f, 1});
                                  auto face = FT::Ui(root.get(), "Face");
                                  FT::Place(*face, 0, 0, 40, 40);
                                  FT::Shape(*face, {0.62f, 0.34f, 0.72f, 1}, 20, false);
                                  auto shine = FT::Ui(root.get(), "Shine");
                                  FT::Place(*shine, 0, 0, 16, 16);
                                  FT::Shape(*shine, {0.9f, 0.78f, 0.96f, 1}, 8, false);
                                  return root;
                                });
}
}  // namespace SlotsTemplates

namespace {
// Declaring the slot is a side effect of initialising this constant. Its value is never read, but
// removing it would leave the slot undeclared.
[[maybe_unused]] const bool kSlotsBadgeSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<SlotsBadgeContainer>(SlotsBadgeContainer::kSlotName);
  return true;
}();
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsBadge)
