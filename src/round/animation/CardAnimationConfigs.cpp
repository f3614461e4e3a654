/*
 * Keeps the card-animation mode, the settings and the routine host as process-wide state; the last
 * two are handed out by reference, so writes reach later readers.
 */
#include "round/animation/CardAnimationConfigs.h"

namespace Tillbrook::Game {

namespace {
CardAnimationMode g_mode = CardAnimationMode::Instant;
}  // namespace

CardAnimationConfigs& CardAnimationConfigs::Current() {
  static CardAnimationConfigs configs;
  return configs;
}

CardAnimationMode CardAnimationConfigs::Mode() { return g_mode; }
void CardAnimationConfigs::SetMode(CardAnimationMode mode) { g_mode = mode; }

RoutineHostHandle& CardAnimationConfigs::Routines() {
  static RoutineHostHandle host;
  return host;
}

}  // namespace Tillbrook::Game
