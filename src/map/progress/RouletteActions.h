#pragma once
// The map steps the star wheel queues on the main action queue, and their data. The map's
// animation factory turns each into its step (the wheel's badge and dialogs).
#include <cstdint>
#include <functional>
#include <memory>

namespace Tillbrook::Game {

class RadevoRouletteData;

struct RouletteActionTypes {
  static constexpr const char* SHOW_ROULETTE_BADGE_PROGRESS = "SHOW_ROULETTE_BADGE_PROGRESS";
  static constexpr const char* SHOW_ROULETTE_BADGE_COMPLETE = "SHOW_ROULETTE_BADGE_COMPLETE";
  static constexpr const char* SHOW_ROULETTE_BADGE_APPEAR = "SHOW_ROULETTE_BADGE_APPEAR";
  static constexpr const char* SHOW_RADEVO_ROULETTE_DIALOG = "SHOW_RADEVO_ROULETTE_DIALOG";
  static constexpr const char* SHOW_RADEVO_PAID_ROULETTE_DIALOG = "SHOW_RADEVO_PAID_ROULETTE_DIALOG";
  // Whether the type is one of the wheel's own steps above.
  static bool IsWheelStep(const char* type);
};

// The badge fills to starsProgress of starsTotal; callback (when set) runs when the clip ends.
struct RouletteBadgeProgressData {
  std::int32_t starsProgress = 0;
  std::int32_t starsTotal = 0;
  std::function<void()> callback;
};

// The badge appears at 0 of the new wheel and fills to its stars; then DisappearCallback.
struct RouletteBadgeAppearData {
  std::shared_ptr<RadevoRouletteData> RouletteData;
  std::function<void()> DisappearCallback;
};

}  // namespace Tillbrook::Game
