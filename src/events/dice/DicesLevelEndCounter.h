#pragma once
// The dice tickets on the round's win dialog: a badge that shows the balance before the level and
// the tickets it brought, then counts the balance up to what it becomes when the round's result is
// booked.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "round/hud/LevelEndBadges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DicesLevelEndCounter : public CountingEventBadgeEndLevel {
 public:
  Platform::Handle<Platform::TextLabel> _balanceText, _gainText;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "DicesLevelEndCounter"; }

 protected:
  void ShowBalance(int32_t value) override;
  void ShowGain(int32_t gain) override;
};

namespace DicesTemplates {
// The tickets' mark on the row of a duel's result: a ticket, drawn on its own.
inline constexpr const char* kPvpValueItem = "DicesPvpValueItem";
// Registers the mark under `name` as a main HUD element (again is harmless).
void RegisterPvpValueItem(const std::string& name);
}  // namespace DicesTemplates

namespace DicesLevelEndCounterTemplates {
// Registers the badge's template under its name (again is harmless).
void Register(const std::string& name);
}  // namespace DicesLevelEndCounterTemplates

}  // namespace Tillbrook::Game
