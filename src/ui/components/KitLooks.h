#pragma once
// Placeholder looks of the shared widgets until real art exists, built from shapes and text with
// their components wired: a progress bar with a count title, a row of bet dots, a text tooltip, a
// sound toggle and a badge slot. Each is built under a UI parent with its own rectangle, centred in
// the parent unless moved.
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class ProgressBar;
class SwitchableUiElementsControllerProgress;
class Tooltip;
class ToggleSprite;

struct KitStyle {
  Platform::Color barBack{0.55f, 0.38f, 0.2f, 1};
  Platform::Color barFill{0.99f, 0.8f, 0.2f, 1};
  Platform::Color text{1, 1, 1, 1};
  Platform::Color dotOff{0.45f, 0.45f, 0.45f, 1};
  Platform::Color dotOn{0.2f, 0.75f, 0.95f, 1};
  Platform::Color bubble{0.1f, 0.1f, 0.15f, 0.9f};
  Platform::Color toggleOn{0.27f, 0.62f, 0.25f, 1};
  Platform::Color toggleOff{0.7f, 0.2f, 0.2f, 1};
};

class KitLooks {
 public:
  static ProgressBar* Bar(Platform::SceneObject* parent, Platform::Vector2 size, const KitStyle& style = {});
  static SwitchableUiElementsControllerProgress* BetDots(Platform::SceneObject* parent, int count, float diameter = 40,
                                                         const KitStyle& style = {});
  static Tooltip* TextTooltip(Platform::SceneObject* parent, Platform::Vector2 size, const std::string& text,
                              const KitStyle& style = {});
  static ToggleSprite* SoundToggle(Platform::SceneObject* parent, float size = 90, const KitStyle& style = {});
};

}  // namespace Tillbrook::Game
