#pragma once
// The vegetables at a won level's end: the drops a card left in the deck pays, shown under its coins
// as the finale moves it off, and the win dialog's drops counter, which shows the drops held before
// the level and what it brought, then counts the drops up to what the player holds now.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "round/hud/LevelEndBadges.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class VegetablesLevelEndCounter : public CountingEventBadgeEndLevel {
 public:
  static constexpr const char* kTemplate = "VegetablesLevelEndCounter";
  Platform::Handle<Platform::TextLabel> _balanceText, _gainText;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string GainText() const;
  std::string ClassName() const override { return "VegetablesLevelEndCounter"; }

 protected:
  void ShowBalance(int32_t value) override;
  void ShowGain(int32_t gain) override;
};

namespace VegetablesLevelEndTemplates {
// The win dialog's counter and the finale's drops element (again is harmless).
void Register();
// The drops' mark on the row of a duel's result: a drop on its water-blue disc.
inline constexpr const char* kPvpValueItem = "VegetablesPvpValueItem";
// Registers the mark as a main HUD element (again is harmless).
void RegisterPvpValueItem();
}  // namespace VegetablesLevelEndTemplates

}  // namespace Tillbrook::Game
